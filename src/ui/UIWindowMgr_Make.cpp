// Windows by id: the table of window ids, their making, closing, toggling and placement.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "app/RegistrySettings.h"
#include "platform/Assert.h"
#include "session/Session.h"
#include "ui/KeepOnScreen.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/UIChangeNameWnd.h"
#include "ui/windows/UIEscMenuWnd.h"
#include "ui/windows/UILoadingWnd.h"
#include "ui/windows/UILoginWnd.h"
#include "ui/windows/UILoginYesNoWnd.h"
#include "ui/windows/UIMakeCharWnd.h"
#include "ui/windows/UINoticeWnd.h"
#include "ui/windows/UISelCharForIntegrationWnd.h"
#include "ui/windows/UISelectCharWnd.h"
#include "ui/windows/UISelectServerWnd.h"
#include "ui/windows/UIWaitWnd.h"
#include "ui/windows/general/UIAcquireItemWnd.h"
#include "ui/windows/general/UIBasicInfoWnd.h"
#include "ui/windows/general/UIBuySellSelectWnd.h"
#include "ui/windows/general/UICardItemIllustWnd.h"
#include "ui/windows/general/UIChatRoomMakeWnd.h"
#include "ui/windows/general/UIChatRoomPasswordWnd.h"
#include "ui/windows/general/UIChatRoomWnd.h"
#include "ui/windows/general/UIChooseWnd.h"
#include "ui/windows/general/UICompanionInfoWnd.h"
#include "ui/windows/general/UIDetailLevelWnd.h"
#include "ui/windows/general/UIEquipWnd.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "ui/windows/general/UIIllustWnd.h"
#include "ui/windows/general/UIItemCollectionWnd.h"
#include "ui/windows/general/UIItemIdentifyWnd.h"
#include "ui/windows/general/UIItemParamChangeDisplayWnd.h"
#include "ui/windows/general/UIMemorialDunWnd.h"
#include "ui/windows/general/UIMinimapZoomWnd.h"
#include "ui/windows/general/UIMonsterInfoWnd.h"
#include "ui/windows/general/UINpcInputNumberWnd.h"
#include "ui/windows/general/UIOkCancelNoticeWnd.h"
#include "ui/windows/general/UIOptionWnd.h"
#include "ui/windows/general/UISayDialogWnd.h"
#include "ui/windows/general/UISkillNameChangeWnd.h"
#include "ui/windows/general/UIStatusLevelUpWnd.h"
#include "ui/windows/general/UIStatusWnd.h"
#include "ui/windows/general/UITalkieBoxWnd.h"
#include "ui/windows/general/UITipOfTheDayWnd.h"
#include "ui/windows/general/UIWarpSelectWnd.h"
#include "ui/windows/items/SkillWindows.h"
#include "ui/windows/items/UIExchangeWnd.h"
#include "ui/windows/items/UIItemDropCntWnd.h"
#include "ui/windows/items/UIItemSellWnd.h"
#include "ui/windows/items/UIItemServiceWnd.h"
#include "ui/windows/items/UIItemShopWnd.h"
#include "ui/windows/items/UIItemStoreWnd.h"
#include "ui/windows/items/UIItemWnd.h"
#include "ui/windows/items/UIMerchantItemShopWnd.h"
#include "ui/windows/items/UIMerchantItemWnd.h"
#include "ui/windows/items/UIMerchantShopMakeWnd.h"
#include "ui/windows/items/UIQuestWnd.h"
#include "ui/windows/mail/UIAuctionMsgWnd.h"
#include "ui/windows/mail/UIAuctionWnd.h"
#include "ui/windows/mail/UIMailReadWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"
#include "ui/windows/social/ImeWindows.h"
#include "ui/windows/social/SocialWindows.h"
#include "ui/windows/social/UIBookWnd.h"
#include "ui/windows/social/UICartListWnd.h"
#include "ui/windows/social/UIListSelectWnd.h"
#include "ui/windows/social/UIPartySettingWnd.h"
#include "ui/windows/social/UISlotMachineWnd.h"
#include "ui/windows/social/UIWorldMapWnd.h"

#include <algorithm>
#include <iterator>

namespace {

// The chat line of a window refused while another is open: red (0x00BBGGRR).
constexpr uint32_t kRefusalRed = 0x0000FF;

// How MakeWindow treats a repeated request. kSingle keeps one window in m_members and shows it
// again, while kReplaced queues the old one for deletion and builds another. kNew and kNewMember
// are built on each call, but only kNewMember is stored in m_members. kNone must stay first: an
// empty table row is zero-filled and so gets it.
enum Made : uint8_t { kNone, kSingle, kNew, kNewMember, kReplaced };
// How MakeNew turns a row's x and y into a screen position. kAbs takes them as pixels. kLayout
// centres x and scales y from a 640 x 480 layout, and kCentred centres both. kStay skips the move,
// and kSpecial computes the point from the window id.
enum Place : uint8_t { kAbs, kLayout, kCentred, kStay, kSpecial };

// One entry of the table that drives making, placing and closing. MakeWindow and DeleteWindow read
// it by id, so a row's position in the table is its id and rows can't be reordered or dropped.
struct WindowIdRow {
  // Null marks an id without a window: MakeWindow returns null for it and DeleteWindow returns
  // false.
  const char* name;
  Made made;
  // Default size passed to Create. MakeNew overrides it for a few ids whose size depends on the
  // screen, the language or the session.
  int16_t w, h;
  Place place;
  // minus is taken from y after scaling or centring, so it is in real pixels and doesn't grow with
  // the screen. kAbs ignores it, and kStay and kSpecial ignore all three values.
  int16_t x, y, minus;
  // Index into m_wndInfo of the saved record a new window is given. An empty row holds 0 here, not
  // -1, so the name has to be tested before this field is used.
  int8_t record;  // -1: none
};

// Indexed by window id; rows without a name have no window.
const WindowIdRow kRows[kWindowIdCount] = {
    /*0*/ {"UIBasicInfoWnd", kSingle, 280, 34, kAbs, 0, 0, 0, WI_BASICINFO},
    /*1*/ {"UIChatWnd", kSingle, 600, 98, kStay, 0, 0, 0, -1},
    /*2*/ {"UISelectServerWnd", kNew, 280, 200, kLayout, 185, 300, 80, -1},
    /*3*/ {"UILoginWnd", kNewMember, 280, 120, kLayout, 185, 300, 0, -1},
    /*4*/ {"UIMakeCharWnd", kNew, 576, 342, kCentred, 33, 65, 0, -1},
    /*5*/ {"UISelectCharWnd", kNewMember, 576, 342, kCentred, 33, 65, 0, -1},
    /*6*/ {"UIWaitWnd", kNew, 280, 120, kLayout, 185, 300, 0, -1},
    /*7*/ {"UILoadingWnd", kSingle, 240, 15, kSpecial, 0, 0, 0, -1},
    /*8*/ {"UIItemWnd", kSingle, 280, 120, kAbs, 0, 120, 0, WI_ITEM},
    /*9*/ {"UIOkCancelNoticeWnd", kNew, 200, 120, kLayout, 185, 300, 0, -1},
    /*10*/ {"UIEquipWnd", kSingle, 280, 147, kLayout, 185, 300, 0, WI_EQUIP},
    /*11*/ {"UIStatusWnd", kSingle, 280, 120, kLayout, 185, 300, 0, WI_STATUS},
    /*12*/ {"UIItemCollectionWnd", kSingle, 280, 120, kLayout, 185, 300, 0, WI_ITEMCOLLECTION},
    /*13*/ {"UIOptionWnd", kSingle, 280, 120, kLayout, 185, 300, 0, WI_OPTION},
    /*14*/ {"UIMinimapZoomWnd", kSingle, 12, 24, kSpecial, 0, 0, 0, -1},
    /*15*/ {"UIItemDropCntWnd", kSingle, 182, 46, kLayout, 200, 200, 0, -1},
    /*16*/ {"UISayDialogWnd", kSingle, 280, 180, kLayout, 200, 100, 0, WI_SAYDIALOG},
    /*17*/ {"UIChooseWnd", kSingle, 280, 120, kLayout, 200, 300, 0, WI_CHOOSE},
    /*18*/ {"UIPopupMenuWnd", kSingle, 4, 4, kLayout, 200, 300, 0, -1},
    /*19*/ {"UIRestartWnd", kSingle, 280, 120, kLayout, 185, 300, 0, -1},
    /*20*/ {"UILoginYesNoWnd", kNew, 280, 120, kLayout, 185, 300, 0, -1},
    /*21*/ {"UIStatusLevelUpWnd", kSingle, 43, 43, kSpecial, 0, 0, 0, -1},
    /*22*/ {"UIItemShopWnd", kSingle, 280, 120, kAbs, 0, 200, 0, WI_ITEMSHOP},
    /*23*/ {"UIItemPurchaseWnd", kSingle, 280, 120, kAbs, 300, 200, 0, WI_ITEMPURCHASE},
    /*24*/ {"UIItemSellWnd", kSingle, 280, 120, kAbs, 300, 200, 0, WI_ITEMSELL},
    /*25*/ {"UIBuySellSelectWnd", kSingle, 280, 120, kLayout, 185, 300, 0, -1},
    /*26*/ {"UIDropDownWnd", kSingle, 16, 16, kLayout, 200, 300, 0, -1},
    /*27*/ {"UIChatRoomMakeWnd", kSingle, 280, 120, kLayout, 185, 300, 0, -1},
    /*28*/ {"UIChatRoomWnd", kSingle, 280, 120, kLayout, 200, 300, 0, WI_CHATROOM},
    /*29*/ {"UIChatRoomPasswordWnd", kSingle, 176, 46, kLayout, 200, 200, 0, -1},
    /*30*/ {"UIChatRoomChangeWnd", kSingle, 280, 120, kLayout, 185, 300, 0, -1},
    /*31*/ {"UIExchangeWnd", kSingle, 560, 377, kLayout, 100, 100, 0, -1},
    /*32*/ {"UIExchangeAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, WI_EXCHANGEACCEPT},
    /*33*/ {"UIItemStoreWnd", kSingle, 280, 120, kLayout, 200, 200, 0, WI_ITEMSTORE},
    /*34*/ {"UIMessengerGroupWnd", kSingle, 140, 155, kLayout, 200, 200, 0, WI_MESSENGERGROUP},
    /*35*/ {"UIJoinPartyAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*36*/ {"UIShortCutWnd", kSingle, 280, 34, kLayout, 200, 200, 0, WI_SHORTCUT},
    /*37*/ {"UISkillListWnd", kSingle, 560, 400, kLayout, 50, 50, 0, WI_SKILLLIST},
    /*38*/ {"UITipOfTheDayWnd", kSingle, 280, 180, kLayout, 200, 120, 0, -1},
    /*39*/ {"UIWarpSelectWnd", kSingle, 280, 120, kLayout, 200, 300, 0, -1},
    /*40*/ {"UIMerchantItemWnd", kSingle, 280, 120, kLayout, 200, 120, 0, WI_MERCHANTITEM},
    /*41*/ {"UIMerchantShopMakeWnd", kSingle, 280, 220, kLayout, 185, 200, 0, WI_MERCHANTSHOPMAKE},
    /*42*/ {"UIMerchantMirrorItemWnd", kSingle, 280, 120, kLayout, 0, 120, 0, WI_MERCHANTMIRRORITEM},
    /*43*/ {"UIMerchantItemShopWnd", kSingle, 280, 120, kAbs, 0, 200, 0, WI_MERCHANTITEMSHOP},
    /*44*/ {"UIMerchantItemPurchaseWnd", kSingle, 280, 120, kAbs, 300, 200, 0, WI_MERCHANTITEMPURCHASE},
    /*45*/ {"UIMerchantItemMyShopWnd", kSingle, 280, 120, kAbs, 0, 200, 0, WI_MERCHANTITEMMYSHOP},
    /*46*/ {"UISkillDescribeWnd", kSingle, 280, 120, kLayout, 185, 300, 120, -1},
    /*47*/ {"UICardItemIllustWnd", kSingle, 300, 417, kLayout, 0, 0, 0, -1},
    /*48*/ {"UIEscMenuWnd", kSingle, 280, 120, kLayout, 185, 300, 0, -1},
    /*49*/ {"UISkillLevelUpWnd", kSingle, 43, 43, kSpecial, 0, 0, 0, -1},
    /*50*/
    {"UIItemParamChangeDisplayWnd", kSingle, 280, 34, kLayout, 185, 300, 34, WI_ITEMPARAMCHANGEDISPLAY},
    /*51*/ {"UIImeCandidateWnd", kSingle, 292, 34, kSpecial, 0, 0, 0, -1},
    /*52*/ {"UIImeStringWnd", kSingle, 34, 34, kAbs, 0, 0, 0, -1},
    // As wide as the record it keeps expects: its 160-pixel rule radios would stand past a narrower frame.
    /*53*/ {"UIPartySettingWnd", kSingle, 280, 180, kLayout, 200, 120, 0, WI_PARTYSETTING},
    /*54*/ {},
    /*55*/ {"UISkillNameChangeWnd", kSingle, 280, 48, kCentred, 185, 180, 0, -1},
    /*56*/ {"UINpcInputNumberWnd", kSingle, 176, 46, kLayout, 200, 200, 0, -1},
    /*57*/ {"UIDetailLevelWnd", kSingle, 280, 120, kLayout, 200, 200, 0, WI_DETAILLEVEL},
    /*58*/ {"UIAcquireItemWnd", kSingle, 180, 32, kSpecial, 0, 0, 0, -1},
    /*59*/ {},
    /*60*/ {"UIGuildInfoWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*61*/ {"UIGuildMemberWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*62*/ {"UIGuildPositionWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*63*/ {"UIGuildSkillWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*64*/ {"UIGuildBanishWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*65*/ {"UIGuildNoticeWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*66*/ {"UIGuildRelationWnd", kSingle, 400, 317, kAbs, 0, 147, 0, WI_GUILD},
    /*67*/ {},
    /*68*/ {"UIFriendOptionWnd", kSingle, 213, 90, kLayout, 200, 120, 0, WI_FRIENDOPTION},
    /*69*/ {},
    /*70*/ {"UIGuildJoinAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*71*/ {},
    /*72*/ {"UIGuildAllyAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*73*/ {"UIItemIdentifyWnd", kSingle, 200, 200, kLayout, 200, 200, 0, WI_ITEMIDENTIFY},
    /*74*/ {"UIItemCompositionWnd", kSingle, 200, 200, kLayout, 200, 200, 0, WI_ITEMCOMPOSITION},
    /*75*/ {"UIGuildLeaveReasonWnd", kSingle, 280, 80, kLayout, 200, 120, 0, -1},
    /*76*/ {"UIGuildExpelReasonWnd", kSingle, 280, 80, kLayout, 200, 120, 0, -1},
    /*77*/ {"UIMonsterInfoWnd", kNew, 400, 200, kAbs, 0, 0, 0, -1},
    /*78*/ {"UIIllustWnd", kSingle, 4, 4, kLayout, 200, 120, 0, -1},
    /*79*/ {"UIMakeItemListWnd", kSingle, 280, 150, kLayout, 185, 300, 60, -1},
    /*80*/ {"UIMakeItemMaterialWnd", kSingle, 280, 150, kLayout, 185, 300, 60, -1},
    /*81*/ {"UIMakeItemResultWnd", kSingle, 280, 120, kLayout, 185, 300, 60, -1},
    /*82*/
    {"UICombinedCardItemCollectionWnd", kSingle, 280, 120, kLayout, 185, 300, 0,
     WI_COMBINEDCARDITEMCOLLECTION},
    /*83*/ {},
    /*84*/ {"UITalkieBoxWnd", kNew, 280, 120, kLayout, 185, 300, 60, -1},
    /*85*/ {"UIImeCompositionWnd", kSingle, 60, 18, kLayout, 185, 300, 60, -1},
    /*86*/ {"UIChatMacroWnd", kSingle, 375, 260, kLayout, 185, 300, 60, WI_CHATMACRO},
    /*87*/ {"UIEmotionListWnd", kSingle, 445, 310, kLayout, 185, 400, 60, WI_EMOTIONLIST},
    /*88*/ {"UIPetInfoWnd", kSingle, 280, 160, kLayout, 185, 400, 60, WI_PETINFO},
    /*89*/ {},
    /*90*/ {"UIPetListWnd", kSingle, 200, 200, kLayout, 200, 200, 0, -1},
    /*91*/ {"UISlotMachineWnd", kSingle, 196, 256, kSpecial, 0, 0, 0, -1},
    /*92*/ {},
    /*93*/ {"UINoticeWnd", kNew, 600, 400, kCentred, 33, 40, 0, -1},
    /*94*/ {"UIListSelectWnd", kSingle, 200, 200, kLayout, 200, 200, 0, -1},
    /*95*/ {"UICartListWnd", kSingle, 372, 98, kLayout, 200, 200, 0, -1},
    /*96*/ {},
    /*97*/ {},
    /*98*/ {},
    /*99*/ {"UISpellListWnd", kReplaced, 200, 200, kLayout, 200, 200, 0, -1},
    /*100*/ {"UINpcInputStringWnd", kSingle, 346, 46, kLayout, 200, 200, 0, -1},
    /*101*/ {"UIRecordMessageWnd", kNew, 280, 120, kLayout, 185, 300, 60, -1},
    /*102*/ {},
    /*103*/ {"UIChatProhibitListWnd", kSingle, 500, 400, kLayout, 100, 100, 0, -1},
    /*104*/ {"UIProposalAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*105*/ {"UIAdoptAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*106*/ {"UIBookWnd", kSingle, 600, 420, kLayout, 0, 0, 0, -1},
    /*107*/ {"UIRepairItemListWnd", kSingle, 280, 150, kLayout, 185, 300, 60, -1},
    /*108*/ {},
    /*109*/ {"UIFriendAcceptWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*110*/ {"UIAdoptConfirmWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*111*/ {"UIRefineItemListWnd", kSingle, 280, 150, kLayout, 185, 300, 60, -1},
    /*112*/ {"UICommandListWnd", kSingle, 250, 200, kLayout, 400, 200, 0, -1},
    /*113*/ {"UIHomunInfoWnd", kSingle, 280, 180, kLayout, 185, 400, 60, WI_HOMUNINFO},
    /*114*/ {"UIHomunSkillListWnd", kSingle, 280, 120, kLayout, 200, 200, 0, WI_HOMUNSKILL},
    /*115*/ {},
    /*116*/ {"UIAutoReplyWnd", kSingle, 280, 48, kCentred, 185, 180, 0, -1},
    /*117*/ {"UIMailWriteWnd", kSingle, 300, 400, kLayout, 100, 100, 0, -1},
    /*118*/ {"UIMailReadWnd", kSingle, 300, 400, kLayout, 400, 100, 0, -1},
    /*119*/ {"UITypedConfirmWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*120*/ {"UIAuctionWnd", kSingle, 550, 300, kLayout, 200, 100, 0, -1},
    /*121*/ {"UIAuctionMsgWnd", kSingle, 236, 161, kLayout, 300, 130, 0, -1},
    /*122*/ {"UIAuctionMenuWnd", kSingle, 16, 16, kLayout, 200, 300, 0, -1},
    /*123*/ {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    /*132*/ {"UIMercenaryInfoWnd", kSingle, 280, 180, kLayout, 185, 400, 60, WI_MERCINFO},
    /*133*/ {"UIHomunSkillListWnd", kSingle, 280, 120, kLayout, 200, 200, 0, WI_MERCSKILL},
    /*134*/ {"UISelCharForIntegrationWnd", kNewMember, 540, 400, kSpecial, 0, 0, 0, -1},
    /*135*/ {"UIChangeNameWnd", kSingle, 184, 105, kCentred, 260, 180, 0, -1},
    /*136*/ {"UIRestartExWnd", kSingle, 280, 143, kLayout, 185, 300, 0, -1},
    /*137*/ {"UISubChatWnd", kSingle, 300, 95, kStay, 0, 0, 0, WI_SUBCHATST},
    /*138*/ {"UISubChatWnd", kSingle, 300, 95, kStay, 0, 0, 0, WI_SUBCHATBT},
    /*139*/ {"UIChatOptionWnd", kSingle, 280, 200, kLayout, 400, 200, 0, -1},
    /*140*/ {"UISubChatToggleWnd", kSingle, 5, 5, kStay, 0, 0, 0, -1},
    /*141*/ {"UIQuestWnd", kSingle, 280, 220, kAbs, 0, 120, 0, WI_QUEST},
    /*142*/ {"UIQuestInfoWnd", kSingle, 350, 375, kLayout, 10, 50, 0, -1},
    /*143*/ {},
    /*144*/ {"UIMemorialDunWnd", kSingle, 200, 150, kSpecial, 0, 0, 0, -1},
    /*145*/ {"UIBindOnEquipConfirmWnd", kSingle, 280, 120, kLayout, 200, 200, 0, -1},
    /*146*/ {"UIEquipWnd", kSingle, 280, 147, kLayout, 185, 300, 0, -1},
    /*147*/ {"UIWorldMapWnd", kSingle, 0, 0, kSpecial, 0, 0, 0, -1},
    /*148*/ {},
    /*149*/ {},
    /*150*/ {"UIQuestNoticeWnd", kSingle, 43, 43, kSpecial, 0, 0, 0, -1},
};

// Guards each index into kRows and m_members. MakeWindow and DeleteWindow test it before anything
// else, so the ids that only stand for a group of windows must lie in this range too.
bool InRange(int id) { return id >= 0 && id < kWindowIdCount; }

// The record whose SHOW flag follows the open state of the id.
int ShowRecordOf(int id) {
  // Not the same as the table's record column: many ids have a record there but no entry here, and
  // their show flag is left alone by AfterMake and DeleteWindow. The short cut bar (36) is one of
  // them, since ToggleWindow sets its flag.
  switch (id) {
    case 8:
      return WI_ITEM;
    case 10:
      return WI_EQUIP;
    case 11:
      return WI_STATUS;
    case 13:
      return WI_OPTION;
    case 34:
      return WI_MESSENGERGROUP;
    case 37:
      return WI_SKILLLIST;
    case 40:
      return WI_MERCHANTITEM;
    case 114:
      return WI_HOMUNSKILL;
    case 133:
      return WI_MERCSKILL;
    case 141:
      return WI_QUEST;
    default:
      return -1;
  }
}

}  // namespace

// Null covers both an id out of range and an id whose row is empty, so callers have to test the
// result before using it as a string.
const char* GetWindowClassName(int id) { return id >= 0 && id < kWindowIdCount ? kRows[id].name : nullptr; }

// Keeps a point's distance from the middle of a 640-wide layout. On a 1024-wide screen the shift
// is (1024 - 640) / 2 = 192, so 185 becomes 377. A screen narrower than 640 gives a negative
// shift.
int UIWindowMgr::CenterX(int x) const { return x + (GetRendererWidth() - 640) / 2; }
// Stretches y in proportion to the height, unlike CenterY. The multiplication comes first because
// the division is in integers: 300 * 768 / 480 is 480, whereas 768 / 480 taken first would be cut
// to 1 and leave 300.
int UIWindowMgr::ScaleY(int y) const { return y * GetRendererHeight() / 480; }
// Shifts y by half the extra height without stretching it: at a height of 768 the shift is 144, so
// 180 becomes 324.
int UIWindowMgr::CenterY(int y) const { return y + (GetRendererHeight() - 480) / 2; }

void UIWindowMgr::SetWindowId(UIWindow* window, int windowId) {
  if (window) window->SetId(windowId);
}

// Returns whatever window is stored under the id, shown or hidden. kNew windows are not found
// here, because MakeNew leaves them out of m_members.
UIWindow* UIWindowMgr::FindWindow(int windowId) const {
  QEL_ASSERT(InRange(windowId), "window ids of our own code are WID_ names");
  // The range is tested again so that a bad id gives null, not a read outside the array, if
  // execution goes on past the assertion.
  return InRange(windowId) ? m_members[windowId] : nullptr;
}

// Answers for a fixed list of ids only. Null for another id says nothing about whether that window
// is open; FindWindow has no such list. Since just the listed ids reach m_members, no range check
// is needed.
UIWindow* UIWindowMgr::GetWindow(int windowId) const {
  switch (windowId) {
    case WID_CHAT:
    case WID_LOGIN:
    case WID_OPTION:
    case WID_CHAT_ROOM_MAKE:
    case WID_CHAT_ROOM:
    case WID_CHAT_ROOM_CHANGE:
    case WID_ITEM_STORE:
    case WID_MESSENGER_GROUP:
    case WID_SKILL_LIST:
    case WID_GUILD_INFO:
    case WID_GUILD_MEMBER:
    case WID_GUILD_SKILL:
    case WID_PET_INFO:
    case WID_CHAT_PROHIBIT_LIST:
    case WID_HOMUN_INFO:
    case WID_HOMUN_SKILL_LIST:
    case WID_AUCTION:
    case WID_MERCENARY_INFO:
    case WID_MERC_SKILL_LIST:
    case WID_QUEST:
    case WID_QUEST_INFO:
      return m_members[windowId];
    default:
      return nullptr;
  }
}

// Registers a window built by the caller under an id, in place of MakeNew. It neither creates,
// moves nor shows the window, and none of the AfterMake steps run. On false nothing was
// registered, so the window is still the caller's to deal with.
bool UIWindowMgr::AdoptWindow(int windowId, UIWindow* window) {
  QEL_ASSERT(InRange(windowId), "window ids of our own code are WID_ names");
  if (!InRange(windowId) || !window) return false;
  // A different window under this id is queued for deletion before its slot is overwritten. The
  // comparison keeps a window that is adopted a second time from being queued itself.
  if (m_members[windowId] && m_members[windowId] != window) PostDelete(m_members[windowId]);
  AddWindow(window);
  m_members[windowId] = window;
  SetWindowId(window, windowId);
  return true;
}

namespace {

// The windows whose own classes exist, by id; null for the others.
UIWindow* MakeClassWindow(int id) {
  // Only constructs the object; size, position and saved record follow in MakeNew. Plain numbers
  // and WID_ names are mixed, but both are the same ids, so one id listed twice would not compile.
  switch (id) {
    case 2:
      return new UISelectServerWnd();
    case 3:
      return new UILoginWnd();
    case 4:
      return new UIMakeCharWnd();
    case 5:
      return new UISelectCharWnd();
    case 6:
      return new UIWaitWnd();
    case 19:
    case 48:
    case 136:
      // One class serves three ids, and the constructor argument tells it which menu to be.
      return new UIEscMenuWnd(id);
    case 7:
      return new UILoadingWnd();
    case 16:
      return new UISayDialogWnd();
    case WID_CHOOSE:
      return new UIChooseWnd();
    case WID_PET_INFO:
      return new UIPetInfoWnd();
    case WID_HOMUN_INFO:
      return new UIHomunInfoWnd();
    case WID_MERCENARY_INFO:
      return new UIMercenaryInfoWnd();
    case WID_QUEST:
      return new UIQuestWnd();
    case WID_QUEST_INFO:
      return new UIQuestInfoWnd();
    case WID_CHAT_ROOM_MAKE:
      return new UIChatRoomMakeWnd();
    case WID_CHAT_ROOM:
      return new UIChatRoomWnd();
    case WID_CHAT_ROOM_CHANGE:
      return new UIChatRoomChangeWnd();
    case WID_BUY_SELL_SELECT:
      return new UIBuySellSelectWnd();
    case WID_EXCHANGE_ACCEPT:
      return new UIExchangeAcceptWnd();
    case WID_JOIN_PARTY_ACCEPT:
      return new UIJoinPartyAcceptWnd();
    case WID_PROPOSAL_ACCEPT:
      return new UIProposalAcceptWnd();
    case WID_TYPED_CONFIRM:
      return new UITypedConfirmWnd();
    case WID_BIND_ON_EQUIP_CONFIRM:
      return new UIBindOnEquipConfirmWnd();
    case WID_ADOPT_ACCEPT:
      return new UIAdoptAcceptWnd();
    case WID_ADOPT_CONFIRM:
      return new UIAdoptConfirmWnd();
    case WID_GUILD_JOIN_ACCEPT:
      return new UIGuildJoinAcceptWnd();
    case WID_GUILD_ALLY_ACCEPT:
      return new UIGuildAllyAcceptWnd();
    case WID_PARTY_SETTING:
      return new UIPartySettingWnd();
    case WID_FRIEND_ACCEPT:
      return new UIFriendAcceptWnd();
    case WID_ITEM_IDENTIFY:
      return new UIItemIdentifyWnd();
    case WID_ITEM_COMPOSITION:
      return new UIItemCompositionWnd();
    case WID_PET_LIST:
      return new UIPetListWnd();
    case WID_LIST_SELECT:
      return new UIListSelectWnd();
    case WID_SPELL_LIST:
      return new UISpellListWnd();
    case WID_WARP_SELECT:
      return new UIWarpSelectWnd();
    case WID_TALKIE_BOX:
      return new UITalkieBoxWnd();
    case WID_CART_LIST:
      return new UICartListWnd();
    case WID_EXCHANGE:
      return new UIExchangeWnd();
    case WID_MERCHANT_SHOP_MAKE:
      return new UIMerchantShopMakeWnd();
    case WID_ITEM_SHOP:
      return new UIItemShopWnd();
    case WID_ITEM_PURCHASE:
      return new UIItemPurchaseWnd();
    case WID_ITEM_SELL:
      return new UIItemSellWnd();
    case WID_ITEM_STORE:
      return new UIItemStoreWnd();
    case WID_MERCHANT_ITEM:
      return new UIMerchantItemWnd();
    case WID_MERCHANT_MIRROR_ITEM:
      return new UIMerchantMirrorItemWnd();
    case WID_MERCHANT_ITEM_SHOP:
      return new UIMerchantItemShopWnd();
    case WID_MERCHANT_ITEM_PURCHASE:
      return new UIMerchantItemPurchaseWnd();
    case WID_MERCHANT_ITEM_MY_SHOP:
      return new UIMerchantItemMyShopWnd();
    case WID_NPC_INPUT_NUMBER:
      return new UINpcInputNumberWnd();
    case WID_NPC_INPUT_STRING:
      return new UINpcInputStringWnd();
    case 20:
      return new UILoginYesNoWnd();
    case 93:
      return new UINoticeWnd();
    case 134:
      return new UISelCharForIntegrationWnd();
    case 135:
      return new UIChangeNameWnd();
    case WID_BASIC_INFO:
      return new UIBasicInfoWnd();
    case WID_ITEM:
      return new UIItemWnd();
    case WID_EQUIP:
      return new UIEquipWnd(0);
    case WID_EQUIP_SECOND:
      // The same class as WID_EQUIP; the argument tells the two windows apart.
      return new UIEquipWnd(1);
    case WID_STATUS:
      return new UIStatusWnd();
    case WID_ITEM_COLLECTION:
      return new UIItemCollectionWnd();
    case WID_COMBINED_CARD_ITEM_COLLECTION:
      return new UICombinedCardItemCollectionWnd();
    case WID_CARD_ITEM_ILLUST:
      return new UICardItemIllustWnd();
    case WID_MINIMAP_ZOOM:
      return new UIMinimapZoomWnd();
    case WID_ITEM_DROP_CNT:
      return new UIItemDropCntWnd();
    case WID_STATUS_LEVEL_UP:
      return new UIStatusLevelUpWnd();
    case WID_SKILL_LEVEL_UP:
      return new UISkillLevelUpWnd();
    case WID_CHAT_ROOM_PASSWORD:
      return new UIChatRoomPasswordWnd();
    case WID_ITEM_PARAM_CHANGE_DISPLAY:
      return new UIItemParamChangeDisplayWnd();
    case WID_SKILL_NAME_CHANGE:
      return new UISkillNameChangeWnd();
    case WID_ACQUIRE_ITEM:
      return new UIAcquireItemWnd();
    case WID_BOOK:
      return new UIBookWnd();
    case WID_MEMORIAL_DUN:
      return new UIMemorialDunWnd();
    case WID_MONSTER_INFO:
      return new UIMonsterInfoWnd();
    case WID_MAIL_WRITE:
      return new UIMailWriteWnd();
    case WID_MAIL_READ:
      return new UIMailReadWnd();
    case WID_AUCTION:
      return new UIAuctionWnd();
    case WID_AUCTION_MSG:
      return new UIAuctionMsgWnd();
    case WID_AUCTION_MENU:
      return new UIAuctionMenuWnd();
    case WID_REPAIR_ITEM_LIST:
      return new UIRepairItemListWnd();
    case WID_REFINE_ITEM_LIST:
      return new UIRefineItemListWnd();
    case WID_MAKE_ITEM_LIST:
      return new UIMakeItemListWnd();
    case WID_MAKE_ITEM_MATERIAL:
      return new UIMakeItemMaterialWnd();
    case WID_MAKE_ITEM_RESULT:
      return new UIMakeItemResultWnd();
    case WID_TIP_OF_THE_DAY:
      return new UITipOfTheDayWnd();
    case WID_DETAIL_LEVEL:
      return new UIDetailLevelWnd();
    case WID_OPTION:
      return new UIOptionWnd();
    case WID_ILLUST:
      return new UIIllustWnd();
    case WID_OK_CANCEL_NOTICE:
      return new UIOkCancelNoticeWnd();
    case WID_QUEST_NOTICE:
      return new UIQuestNoticeWnd();
    case WID_IME_CANDIDATE:
      return new UIImeCandidateWnd();
    case WID_IME_STRING:
      return new UIImeStringWnd();
    case WID_IME_COMPOSITION:
      return new UIImeCompositionWnd();
    case WID_SLOT_MACHINE:
      return new UISlotMachineWnd();
    case WID_WORLD_MAP:
      return new UIWorldMapWnd();
    default:
      // Not a failure: MakeNew goes on to MakeSocialWindow and then MakeSkillWindow when it gets
      // null here.
      return nullptr;
  }
}

}  // namespace

// Builds, registers, places and shows a window in that order. It indexes the table unchecked, so
// the id must already have passed MakeWindow's range and name tests.
UIWindow* UIWindowMgr::MakeNew(int id) {
  const WindowIdRow& row = kRows[id];
  const int W = GetRendererWidth(), H = GetRendererHeight();
  // Working copies of the row's size. The adjustments have to come before Create and before the
  // placement below, since some kSpecial positions are computed from w and h.
  int w = row.w, h = row.h;
  // The chat window's height is the one the manager remembers, not the table's 98.
  if (id == WID_CHAT) h = m_chatWndHeight;
  if (id == WID_IME_CANDIDATE && g_languageType == 2) w = 120, h = 212;  // the tall candidate layout
  // More than 12 characters need the wide form, 783 pixels in place of 540. The placement of 134
  // uses this width, so the window stays centred: on a 1024-wide screen x is 120, not 242.
  if (id == WID_SEL_CHAR_FOR_INTEGRATION && g_session.m_charCount > 12) w = 783;
  // The window is taller, 245 in place of 180, while the player is in a party.
  if (id == WID_PARTY_SETTING && g_session.GetPartyMemberCount() > 0) h = 245;
  // The table gives the world map a size of 0 x 0, so it gets the whole screen here. Its kSpecial
  // placement has no case of its own and leaves it at 0, 0.
  if (id == WID_WORLD_MAP) w = W, h = H;
  // The first factory that knows the id wins, so an id handled in MakeClassWindow never reaches
  // the other two.
  UIWindow* wnd = MakeClassWindow(id);
  if (!wnd) wnd = MakeSocialWindow(id);
  if (!wnd) wnd = MakeSkillWindow(id);
  // Every row of the table has its class; a plain frame keeps a row added without one from failing.
  if (!wnd) wnd = new UIFrameWnd();
  // Stored before Create, so that code run by the steps below already finds the window under its
  // id. kNew windows stay out of the table; several can exist at once, and DeleteWindow can't
  // reach them.
  if (row.made != kNew) m_members[id] = wnd;
  wnd->Create(w, h);
  int x = 0, y = 0;
  switch (row.place) {
    case kAbs:
      x = row.x, y = row.y;
      break;
    case kLayout:
      // For the server list (id 2) at 1024 x 768, x is 185 + 192 = 377 and y is 300 * 768 / 480 -
      // 80 = 400.
      x = CenterX(row.x), y = ScaleY(row.y) - row.minus;
      break;
    case kCentred:
      // For id 4 at 1024 x 768, x is 33 + 192 = 225 and y is 65 + 144 = 209. With a width of 576
      // that leaves 225 pixels on the left and 223 on the right.
      x = CenterX(row.x), y = CenterY(row.y) - row.minus;
      break;
    case kStay:
      break;
    case kSpecial:
      switch (id) {
        case 7:
          x = W / 2 - 100, y = H / 2 + 160;
          break;
        case 14:
          // The window is 12 wide, so this leaves a margin of 17 pixels on the right, the same as
          // at the top.
          x = W - 29, y = 17;
          break;
        case 21:
        case 150:
          // Both windows are 43 x 43 and sit flush in the bottom right corner, so they cover each
          // other if both are open.
          x = W - 43, y = H - 43;
          break;
        case 49:
          // The same size as the two above, but in the bottom left corner, so it can be seen
          // beside either of them.
          x = 0, y = H - 43;
          break;
        case 51:
          // Uses the adjusted size, so the tall 120 x 212 layout also ends flush in the bottom
          // right corner: at 1024 x 768 it starts at 904, 556.
          x = W - w, y = H - h;
          break;
        case 58:
          // The x is what CenterX(220) would give, while y is a fixed 51 pixels that doesn't scale
          // with the screen.
          x = (W - 640) / 2 + 220, y = 51;
          break;
        case 91:
          // 98 and 128 are half of the row's 196 x 256, which centres the window. They have to
          // change along with the table's size.
          x = W / 2 - 98, y = H / 2 - 128;
          break;
        case 134:
          x = (W - w) / 2, y = (H - 400) / 2;
          break;
        case 144:
          // Takes the position kept in the session. If either coordinate is negative, both are
          // replaced by 0, 310.
          x = g_session.m_dungeonWndX, y = g_session.m_dungeonWndY;
          if (x < 0 || y < 0) x = 0, y = 310;
          break;
        default:
          break;
      }
      break;
  }
  // x and y are still 0 for a kStay window, so moving it would force it into the top left corner.
  if (row.place != kStay) wnd->Move(x, y);
  AddWindow(wnd);
  // Both ids share one class, so the id is set ahead of the record message and the window can tell
  // which of the two it is while handling it. Other windows get their id at the end of MakeWindow.
  if (id == WID_SUB_CHAT || id == WID_SUB_CHAT_BATTLE) SetWindowId(wnd, id);
  if (id == WID_CHAT) {
    // The chat window gets the message without a record, as its row has none; its height and shown
    // state are kept in members of the manager.
    wnd->SendMsg(nullptr, UM_SETWNDINFO, 0, 0, 0, 0);
  } else if (row.record >= 0) {
    // The seven guild pages share this record. It is checked again here because a page can be made
    // directly by its id, without the check in the WID_GUILD_TABS branch of MakeWindow.
    if (row.record == WI_GUILD && !WndInfoValid(WI_GUILD, m_wndInfo[WI_GUILD], W, H))
      WndInfoDefault(WI_GUILD, &m_wndInfo[WI_GUILD], W, H);
    // The chat room takes its record through message 53, not UM_SETWNDINFO; the argument is the
    // same pointer.
    const int message = (id == WID_CHAT_ROOM) ? 53 : UM_SETWNDINFO;
    // The argument is the address of the manager's own record, not of a copy.
    wnd->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(&m_wndInfo[row.record]), 0, 0, 0);
  }
  // The basic information window is the root of the snap group, and the windows listed next are
  // added as nodes.
  if (id == WID_BASIC_INFO) g_snapGroupMgr.AddRoot(wnd);
  if (id == WID_ITEM || id == WID_EQUIP || id == WID_EQUIP_SECOND || id == WID_STATUS || id == WID_OPTION ||
      id == WID_SHORT_CUT || id == WID_QUEST)
    g_snapGroupMgr.AddNode(wnd);
  // The short cut bar is left hidden because ToggleWindow decides whether it shows. The two sub
  // chat windows, 137 and 138, are hidden explicitly on the next line.
  if (id != 36 && id != 137 && id != 138) wnd->SetShow(1);
  if (id == WID_SUB_CHAT || id == WID_SUB_CHAT_BATTLE) wnd->SetShow(0);
  return wnd;
}

// Side effects of opening a window, run for a new window and for a kSingle one that is shown
// again. It can call MakeWindow for other ids, so two windows that open each other from here would
// recurse without end.
void UIWindowMgr::AfterMake(int id, UIWindow* w, bool fresh) {
  const int showRecord = ShowRecordOf(id);
  // This flag is what reopens the window the next time the basic information window is made.
  // DeleteWindow clears it.
  if (showRecord >= 0 && id != 34) m_wndInfo[showRecord].show = 1;
  switch (id) {
    // Making the basic information window brings back the rest of the player's layout, so the
    // saved show flags must be loaded by then.
    case 0: {
      // Each id in this list needs an entry in ShowRecordOf, because the result is used as an
      // index without a test for -1.
      for (int other : {8, 10, 11, 13, 37})
        if (m_wndInfo[ShowRecordOf(other)].show) MakeWindow(other);
      if (g_session.m_minimapZoomWanted) MakeWindow(WID_MINIMAP_ZOOM);
      // Called even when the chat is to be hidden: ToggleWindow makes the window if it is missing
      // and then applies the flag.
      ToggleWindow(WID_CHAT, m_chatWndShow);
      // A hidden bar is made too: F1-F9, the battle keys and the quick-spell mouse use it all the same.
      ToggleWindow(WID_SHORT_CUT, m_wndInfo[WI_SHORTCUT].show ? 1 : 0);
      // The count dialog is made in advance and kept hidden. Later calls to MakeWindow return it
      // as it is, and ToggleWindow shows it.
      if (UIWindow* count = MakeWindow(WID_ITEM_DROP_CNT)) count->SetShow(0);
      if (m_wndInfo[WI_MESSENGERGROUP].show) MakeWindow(WID_MESSENGER_TABS);
      // A low-memory machine at full sprite and texture detail is offered
      // the detail settings, unless the player turned that off.
      if (g_session.m_isLowMemory && g_session.m_bAutoOpenDetailWindowIfLowMemory &&
          g_registry.spriteMode == 2 && g_registry.textureMode == 2)
        MakeWindow(WID_DETAIL_LEVEL);
      break;
    }
    // Opening the status window takes away the level-up notice that pointed to it. The skill list
    // (37) and the quest window (141) do the same with their notices.
    case 11:
      DeleteWindow(WID_STATUS_LEVEL_UP);
      break;
    // The purchase window brings window 50 with it. MakeWindow refuses 50 for service type 15, and
    // the purchase window then stands alone.
    case 23:
      MakeWindow(50);
      break;
    case 34:
      m_wndInfo[WI_MESSENGERGROUP].show = 1;
      break;
    case 37:
      DeleteWindow(WID_SKILL_LEVEL_UP);
      break;
    // The shop setup and the mirror of the cart's items belong together; DeleteWindow closes the
    // mirror along with the setup.
    case 41:
      MakeWindow(WID_MERCHANT_MIRROR_ITEM);
      break;
    case 141:
      DeleteWindow(WID_QUEST_NOTICE);
      break;
    // At character selection the states and skill delays of the character played before are
    // dropped, so that they don't carry over to the next one.
    case 5:
      g_session.m_activeStates.clear();
      g_session.m_skillDelays.clear();
      break;
    // Counterpart of the reset to 0 in DeleteWindow.
    case 144:
      g_session.m_dungeonWndState = 1;
      break;
    default:
      break;
  }
  (void)w;
  (void)fresh;
}

// Opens the window of an id, or shows it again, and returns it. Null means a bad id, an empty row
// or a refusal, but also a successful WID_MESSENGER_TABS, so the result alone doesn't prove that
// nothing opened.
UIWindow* UIWindowMgr::MakeWindow(int id) {
  if (!InRange(id)) return nullptr;
  // Ids that make other ids.
  if (id == WID_GUILD_TABS) {
    const int W = GetRendererWidth(), H = GetRendererHeight();
    // Checked before curTab is read, since the page number comes from the same record as the
    // rectangle.
    if (!WndInfoValid(WI_GUILD, m_wndInfo[WI_GUILD], W, H))
      WndInfoDefault(WI_GUILD, &m_wndInfo[WI_GUILD], W, H);
    // The page of a record found invalid is the default's.
    const int tab = m_wndInfo[WI_GUILD].curTab;
    // The seven pages have consecutive ids from WID_GUILD_INFO on, so the page number is simply
    // added: 0 gives 60 and 6 gives 66. A value outside that range would open an unrelated window.
    if (tab < 0 || tab > 6) return nullptr;
    return MakeWindow(WID_GUILD_INFO + tab);
  }
  // Opens the one messenger window and then picks its page by command 149. The radio value is 0
  // after Alt+H, which sends 1, and 1 after Alt+Z, which sends 2.
  if (id == WID_MESSENGER_TABS) {
    if (UIWindow* group = MakeWindow(WID_MESSENGER_GROUP))
      group->SendMsg(nullptr, UM_COMMAND, 149, m_wndInfo[WI_MESSENGERGROUP].radio ? 2 : 1, 0, 0);
    return nullptr;
  }
  const WindowIdRow& row = kRows[id];
  if (!row.name) return nullptr;
  // Refusals.
  if ((id == WID_MERCHANT_ITEM && (m_members[WID_MAIL_WRITE] || m_members[WID_MAIL_READ])) ||
      ((id == WID_MAIL_WRITE || id == WID_MAIL_READ) && m_members[WID_MERCHANT_ITEM])) {
    // The cart's item window and the two mail windows exclude each other, and each direction has
    // its own text. This is the one refusal that tells the player; those below return null
    // silently.
    ShowChatNotice(MsgStr(id == WID_MERCHANT_ITEM ? 1174 : 1173), kRefusalRed);
    return nullptr;
  }
  // A companion's window needs the companion's class: none (-1) means no companion out.
  if ((id == 50 && g_serviceType == 15) || (id == WID_PET_INFO && g_session.m_petJob == -1) ||
      (id == WID_HOMUN_INFO && g_session.m_homunState == -1) ||
      (id == WID_MERCENARY_INFO && g_session.m_mercJob == -1) ||
      (id == WID_MEMORIAL_DUN && g_session.m_dungeonName.empty()))
    return nullptr;
  // Stores and closes an open messenger window, so it is always built anew. This has to come
  // before m_members is read below, or w would point to a window already queued for deletion.
  if (id == WID_MESSENGER_GROUP) DeleteWindow(WID_MESSENGER_TABS);

  UIWindow* w = m_members[id];
  // The slot is emptied as well as the window queued, which sends control to the MakeNew branch.
  if (row.made == kReplaced && w) {
    PostDelete(w);
    m_members[id] = nullptr;
    w = nullptr;
  }
  if (row.made == kSingle && w) {
    // These two are returned without being shown and without AfterMake, because their visibility
    // belongs to ToggleWindow. A caller that wants them on screen has to use that.
    if (id == WID_ITEM_DROP_CNT || id == WID_SHORT_CUT) {
      SetWindowId(w, id);
      return w;
    }
    if (id == WID_ILLUST) w->SendMsg(nullptr, UM_SETWNDINFO, -1, 0, 0, 0);
    // Making a sub chat window never shows it, whether it is new or already there; this matches
    // the end of MakeNew.
    if (id == WID_SUB_CHAT || id == WID_SUB_CHAT_BATTLE)
      w->SetShow(0);
    else
      w->SetShow(1);
    if (id == WID_CHAT) w->SendMsg(nullptr, UM_SETWNDINFO, 0, 0, 0, 0);
    AfterMake(id, w, false);
  } else {
    // Reached when the slot is empty, and on every call for kNew and kNewMember rows, whatever
    // m_members holds.
    w = MakeNew(id);
    AfterMake(id, w, true);
  }
  // A layout point drawn for 640 x 480 or a rectangle saved on a larger screen may put part of the frame, and
  // the buttons on it, past the screen's edge.
  KeepOnScreen(w);
  // Set here for each window, so a kNew window carries its id too, although it can't be found by
  // it in m_members.
  SetWindowId(w, id);
  // Done last, after the window has been added and shown and its companions have been made, so
  // that none of those steps changes the stacking order afterwards.
  if (StaysUnder(w)) SinkUnderFrames(w);
  return w;
}

// Returns true only if a window was taken out of its slot. Toggle relies on this: on false it
// makes the window instead.
bool UIWindowMgr::DeleteWindow(int id) {
  // Taken while a modal box is open too: the window leaves its id at once (a handler may make a new one in
  // its place) and waits hidden in the delete queue, which runs only when the box is gone.
  if (!InRange(id)) return false;
  // Windows that depend on this one are closed first: the drop-down list with the chat, the
  // description with the skill list, the mirror with the shop setup. Their results don't affect
  // the return value.
  if (id == WID_CHAT) DeleteWindow(WID_DROP_DOWN);
  if (id == WID_SKILL_LIST) DeleteWindow(WID_SKILL_DESCRIBE);
  if (id == WID_MERCHANT_SHOP_MAKE) DeleteWindow(WID_MERCHANT_MIRROR_ITEM);
  if (id == WID_GUILD_TABS) {
    bool any = false;
    // The call stands before the || on purpose. With the operands swapped, the loop would stop
    // closing pages after the first one it found.
    for (int g = 60; g <= 66; ++g) any = DeleteWindow(g) || any;
    return any;
  }
  if (id == WID_MESSENGER_TABS) {
    // Stored first because the general path below calls StoreInfo only for the guild pages and the
    // sub chats.
    if (m_members[WID_MESSENGER_GROUP]) m_members[WID_MESSENGER_GROUP]->StoreInfo();
    return DeleteWindow(WID_MESSENGER_GROUP);
  }
  // Since closing wipes the reservation, and MakeWindow refuses this id once the dungeon name is
  // empty, the window can't be reopened until a new name arrives. OnMemorialKey therefore only
  // hides and shows it.
  if (id == WID_MEMORIAL_DUN) {
    // The reservation goes with its window, open or not: nothing of it is left for a later window to show.
    g_session.m_dungeonName.clear();
    std::fill(std::begin(g_session.m_dungeonValues), std::end(g_session.m_dungeonValues), 0);
    g_session.m_dungeonState = 0;
    g_session.m_dungeonWndState = 0;
  }
  const WindowIdRow& row = kRows[id];
  // These windows can't be closed by id. Toggle must not be used with them: it would always get
  // false and go on to MakeWindow, and a kNew id would gain another window at each call.
  if (!row.name || row.made == kNew || row.made == kNewMember || id == WID_LOADING || id == WID_SHORT_CUT)
    return false;
  UIWindow* w = m_members[id];
  if (!w) return false;
  // StoreInfo runs while the window is still in place. The guild pages share one record, so the
  // page opened next starts from that same record.
  if ((id >= 60 && id <= 66) || id == WID_SUB_CHAT || id == WID_SUB_CHAT_BATTLE) w->StoreInfo();
  PostDelete(w);
  if (m_modalBox) w->SetShow(0);
  // From here on a lookup by id finds nothing, and MakeWindow builds a new window even though the
  // old one still waits in the queue.
  m_members[id] = nullptr;
  // The chat has no entry in ShowRecordOf, so its own flag is cleared here; otherwise it would
  // come back when the basic information window is next made.
  if (id == WID_CHAT) m_chatWndShow = 0;
  if (const int r = ShowRecordOf(id); r >= 0) m_wndInfo[r].show = 0;
  return true;
}

// Sets the given visibility; it does not flip it. Only four ids are handled. The result is false
// for the count dialog as well as for an id not handled, so it doesn't tell whether a window is
// shown.
bool UIWindowMgr::ToggleWindow(int id, int shown) {
  // While the world map is open it covers the whole screen, and windows shown here are not raised
  // above it.
  const bool worldMap = m_members[WID_WORLD_MAP] != nullptr;
  switch (id) {
    case 1: {
      // Recorded before the window is looked up, so the choice is kept even if the window can't be
      // made.
      m_chatWndShow = shown;
      UIWindow* w = m_members[WID_CHAT] ? m_members[WID_CHAT] : MakeWindow(WID_CHAT);
      if (!w) return true;
      // Needed after MakeWindow too: a chat window just made is already showing, so a request to
      // hide it takes effect only here.
      w->SetShow(shown);
      if (shown && !worldMap) BringToFront(w);
      if (!shown) w->StoreInfo();
      return true;
    }
    case 15: {
      UIWindow* w =
          m_members[WID_ITEM_DROP_CNT] ? m_members[WID_ITEM_DROP_CNT] : MakeWindow(WID_ITEM_DROP_CNT);
      if (!w) return false;
      // An unchanged state doesn't run SetShow again, but a dialog that is already shown is still
      // brought to the front below.
      if (w->GetShow() != shown) w->SetShow(shown);
      if (shown && !worldMap) BringToFront(w);
      return false;
    }
    case 36: {
      // Made before the record is set: making the bar records it shown.
      UIWindow* w = m_members[WID_SHORT_CUT] ? m_members[WID_SHORT_CUT] : MakeWindow(WID_SHORT_CUT);
      m_wndInfo[WI_SHORTCUT].show = shown;
      if (!w) return true;
      // MakeNew leaves a new bar hidden, so this call is what puts it on the screen.
      w->SetShow(shown);
      if (shown && !worldMap) BringToFront(w);
      return true;
    }
    case 46: {
      UIWindow* w = m_members[WID_SKILL_DESCRIBE];
      // Unlike the cases above, a missing window isn't made just to be hidden. Only the value 1
      // opens one; once the window exists, any nonzero value shows it.
      if (!w) {
        if (shown == 1) MakeWindow(WID_SKILL_DESCRIBE);
        return true;
      }
      w->SetShow(shown);
      if (shown && !worldMap) BringToFront(w);
      if (!shown) w->StoreInfo();
      return true;
    }
    default:
      return false;
  }
}
