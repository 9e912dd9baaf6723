// The zone packet dispatch table: every packet id the game mode's packet loop knows, with its handler.
#pragma once

// One row per id, named by the packet table's name of the id (PACKET_ + name), grouped by family with the
// file under src/game/packets/ that holds the family's handlers (a family without a handler yet gets its
// file, and its line in src/game/CMakeLists.txt, with its first one):
//   Z(name, handler, length)  the id is served by CGameMode::handler (Zc_ + the name's words in CamelCase);
//                             length is the packet's fixed layout: for an id of fixed length exactly the
//                             packet table's length (checked when the table is built), for a
//                             variable-length id the bytes before its variable part. The loop drops a
//                             packet shorter than that before the handler runs.
//   S(name, handler, length)  the same for a second layout of a packet whose handler another row declares.
//   P(name)                   an id the game mode will handle, not yet served: the loop skips it whole and
//                             traces it once.
//   K(name)                   an id the loop consumes and ignores.
// Every id of the loop's range (0x0073 to 0x07db) without a row breaks the stream: the loop drops everything
// received and queued to send.
// Adding a handler: turn the id's P row into a Z row and write the handler in the family's file; the row
// declares the handler in CGameMode.
// clang-format off
#define QEL_ZONE_PACKETS(Z, S, P, K) \
  /* Zone packet loop and dispatch: ZoneLoop.cpp */ \
  K(ZC_SKIPPED_0075) \
  K(ZC_SKIPPED_0076) \
  K(ZC_SKIPPED_0077) \
  K(ZC_SKIPPED_007A) \
  K(ZC_SKIPPED_0083) \
  K(ZC_SKIPPED_0084) \
  Z(ZC_ACTOR_MOVE, Zc_ActorMove, 16) \
  Z(ZC_PLAYER_MOVE, Zc_PlayerMove, 12) \
  Z(ZC_WARP_LOCK_RELEASE, Zc_WarpLockRelease, 2) \
  K(ZC_SKIPPED_0187) \
  /* Zone entry, map change and restart: ZoneEntry.cpp */ \
  Z(ZC_ENTER_ACCEPTED, Zc_EnterAccepted, 11) \
  Z(ZC_SERVER_TICK, Zc_ServerTick, 6) \
  Z(ZC_MAP_MOVE, Zc_MapMove, 22) \
  Z(ZC_SERVER_MOVE, Zc_ServerMove, 28) \
  Z(ZC_RESTART_ACK, Zc_RestartAck, 3) \
  Z(ZC_ENTER_ACCEPTED2, Zc_EnterAccepted2, 13) \
  /* Actor entry packets: ActorEntry.cpp */ \
  Z(ZC_ACTOR_STAND_ENTRY, Zc_ActorStandEntry, 55) \
  Z(ZC_ACTOR_SPAWN_ENTRY, Zc_ActorSpawnEntry, 53) \
  Z(ZC_ACTOR_MOVE_ENTRY, Zc_ActorMoveEntry, 60) \
  Z(ZC_ACTOR_ENTRY_FADED, Zc_ActorEntryFaded, 42) \
  Z(ZC_ACTOR_STAND_ENTRY2, Zc_ActorStandEntry2, 54) \
  Z(ZC_ACTOR_SPAWN_ENTRY2, Zc_ActorSpawnEntry2, 53) \
  Z(ZC_ACTOR_MOVE_ENTRY2, Zc_ActorMoveEntry2, 60) \
  Z(ZC_ACTOR_STAND_ENTRY3, Zc_ActorStandEntry3, 58) \
  Z(ZC_ACTOR_SPAWN_ENTRY3, Zc_ActorSpawnEntry3, 57) \
  Z(ZC_ACTOR_MOVE_ENTRY3, Zc_ActorMoveEntry3, 65) \
  Z(ZC_ACTOR_MOVE_ENTRY4, Zc_ActorMoveEntry4, 67) \
  Z(ZC_ACTOR_SPAWN_ENTRY4, Zc_ActorSpawnEntry4, 59) \
  Z(ZC_ACTOR_STAND_ENTRY4, Zc_ActorStandEntry4, 60) \
  /* Actor vanish, turn, slide, appearance change and names: ActorChanges.cpp */ \
  Z(ZC_ACTOR_VANISH, Zc_ActorVanish, 7) \
  Z(ZC_ACTOR_SLIDE, Zc_ActorSlide, 10) \
  Z(ZC_ACTOR_NAME, Zc_ActorName, 30) \
  Z(ZC_ACTOR_DIRECTION, Zc_ActorDirection, 9) \
  Z(ZC_ACTOR_LOOK_CHANGE, Zc_ActorLookChange, 8) \
  Z(ZC_CHAR_NAME, Zc_CharName, 30) \
  Z(ZC_ACTOR_NAME_FULL, Zc_ActorNameFull, 102) \
  Z(ZC_ACTOR_LOOK_CHANGE2, Zc_ActorLookChange2, 11) \
  Z(ZC_RESOLVED_NAME, Zc_ResolvedName, 30) \
  /* Action and damage packets: ActionDamage.cpp */ \
  Z(ZC_ACTOR_ACTION, Zc_ActorAction, 29) \
  Z(ZC_ACTOR_ACTION_FIXED, Zc_ActorActionFixed, 23) \
  Z(ZC_ATTACK_FAILURE_FOR_DISTANCE, Zc_AttackFailureForDistance, 16) \
  Z(ZC_ATTACK_RANGE, Zc_AttackRange, 4) \
  Z(ZC_ACTION_FAILURE, Zc_ActionFailure, 4) \
  Z(ZC_RESURRECTION, Zc_Resurrection, 8) \
  Z(ZC_ACTOR_PAIR_LOCK, Zc_ActorPairLock, 14) \
  Z(ZC_ACTOR_SET_CELL, Zc_ActorSetCell, 10) \
  S(ZC_ACTOR_ACTION_WIDE, Zc_ActorAction, 33) \
  /* Status, level and parameter packets: StatusPackets.cpp */ \
  Z(ZC_STATUS_VALUE, Zc_StatusValue, 8) \
  Z(ZC_EXP_MONEY_VALUE, Zc_ExpMoneyValue, 8) \
  Z(ZC_STATUS_RAISE_RESULT, Zc_StatusRaiseResult, 6) \
  Z(ZC_STATUS_BLOCK, Zc_StatusBlock, 44) \
  Z(ZC_STATUS_RAISE_COST, Zc_StatusRaiseCost, 5) \
  Z(ZC_RECOVERY, Zc_Recovery, 6) \
  Z(ZC_STAT_WITH_BONUS, Zc_StatWithBonus, 14) \
  Z(ZC_STATUS_DEBUG, Zc_StatusDebug, 42) \
  /* Inventory, ground item and equipment packets: ItemPackets.cpp */ \
  Z(ZC_GROUND_ITEM_ENTRY, Zc_GroundItemEntry, 17) \
  Z(ZC_ITEM_FALL_ENTRY, Zc_ItemFallEntry, 17) \
  Z(ZC_ITEM_PICKUP_ACK, Zc_ItemPickupAck, 23) \
  Z(ZC_GROUND_ITEM_VANISH, Zc_GroundItemVanish, 6) \
  Z(ZC_STACKABLE_ITEM_LIST, Zc_StackableItemList, 4) \
  Z(ZC_EQUIPMENT_ITEM_LIST, Zc_EquipmentItemList, 4) \
  Z(ZC_USE_ITEM_ACK, Zc_UseItemAck, 7) \
  Z(ZC_EQUIP_ACK, Zc_EquipAck, 7) \
  Z(ZC_TAKEOFF_ACK, Zc_TakeoffAck, 7) \
  Z(ZC_ITEM_THROW_ACK, Zc_ItemThrowAck, 6) \
  Z(ZC_EQUIP_ARROW_INDEX, Zc_EquipArrowIndex, 4) \
  Z(ZC_USE_ITEM_ACK_ACTOR, Zc_UseItemAckActor, 13) \
  Z(ZC_STACKABLE_ITEM_LIST_CARDS, Zc_StackableItemListCards, 4) \
  Z(ZC_STACKABLE_ITEM_LIST_VALUE, Zc_StackableItemListValue, 4) \
  /* Chat, whisper and broadcast packets: ChatPackets.cpp */ \
  Z(ZC_ACTOR_CHAT, Zc_ActorChat, 8) \
  Z(ZC_OWN_CHAT, Zc_OwnChat, 4) \
  Z(ZC_WHISPER, Zc_Whisper, 28) \
  Z(ZC_WHISPER_RESULT, Zc_WhisperResult, 3) \
  Z(ZC_BROADCAST, Zc_Broadcast, 4) \
  Z(ZC_EMOTION, Zc_Emotion, 7) \
  Z(ZC_WHISPER_REFUSE_ACK, Zc_WhisperRefuseAck, 4) \
  Z(ZC_WHISPER_REFUSE_ALL_ACK, Zc_WhisperRefuseAllAck, 4) \
  Z(ZC_WHISPER_REFUSE_LIST, Zc_WhisperRefuseList, 4) \
  Z(ZC_COLOR_BROADCAST, Zc_ColorBroadcast, 16) \
  /* Server notices, forced disconnect and clock packets: ServerNotices.cpp */ \
  Z(ZC_DISCONNECT_NOTICE, Zc_DisconnectNotice, 3) \
  Z(ZC_USER_COUNT, Zc_UserCount, 6) \
  Z(ZC_DISCONNECT_CHARACTER_ACK, Zc_DisconnectCharacterAck, 3) \
  Z(ZC_CLOCK, Zc_Clock, 7) \
  Z(ZC_NO_ENCRYPTION, Zc_NoEncryption, 2) \
  Z(ZC_IGNORED_01CC, Zc_Ignored01cc, 9) \
  Z(ZC_SKILL_NOTICE, Zc_SkillNotice, 6) \
  Z(ZC_ADOPTION_NOTICE, Zc_AdoptionNotice, 6) \
  /* NPC dialogue, NPC shop, map-marker and illustration packets: NpcPackets.cpp */ \
  Z(ZC_NPC_SAY, Zc_NpcSay, 8) \
  Z(ZC_NPC_NEXT, Zc_NpcNext, 6) \
  Z(ZC_NPC_CLOSE, Zc_NpcClose, 6) \
  Z(ZC_NPC_MENU, Zc_NpcMenu, 8) \
  Z(ZC_SHOP_CHOICE, Zc_ShopChoice, 6) \
  Z(ZC_SHOP_STOCK, Zc_ShopStock, 4) \
  Z(ZC_SHOP_SELL_LIST, Zc_ShopSellList, 4) \
  Z(ZC_SHOP_BUY_RESULT, Zc_ShopBuyResult, 3) \
  Z(ZC_SHOP_SELL_RESULT, Zc_ShopSellResult, 3) \
  Z(ZC_NPC_INPUT_NUMBER, Zc_NpcInputNumber, 6) \
  Z(ZC_COMPASS, Zc_Compass, 23) \
  Z(ZC_ILLUSTRATION, Zc_Illustration, 19) \
  Z(ZC_ILLUSTRATION_LONG, Zc_IllustrationLong, 67) \
  Z(ZC_NPC_INPUT_TEXT, Zc_NpcInputText, 6) \
  /* Skill list, casting, skill failure and skill-unit packets: SkillPackets.cpp */ \
  Z(ZC_SKILL_UPDATE, Zc_SkillUpdate, 11) \
  Z(ZC_SKILL_LIST, Zc_SkillList, 4) \
  Z(ZC_SKILL_FAILURE, Zc_SkillFailure, 10) \
  Z(ZC_SKILL_ADD, Zc_SkillAdd, 39) \
  Z(ZC_WARP_LIST, Zc_WarpList, 68) \
  Z(ZC_MEMO_RESULT, Zc_MemoResult, 3) \
  Z(ZC_SKILL_UNIT_ENTRY, Zc_SkillUnitEntry, 16) \
  Z(ZC_SKILL_UNIT_VANISH, Zc_SkillUnitVanish, 6) \
  Z(ZC_SKILL_CASTING, Zc_SkillCasting, 24) \
  Z(ZC_ITEM_SKILL, Zc_ItemSkill, 39) \
  Z(ZC_TARGET_CAPTURE, Zc_TargetCapture, 2) \
  Z(ZC_TRAP_TRIGGER, Zc_TrapTrigger, 6) \
  Z(ZC_ITEM_LIST_CHOICE, Zc_ItemListChoice, 4) \
  Z(ZC_CASTING_CANCEL, Zc_CastingCancel, 6) \
  Z(ZC_SKILL_UNIT_MESSAGE_ENTRY, Zc_SkillUnitMessageEntry, 97) \
  Z(ZC_SPELL_LIST, Zc_SpellList, 30) \
  Z(ZC_TARGET_PROPOSE, Zc_TargetPropose, 2) \
  Z(ZC_TARGET_ADOPT, Zc_TargetAdopt, 2) \
  S(ZC_HOMUN_SKILL_LIST, Zc_SkillList, 4) \
  S(ZC_HOMUN_SKILL_UPDATE, Zc_SkillUpdate, 11) \
  Z(ZC_ITEM_LIST_CHOICE_KIND, Zc_ItemListChoiceKind, 6) \
  S(ZC_MERC_SKILL_LIST, Zc_SkillList, 4) \
  S(ZC_MERC_SKILL_UPDATE, Zc_SkillUpdate, 11) \
  Z(ZC_SPELL_LIST_KIND, Zc_SpellListKind, 8) \
  /* Skill-use notices: SkillNotices.cpp */ \
  Z(ZC_SKILL_DAMAGE, Zc_SkillDamage, 31) \
  Z(ZC_SKILL_DAMAGE_POS, Zc_SkillDamagePos, 35) \
  Z(ZC_GROUND_SKILL, Zc_GroundSkill, 18) \
  Z(ZC_SKILL_NO_DAMAGE, Zc_SkillNoDamage, 15) \
  Z(ZC_SKILL_DAMAGE_WIDE, Zc_SkillDamageWide, 33) \
  /* Status-change, state-bit and option packets: StatusChangePackets.cpp */ \
  Z(ZC_CHANGE_OPTION, Zc_ChangeOption, 13) \
  Z(ZC_STATUS_CHANGE, Zc_StatusChange, 9) \
  Z(ZC_ACTOR_DELAY, Zc_ActorDelay, 10) \
  Z(ZC_CHANGE_OPTION_WIDE, Zc_ChangeOptionWide, 15) \
  Z(ZC_ACTOR_STATE_BITS, Zc_ActorStateBits, 18) \
  Z(ZC_STATUS_CHANGE_TIMED, Zc_StatusChangeTimed, 25) \
  /* Effect, orb, look and sound notices on actors: ActorEffectNotices.cpp */ \
  Z(ZC_ACTOR_EFFECT_KIND, Zc_ActorEffectKind, 10) \
  Z(ZC_CAPTURE_RESULT, Zc_CaptureResult, 3) \
  Z(ZC_ACTOR_VALUE_CHANGE, Zc_ActorValueChange, 12) \
  Z(ZC_ACTOR_CHANGE_JOB, Zc_ActorChangeJob, 11) \
  Z(ZC_ACTOR_GUILD_CHANGE, Zc_ActorGuildChange, 12) \
  Z(ZC_ACTOR_LINKS, Zc_ActorLinks, 28) \
  Z(ZC_ACTOR_ORB_COUNT, Zc_ActorOrbCount, 8) \
  Z(ZC_SOUND, Zc_Sound, 35) \
  Z(ZC_ACTOR_ORB_COUNT_KEEP, Zc_ActorOrbCountKeep, 8) \
  Z(ZC_ACTOR_WHITE_EFFECT, Zc_ActorWhiteEffect, 6) \
  Z(ZC_ACTOR_EFFECT, Zc_ActorEffect, 10) \
  Z(ZC_ACTOR_EFFECT_NUMBER, Zc_ActorEffectNumber, 14) \
  Z(ZC_ACTOR_ORB_COUNT_FLAG, Zc_ActorOrbCountFlag, 10) \
  /* Quest packets: QuestPackets.cpp */ \
  Z(ZC_QUEST_LIST, Zc_QuestList, 8) \
  Z(ZC_QUEST_DETAILS, Zc_QuestDetails, 8) \
  Z(ZC_QUEST_ADD, Zc_QuestAdd, 107) \
  Z(ZC_QUEST_REMOVE, Zc_QuestRemove, 6) \
  Z(ZC_QUEST_HUNT_COUNTS, Zc_QuestHuntCounts, 6) \
  Z(ZC_QUEST_ACTIVE, Zc_QuestActive, 7) \
  /* Pet and homunculus feeding results and pet talk: PetTalkPackets.cpp */ \
  Z(ZC_PET_FEED_RESULT, Zc_FeedResult, 5) \
  Z(ZC_ACTOR_TALK_NUMBER, Zc_ActorTalkNumber, 10) \
  S(ZC_HOMUN_FEED_RESULT, Zc_FeedResult, 5) \
  /* Guild summary, guild money result and partner name packets: GuildSummaryPackets.cpp */ \
  P(ZC_GUILD_INFO2) \
  P(ZC_GUILD_MONEY_RESULT) \
  P(ZC_PARTNER_NAME) \
  /* Party, MVP and boss notices: PartyPackets.cpp */ \
  P(ZC_PARTY_CREATE_RESULT) \
  P(ZC_PARTY_MEMBER_LIST) \
  P(ZC_PARTY_INVITE_RESULT) \
  P(ZC_PARTY_INVITATION) \
  P(ZC_GROUPINFO_CHANGE) \
  P(ZC_PARTY_MEMBER_INFO) \
  P(ZC_PARTY_MEMBER_LEFT) \
  P(ZC_PARTY_MEMBER_HP) \
  P(ZC_PARTY_MEMBER_POS) \
  P(ZC_PARTY_CHAT) \
  P(ZC_MVP_ITEM) \
  P(ZC_MVP_EXP) \
  P(ZC_MVP_EFFECT) \
  P(ZC_MVP_ITEM_OVERWEIGHT) \
  P(ZC_PARTY_MEMBER_INFO2) \
  P(ZC_MESSAGE_BY_ID) \
  P(ZC_BOSS_INFO) \
  P(ZC_PARTY_ITEM_PICKUP) \
  P(ZC_PARTY_INVITE_RESULT2) \
  P(ZC_PARTY_INVITATION2) \
  P(ZC_PARTY_INVITE_REFUSAL) \
  /* Chat-room and trade packets: ChatRoomTradePackets.cpp */ \
  Z(ZC_ACK_CREATE_CHATROOM, Zc_AckCreateChatroom, 3) \
  Z(ZC_CHATROOM_ENTRY, Zc_ChatroomEntry, 17) \
  Z(ZC_CHATROOM_DESTROY, Zc_ChatroomDestroy, 6) \
  Z(ZC_CHATROOM_ENTER_FAIL, Zc_ChatroomEnterFail, 3) \
  Z(ZC_CHATROOM_MEMBER_LIST, Zc_ChatroomMemberList, 8) \
  Z(ZC_CHATROOM_MEMBER_ENTER, Zc_ChatroomMemberEnter, 28) \
  Z(ZC_CHATROOM_MEMBER_LEAVE, Zc_ChatroomMemberLeave, 29) \
  Z(ZC_CHATROOM_CHANGE, Zc_ChatroomChange, 17) \
  Z(ZC_CHATROOM_ROLE_CHANGE, Zc_ChatroomRoleChange, 30) \
  Z(ZC_EXCHANGE_REQUEST, Zc_ExchangeRequest, 26) \
  Z(ZC_EXCHANGE_START_RESULT, Zc_ExchangeStartResult, 3) \
  Z(ZC_EXCHANGE_PARTNER_ITEM, Zc_ExchangePartnerItem, 19) \
  Z(ZC_EXCHANGE_ADD_ITEM_RESULT, Zc_ExchangeAddItemResult, 5) \
  Z(ZC_EXCHANGE_CONFIRM, Zc_ExchangeConfirm, 3) \
  Z(ZC_EXCHANGE_CANCELLED, Zc_ExchangeCancelled, 2) \
  Z(ZC_EXCHANGE_RESULT, Zc_ExchangeResult, 3) \
  Z(ZC_EXCHANGE_END, Zc_ExchangeEnd, 2) \
  Z(ZC_EXCHANGE_REQUEST2, Zc_ExchangeRequest2, 32) \
  Z(ZC_EXCHANGE_START_RESULT2, Zc_ExchangeStartResult2, 9) \
  /* Storage, cart and vending packets: StorageVendingPackets.cpp */ \
  Z(ZC_STORAGE_STACK_LIST, Zc_StorageStackList, 4) \
  Z(ZC_STORAGE_EQUIP_LIST, Zc_StorageEquipList, 4) \
  Z(ZC_STORAGE_COUNT, Zc_StorageCount, 6) \
  Z(ZC_STORAGE_ITEM_ADDED, Zc_StorageItemAdded, 21) \
  Z(ZC_STORAGE_ITEM_REMOVED, Zc_StorageItemRemoved, 8) \
  Z(ZC_STORAGE_CLOSED, Zc_StorageClosed, 2) \
  Z(ZC_CART_STATUS, Zc_CartStatus, 14) \
  Z(ZC_CART_EQUIP_LIST, Zc_CartEquipList, 4) \
  Z(ZC_CART_STACK_LIST, Zc_CartStackList, 4) \
  Z(ZC_CART_ITEM_ADDED, Zc_CartItemAdded, 21) \
  Z(ZC_CART_ITEM_REMOVED, Zc_CartItemRemoved, 8) \
  Z(ZC_CART_GONE, Zc_CartGone, 2) \
  Z(ZC_CART_ADD_FAIL, Zc_CartAddFail, 3) \
  Z(ZC_OPEN_VENDING_SETUP, Zc_OpenVendingSetup, 4) \
  Z(ZC_VENDING_SIGN_SHOW, Zc_VendingSignShow, 86) \
  Z(ZC_VENDING_SIGN_HIDE, Zc_VendingSignHide, 6) \
  Z(ZC_VENDOR_ITEM_LIST, Zc_VendorItemList, 8) \
  Z(ZC_PC_PURCHASE_RESULT_FROMMC, Zc_PcPurchaseResultFrommc, 7) \
  Z(ZC_MY_SHOP_ITEM_LIST, Zc_MyShopItemList, 8) \
  Z(ZC_MY_SHOP_ITEM_SOLD, Zc_MyShopItemSold, 6) \
  Z(ZC_STORAGE_ITEM_ADDED2, Zc_StorageItemAdded2, 22) \
  Z(ZC_CART_ITEM_ADDED2, Zc_CartItemAdded2, 22) \
  Z(ZC_CART_STACK_LIST2, Zc_CartStackList2, 4) \
  Z(ZC_STORAGE_STACK_LIST2, Zc_StorageStackList2, 4) \
  Z(ZC_STORAGE_EQUIP_LIST2, Zc_StorageEquipList2, 4) \
  Z(ZC_CART_STACK_LIST3, Zc_CartStackList3, 4) \
  Z(ZC_STORAGE_STACK_LIST3, Zc_StorageStackList3, 4) \
  /* Guild record packets: GuildRecordPackets.cpp */ \
  P(ZC_GUILD_RIGHTS_WORD) \
  P(ZC_GUILD_INFO) \
  P(ZC_GUILD_EMBLEM) \
  P(ZC_GUILD_MEMBER_LIST) \
  P(ZC_GUILD_MEMBER_POSITIONS) \
  P(ZC_GUILD_IGNORED_0158) \
  P(ZC_GUILD_POSITION_LIST) \
  P(ZC_GUILD_SKILL_LIST) \
  P(ZC_GUILD_BAN_LIST) \
  P(ZC_GUILD_IGNORED_0164) \
  P(ZC_GUILD_POSITION_TITLES) \
  P(ZC_MY_GUILD_INFO) \
  P(ZC_GUILD_MEMBER_ONLINE) \
  P(ZC_GUILD_NOTICE) \
  P(ZC_GUILD_POSITIONS_CHANGED) \
  P(ZC_GUILD_CHAT) \
  P(ZC_GUILD_MEMBER_ADDED) \
  P(ZC_GUILD_MEMBER_POS) \
  P(ZC_GUILD_MEMBER_MAP) \
  P(ZC_GUILD_MEMBER_ONLINE2) \
  /* Guild membership and relation packets: GuildMemberPackets.cpp */ \
  P(ZC_GUILD_RELATION_LIST) \
  P(ZC_GUILD_MEMBER_LEFT) \
  P(ZC_GUILD_MEMBER_EXPELLED) \
  P(ZC_GUILD_DISBAND_RESULT) \
  P(ZC_GUILD_DISBAND_REASON) \
  P(ZC_GUILD_CREATE_RESULT) \
  P(ZC_GUILD_INVITE_RESULT) \
  P(ZC_GUILD_INVITATION) \
  P(ZC_GUILD_ALLY_REQUEST) \
  P(ZC_GUILD_ALLY_RESULT) \
  P(ZC_GUILD_HOSTILITY_RESULT) \
  P(ZC_GUILD_RELATION_REMOVED) \
  P(ZC_GUILD_RELATION_ADDED) \
  /* Pet, homunculus and mercenary packets: CompanionPackets.cpp */ \
  Z(ZC_PET_INFO, Zc_PetInfo, 37) \
  Z(ZC_PET_CHANGE, Zc_PetChange, 11) \
  Z(ZC_PET_EGG_LIST, Zc_PetEggList, 4) \
  Z(ZC_HOMUN_INFO, Zc_HomunInfo, 71) \
  Z(ZC_HOMUN_CHANGE, Zc_HomunChange, 12) \
  Z(ZC_MERC_INFO, Zc_MercInfo, 80) \
  Z(ZC_MERC_STATUS, Zc_MercStatus, 8) \
  Z(ZC_HOMUN_STATUS, Zc_HomunStatus, 8) \
  /* Item making, repair, refining, identification and card composition packets: ItemServicePackets.cpp */ \
  P(ZC_IDENTIFY_LIST) \
  P(ZC_IDENTIFY_RESULT) \
  P(ZC_COMPOSITION_LIST) \
  P(ZC_COMPOSITION_RESULT) \
  P(ZC_REFINE_RESULT) \
  P(ZC_MAKABLE_ITEM_LIST) \
  P(ZC_MAKE_ITEM_RESULT) \
  P(ZC_REPAIRABLE_ITEM_LIST) \
  P(ZC_REPAIR_RESULT) \
  P(ZC_REFINABLE_ITEM_LIST) \
  P(ZC_WEAPON_REFINE_RESULT) \
  /* Friend, family, PvP, ranking and manner-point packets: FriendPvpPackets.cpp */ \
  P(ZC_MANNER_POINT_RESULT) \
  P(ZC_MANNER_POINT_GIVEN) \
  P(ZC_PVP_RANK) \
  P(ZC_FRIEND_LIST) \
  P(ZC_DIVORCE) \
  P(ZC_FRIEND_STATE) \
  P(ZC_FRIEND_REQUEST) \
  P(ZC_FRIEND_ADD_RESULT) \
  P(ZC_FRIEND_REMOVED) \
  P(ZC_PVP_RECORD) \
  P(ZC_BLACKSMITH_RANK) \
  P(ZC_ALCHEMIST_RANK) \
  P(ZC_BLACKSMITH_POINT) \
  P(ZC_ALCHEMIST_POINT) \
  P(ZC_FAMILY_INFO) \
  Z(ZC_MARKED_ID, Zc_MarkedId, 10) \
  P(ZC_URFUFUM_POINT) \
  P(ZC_URFUFUM_RANK) \
  P(ZC_IGNORED_0227) \
  P(ZC_SLAUGHTER_POINT) \
  P(ZC_SLAUGHTER_RANK) \
  P(ZC_HUNTING_LIST) \
  P(ZC_JOB_POINT) \
  P(ZC_JOB_RANK) \
  /* Mail and auction packets: MailAuctionPackets.cpp */ \
  P(ZC_MAIL_LIST) \
  P(ZC_MAIL_CONTENT) \
  P(ZC_MAIL_ITEM_TAKEN) \
  P(ZC_MAIL_SEND_RESULT) \
  P(ZC_MAIL_ARRIVED) \
  P(ZC_AUCTION_RESULT) \
  P(ZC_AUCTION_LIST) \
  P(ZC_MAIL_ATTACH_RESULT) \
  P(ZC_AUCTION_ITEM_SET_RESULT) \
  P(ZC_MAIL_DELETE_RESULT) \
  P(ZC_AUCTION_CLOSE_RESULT) \
  P(ZC_AUCTION_WINDOW) \
  P(ZC_MAIL_WINDOW) \
  P(ZC_MAIL_RETURN_RESULT) \
  /* Item list variants, item time notices and cash shop packets: ItemListPackets.cpp */ \
  Z(ZC_CASH_SHOP_LIST, Zc_CashShopList, 12) \
  Z(ZC_CASH_BUY_RESULT, Zc_CashBuyResult, 12) \
  Z(ZC_EQUIPMENT_ITEM_LIST2, Zc_EquipmentItemList2, 4) \
  Z(ZC_CART_EQUIP_LIST2, Zc_CartEquipList2, 4) \
  Z(ZC_ITEM_TIME_LEFT, Zc_ItemTimeLeft, 8) \
  Z(ZC_ITEM_TIME_EXPIRED, Zc_ItemTimeExpired, 6) \
  Z(ZC_ITEM_PICKUP_ACK2, Zc_ItemPickupAck2, 27) \
  Z(ZC_EQUIP_DAMAGED, Zc_EquipDamaged, 8) \
  Z(ZC_EQUIPMENT_ITEM_LIST3, Zc_EquipmentItemList3, 4) \
  Z(ZC_STORAGE_EQUIP_LIST3, Zc_StorageEquipList3, 4) \
  Z(ZC_CART_EQUIP_LIST3, Zc_CartEquipList3, 4) \
  Z(ZC_ITEM_BOUND, Zc_ItemBound, 4) \
  Z(ZC_ITEM_PICKUP_ACK3, Zc_ItemPickupAck3, 29) \
  Z(ZC_EQUIP_VIEW, Zc_EquipView, 43) \
  /* Notice balloon, billing and server message packets: NoticeBillingPackets.cpp */ \
  P(ZC_NOT_ALLOWED_HERE) \
  Z(ZC_QUIT_ACK, Zc_QuitAck, 4) \
  P(ZC_SKILL_UNIT_TEXT) \
  P(ZC_BILLING_INFO) \
  P(ZC_PLAY_TIME_LEFT) \
  P(ZC_TARGET_NOTICE) \
  P(ZC_PREMIUM_SERVICE_NOTICE) \
  P(ZC_QUIZ_NOTICE) \
  P(ZC_ACTOR_COLOR_CHAT) \
  P(ZC_MESSAGE_BY_ID_ARGS) \
  /* Windows opened by the server: monster info, questions, book, shortcuts and equipment switch: ServerWindowPackets.cpp */ \
  Z(ZC_MONSTER_INFO, Zc_MonsterInfo, 29) \
  Z(ZC_MARRIAGE_PROPOSAL, Zc_MarriageProposal, 34) \
  Z(ZC_ADOPTION_REQUEST, Zc_AdoptionRequest, 34) \
  Z(ZC_TYPED_CONFIRM, Zc_TypedConfirm, 3) \
  Z(ZC_BOOK_OPEN, Zc_BookOpen, 10) \
  Z(ZC_SHORTCUT_LIST, Zc_ShortcutList, 191) \
  Z(ZC_EQUIP_OPEN_SETTING, Zc_EquipOpenSetting, 10) \
  Z(ZC_EQUIP_OPEN_SETTING2, Zc_EquipOpenSetting2, 3) \
  S(ZC_SHORTCUT_LIST2, Zc_ShortcutList, 268) \
  /* Map properties, battlefield, skill delays and memorial dungeon packets: MapPropertyPackets.cpp */ \
  P(ZC_CELL_TYPE) \
  Z(ZC_MAP_KIND, Zc_MapKind, 4) \
  Z(ZC_MAP_TYPE, Zc_MapType, 4) \
  P(ZC_IGNORED_0283) \
  P(ZC_MEMORIAL_QUEUE) \
  P(ZC_MEMORIAL_QUEUE_RANK) \
  P(ZC_MEMORIAL_INFO) \
  P(ZC_MEMORIAL_STATE) \
  P(ZC_MEMORIAL_ERROR) \
  P(ZC_BATTLEFIELD_CHAT) \
  P(ZC_BATTLEFIELD_TEAM) \
  Z(ZC_BATTLEFIELD_SCORE, Zc_BattlefieldScore, 6) \
  P(ZC_BATTLEFIELD_MEMBER_POS) \
  P(ZC_BATTLEFIELD_MEMBER_HP) \
  P(ZC_MAP_PROPERTIES) \
  P(ZC_BALLOON_FONT) \
  Z(ZC_PROGRESS_BAR, Zc_ProgressBar, 10) \
  Z(ZC_PROGRESS_CANCEL, Zc_ProgressCancel, 2) \
  P(ZC_SKILL_DELAY) \
  P(ZC_SKILL_DELAY_LIST)
// clang-format on
