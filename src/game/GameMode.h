// Game mode: the mode of type 1, one stay on a map, with its frame loop and keep-alive.
#pragma once

#include "app/Mode.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGameActor;
class CMinimapGeometry;
class CScheduler;
class CView;
class CWorld;
class UIWindow;
struct MinimapInput;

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

// A sound the sound packet asks to repeat (actor 0: not positional).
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

// The sprite overlays' state that packet handlers set (run-wide where the
// design keeps it so).
struct OverlayState {
  int32_t illustKind = -1;  // -1 none, 0 to 4
  std::string illustName;
  bool illustShown = false;
  int32_t rankPosition = 0, rankValue = 0;
  uint32_t firstPlaceMs = 0;  // when the player became first; 0 = not first
  int32_t skillSelectMode = 0, skillSelectLevel = 0;
  int dragSource = 0;
  std::string dragSpritePath;
  bool rankingSwitch = false;  // the session's ranking display switch
};

// The four map-type flags that the map-type packets set.
struct MapTypeFlags {
  uint32_t flag[4] = {};
};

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

  // Every complete zone packet is read and dispatched.
  void ProcessPackets();
  // Handles one whole packet; unknown ids drop everything received.
  void DispatchPacket(const uint8_t* packet, size_t length);

  // Filler bytes of a zone request derived from the clock (n = 0 means 4).
  static void WriteFiller(uint8_t* buffer, int n);
  // One status request per slot with points queued; the last step of a frame.
  void SendStatusRequests();
  void QueueStatusPoint(int slot);

  const std::string& GetWorldName() const { return m_worldName; }
  const MapTypeFlags& GetMapTypeFlags() const { return m_mapTypeFlags; }
  uint32_t GetKeepAliveCount() const { return m_keepAliveAnswers; }
  int GetFrameTicks() const { return m_frameTicks; }
  CWorld* GetWorld() const { return m_world.get(); }
  CView* GetView() const { return m_view.get(); }

  // Records each frame step (null stops recording).
  void SetFrameTrace(std::vector<GameFrameStep>* trace) { m_trace = trace; }
  static CScheduler& GetScheduler();

  // The zone packets this mode handles so far.
  void Zc_EnterAccepted(const uint8_t* packet, size_t length);
  void Zc_EnterAccepted2(const uint8_t* packet, size_t length);
  void Zc_ServerTick(const uint8_t* packet, size_t length);
  void Zc_MapMove(const uint8_t* packet, size_t length);
  void Zc_MapKind(const uint8_t* packet, size_t length);
  void Zc_MapType(const uint8_t* packet, size_t length);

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
  void ClearDragRecord();
  void PlayLoopingSounds();
  void AddLoopingSound(const LoopingSound& sound) { m_loopingSounds.push_back(sound); }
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

  std::map<uint32_t, MinimapMark> m_memberMarks;   // party: account id -> mark
  std::map<uint32_t, MinimapMark> m_memberMarks2;  // guild: account id -> mark
  std::map<int32_t, MinimapMark> m_compassMarks;   // server marks by id
  int32_t m_bossX = -1, m_bossY = -1;
  bool m_isBossShown = false;
  OverlayState m_overlay;
  uint32_t m_timerStart = 0;
  // Launches an effect on an actor; the effect engine plugs in here.
  // stopRunning: a running effect of that id is stopped first.
  std::function<void(CGameActor* target, int effectId, bool stopRunning)> m_launchActorEffect;
  uint32_t m_chatLineCount = 0;

 private:
  void Trace(GameFrameStep step) {
    if (m_trace) m_trace->push_back(step);
  }
  void FrameLogic(bool playSounds);
  void FrameDraw();
  void KeepAlive();
  void SendKeepAlive();
  void ResetForMapMove();

  std::unique_ptr<CWorld> m_world;
  std::unique_ptr<CView> m_view;
  std::string m_worldName;
  std::string m_minimapName;
  std::string m_bgmName;
  MapTypeFlags m_mapTypeFlags;
  uint32_t m_keepAliveTime = 0;
  uint32_t m_keepAliveAnswers = 0;
  uint32_t m_nextPurgeTime = 0;
  int m_lastFrameTicks = 1;
  int m_frameTicks = 0;
  uint8_t m_statusPending[6] = {};
  int m_isPlayerDead = 0;
  std::vector<GameFrameStep>* m_trace = nullptr;
  std::vector<LoopingSound> m_loopingSounds;
};

// Ticks of the current frame, read by timed visuals.
extern int g_frameTicks;
// Splits a 3-byte packed cell position.
void DecodePosDir(const uint8_t* src, int* x, int* y, int* dir);
