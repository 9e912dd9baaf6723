// Window ids by name, from the class names of the window table (two ids open a tab of another
// window and are named after it). The window table's test checks each name against its row.
#pragma once

// clang-format off
#define QEL_WINDOW_IDS(X) \
  X(BASIC_INFO, 0, "UIBasicInfoWnd") \
  X(CHAT, 1, "UIChatWnd") \
  X(SELECT_SERVER, 2, "UISelectServerWnd") \
  X(LOGIN, 3, "UILoginWnd") \
  X(MAKE_CHAR, 4, "UIMakeCharWnd") \
  X(SELECT_CHAR, 5, "UISelectCharWnd") \
  X(WAIT, 6, "UIWaitWnd") \
  X(LOADING, 7, "UILoadingWnd") \
  X(ITEM, 8, "UIItemWnd") \
  X(OK_CANCEL_NOTICE, 9, "UIOkCancelNoticeWnd") \
  X(EQUIP, 10, "UIEquipWnd") \
  X(STATUS, 11, "UIStatusWnd") \
  X(ITEM_COLLECTION, 12, "UIItemCollectionWnd") \
  X(OPTION, 13, "UIOptionWnd") \
  X(MINIMAP_ZOOM, 14, "UIMinimapZoomWnd") \
  X(ITEM_DROP_CNT, 15, "UIItemDropCntWnd") \
  X(SAY_DIALOG, 16, "UISayDialogWnd") \
  X(CHOOSE, 17, "UIChooseWnd") \
  X(POPUP_MENU, 18, "UIPopupMenuWnd") \
  X(RESTART, 19, "UIRestartWnd") \
  X(LOGIN_YES_NO, 20, "UILoginYesNoWnd") \
  X(STATUS_LEVEL_UP, 21, "UIStatusLevelUpWnd") \
  X(ITEM_SHOP, 22, "UIItemShopWnd") \
  X(ITEM_PURCHASE, 23, "UIItemPurchaseWnd") \
  X(ITEM_SELL, 24, "UIItemSellWnd") \
  X(BUY_SELL_SELECT, 25, "UIBuySellSelectWnd") \
  X(DROP_DOWN, 26, "UIDropDownWnd") \
  X(CHAT_ROOM_MAKE, 27, "UIChatRoomMakeWnd") \
  X(CHAT_ROOM, 28, "UIChatRoomWnd") \
  X(CHAT_ROOM_PASSWORD, 29, "UIChatRoomPasswordWnd") \
  X(CHAT_ROOM_CHANGE, 30, "UIChatRoomChangeWnd") \
  X(EXCHANGE, 31, "UIExchangeWnd") \
  X(EXCHANGE_ACCEPT, 32, "UIExchangeAcceptWnd") \
  X(ITEM_STORE, 33, "UIItemStoreWnd") \
  X(MESSENGER_GROUP, 34, "UIMessengerGroupWnd") \
  X(JOIN_PARTY_ACCEPT, 35, "UIJoinPartyAcceptWnd") \
  X(SHORT_CUT, 36, "UIShortCutWnd") \
  X(SKILL_LIST, 37, "UISkillListWnd") \
  X(TIP_OF_THE_DAY, 38, "UITipOfTheDayWnd") \
  X(WARP_SELECT, 39, "UIWarpSelectWnd") \
  X(MERCHANT_ITEM, 40, "UIMerchantItemWnd") \
  X(MERCHANT_SHOP_MAKE, 41, "UIMerchantShopMakeWnd") \
  X(MERCHANT_MIRROR_ITEM, 42, "UIMerchantMirrorItemWnd") \
  X(MERCHANT_ITEM_SHOP, 43, "UIMerchantItemShopWnd") \
  X(MERCHANT_ITEM_PURCHASE, 44, "UIMerchantItemPurchaseWnd") \
  X(MERCHANT_ITEM_MY_SHOP, 45, "UIMerchantItemMyShopWnd") \
  X(SKILL_DESCRIBE, 46, "UISkillDescribeWnd") \
  X(CARD_ITEM_ILLUST, 47, "UICardItemIllustWnd") \
  X(ESC_MENU, 48, "UIEscMenuWnd") \
  X(SKILL_LEVEL_UP, 49, "UISkillLevelUpWnd") \
  X(ITEM_PARAM_CHANGE_DISPLAY, 50, "UIItemParamChangeDisplayWnd") \
  X(IME_CANDIDATE, 51, "UIImeCandidateWnd") \
  X(IME_STRING, 52, "UIImeStringWnd") \
  X(PARTY_SETTING, 53, "UIPartySettingWnd") \
  X(SKILL_NAME_CHANGE, 55, "UISkillNameChangeWnd") \
  X(NPC_INPUT_NUMBER, 56, "UINpcInputNumberWnd") \
  X(DETAIL_LEVEL, 57, "UIDetailLevelWnd") \
  X(ACQUIRE_ITEM, 58, "UIAcquireItemWnd") \
  X(GUILD_TABS, 59, nullptr) \
  X(GUILD_INFO, 60, "UIGuildInfoWnd") \
  X(GUILD_MEMBER, 61, "UIGuildMemberWnd") \
  X(GUILD_POSITION, 62, "UIGuildPositionWnd") \
  X(GUILD_SKILL, 63, "UIGuildSkillWnd") \
  X(GUILD_BANISH, 64, "UIGuildBanishWnd") \
  X(GUILD_NOTICE, 65, "UIGuildNoticeWnd") \
  X(GUILD_RELATION, 66, "UIGuildRelationWnd") \
  X(FRIEND_OPTION, 68, "UIFriendOptionWnd") \
  X(MESSENGER_TABS, 69, nullptr) \
  X(GUILD_JOIN_ACCEPT, 70, "UIGuildJoinAcceptWnd") \
  X(GUILD_ALLY_ACCEPT, 72, "UIGuildAllyAcceptWnd") \
  X(ITEM_IDENTIFY, 73, "UIItemIdentifyWnd") \
  X(ITEM_COMPOSITION, 74, "UIItemCompositionWnd") \
  X(GUILD_LEAVE_REASON, 75, "UIGuildLeaveReasonWnd") \
  X(GUILD_EXPEL_REASON, 76, "UIGuildExpelReasonWnd") \
  X(MONSTER_INFO, 77, "UIMonsterInfoWnd") \
  X(ILLUST, 78, "UIIllustWnd") \
  X(MAKE_ITEM_LIST, 79, "UIMakeItemListWnd") \
  X(MAKE_ITEM_MATERIAL, 80, "UIMakeItemMaterialWnd") \
  X(MAKE_ITEM_RESULT, 81, "UIMakeItemResultWnd") \
  X(COMBINED_CARD_ITEM_COLLECTION, 82, "UICombinedCardItemCollectionWnd") \
  X(TALKIE_BOX, 84, "UITalkieBoxWnd") \
  X(IME_COMPOSITION, 85, "UIImeCompositionWnd") \
  X(CHAT_MACRO, 86, "UIChatMacroWnd") \
  X(EMOTION_LIST, 87, "UIEmotionListWnd") \
  X(PET_INFO, 88, "UIPetInfoWnd") \
  X(PET_LIST, 90, "UIPetListWnd") \
  X(SLOT_MACHINE, 91, "UISlotMachineWnd") \
  X(NOTICE, 93, "UINoticeWnd") \
  X(LIST_SELECT, 94, "UIListSelectWnd") \
  X(CART_LIST, 95, "UICartListWnd") \
  X(SPELL_LIST, 99, "UISpellListWnd") \
  X(NPC_INPUT_STRING, 100, "UINpcInputStringWnd") \
  X(RECORD_MESSAGE, 101, "UIRecordMessageWnd") \
  X(CHAT_PROHIBIT_LIST, 103, "UIChatProhibitListWnd") \
  X(PROPOSAL_ACCEPT, 104, "UIProposalAcceptWnd") \
  X(ADOPT_ACCEPT, 105, "UIAdoptAcceptWnd") \
  X(BOOK, 106, "UIBookWnd") \
  X(REPAIR_ITEM_LIST, 107, "UIRepairItemListWnd") \
  X(FRIEND_ACCEPT, 109, "UIFriendAcceptWnd") \
  X(ADOPT_CONFIRM, 110, "UIAdoptConfirmWnd") \
  X(REFINE_ITEM_LIST, 111, "UIRefineItemListWnd") \
  X(COMMAND_LIST, 112, "UICommandListWnd") \
  X(HOMUN_INFO, 113, "UIHomunInfoWnd") \
  X(HOMUN_SKILL_LIST, 114, "UIHomunSkillListWnd") \
  X(AUTO_REPLY, 116, "UIAutoReplyWnd") \
  X(MAIL_WRITE, 117, "UIMailWriteWnd") \
  X(MAIL_READ, 118, "UIMailReadWnd") \
  X(TYPED_CONFIRM, 119, "UITypedConfirmWnd") \
  X(AUCTION, 120, "UIAuctionWnd") \
  X(AUCTION_MSG, 121, "UIAuctionMsgWnd") \
  X(AUCTION_MENU, 122, "UIAuctionMenuWnd") \
  X(MERCENARY_INFO, 132, "UIMercenaryInfoWnd") \
  X(MERC_SKILL_LIST, 133, "UIHomunSkillListWnd") \
  X(SEL_CHAR_FOR_INTEGRATION, 134, "UISelCharForIntegrationWnd") \
  X(CHANGE_NAME, 135, "UIChangeNameWnd") \
  X(RESTART_EX, 136, "UIRestartExWnd") \
  X(SUB_CHAT, 137, "UISubChatWnd") \
  X(SUB_CHAT_BATTLE, 138, "UISubChatWnd") \
  X(CHAT_OPTION, 139, "UIChatOptionWnd") \
  X(SUB_CHAT_TOGGLE, 140, "UISubChatToggleWnd") \
  X(QUEST, 141, "UIQuestWnd") \
  X(QUEST_INFO, 142, "UIQuestInfoWnd") \
  X(MEMORIAL_DUN, 144, "UIMemorialDunWnd") \
  X(BIND_ON_EQUIP_CONFIRM, 145, "UIBindOnEquipConfirmWnd") \
  X(EQUIP_SECOND, 146, "UIEquipWnd") \
  X(WORLD_MAP, 147, "UIWorldMapWnd") \
  X(QUEST_NOTICE, 150, "UIQuestNoticeWnd")
// clang-format on

#define QEL_WINDOW_ID_ENUM(name, id, className) WID_##name = id,
// Turns each row of the list into one enumerator: X(CHAT, 1, "UIChatWnd") becomes WID_CHAT = 1.
// The class name is ignored here. Each number is written out, so gaps such as 54, 67 and 71 stay
// gaps and inserting a row does not renumber the rest. The window manager indexes m_members with
// these values, so a changed id means another slot. An id names a slot, not a class: UIEquipWnd
// stands behind both 10 and 146, and UISubChatWnd behind 137 and 138.
enum WindowId : int { QEL_WINDOW_IDS(QEL_WINDOW_ID_ENUM) };
#undef QEL_WINDOW_ID_ENUM

// The class name of the window table's row for the id; null for an id without a window.
const char* GetWindowClassName(int id);
