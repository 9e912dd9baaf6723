// Game mode: the mode of type 1, one stay on a map, with its frame loop and keep-alive.
#pragma once

#include "app/Mode.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGameActor;
class CAttachedSprite;
class CGameObject;
class CMousePointer;
class CScheduler;
class CView;
class CWorld;
struct vector3d;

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

  // Actors of the zone packets (packets/ActorPackets.cpp).
  CGameActor* CreateActor(int job);
  void OnActorEntry(const uint8_t* packet, size_t length);
  void OnActorMove(const uint8_t* packet, size_t length);
  void OnPlayerMove(const uint8_t* packet, size_t length);
  void OnActorVanish(const uint8_t* packet, size_t length);
  void OnActorSlide(const uint8_t* packet, size_t length);
  void OnActorDirection(const uint8_t* packet, size_t length);
  void OnLookChange(const uint8_t* packet, size_t length);
  void OnActorAction(const uint8_t* packet, size_t length);
  void OnResurrection(const uint8_t* packet, size_t length);
  void OnActorSetCell(const uint8_t* packet, size_t length);
  void OnChangeOption(const uint8_t* packet, size_t length);
  // Permanent-state effects of the entry and status packets' state flags.
  void ApplyActorStateBits(uint32_t aid, int32_t optionBits, int level, uint32_t flags);
  // Hands the mode's factory to the actors for the stay (off: none).
  static void InstallActorFactory(bool on);
  // The actor of an id: the local player for the own account id.
  CGameActor* FindActor(uint32_t aid) const;
  // Whether the actor packets handle this id (DispatchPacket asks first).
  bool DispatchActorPacket(uint16_t id, const uint8_t* packet, size_t length);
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
  std::map<uint32_t, std::pair<int, int>> m_actorCells;
  std::vector<uint32_t> m_idList;
  CMousePointer* m_mousePointer = nullptr;  // in the world's object list, which owns it
};

// Ticks of the current frame, read by timed visuals.
extern int g_frameTicks;
// The action of the emotion sprite that shows an emotion number.
int EmotionAction(int emotion);
// Splits a 3-byte packed cell position.
void DecodePosDir(const uint8_t* src, int* x, int* y, int* dir);
