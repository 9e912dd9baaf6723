// Game mode: the mode of type 1, one stay on a map, with its frame loop and keep-alive.
#pragma once

#include "app/CappedMap.h"
#include "app/Mode.h"
#include "game/RequestRecords.h"
#include "game/packets/ZonePacketTable.h"
#include "net/PacketWriter.h"
#include "session/GuildInfo.h"
#include "ui/UINameBalloon.h"
#include "ui/UITitleBalloon.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ChatArgs;
class CGameActor;
class CAttachedSprite;
class CGameObject;
class CMousePointer;
class CMinimapGeometry;
struct ItemInfo;
class UIWindow;
class UIBalloonText;
class CView;
class CWorld;
struct vector3d;
class UIWindow;
struct MinimapInput;
class CRenderObject;
struct PickBox;
struct AiCommand;

// The steps of one game frame, in the order they run; a test or a tool can
// watch them through CGameMode::SetFrameTrace.
enum class GameFrameStep : uint8_t {
  Packets,
  Scheduler,
  Input,
  Follow,
  LoopSounds,
  KeepAlive,
  SpritePurge,
  WorldStep,
  Water,
  ViewUpdate,
  DeviceRestore,
  WeatherLight,
  Clear,
  PickClear,
  ViewRender,
  Windows,
  Cursor,
  Fade,
  DrawScene,
  Flip,
  ScreenShot,
  StatusRequests,
  // Overlay steps of the draw, in their place between ViewRender and Fade.
  Minimap,
  Illustration,
  Ranking,
  Timer,
  DragIcon,
  SkillLevel,
};

// A sound the sound packet asks to repeat (actor 0: not positional). A server may ask for any number with any
// interval: the game keeps a bounded number and repeats none more often than its shortest interval, nor takes
// an interval so long that the clock's wrap would make it come at every frame.
inline constexpr size_t kMaxLoopingSounds = 16;
inline constexpr uint32_t kMinLoopingIntervalMs = 200;
inline constexpr uint32_t kMaxLoopingIntervalMs = 0x7fffffff;
struct LoopingSound {
  std::string name;
  uint32_t aid = 0;
  uint32_t periodMs = 0;
  uint32_t nextMs = 0;
};

// A member or mark on the minimap at a cell, in an ARGB colour.
struct MinimapMark {
  int32_t x = 0, y = 0;
  uint32_t color = 0;
  bool permanent = false;  // blinking marks only
  uint32_t createdMs = 0;  // blinking marks only
};

// The NPC illustration that the illustration message sets and the frame shows.
struct OverlayState {
  int32_t illustKind = -1;  // -1 none, 0 to 4
  std::string illustName;
  bool illustShown = false;
};

struct MapTypeFlags;

class CGameMode : public CMode {
 public:
  static constexpr uint32_t kKeepAliveMs = 12000;
  static constexpr uint32_t kSpritePurgeMs = 15000;
  static constexpr size_t kPacketBuffer = 20480;

  CGameMode();
  ~CGameMode() override;

  int Run() override;
  void OnInit(const char* worldName) override;
  void OnExit() override;
  void OnUpdate() override;
  void OnUpdateEx(int flag) override;
  void OnChangeState(int) override {}
  int ParseChatLine(const char* line, int& kind, ChatArgs& args) override;

  // The network step of a frame: the play-time notice, the poll, then every complete zone packet is
  // dispatched (packets/ZoneLoop.cpp).
  void ProcessPackets();
  // Hands one whole packet to the handler of its id (after the length check); an id outside the table
  // drops everything received.
  void DispatchPacket(const uint8_t* packet, size_t length);
  // The hourly play-time notice of the services that show one (the loop's first step).
  void ShowPlayTimeNotice();
  // The notice balloon goes 20000 ms after it was last filled (now: at once); once per frame.
  void ExpireNoticeBalloon(bool now);
  UIBalloonText* GetNoticeBalloon() const { return m_noticeBalloon; }

  // Filler bytes of a zone request derived from the clock (n = 0 means 4).
  static void WriteFiller(uint8_t* buffer, int n);
  // One status request per slot with points queued; the last step of a frame.
  void SendStatusRequests();
  void QueueStatusPoint(int slot);

  const std::string& GetWorldName() const { return m_worldName; }
  // The world's map-type flags; all clear without a world.
  const MapTypeFlags& GetMapTypeFlags() const;
  uint32_t GetKeepAliveCount() const { return m_keepAliveAnswers; }
  int GetFrameTicks() const { return m_frameTicks; }
  CWorld* GetWorld() const { return m_world.get(); }
  CView* GetView() const { return m_view.get(); }

  // Records each frame step (null stops recording).
  void SetFrameTrace(std::vector<GameFrameStep>* trace) { m_trace = trace; }

  // One handler per zone packet id, declared by the dispatch table's rows (packets/ZonePacketTable.h);
  // each takes the whole packet, id included, and lives in its family's file under packets/.
#define QEL_ZONE_DECLARE_HANDLER(name, handler, size) void handler(const uint8_t* packet, size_t length);
#define QEL_ZONE_NO_DECLARATION(...)
  QEL_ZONE_PACKETS(QEL_ZONE_DECLARE_HANDLER, QEL_ZONE_NO_DECLARATION, QEL_ZONE_NO_DECLARATION,
                   QEL_ZONE_NO_DECLARATION)
#undef QEL_ZONE_DECLARE_HANDLER
#undef QEL_ZONE_NO_DECLARATION
  // The three orb notices: the actor's id, the orb count and the flag of the third layout.
  struct OrbNotice {
    uint32_t aid = 0;
    int count = 0;
    uint16_t flag = 0;
  };
  // The actor of an orb notice, null when the packet is short, effects are off or the actor is absent.
  CGameActor* ReadOrbNotice(const uint8_t* packet, size_t length, OrbNotice& out);
  // The three layouts of a skill with damage: the plain one, the one with a cell, the wide one.
  enum class SkillDamageLayout { kPlain, kCell, kWide };
  // The skill action record (eleven words) to the user or the skill unit, then the layout's extras and
  // the shout or the monster's action.
  void PassSkillDamage(const int32_t* record, uint32_t sourceId, SkillDamageLayout layout);
  void WideSkillDamageExtras(int skill, int level, CGameActor* source, CGameActor* target);
  // The sounds and effects of a skill without damage, by its id.
  void PlaySkillNoticeSteps(int skill, int amount, uint32_t sourceId, uint32_t targetId, CGameActor* source,
                            CGameActor* target);
  // A monster plays the action its skill table names for the skill; false when it is no monster or the
  // table names none.
  bool PlayMonsterSkillAction(CGameActor& actor, int skillId);
  // The skill targeting of the capture, proposal and adoption notices.
  void EnterTargetingMode(int pseudoSkill);
  // Both layouts of a status change; remaining (ms) and value only in the timed one.
  void ChangeStatus(int32_t statusId, uint32_t aid, uint8_t state, uint32_t remaining, int32_t value,
                    bool timed);
  // What a few statuses do to the own character beyond their icon; removedValue is the value word of the
  // icon an untimed end removed (-1 for none).
  void RunOwnStatusWork(class CLocalPlayer& player, int32_t statusId, bool begins, bool timed, int32_t value,
                        int32_t removedValue);

  // The steps the two layouts of the trade request and of its answer share
  // (packets/ChatRoomTradePackets.cpp).
  void ExchangeRequested(const std::string& name, uint32_t charId, int level);
  void ExchangeStarted(uint8_t result, uint32_t charId, int level);
  int m_isExchanging =
      0;  // a trade is open (set by the trade packets; the inventory and money answers end it)

  // The steps the storage and cart forms of the item changes share (packets/StorageVendingPackets.cpp).
  void StorageOrCartItemAdded(const uint8_t* packet, size_t length, bool storage, bool withType);
  void StorageOrCartItemRemoved(const uint8_t* packet, size_t length, bool storage);
  void StorageOrCartList(const uint8_t* packet, size_t length, bool storage, size_t entry, bool equipment);

  // Steps the item and status packets share.
  CGameActor* LocalPlayerActor() const;
  void LaunchOnPlayer(int effectId);
  void PetTalk(int event);
  void StoreStatusValue(int var, int32_t value);
  void OnItemPickup(ItemInfo item, int result, int lastResult);
  void ApplyStackableList(const uint8_t* packet, size_t length, size_t entrySize);
  void ApplyEquipmentList(const uint8_t* packet, size_t length, size_t entrySize);
  void ApplyUseResult(int32_t index, int32_t remaining, bool success);
  // The loading screen while the map loads: window 7 with the percentage of the map's models.
  void ShowLoadingScreen();
  void ShowLoadingProgress(int percent);
  void PresentLoadingFrame();
  // The nameplate style of the account, kept in the settings ("POS" under "NameBaloon").
  void ReadNameplateStyle();
  void SaveNameplateStyle() const;

  // Per-map options and the reset of a stay.
  static constexpr float kMinViewDistance = 230.0f;
  void SetupMapOptions();
  void SetupCamera();
  // Stores the camera pair of the map kind (indoor or outdoor) being left.
  void SaveCamera() const;
  static uint32_t MapBackgroundColor(const std::string& worldName);
  // The weather kind of the map's own list (-1: none), and of the tower names.
  static int MapWeatherKind(const std::string& worldName);
  static int MapTowerWeatherKind(const std::string& worldName);
  // A tower instance: the fourth to tenth characters are the digit and "@spire".
  static bool IsTowerInstance(const std::string& worldName, char digit);
  int IsOutdoor() const { return m_isOutdoor; }
  int HasViewPoint() const { return m_viewPointFlag; }
  const std::string& GetBgmName() const { return m_bgmName; }
  // The Christmas maps' snow follows the effect switch.
  void ApplyChristmasSnow(bool effectsOn);

  // Mode messages: each id belongs to one family, answered by that family's
  // handler in its own file; base ids go to CMode::SendMsg.
  enum class MsgFamily : uint8_t { Base, None, Chat, Item, Npc, Action, Social, Plain, Menu };
  static MsgFamily GetMsgFamily(int message);
  intptr_t SendMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) override;
  // A zeroed request of the fixed length the packet-length table gives its id.
  static PacketWriter MakeRequest(uint16_t id);
  static void SendRequest(const PacketWriter& packet);
  // A chat line of the game in a colour (0x00BBGGRR); openChat first makes
  // sure the chat window is there.
  static void ShowChatLine(const char* text, uint32_t color, bool openChat = false);
  // The box of a notice a server's packet brings and may bring again and again: shown the first time its
  // text comes in the session of play (FirstNoticeOfSession), later a chat line in the colour, so that a
  // server repeating the packet, or moving the player to another map between repeats, cannot keep the
  // player clicking box after box.
  void StayBoxNotice(const char* text, uint32_t color);
  static constexpr uint32_t kNoticeColor = 0x64ffff;
  // The kind of the attached sprite that shows an emotion over an actor.
  static constexpr int kEmotionSpriteType = 1;

  // Records a copy of every request the mode messages send (null stops).
  static void SetRequestTrace(std::vector<std::vector<uint8_t>>* trace);

  // State of the mode messages (times in ms).
  uint32_t m_lastEquipTime = 0;
  uint32_t m_lastTakeOffTime = 0;
  uint32_t m_lastEmotionTime = 0;
  int m_emotionLock = 0;
  uint32_t m_lastChatRoomEnterTime = 0;
  int m_chatRoomEnterPending = 0;
  uint32_t m_lastActorInfoTime = 0;
  int m_itemUsePending = 0;
  int m_dropPending = 0;
  int m_statRaisePending = 0;
  // When each of the three was set: an answer the server never sends frees the request after this long.
  static constexpr uint32_t kPendingAnswerMs = 10000;
  uint32_t m_itemUsePendingTime = 0, m_dropPendingTime = 0, m_statRaisePendingTime = 0;
  void ExpirePendingAnswers();
  // A marriage proposal or adoption request: its ids kept for the answer, its window asked.
  void AskRequest(const uint8_t* packet, size_t length, int windowId, int message);
  int m_exchangeAddPending = 0;
  int m_exchangeAddCount = 0;
  std::string m_exchangePartnerName;
  int m_walkBlocked = 0;
  uint32_t m_walkBlockTime = 0;
  int m_npcBusy1 = 0;
  int m_isPlayerDead = 0;
  // The drag record, the kept chat room, the last proposal or adoption requester, the
  // context menu's target and rows, and the value 0x017a keeps.
  DragRecord m_drag;
  ChatRoomTitleInfo m_curChatRoom;  // the room the player made, changed or entered
  int32_t m_requesterAid = 0, m_requesterGid = 0;
  std::vector<int32_t> m_menuKinds;
  std::string m_menuTargetName;
  int32_t m_kept017aValue = 0;
  const DragRecord& GetDragRecord() const { return m_drag; }
  // The picture of a dragged skill (an interface bitmap, not a sprite) and the name it was made from.
  std::unique_ptr<class CDibSurface> m_dragIconSurface;
  std::string m_dragIconName;
  // Records the chat lines and boxes the request messages show (null stops recording).
  void SetNoticeTrace(std::vector<std::string>* trace) { m_noticeTrace = trace; }
  // A request of a variable-length id with its size written into bytes 2-3.
  static PacketWriter MakeVariableRequest(uint16_t id, size_t size);

  // Chat sending and its flood rules.
  static constexpr int kChatHistoryFull = 10;
  std::string m_lastChatLine;
  int m_sameLineCount = 0;
  std::string m_chatHistory[kChatHistoryFull + 1];
  uint32_t m_chatHistoryTime[kChatHistoryFull + 1] = {};
  int m_chatHistoryCount = 0;
  int m_floodHitCount = 0;
  uint32_t m_floodHitTime[3] = {};
  std::string m_lastWhisperName, m_lastWhisperText;
  uint32_t m_menuTargetAid = 0;  // the actor of the open context menu

  // The pending skill that the mouse aims, and the small id maps.
  struct CellMark {
    int x = 0, y = 0;
  };
  int m_skillSelectMode = 0;
  int m_skillSelectId = 0;
  int m_skillSelectRange = 0;
  int m_skillSelectLevel = 0;
  // Counts the skills chosen for aiming; a press clears only a pending skill it found waiting.
  uint32_t m_skillSelectCount = 0;
  std::map<uint32_t, CellMark> m_actorCells;
  // Guild ids whose emblem is to be asked for, each once; at most kMaxEmblemQueue wait.
  static constexpr size_t kMaxEmblemQueue = 256;
  std::vector<uint32_t> m_emblemQueue;
  int m_isEngaged = 0;
  uint32_t m_lockedMonsterAid = 0, m_lockedPlayerAid = 0;
  std::string m_partnerName;
  UIWindow* m_overheadWnd = nullptr;  // borrowed: the window manager owns it

  // Chat commands.
  int RunChatCommand(int id, const ChatArgs* args);
  // Sets a stat's queued status-point requests (slots str, agi, luk, int, vit, dex).
  void SetStatusPoints(int slot, uint8_t count) {
    if (slot >= 0 && slot < 6) m_statusPending[slot] = count;
  }
  int GetStatusPoints(int slot) const { return slot >= 0 && slot < 6 ? m_statusPending[slot] : 0; }
  int m_nameplateStyle = 0;
  std::string m_lastBlockName;
  // The name cache by account id (GameMode_Names.cpp); emptied with each map, its entry of an actor that
  // leaves forgotten. The server may name ids without end: past the cap the oldest names go.
  static constexpr size_t kMaxNamesKept = 4096;
  CappedMap<uint32_t, ActorNameRecord> m_actorNames{kMaxNamesKept};
  uint32_t m_doriTimes[6] = {};
  int m_doriCount = 0;
  // Cells of the map's attribute grid, cell searches and the follow step (GameMode_Cells.cpp).
  void CellToWorld(int cellX, int cellY, float* x, float* z) const;
  void CellSubToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const;
  void WorldToCell(float x, float z, int* cellX, int* cellY) const;
  void WorldToCellSub(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const;
  static bool IsWithinRange(int x1, int y1, int x2, int y2, int range);
  bool CanReach(int cellX, int cellY, int subX, int subY, int targetX, int targetY) const;
  bool IsReachableFreeCell(int x, int y) const;
  bool FindReachableCellNear(int* x, int* y) const;
  void StepToward(int targetX, int targetY, int* x, int* y) const;
  void FindFreeCellAway(float x1, float z1, float x2, float z2, int* cellX, int* cellY, int distance) const;
  bool HasId(uint32_t id) const;
  void AddId(uint32_t id) { m_idList.push_back(id); }
  void RemoveId(uint32_t id);
  // The cells actors hold (mode messages 12 and 13).
  void SetActorCell(uint32_t aid, int x, int y) { m_actorCells[aid] = {x, y}; }
  void RemoveActorCell(uint32_t aid) { m_actorCells.erase(aid); }
  bool IsCellHeld(int x, int y) const;
  void UpdateFollow();
  // Each time is stored unless it is -1.
  static void SetFollowTimes(int lastMoveTime, int missingTime);

  // Actors of the zone packets (packets/ActorEntry.cpp).
  CGameActor* CreateActor(int job);
  // The entry handlers' common steps, by the layout of the packet's id.
  void ActorEntry(const uint8_t* packet, size_t length);
  // The look changes of both layouts (wide: the second, with a 32-bit value).
  void ChangeLook(uint32_t aid, int type, int32_t value, bool wide);
  // Steps that two layouts or two packets of a family share.
  void PlaceGroundItem(const uint8_t* packet, size_t length, bool falling);
  void VendingSign(const uint8_t* packet, size_t length, bool show);
  void ProgressBar(const uint8_t* packet, size_t length, bool start);
  void ChangeOption(const uint8_t* packet, size_t length, bool wide);
  // The actor of the id (when in the world) is flagged while either member-mark map holds the id.
  void SyncMemberMarkFlag(uint32_t aid);
  // The party and guild marks of the id move to the cell its walk ends on.
  void MoveMemberMarks(uint32_t aid, int x, int y);
  // Make room in a full world for what the server names at the cell (packets/WorldRoom.cpp): the one
  // farthest from the player leaves, never the player's own, the party's or the guild's (nor a unit they
  // cast); false when the newcomer is the farthest itself, or every listed one is kept.
  bool MakeRoomForActor(uint32_t aid, int32_t guildId, int cellX, int cellY);
  bool MakeRoomForGroundItem(uint32_t id, int cellX, int cellY);
  bool MakeRoomForSkillUnit(uint32_t id, uint32_t creatorAid, int cellX, int cellY);
  template <class T, class Kept>
  T* FarthestFromPlayer(const std::vector<T*>& list, int cellX, int cellY, bool newcomerKept,
                        Kept kept) const;
  // Permanent-state effects of the entry and status packets' state flags.
  void ApplyActorStateBits(uint32_t aid, int32_t optionBits, int level, uint32_t flags);
  // Hands the mode's factory to the actors for the stay (off: none).
  static void InstallActorFactory(bool on);
  // What the session's per-skill sounds and effects ask of the stay: sounds, shakes, projectiles, the player.
  static void InstallSkillEffectServices(bool on);
  // Lets the session find actors and the local player in this stay's world (off: nobody answers).
  void InstallSessionQueries(bool on);
  // The actor of an id: the local player for the own account id.
  CGameActor* FindActor(uint32_t aid) const;
  // Whether a cell the server names lies on the map (every cell does while no map is loaded).
  bool IsCellOnMap(int x, int y) const;
  // A whisper result in the recipient's whisper window, else as a chat line; true when a window took it.
  bool WhisperResultLine(const std::string& line);
  // A broadcast's chat lines (the battle tab too, unless it shows on the banner only) and its banner.
  void ShowBroadcast(const std::string& message, uint32_t color, int fontHeight, int kind,
                     const std::string& sender);
  // Fills the notice balloon at the top of the screen with a text in a colour and a font height (0 keeps the
  // balloon's height).
  void ShowNoticeBalloon(const char* text, uint32_t color, int fontHeight);
  // Skill units announced once by another's hand: each id once, for the stay.
  static constexpr size_t kMaxSeenUnits = 4096;
  CappedSet<uint32_t> m_seenUnits{kMaxSeenUnits};
  // Chat-room id -> owner's account id, until the room is destroyed.
  static constexpr size_t kMaxChatRooms = 1024;
  CappedMap<int32_t, uint32_t> m_chatRoomOwners{kMaxChatRooms};
  // What follows a vanish (packets/ActorChanges.cpp): the player's own death, the effect a logged-out or
  // teleported actor leaves, the party window's note.
  void OnPlayerDeath();
  void LeaveVanishMark(const CGameActor& actor, int reason);
  void NoteActorGone(uint32_t aid);
  // Small world objects the mode makes and appends to the world's list (GameMode_Objects.cpp).
  void AddGroundObj(const vector3d* pos, int effectId, int lifetime, int value);
  CAttachedSprite* MakeAttachedSprite(int kind, const vector3d* pos, uint32_t ownerValue);
  CAttachedSprite* MakeMessageSprite(const vector3d* pos, uint32_t color, uint32_t ownerValue);
  CAttachedSprite* MakeEmotionSprite(const vector3d* pos, int emotion, uint32_t ownerValue);
  void SpawnProjectileAtPoint(const vector3d* start, const vector3d* target, float delay);
  void SpawnProjectile(const vector3d* start, uint32_t targetAid, float delay, int job);
  void MakeAttackSprite(uint32_t targetAid, int job, float delay);
  void AddWorldObject(CGameObject* object);
  void MakeGroundCursor();
  void ShowGroundCursor(float x, float z, int colorKind);
  void HideGroundCursor(int delayTicks);
  CMousePointer* GetGroundCursor() const { return m_mousePointer; }
  // Every object of the world goes, the ground cursor with them (the world's list owns it): what a map
  // change does before the new map's objects come.
  void ClearWorld();

  // ---- Overlays, minimap, repeating sounds, item use and the chat log.
  void DrawMinimap();
  // The minimap of a frame from its inputs (DrawMinimap gathers them).
  void DrawMinimapAt(const MinimapInput& in);
  void DrawBossMarker(const CMinimapGeometry& g, float ax, float ay);
  void DrawMemberMarks(const CMinimapGeometry& g, float ax, float ay);
  void DrawBlinkMarks(const CMinimapGeometry& g);
  void DrawTriangle(float x, float y, float size, uint32_t color);
  void DrawSkillLevelOverlay();
  void UpdateIllustration();
  void DrawRanking();
  void DrawTimeAttack();
  void DrawTimer(uint32_t value, int kind);
  void DrawDragIcon();
  void DrawDragBitmap();
  void ClearDragRecord();
  void PlayLoopingSounds();
  // Appends a sound to repeat; false (nothing kept) when kMaxLoopingSounds are kept already.
  bool AddLoopingSound(const LoopingSound& sound);
  void ClearLoopingSounds() { m_loopingSounds.clear(); }
  const std::vector<LoopingSound>& GetLoopingSounds() const { return m_loopingSounds; }
  // The world of the stay; tests give the mode one of their own.
  void SetWorld(std::unique_ptr<CWorld> world);
  // The effect of an item use by the account (the player's own or another's).
  void ShowItemUseEffect(int32_t itemId, uint32_t aid);
  bool CanUseSpecialItem() const;
  static bool HasInventoryItem(int32_t itemId);
  // Emblem balloon and battlefield marker over an actor, stored in its slot.
  void AttachActorBalloon(uint32_t aid, uint32_t option, UIWindow** slot, int32_t guildId, int32_t version);
  void AttachBattlefieldMarker(uint32_t aid, uint32_t option, UIWindow** slot);
  // Starts the automatic chat log in the program folder's "Chat" folder.
  static bool StartChatLog(const std::string& clientFolder);
  void WriteChatLog(const std::string& line);
  void RemoveCompassMark(int32_t id) { m_compassMarks.erase(id); }
  // ---- NPC, monster and companion actors (GameMode_Actors.cpp).
  // The fading model a dead skeletal-model actor leaves, turned by facing degrees, added to the world.
  void MakeModelObject(float x, float y, float z, float facing, const char* modelName);
  // The companion's AI script gets the standby message (kind 0 homunculus, 1 mercenary).
  void SendCompanionStandby(int kind);

  // ---- Mouse input, picking and clicks (GameMode_Input.cpp, GameMode_Clicks.cpp).
  // Once per frame while a map is loaded: windows, camera, cursor and the clicks on the world.
  void ProcessInput();
  // The attribute cell under a screen point by the pick ray; false when none is hit.
  bool PickGroundCell(int screenX, int screenY, int* cellX, int* cellY) const;
  // The attribute cell under the mouse, its colour by its type and the invalid-cell flag, for the ground.
  void PublishHoverCell(int cellX, int cellY);
  // A pending actor-target skill used on an id chosen in a window.
  void UseSkillOnAid(uint32_t aid);
  // The local player's requests go through this mode while it runs (off: none).
  static void InstallPlayerHost(bool on);
  int m_prevMouseX = 0, m_prevMouseY = 0;
  uint32_t m_lastWalkClickTime = 0, m_lastWindowRefresh = 0, m_lastEmblemRequest = 0;
  uint32_t m_lastAttackedAid = 0;
  int m_releasedSinceAttack = 1;
  bool m_pressOnWindow[2] = {};  // the primary [0] or secondary [1] press under way began on a window
  int m_isContinuousAttack = 0;
  int m_prevPickedId = -1;  // the id under the cursor last frame (-1 none)
  // The mouse's orders to the homunculus [0] and the mercenary [1].
  struct CompanionOrder {
    uint32_t target = 0;  // the armed attack target
    int armed = 0;
    int skipGroundClick = 0;  // the click gave an order on an actor: no cell order too
  };
  CompanionOrder m_companionOrders[2];
  // The companion of kind (0 homunculus, 1 mercenary) when present with a running AI host.
  CGameActor* ActiveCompanion(int kind) const;
  bool GiveCompanionCommand(int kind, const AiCommand& command, bool reserved);
  // Alt orders on an actor and on a cell; false when no companion took one.
  bool CompanionOrderOnActor(uint32_t aid);
  bool CompanionOrderOnCell(int x, int y);
  // A pending companion skill on an actor (the mercenary's only with the attack decision).
  bool CompanionSkillOnActor(uint32_t aid, bool decision);

  // The minimap's marks of members by the server's account ids, as many as the party and the guild lists
  // keep members (far above a party, a guild or a battlefield side): a full map takes no new member.
  static constexpr size_t kMaxMemberMarks = 256;
  static constexpr size_t kMaxGuildMarks = CGuildInfo::kMaxMembers;
  std::map<uint32_t, MinimapMark> m_memberMarks;   // party: account id -> mark
  std::map<uint32_t, MinimapMark> m_memberMarks2;  // guild: account id -> mark
  std::map<int32_t, MinimapMark> m_compassMarks;   // server marks by id
  int32_t m_bossX = -1, m_bossY = -1;
  bool m_isBossShown = false;
  OverlayState m_overlay;
  uint32_t m_timerStart = 0;

  // ---- Actor names and name windows (GameMode_Names.cpp, GameMode_NameWnd.cpp,
  // packets/ActorChanges.cpp).
  static constexpr uint32_t kNameRequestMs = 2500;
  const ActorNameRecord& LookupName(uint32_t aid);
  void RequestName(uint32_t aid);
  void ClearNameRequests(uint32_t aid);
  const ActorNameRecord& LookupNameThrottled(uint32_t gid);
  void ClearCharNameRequests(uint32_t gid);
  void FlushGuildNotice(uint32_t gid, const ActorNameRecord& record);
  // A guild member's log-in notice that waits until the member's name is known.
  void QueueGuildNotice(uint32_t gid, int online) { m_guildNotices[gid] = online; }
  void SelectActor(uint32_t id);
  void ShowActorName(CGameActor* actor);
  void ShowHoverName(CGameActor* actor);
  void UpdateProhibitNames();
  // The nameplate colours of an actor (text, outline); hover leaves out the staff rule.
  std::pair<uint32_t, uint32_t> NameColors(uint32_t aid, int effectiveJob, bool hover) const;
  void MakeNameWindow(UINameBalloon** slot);
  void PlaceNameWindow(UIWindow* window, const CRenderObject* object) const;
  void UpdateNameWindows();
  void ApplyMapFog(bool enabled);
  // The dragged item's name text (null without one); valid until the next call.
  const char* GetDraggedItemName();
  void NotifyOverheadWnd();
  // Account id -> time of the last request; character id -> name (first text only); character id -> time
  // of the last request; character id -> online flag of a log-in notice waiting for the name; account ids
  // named in the marked colour. Each keyed by an id of the server's choice: past the cap the oldest go.
  static constexpr size_t kMaxNameRequests = 1024, kMaxGuildNotices = 256, kMaxMarkedIds = 256;
  CappedMap<uint32_t, uint32_t> m_nameRequests{kMaxNameRequests};
  CappedMap<uint32_t, ActorNameRecord> m_charNames{kMaxNamesKept};
  CappedMap<uint32_t, uint32_t> m_charNameRequests{kMaxNameRequests};
  CappedMap<uint32_t, int> m_guildNotices{kMaxGuildNotices};
  CappedSet<uint32_t> m_markedIds{kMaxMarkedIds};
  UINameBalloon* m_primaryNameWnd = nullptr;  // borrowed: the window manager owns them
  UINameBalloon* m_secondaryNameWnd = nullptr;
  int m_primaryNotRefreshed = 1, m_secondaryNotRefreshed = 1;
  uint32_t m_nameWndAid = 0;
  int m_isNamePickupOn = 0;  // the admin's name pick-up ("/cn")
  UIWindow* m_skillNameWnd = nullptr;
  UIWindow* m_skillHintWnd = nullptr;
  int m_shownSkillId = -1;
  std::string m_draggedItemName;

  // ---- Mouse camera control and the actor context menu (GameMode_Camera.cpp, GameMode_ActorMenu.cpp).
  // The secondary button and the wheel of one frame; ui is the window manager's raw input result.
  void ProcessCameraInput(int ui);
  // Opens the context menu over the picked companion, pet or player when the secondary button was
  // released this frame (ui: the window manager's input result, 2 read as 0).
  void OpenActorMenu(const PickBox* picked, int ui);
  // One row of the actor menu: its action kind (-1 a separator) and text.
  struct MenuRow {
    int32_t kind = -1;
    std::string text;
  };
  // The rows the menu offers over the picked object (none: no menu).
  std::vector<MenuRow> ActorMenuRows(const PickBox& picked) const;
  int m_rightPressX = 0, m_rightPressY = 0;
  // The fading last frame an actor leaves where it died (its act and sprite by name, facing in degrees).
  void MakeFadeOutSprite(const vector3d& pos, const char* act, const char* spr, int action, int frame,
                         float facing);

 private:
  void Trace(GameFrameStep step) {
    if (m_trace) m_trace->push_back(step);
  }
  void FrameLogic(bool playSounds);
  void FrameDraw();
  void KeepAlive();
  void SendKeepAlive();
  void ResetForMapMove();
  // The stay's input, request and throttle state, as a new stay starts it.
  void ResetStayState();

  // One handler per family of mode messages (GameMode_<Family>.cpp).
  intptr_t OnChatMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);
  intptr_t OnItemMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);
  intptr_t OnNpcMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);
  intptr_t OnActionMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);
  intptr_t OnSocialMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);
  intptr_t OnPlainMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);
  intptr_t OnMenuMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3);

  // Chat sending.
  bool PassChatRefusals(std::string& line, bool whisper);
  void SendPublicChat();
  void CheckAngelCall();
  void SendFloodRequest();
  void SendProhibit(uint32_t aid, uint8_t kind, int minutes);
  void SendBroadcast(int kind);
  void SendWhisper(const char* name);
  void SendGroupChat(uint16_t id, bool guild);
  // A line for a party or guild the player is not in: not sent; the chat window says so.
  void KeepBackGroupChat();
  void SayJoke(intptr_t kind, int lineNumber);

  // Actions and skills.
  void OnDisconnected();
  void ReturnToLogin();
  void UseSkill(int skillId, uint32_t target, int level);
  void SelectSkill(int mode, const void* skill, int level);
  void SkillFromSlot(const void* slot, int level);
  void ShowSkillShout(int skillId, intptr_t actor, int id);
  void ToggleOverheadWnd();
  void StepSkillLevel(int step);
  int LearnedSkillLevel(int skillId) const;

  // The local player and actors, as far as the mode messages need them
  // (0 / false while there is none).
  int GetPlayerStateId() const;
  bool GetPlayerCell(int& x, int& y) const;
  int GetPlayerHeadDir() const;
  // Turns the local player by degrees with the head direction given and tells the server (false: no player).
  bool TurnPlayer(int degrees, int headDir);
  void SendPlayerMsg(int message, intptr_t v1, intptr_t v2, intptr_t v3);
  void SendActorMsg(intptr_t actor, int message, intptr_t v1, intptr_t v2, intptr_t v3);
  // The world's versus switches: either PvP flag, or the guild war.
  bool IsPvpMap() const;
  bool IsGuildWarMap() const;
  // Whether the map's versus rules make the player of aid a target, with the hostility mark of its pick box.
  bool VersusForcesAttack(int hostility, uint32_t aid) const;
  // MM_RUN_CHAT_COMMAND: a command id with a pointer to its ChatArgs (or
  // null), or kind -1 with a whole typed line that the parser classifies
  // first (its chat text becomes the pending chat text).
  void RunChatCommandMsg(int kind, intptr_t value);

  // Chat commands by group.
  void ChatCommandChat(int id);
  void ChatCommandSwitch(int id);
  bool ChatCommandSound(int id, const ChatArgs& args);
  bool ChatCommandAction(int id, const ChatArgs& args);
  bool ChatCommandSetting(int id, const ChatArgs& args);

  std::unique_ptr<CWorld> m_world;
  std::unique_ptr<CView> m_view;
  // The packet loop's one buffer, reused for every packet.
  std::unique_ptr<uint8_t[]> m_packetBuffer = std::make_unique<uint8_t[]>(kPacketBuffer);
  UIBalloonText* m_noticeBalloon = nullptr;  // the top-of-screen notice; the window manager owns it
  uint32_t m_noticeTime = 0;
  std::string m_worldName;
  std::string m_minimapName;
  std::string m_bgmName;
  uint32_t m_keepAliveTime = 0;
  uint32_t m_keepAliveAnswers = 0;  // server ticks of this stay (since the last map start or jump)
  uint32_t m_nextPurgeTime = 0;
  int m_lastFrameTicks = 1;
  int m_frameTicks = 0;
  uint8_t m_statusPending[6] = {};
  std::vector<GameFrameStep>* m_trace = nullptr;
  // Steps of the item, NPC, social, plain and context-menu requests.
  void ChatNotice(const char* text, uint32_t colour, bool openChat = false);
  void RefuseNotice(int msgId);
  void BoxNotice(const char* text);
  bool HasActor(uint32_t aid) const;
  std::string CachedActorName(uint32_t aid) const;
  void BeginDrag();
  void HideCountDialog();
  void FillDragFromItem(int32_t source, const ItemInfo& item);
  void DropDraggedItem(int x, int y);
  void SendDropItem(int32_t index, int32_t count);
  void WearItem(int32_t index, int32_t mask);
  intptr_t TakeOffEquip(int32_t slot);
  void UseItem(int32_t index);
  void SendBasket(bool purchase);
  void OpenVendingShop(const char* title, int32_t open);
  void BuyFromVendor(uint32_t vendorAid);
  void AddExchangeItem(int32_t index, int32_t count);
  void SendChatRoom(uint16_t id, const ChatRoomInfo* info);
  void OpenPartyCreate(const char* name);
  void CreateGuild(const char* name);
  void SendGuildList(bool positions);
  void SendGuildReason(uint16_t id, int32_t guildId, uint32_t aid, uint32_t gid, const char* reason);
  void MenuChosen(int row);
  // The number box whose OK sends the chat-ban mode message with the minutes typed.
  void OpenChatBanMinutes(int modeMsg, const char* prompt);
  void ReturnPetToEgg();
  std::vector<std::string>* m_noticeTrace = nullptr;
  std::vector<uint32_t> m_idList;
  CMousePointer* m_mousePointer = nullptr;  // in the world's object list, which owns it
  int m_isOutdoor = 1;
  int m_viewPointFlag = 0;
  int16_t m_viewPoint[9] = {};
  float m_indoorAngle = 0;
  bool m_cameraSet = false;
  std::vector<LoopingSound> m_loopingSounds;
  // Steps of the mouse input.
  int ObjectClicks(int r, const PickBox* pick);
  int PickedObject(int r, const PickBox& pick);
  int MonsterLock(int r, const PickBox* pick);
  int PlayerLock(int r, const PickBox* pick);
  void AttackClick(uint32_t aid, bool lockMonster);
  bool WeightRefuses() const;
  int GroundClick(int r);
  void CursorSnap(int ui, const PickBox* pick);
  void WorldCursor();
  bool IsWorldClickBlocked() const;
  int PrimaryState() const;
  int SecondaryState() const;
};

// The camera's latitude and distance, and the pairs remembered for indoor
// and outdoor maps (settings of the same names keep them between runs).
extern float g_viewLatitude, g_viewDistance;
extern float g_indoorViewLatitude, g_indoorViewDistance;
extern float g_outdoorViewLatitude, g_outdoorViewDistance;
// Whether the pending skill targets players.
extern int g_skillTargetsPlayer;

// Ticks of the current frame, read by timed visuals.
extern int g_frameTicks;
// The action of the emotion sprite that shows an emotion number.
int EmotionAction(int emotion);
// Splits a 3-byte packed cell position: x and y (10 bits each) and a direction (4 bits).
void DecodePosDir(const uint8_t* src, int* x, int* y, int* dir);
// Splits a 6-byte packed move: start cell, destination cell and the start's sub-cell (0 to 15 each way).
void DecodeMoveData(const uint8_t* src, int* x0, int* y0, int* x1, int* y1, int* subX, int* subY);
// The packet table's name of a zone id the game mode knows (null for any other id), and whether it has a
// handler; both from the loop's dispatch table.
const char* GetZonePacketName(uint16_t id);
bool HasZoneHandler(uint16_t id);
// The last whole hour of play the notice announced (process-wide).
extern uint32_t g_lastPlayTimeHour;
