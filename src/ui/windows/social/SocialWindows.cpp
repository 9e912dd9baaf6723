// The chat and social windows made by window id.
#include "ui/windows/social/SocialWindows.h"

#include "ui/WindowIds.h"
#include "ui/windows/general/UIChatMacroWnd.h"
#include "ui/windows/general/UIEmotionListWnd.h"
#include "ui/windows/guild/UIGuildInfoWnd.h"
#include "ui/windows/guild/UIGuildListPages.h"
#include "ui/windows/guild/UIGuildMemberWnd.h"
#include "ui/windows/guild/UIGuildNoticeWnd.h"
#include "ui/windows/guild/UIGuildPositionWnd.h"
#include "ui/windows/guild/UIGuildSkillWnd.h"
#include "ui/windows/social/UIAutoReplyWnd.h"
#include "ui/windows/social/UIChatOptionWnd.h"
#include "ui/windows/social/UIChatProhibitListWnd.h"
#include "ui/windows/social/UIChatWnd.h"
#include "ui/windows/social/UICommandListWnd.h"
#include "ui/windows/social/UIDropDownWnd.h"
#include "ui/windows/social/UIFriendOptionWnd.h"
#include "ui/windows/social/UIGuildReasonWnd.h"
#include "ui/windows/social/UIMessengerGroupWnd.h"
#include "ui/windows/social/UIPopupMenuWnd.h"
#include "ui/windows/social/UIRecordMessageWnd.h"
#include "ui/windows/social/UISubChatToggleWnd.h"
#include "ui/windows/social/UISubChatWnd.h"

// Turns a window id into a newly allocated window object through a single switch. Each listed id
// leads to a plain new of one class, except the two sub chat ids, which share a class and are told
// apart by a constructor argument. No OnCreate or other method is called on the result, so the
// caller receives a raw pointer it must own or hand on. The function keeps no state: asking twice
// for one id yields two separate objects.
UIWindow* MakeSocialWindow(int windowId) {
  switch (windowId) {
    case WID_CHAT:
      return new UIChatWnd();
    case WID_POPUP_MENU:
      return new UIPopupMenuWnd();
    case WID_DROP_DOWN:
      return new UIDropDownWnd();
    case WID_CHAT_MACRO:
      return new UIChatMacroWnd();
    case WID_EMOTION_LIST:
      return new UIEmotionListWnd();
    case WID_RECORD_MESSAGE:
      return new UIRecordMessageWnd();
    case WID_CHAT_PROHIBIT_LIST:
      return new UIChatProhibitListWnd();
    case WID_COMMAND_LIST:
      return new UICommandListWnd();
    case WID_AUTO_REPLY:
      return new UIAutoReplyWnd();
    case WID_SUB_CHAT:
    case WID_SUB_CHAT_BATTLE:
      // The id goes to the constructor because both sub chat windows are built from this class;
      // the other cases need no argument, since their id already settles the class.
      return new UISubChatWnd(windowId);
    case WID_CHAT_OPTION:
      return new UIChatOptionWnd();
    case WID_SUB_CHAT_TOGGLE:
      return new UISubChatToggleWnd();
    case WID_MESSENGER_GROUP:
      return new UIMessengerGroupWnd();
    case WID_FRIEND_OPTION:
      return new UIFriendOptionWnd();
    case WID_GUILD_INFO:
      return new UIGuildInfoWnd();
    case WID_GUILD_MEMBER:
      return new UIGuildMemberWnd();
    case WID_GUILD_POSITION:
      return new UIGuildPositionWnd();
    case WID_GUILD_SKILL:
      return new UIGuildSkillWnd();
    case WID_GUILD_BANISH:
      return new UIGuildBanishWnd();
    case WID_GUILD_NOTICE:
      return new UIGuildNoticeWnd();
    case WID_GUILD_RELATION:
      return new UIGuildRelationWnd();
    case WID_GUILD_LEAVE_REASON:
      return new UIGuildLeaveReasonWnd();
    case WID_GUILD_EXPEL_REASON:
      return new UIGuildExpelReasonWnd();
    // Null is how the caller learns that the id does not belong to this group. A window added to
    // the group needs its header included above and a case here, or its id ends up at this return.
    default:
      return nullptr;
  }
}
