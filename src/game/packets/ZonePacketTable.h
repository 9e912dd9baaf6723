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
  Z(ZC_GUILD_INFO2, Zc_GuildInfo2, 114) \
  Z(ZC_GUILD_MONEY_RESULT, Zc_GuildMoneyResult, 3) \
  Z(ZC_PARTNER_NAME, Zc_PartnerName, 26) \
  /* Party, MVP and boss notices: PartyPackets.cpp */ \
  Z(ZC_PARTY_CREATE_RESULT, Zc_PartyCreateResult, 3) \
  Z(ZC_PARTY_MEMBER_LIST, Zc_PartyMemberList, 28) \
  Z(ZC_PARTY_INVITE_RESULT, Zc_PartyInviteResult, 27) \
  Z(ZC_PARTY_INVITATION, Zc_PartyInvitation, 30) \
  Z(ZC_GROUPINFO_CHANGE, Zc_GroupinfoChange, 6) \
  Z(ZC_PARTY_MEMBER_INFO, Zc_PartyMemberInfo, 79) \
  Z(ZC_PARTY_MEMBER_LEFT, Zc_PartyMemberLeft, 31) \
  Z(ZC_PARTY_MEMBER_HP, Zc_PartyMemberHp, 10) \
  Z(ZC_PARTY_MEMBER_POS, Zc_PartyMemberPos, 10) \
  Z(ZC_PARTY_CHAT, Zc_PartyChat, 8) \
  Z(ZC_MVP_ITEM, Zc_MvpItem, 4) \
  Z(ZC_MVP_EXP, Zc_MvpExp, 6) \
  Z(ZC_MVP_EFFECT, Zc_MvpEffect, 6) \
  Z(ZC_MVP_ITEM_OVERWEIGHT, Zc_MvpItemOverweight, 2) \
  Z(ZC_PARTY_MEMBER_INFO2, Zc_PartyMemberInfo2, 81) \
  Z(ZC_MESSAGE_BY_ID, Zc_MessageById, 4) \
  Z(ZC_BOSS_INFO, Zc_BossInfo, 70) \
  Z(ZC_PARTY_ITEM_PICKUP, Zc_PartyItemPickup, 22) \
  S(ZC_PARTY_INVITE_RESULT2, Zc_PartyInviteResult, 30) \
  S(ZC_PARTY_INVITATION2, Zc_PartyInvitation, 30) \
  Z(ZC_PARTY_INVITE_REFUSAL, Zc_PartyInviteRefusal, 3) \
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
  Z(ZC_GUILD_RIGHTS_WORD, Zc_GuildRightsWord, 6) \
  Z(ZC_GUILD_INFO, Zc_GuildInfo, 110) \
  Z(ZC_GUILD_EMBLEM, Zc_GuildEmblem, 12) \
  Z(ZC_GUILD_MEMBER_LIST, Zc_GuildMemberList, 4) \
  Z(ZC_GUILD_MEMBER_POSITIONS, Zc_GuildMemberPositions, 4) \
  Z(ZC_GUILD_IGNORED_0158, Zc_GuildIgnored0158, 4) \
  Z(ZC_GUILD_POSITION_LIST, Zc_GuildPositionList, 4) \
  Z(ZC_GUILD_SKILL_LIST, Zc_GuildSkillList, 6) \
  Z(ZC_GUILD_BAN_LIST, Zc_GuildBanList, 4) \
  Z(ZC_GUILD_IGNORED_0164, Zc_GuildIgnored0164, 4) \
  Z(ZC_GUILD_POSITION_TITLES, Zc_GuildPositionTitles, 4) \
  Z(ZC_MY_GUILD_INFO, Zc_MyGuildInfo, 43) \
  Z(ZC_GUILD_MEMBER_ONLINE, Zc_GuildMemberOnline, 14) \
  Z(ZC_GUILD_NOTICE, Zc_GuildNotice, 182) \
  Z(ZC_GUILD_POSITIONS_CHANGED, Zc_GuildPositionsChanged, 4) \
  Z(ZC_GUILD_CHAT, Zc_GuildChat, 4) \
  Z(ZC_GUILD_MEMBER_ADDED, Zc_GuildMemberAdded, 106) \
  Z(ZC_GUILD_MEMBER_POS, Zc_GuildMemberPos, 10) \
  Z(ZC_GUILD_MEMBER_MAP, Zc_GuildMemberMap, 26) \
  Z(ZC_GUILD_MEMBER_ONLINE2, Zc_GuildMemberOnline2, 20) \
  /* Guild membership and relation packets: GuildMemberPackets.cpp */ \
  Z(ZC_GUILD_RELATION_LIST, Zc_GuildRelationList, 4) \
  Z(ZC_GUILD_MEMBER_LEFT, Zc_GuildMemberLeft, 66) \
  Z(ZC_GUILD_MEMBER_EXPELLED, Zc_GuildMemberExpelled, 90) \
  Z(ZC_GUILD_DISBAND_RESULT, Zc_GuildDisbandResult, 6) \
  Z(ZC_GUILD_DISBAND_REASON, Zc_GuildDisbandReason, 42) \
  Z(ZC_GUILD_CREATE_RESULT, Zc_GuildCreateResult, 3) \
  Z(ZC_GUILD_INVITE_RESULT, Zc_GuildInviteResult, 3) \
  Z(ZC_GUILD_INVITATION, Zc_GuildInvitation, 30) \
  Z(ZC_GUILD_ALLY_REQUEST, Zc_GuildAllyRequest, 30) \
  Z(ZC_GUILD_ALLY_RESULT, Zc_GuildAllyResult, 3) \
  Z(ZC_GUILD_HOSTILITY_RESULT, Zc_GuildHostilityResult, 3) \
  Z(ZC_GUILD_RELATION_REMOVED, Zc_GuildRelationRemoved, 10) \
  Z(ZC_GUILD_RELATION_ADDED, Zc_GuildRelationAdded, 34) \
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
  Z(ZC_IDENTIFY_LIST, Zc_IdentifyList, 4) \
  Z(ZC_IDENTIFY_RESULT, Zc_IdentifyResult, 5) \
  Z(ZC_COMPOSITION_LIST, Zc_CompositionList, 4) \
  Z(ZC_COMPOSITION_RESULT, Zc_CompositionResult, 7) \
  Z(ZC_REFINE_RESULT, Zc_RefineResult, 8) \
  Z(ZC_MAKABLE_ITEM_LIST, Zc_MakableItemList, 4) \
  Z(ZC_MAKE_ITEM_RESULT, Zc_MakeItemResult, 6) \
  Z(ZC_REPAIRABLE_ITEM_LIST, Zc_RepairableItemList, 4) \
  Z(ZC_REPAIR_RESULT, Zc_RepairResult, 5) \
  Z(ZC_REFINABLE_ITEM_LIST, Zc_RefinableItemList, 4) \
  Z(ZC_WEAPON_REFINE_RESULT, Zc_WeaponRefineResult, 8) \
  /* Friend, family, PvP, ranking and manner-point packets: FriendPvpPackets.cpp */ \
  Z(ZC_MANNER_POINT_RESULT, Zc_MannerPointResult, 6) \
  Z(ZC_MANNER_POINT_GIVEN, Zc_MannerPointGiven, 27) \
  Z(ZC_PVP_RANK, Zc_PvpRank, 14) \
  Z(ZC_FRIEND_LIST, Zc_FriendList, 4) \
  Z(ZC_DIVORCE, Zc_Divorce, 26) \
  Z(ZC_FRIEND_STATE, Zc_FriendState, 11) \
  Z(ZC_FRIEND_REQUEST, Zc_FriendRequest, 34) \
  Z(ZC_FRIEND_ADD_RESULT, Zc_FriendAddResult, 36) \
  Z(ZC_FRIEND_REMOVED, Zc_FriendRemoved, 10) \
  Z(ZC_PVP_RECORD, Zc_PvpRecord, 22) \
  Z(ZC_BLACKSMITH_RANK, Zc_RankTable, 282) \
  S(ZC_ALCHEMIST_RANK, Zc_RankTable, 282) \
  Z(ZC_BLACKSMITH_POINT, Zc_RankPoint, 10) \
  S(ZC_ALCHEMIST_POINT, Zc_RankPoint, 10) \
  Z(ZC_FAMILY_INFO, Zc_FamilyInfo, 66) \
  Z(ZC_MARKED_ID, Zc_MarkedId, 10) \
  S(ZC_URFUFUM_POINT, Zc_RankPoint, 10) \
  S(ZC_URFUFUM_RANK, Zc_RankTable, 282) \
  Z(ZC_IGNORED_0227, Zc_Ignored0227, 18) \
  S(ZC_SLAUGHTER_POINT, Zc_RankPoint, 10) \
  S(ZC_SLAUGHTER_RANK, Zc_RankTable, 282) \
  Z(ZC_HUNTING_LIST, Zc_HuntingList, 4) \
  S(ZC_JOB_POINT, Zc_RankPoint, 12) \
  S(ZC_JOB_RANK, Zc_RankTable, 284) \
  /* Mail and auction packets: MailAuctionPackets.cpp */ \
  Z(ZC_MAIL_LIST, Zc_MailList, 8) \
  Z(ZC_MAIL_CONTENT, Zc_MailContent, 99) \
  Z(ZC_MAIL_ITEM_TAKEN, Zc_MailItemTaken, 3) \
  Z(ZC_MAIL_SEND_RESULT, Zc_MailSendResult, 3) \
  Z(ZC_MAIL_ARRIVED, Zc_MailArrived, 70) \
  Z(ZC_AUCTION_RESULT, Zc_AuctionResult, 3) \
  Z(ZC_AUCTION_LIST, Zc_AuctionList, 12) \
  Z(ZC_MAIL_ATTACH_RESULT, Zc_MailAttachResult, 5) \
  Z(ZC_AUCTION_ITEM_SET_RESULT, Zc_AuctionItemSetResult, 5) \
  Z(ZC_MAIL_DELETE_RESULT, Zc_MailDeleteResult, 8) \
  Z(ZC_AUCTION_CLOSE_RESULT, Zc_AuctionCloseResult, 6) \
  Z(ZC_AUCTION_WINDOW, Zc_AuctionWindow, 6) \
  Z(ZC_MAIL_WINDOW, Zc_MailWindow, 6) \
  Z(ZC_MAIL_RETURN_RESULT, Zc_MailReturnResult, 8) \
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
  Z(ZC_NOT_ALLOWED_HERE, Zc_NotAllowedHere, 4) \
  Z(ZC_QUIT_ACK, Zc_QuitAck, 4) \
  Z(ZC_SKILL_UNIT_TEXT, Zc_SkillUnitText, 86) \
  Z(ZC_BILLING_INFO, Zc_BillingInfo, 14) \
  Z(ZC_PLAY_TIME_LEFT, Zc_PlayTimeLeft, 10) \
  Z(ZC_TARGET_NOTICE, Zc_TargetNotice, 32) \
  Z(ZC_PREMIUM_SERVICE_NOTICE, Zc_PremiumServiceNotice, 14) \
  Z(ZC_QUIZ_NOTICE, Zc_QuizNotice, 6) \
  Z(ZC_ACTOR_COLOR_CHAT, Zc_ActorColorChat, 12) \
  Z(ZC_MESSAGE_BY_ID_ARGS, Zc_MessageByIdArgs, 6) \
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
  Z(ZC_CELL_TYPE, Zc_CellType, 24) \
  Z(ZC_MAP_KIND, Zc_MapKind, 4) \
  Z(ZC_MAP_TYPE, Zc_MapType, 4) \
  Z(ZC_IGNORED_0283, Zc_Ignored0283, 6) \
  Z(ZC_MEMORIAL_QUEUE, Zc_MemorialQueue, 65) \
  Z(ZC_MEMORIAL_QUEUE_RANK, Zc_MemorialQueueRank, 4) \
  Z(ZC_MEMORIAL_INFO, Zc_MemorialInfo, 71) \
  Z(ZC_MEMORIAL_STATE, Zc_MemorialState, 10) \
  Z(ZC_MEMORIAL_ERROR, Zc_MemorialError, 2) \
  Z(ZC_BATTLEFIELD_CHAT, Zc_BattlefieldChat, 32) \
  Z(ZC_BATTLEFIELD_TEAM, Zc_BattlefieldTeam, 32) \
  Z(ZC_BATTLEFIELD_SCORE, Zc_BattlefieldScore, 6) \
  Z(ZC_BATTLEFIELD_MEMBER_POS, Zc_BattlefieldMemberPos, 36) \
  Z(ZC_BATTLEFIELD_MEMBER_HP, Zc_BattlefieldMemberHp, 34) \
  Z(ZC_MAP_PROPERTIES, Zc_MapProperties, 6) \
  Z(ZC_BALLOON_FONT, Zc_BalloonFont, 8) \
  Z(ZC_PROGRESS_BAR, Zc_ProgressBar, 10) \
  Z(ZC_PROGRESS_CANCEL, Zc_ProgressCancel, 2) \
  Z(ZC_SKILL_DELAY, Zc_SkillDelay, 8) \
  Z(ZC_SKILL_DELAY_LIST, Zc_SkillDelayList, 4)
// clang-format on
