// Game mode: the mode of type 1, one stay on a map, with its frame loop and keep-alive.
#pragma once

#include "app/Mode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScheduler;
class CView;
class CWorld;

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
  void Zc_ServerMove(const uint8_t* packet, size_t length);
  void Zc_RestartAck(const uint8_t* packet, size_t length);
  void Zc_QuitAck(const uint8_t* packet, size_t length);
  void Zc_BattlefieldScore(const uint8_t* packet, size_t length);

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
  int m_isOutdoor = 1;
  int m_viewPointFlag = 0;
  int16_t m_viewPoint[9] = {};
  float m_indoorAngle = 0;
  bool m_cameraSet = false;
  int m_warpLock = 0;
  uint32_t m_warpLockTime = 0;
};

// The camera's latitude and distance, and the pairs remembered for indoor
// and outdoor maps (settings of the same names keep them between runs).
extern float g_viewLatitude, g_viewDistance;
extern float g_indoorViewLatitude, g_indoorViewDistance;
extern float g_outdoorViewLatitude, g_outdoorViewDistance;

// Ticks of the current frame, read by timed visuals.
extern int g_frameTicks;
// Splits a 3-byte packed cell position.
void DecodePosDir(const uint8_t* src, int* x, int* y, int* dir);
