// The map of one stay: ground, attribute grid, placed models with their quadtree and loading thread, world
// objects.
#pragma once

#include "app/ServerCaps.h"
#include "effect/RecycledBlocks.h"
#include "gfx/3dMatrix.h"
#include "platform/Thread.h"
#include "res/ModelTree.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class C3dAttr;
class C3dModelInstance;
class C3dWorldRes;
class CGameActor;
class CGameObject;
class CGround;
class CGroundItem;
class CLocalPlayer;
class CMode;
class CSkillUnit;
struct RswModel;

// The nodes of the world's object list come from recycled slabs (the effects' pools): effects and their
// primitives come and go by the thousand, and a list that grows takes a heap block per slab of nodes, not
// per node. Main thread only, like the list.
void* TakeObjectNode(size_t bytes);
void GiveObjectNode(void* node, size_t bytes) noexcept;
// Gives the slabs whose nodes are all unused back to the heap.
void ReleaseSpareObjectNodes();

using WorldObjectList =
    std::list<std::unique_ptr<CGameObject>,
              RoomAllocator<std::unique_ptr<CGameObject>, TakeObjectNode, GiveObjectNode>>;

// Called with each object the world is about to delete (ended, removed or cleared): an ended object's block
// goes to the next object made, so this is how a test tells an object that has gone from a newcomer at the
// same address. Null: nobody. Main thread only, like the list.
using ObjectEraseProbe = void (*)(const CGameObject& object);
void SetObjectEraseProbe(ObjectEraseProbe probe);

struct SceneLight {
  vector3d dir{0, 1, 0};
  float diffuse[3] = {1, 1, 1};
  float ambient[3] = {0.3f, 0.3f, 0.3f};
};

// The four map-type flags of a map: the first marks the fighting maps (with the ranking), the second the
// guild-war maps, the third the battlegrounds; the first, second and fourth bar the special item.
struct MapTypeFlags {
  uint32_t flag[4] = {};
  // The first flag and the fourth (a fighting map without the ranking) make a PvP map; the second a guild
  // war.
  bool IsPvp() const { return flag[0] != 0 || flag[3] != 0; }
  bool IsFirstPvp() const { return flag[0] != 0; }
  bool IsGuildWar() const { return flag[1] != 0; }
};

class CWorld {
 public:
  // Models farther than this from the entry point stream in on the loading thread.
  static constexpr float kNearModelRange = 200.0f;

  CWorld();
  virtual ~CWorld();
  CWorld(const CWorld&) = delete;
  CWorld& operator=(const CWorld&) = delete;

  // Loads "<map>.rsw" with its ground and attribute grid; entry is the world
  // position of the player's entry cell. False, after one diagnostic box,
  // when a file is missing, unnamed or damaged: what was built stays.
  bool LoadMap(const char* rswName, const vector3d& entry);
  // The same with the entry given as a cell of the map's attribute grid.
  bool LoadMapAtCell(const char* rswName, int cellX, int cellY);
  // The centre of an attribute cell in world units (y 0).
  static vector3d CellCentre(const C3dAttr& attr, int cellX, int cellY);
  // Where the player enters: models are built nearest to it first.
  const vector3d& GetEntryPos() const { return m_entryPos; }
  void LoadSceneObjects();
  void CreatePlayer();
  // One logic tick: files the models the thread finished, runs the objects.
  void Process();
  // Draws every object, in the order of the list.
  void RenderObjects(const C3dMatrix& view) const;
  // The listed actor of the id (the first listed of several), or none; no other actor is ever returned.
  CGameActor* GetActorByAid(uint32_t aid) const;
  // Files a listed actor under its current account id (SetAid does it for every change it makes); an
  // actor of another world is left alone.
  void IndexActor(CGameActor* actor);
  // Takes an actor out of the list and the index (its destructor does it for one deleted while listed).
  void ForgetActor(CGameActor* actor);
  // The most actors, ground items and skill units a world keeps. A server names what comes into sight and
  // tells when it leaves; one that names ever new ids without that would grow the world without end, so an
  // entry past its kind's cap is dropped until one of that kind leaves.
  static constexpr size_t kMaxActors = 4096, kMaxGroundItems = 4096, kMaxSkillUnits = 4096;
  bool HasRoomForActor() const { return m_actorList.size() < ServerCap(kMaxActors); }
  bool HasRoomForGroundItem() const { return m_itemList.size() < ServerCap(kMaxGroundItems); }
  bool HasRoomForSkillUnit() const { return m_skillUnitList.size() < ServerCap(kMaxSkillUnits); }
  CGroundItem* GetGroundItemById(uint32_t id) const;
  CSkillUnit* GetSkillUnitById(uint32_t id) const;
  bool RemoveActor(uint32_t aid);
  bool RemoveGroundItem(uint32_t id);
  bool RemoveSkillUnit(uint32_t id);
  void DeleteObject(CGameObject* object);
  // Appends an object the world then owns.
  void AddObject(CGameObject* object);
  void AddActor(CGameActor* actor);
  void AddGroundItem(CGroundItem* item);
  void AddSkillUnit(CSkillUnit* unit);
  void ClearAll();
  // Waits for the loading thread, then frees everything of the map.
  void ReleaseMap();
  void BuildModelTree();
  // Files one instance into the leaves its box touches.
  void InsertModel(C3dModelInstance* instance);

  CGround* GetGround() const { return m_ground.get(); }
  const C3dAttr* GetAttr() const { return m_attr; }
  CModelTree& GetModelTree() { return m_modelTree; }
  CLocalPlayer* GetPlayer() const { return m_player; }
  // Only the entries already in the tree: the main thread's view of the array.
  size_t GetModelCount() const { return m_numInsertedModels; }
  C3dModelInstance* GetModel(size_t index) const { return m_models[index].get(); }
  const WorldObjectList& GetObjects() const { return m_objectList; }
  const std::vector<CGameActor*>& GetActors() const { return m_actorList; }
  const std::vector<CGroundItem*>& GetGroundItems() const { return m_itemList; }
  const std::vector<CSkillUnit*>& GetSkillUnits() const { return m_skillUnitList; }
  bool IsLoadingModels() const { return m_modelThread.Joinable(); }

  CMode* m_mode = nullptr;
  // Told the whole percentage of the model records gone through while the map loads, each time it changes
  // (the game mode shows it on the loading screen).
  std::function<void(int percent)> m_onLoadProgress;
  MapTypeFlags m_mapTypeFlags;  // set by the map-type packets
  SceneLight m_sceneLight;

 private:
  std::unique_ptr<C3dModelInstance> BuildInstance(const RswModel& record) const;
  void LoadModelThread();
  // Reports why the map could not be loaded, unless a box has shown since the count boxesBefore; false.
  bool Fail(const char* text, int boxesBefore);
  void UnlockResources();

  WorldObjectList m_objectList;
  // Nodes of objects that have ended, reused by the next objects added: effects come and go every frame.
  WorldObjectList m_spareNodes;
  // Unlinks the entry (its node kept for reuse), then deletes its object; the entry after it.
  WorldObjectList::iterator EraseObject(WorldObjectList::iterator it);
  std::vector<CGameActor*> m_actorList;
  // The zone packets look actors up by account id many thousand times a frame, mostly ids not in sight: every
  // listed actor is filed under its id as it is listed and whenever the id changes (SetAid), and leaves the
  // index as it leaves the list. Where several share an id the index holds one; the others are counted, so
  // that another takes its place when it goes.
  std::unordered_map<uint32_t, CGameActor*> m_actorIndex;
  size_t m_sharedIdActors = 0;
  void File(CGameActor* actor);
  void Unfile(CGameActor* actor);
  std::vector<CGroundItem*> m_itemList;
  std::vector<CSkillUnit*> m_skillUnitList;
  std::unique_ptr<CGround> m_ground;
  CLocalPlayer* m_player = nullptr;
  C3dAttr* m_attr = nullptr;          // held from the resource manager while the map is loaded
  C3dWorldRes* m_worldRes = nullptr;  // held likewise: its model records feed the thread

  // Shared with the loading thread. The thread only appends to m_models
  // (capacity reserved for every model of the map before it starts, so the
  // array never moves) and then raises m_numPendingModels with a release
  // increment; the main thread reads entries below m_numInsertedModels plus
  // the count it acquired. m_deferred is read only by the thread while it
  // runs. Resource loads on the thread go through the resource manager's
  // lock, which the texture manager shares. ReleaseMap joins the thread
  // before anything it touches is freed.
  std::vector<std::unique_ptr<C3dModelInstance>> m_models;
  std::vector<std::pair<float, const RswModel*>> m_deferred;
  std::atomic<int32_t> m_numPendingModels{0};
  plat::Thread m_modelThread;

  size_t m_numInsertedModels = 0;
  vector3d m_entryPos{0, 0, 0};
  int m_entryCell[2] = {0, 0};
  bool m_hasEntryCell = false;
  CModelTree m_modelTree;
  const CModelTree* m_storedTree = nullptr;
};
