// The map of one stay: ground, attribute grid, placed models with their quadtree and loading thread, world
// objects.
#include "world/World.h"

#include "app/ErrorMsg.h"
#include "app/RegistrySettings.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "effect/RecycledBlocks.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/MessageBox.h"
#include "res/3dAttr.h"
#include "res/3dWorldRes.h"
#include "res/GndRes.h"
#include "res/Res.h"
#include "res/RsmRes.h"
#include "world/3dModelInstance.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/Ground.h"
#include "world/GroundItem.h"
#include "world/GroundObj.h"
#include "world/LocalPlayer.h"
#include "world/SkillUnit.h"
#include "world/SoundSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// Never destroyed: objects may end while static objects are torn down at exit. The list asks for nodes of
// one size only; the pool is made for the first size asked.
RecycledBlocks* g_objectNodes = nullptr;
size_t g_objectNodeBytes = 0;

ObjectEraseProbe g_eraseProbe = nullptr;

// Tells the probe of every object of the list, before the list is cleared.
void TellErased(const WorldObjectList& objects) {
  if (!g_eraseProbe) return;
  for (const auto& object : objects) g_eraseProbe(*object);
}

}  // namespace

void SetObjectEraseProbe(ObjectEraseProbe probe) { g_eraseProbe = probe; }

void* TakeObjectNode(size_t bytes) {
  if (!g_objectNodes) g_objectNodes = new RecycledBlocks(g_objectNodeBytes = bytes);
  return bytes == g_objectNodeBytes ? g_objectNodes->Take() : ::operator new(bytes);
}

void GiveObjectNode(void* node, size_t bytes) noexcept {
  if (g_objectNodes && bytes == g_objectNodeBytes)
    g_objectNodes->Give(node);
  else
    ::operator delete(node);
}

void ReleaseSpareObjectNodes() {
  if (g_objectNodes) g_objectNodes->Release();
}

CWorld::CWorld() = default;

CWorld::~CWorld() {
  // ReleaseMap has joined the thread; a world deleted without it must not leave one running.
  m_modelThread.Join();
  m_modelTree.DeleteChildren();
  TellErased(m_objectList);
  m_objectList.clear();
  m_spareNodes.clear();
  ReleaseSpareEffectBlocks();
  ReleaseSpareObjectNodes();
  UnlockResources();
  m_models.clear();
  m_ground.reset();
}

void CWorld::UnlockResources() {
  std::lock_guard lock(CResMgr::GetInstance().GetLock());
  for (const auto& instance : m_models)
    if (instance->m_model) instance->m_model->Unlock();
  if (m_attr) m_attr->Unlock();
  if (m_worldRes) m_worldRes->Unlock();
  m_attr = nullptr;
  m_worldRes = nullptr;
}

bool CWorld::Fail(const char* text, int boxesBefore) {
  // One box for a map that cannot be loaded: when the resource manager or a file's reader has already
  // shown why (the file it names), the world's own words only go to the trace. Each failed load ends its
  // stay, so a server that sends the player to absent maps brings one box per attempt.
  if (plat::MessageBoxesShown() != boxesBefore) {
    DebugTrace("%s (the map is not loaded)", text);
    return false;
  }
  ErrorMsg(text);
  return false;
}

std::unique_ptr<C3dModelInstance> CWorld::BuildInstance(const RswModel& record) const {
  CResMgr& res = CResMgr::GetInstance();
  CRsmRes* model;
  {
    // Held while the instance uses its meshes, so idle unloading keeps them.
    std::lock_guard lock(res.GetLock());
    model = dynamic_cast<CRsmRes*>(res.Get(record.fileName.c_str()));
    if (model) model->Lock();
  }
  if (!model) {
    DebugTrace("%s model not found.", record.fileName.c_str());
    return nullptr;
  }
  auto instance = std::make_unique<C3dModelInstance>();
  instance->m_model = model;
  instance->m_animSpeed = record.animSpeed * 0.33333334f;
  instance->m_pos = record.position;
  instance->m_rot = record.rotation;
  instance->m_scale = record.scale;
  instance->m_matrixDirty = 1;
  if (!instance->Build(*model)) {
    std::lock_guard lock(res.GetLock());
    model->Unlock();
    DebugTrace("%s model has no node.", record.fileName.c_str());
    return nullptr;
  }
  instance->UpdateLighting(m_sceneLight.dir, m_sceneLight.diffuse, m_sceneLight.ambient, m_ground.get());
  return instance;
}

bool CWorld::LoadMapAtCell(const char* rswName, int cellX, int cellY) {
  m_hasEntryCell = true;
  m_entryCell[0] = cellX;
  m_entryCell[1] = cellY;
  const bool loaded = LoadMap(rswName, {0, 0, 0});
  m_hasEntryCell = false;
  return loaded;
}

vector3d CWorld::CellCentre(const C3dAttr& attr, int cellX, int cellY) {
  const float s = static_cast<float>(attr.GetCellSize());
  return {(cellX - attr.m_width * 0.5f) * s + s * 0.5f, 0.0f, (cellY - attr.m_height * 0.5f) * s + s * 0.5f};
}

bool CWorld::LoadMap(const char* rswName, const vector3d& entry) {
  const int boxesBefore = plat::MessageBoxesShown();
  CResMgr& res = CResMgr::GetInstance();
  m_worldRes = dynamic_cast<C3dWorldRes*>(res.Get(rswName));
  if (!m_worldRes)
    return Fail(
        "world\xec\x97\x90 NULL\xea\xb0\x92\xec\x9d\xb4 "
        "\xeb\x93\xa4\xec\x96\xb4\xec\x99\x94\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4",
        boxesBefore);
  m_worldRes->Lock();  // kept while the map is loaded: the thread reads its model records
  m_storedTree = m_worldRes->GetModelTree();
  const RswLight& light = m_worldRes->GetLight();
  m_sceneLight.dir = light.direction;
  std::copy(light.diffuse, light.diffuse + 3, m_sceneLight.diffuse);
  std::copy(light.ambient, light.ambient + 3, m_sceneLight.ambient);
  if (g_renderer)
    g_renderer->SetLight(light.direction, light.diffuse[0], light.diffuse[1], light.diffuse[2],
                         light.ambient[0], light.ambient[1], light.ambient[2]);

  if (m_worldRes->GetAttrName().empty())
    return Fail(
        "attr \xed\x8c\x8c\xec\x9d\xbc\xec\x9d\xb4 rsw \xeb\x82\xb4\xec\x97\x90 "
        "\xec\xa7\x80\xec\xa0\x95\xeb\x90\x98\xec\x96\xb4 "
        "\xec\x9e\x88\xec\xa7\x80 \xec\x95\x8a\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4",
        boxesBefore);
  m_attr = dynamic_cast<C3dAttr*>(res.Get(m_worldRes->GetAttrName().c_str()));
  if (!m_attr)
    return Fail("attr \xed\x8c\x8c\xec\x9d\xbc \xec\x9d\xbd\xea\xb8\xb0\xec\x97\x90 \xec\x8b\xa4\xed\x8c\xa8",
                boxesBefore);
  m_attr->Lock();
  m_attr->SetCellSize(5);
  m_entryPos = m_hasEntryCell ? CellCentre(*m_attr, m_entryCell[0], m_entryCell[1]) : entry;

  if (m_worldRes->GetGroundName().empty())
    return Fail(
        "gnd \xed\x8c\x8c\xec\x9d\xbc\xec\x9d\xb4 rsw \xeb\x82\xb4\xec\x97\x90 "
        "\xec\xa7\x80\xec\xa0\x95\xeb\x90\x98\xec\x96\xb4 "
        "\xec\x9e\x88\xec\xa7\x80 \xec\x95\x8a\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4",
        boxesBefore);
  CGndRes* gnd = dynamic_cast<CGndRes*>(res.Get(m_worldRes->GetGroundName().c_str()));
  if (!gnd)
    return Fail(
        "ground\xec\x97\x90 NULL\xec\x9d\xb4 "
        "\xeb\x93\xa4\xec\x96\xb4\xec\x99\x94\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4.",
        boxesBefore);
  if (!gnd->m_valid) {
    res.Release(gnd);
    return Fail(
        "\xeb\xa7\xb5\xec\x9d\xb4 \xec\x98\x9b \xeb\xb2\x84\xec\xa0\xbc\xec\x9e\x85\xeb\x8b\x88\xeb\x8b\xa4",
        boxesBefore);
  }
  m_ground = std::make_unique<CGround>();
  const bool built = m_ground->Build(*gnd, m_sceneLight.dir, m_sceneLight.diffuse, m_sceneLight.ambient);
  res.Release(gnd);
  if (!built) {
    m_ground.reset();
    return Fail(
        "ground\xec\x97\x90 NULL\xec\x9d\xb4 "
        "\xeb\x93\xa4\xec\x96\xb4\xec\x99\x94\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4.",
        boxesBefore);
  }
  m_ground->SetAttr(m_attr);

  const std::vector<RswModel>& records = m_worldRes->GetModels();
  m_models.clear();
  m_models.reserve(records.size());
  m_deferred.clear();
  int lastPercent = -1, number = 0;
  for (const RswModel& record : records) {
    const int percent = static_cast<int>(++number * 100 / static_cast<int64_t>(records.size()));
    if (percent != lastPercent && m_onLoadProgress) m_onLoadProgress(percent);
    lastPercent = percent;
    const float dx = record.position.x - m_entryPos.x, dy = record.position.y - m_entryPos.y,
                dz = record.position.z - m_entryPos.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d > kNearModelRange) {
      m_deferred.emplace_back(d, &record);
      continue;
    }
    if (auto instance = BuildInstance(record)) m_models.push_back(std::move(instance));
  }
  BuildModelTree();
  LoadSceneObjects();
  m_ground->ComputeCellColors();
  const RswWater& water = m_worldRes->GetWater();
  m_ground->SetWater(water.level, water.type, water.animSpeed, static_cast<int32_t>(water.wavePitch),
                     static_cast<int32_t>(water.waveSpeed), water.waveHeight);
  m_numInsertedModels = m_models.size();
  // Raised: the far models should be in before the player walks up to them.
  if (!m_modelThread.Start([this] { LoadModelThread(); }, plat::ThreadPriority::Raised)) {
    // Without a thread the far models load now, in the thread's order; the next tick files them.
    DebugTrace("Error Creating Thread.");
    LoadModelThread();
    m_deferred.clear();
  }
  CreatePlayer();
  DebugTrace("Load Model :: Early Model Load Complete");
  return true;
}

void CWorld::LoadModelThread() {
  std::stable_sort(m_deferred.begin(), m_deferred.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : m_deferred) {
    if (auto instance = BuildInstance(*entry.second)) {
      m_models.push_back(std::move(instance));
      m_numPendingModels.fetch_add(1, std::memory_order_release);
    }
    std::this_thread::yield();
  }
  DebugTrace("Load Model :: Lazy Model Load Complete");
}

void CWorld::InsertModel(C3dModelInstance* instance) {
  for (int k = 0; k < 4; ++k) {
    CModelTree* child = m_modelTree.GetChild(k);
    if (child && child->Overlaps(*instance)) child->Insert(instance, 1);
  }
}

void CWorld::BuildModelTree() {
  m_modelTree.DeleteChildren();
  const float w = static_cast<float>(m_ground->GetWidth()), h = static_cast<float>(m_ground->GetHeight());
  const float s = m_ground->GetCellSize();
  m_modelTree.m_min = {-(w * s * 0.5f), 0, -(h * s * 0.5f)};
  m_modelTree.m_max = {w * s * 0.5f - 1, 0, h * s * 0.5f - 1};
  m_modelTree.Subdivide(0);
  for (const auto& instance : m_models) InsertModel(instance.get());
  m_modelTree.SetGroundCells(m_ground.get(), 0);
  if (m_attr) m_modelTree.SetAttrCells(m_attr, 0);
  if (m_storedTree)
    m_modelTree.CopyBounds(*m_storedTree, 0);
  else
    m_modelTree.ComputeBounds(0);
}

void CWorld::Process() {
  CEffect::CountWorldStep();
  const int32_t k = m_numPendingModels.load(std::memory_order_acquire);
  for (int32_t i = 0; i < k; ++i) {
    InsertModel(m_models[m_numInsertedModels].get());
    m_numPendingModels.fetch_sub(1, std::memory_order_relaxed);
    ++m_numInsertedModels;
  }
  // The loading thread's boxes (a model or texture that cannot be read) come with its models.
  ShowQueuedErrorMsgs();
  for (auto it = m_objectList.begin(); it != m_objectList.end();) {
    CGameObject* object = it->get();
    // The next object and the list node after it are asked for while this one runs.
    if (const auto next = std::next(it); next != m_objectList.end()) {
      PrefetchObject(next->get());
      if (const auto after = std::next(next); after != m_objectList.end()) __builtin_prefetch(&*after);
    }
    if (object->OnProcess()) {
      ++it;
      continue;
    }
    // Most objects that end are effects: only an actor has a list entry to leave.
    if (auto* actor = dynamic_cast<CGameActor*>(object)) ForgetActor(actor);
    if (object == m_player) m_player = nullptr;
    it = EraseObject(it);
  }
}

void CWorld::RenderObjects(const C3dMatrix& view) const {
  for (auto it = m_objectList.begin(); it != m_objectList.end(); ++it) {
    // As in the step: the next object and the list node after it are asked for while this one draws.
    if (const auto next = std::next(it); next != m_objectList.end()) {
      PrefetchObject(next->get());
      if (const auto after = std::next(next); after != m_objectList.end()) __builtin_prefetch(&*after);
    }
    (*it)->Render(view);
  }
}

void CWorld::LoadSceneObjects() {
  if (!m_worldRes) return;
  for (const RswEffect& record : m_worldRes->GetEffects()) {
    auto* source = new CMapEffect;
    source->SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
    m_objectList.emplace_back(source);
  }
  // Made whenever the configured sound mode has sound, even while the effects are switched off: the
  // switch turned on in the map brings its sounds at once.
  if (g_registry.soundMode != 0) {
    for (const RswSound& record : m_worldRes->GetSounds()) {
      auto* source = new CSoundSource;
      source->SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
      m_objectList.emplace_back(source);
    }
  }
}

void CWorld::CreatePlayer() {
  auto player = std::make_unique<CLocalPlayer>();
  m_player = player.get();
  m_objectList.push_back(std::move(player));
}

WorldObjectList::iterator CWorld::EraseObject(WorldObjectList::iterator it) {
  if (g_eraseProbe) g_eraseProbe(**it);
  const auto next = std::next(it);
  m_spareNodes.splice(m_spareNodes.end(), m_objectList, it);
  it->reset();  // out of the list first: the object's destructor may add or remove objects
  return next;
}

void CWorld::AddObject(CGameObject* object) {
  if (m_spareNodes.empty()) {
    m_objectList.emplace_back(object);
    return;
  }
  m_spareNodes.front().reset(object);
  m_objectList.splice(m_objectList.end(), m_spareNodes, m_spareNodes.begin());
}
void CWorld::AddActor(CGameActor* actor) {
  if (actor->m_listedIn == this) return;  // added already: owned and listed once
  AddObject(actor);
  m_actorList.push_back(actor);
  actor->m_listedIn = this;
  File(actor);
}
void CWorld::AddGroundItem(CGroundItem* item) {
  AddObject(item);
  m_itemList.push_back(item);
}
void CWorld::AddSkillUnit(CSkillUnit* unit) {
  AddObject(unit);
  m_skillUnitList.push_back(unit);
}

CGameActor* CWorld::GetActorByAid(uint32_t aid) const {
  if (aid == CGameActor::kNoAid) return nullptr;  // the id of vanished actors fading out, and of none
  auto it = m_actorIndex.find(aid);
  if (it == m_actorIndex.end()) return nullptr;
  if (it->second->m_aid == aid) return it->second;
  // An id written past SetAid: the index is behind, so the list answers (never the actor filed here).
  for (CGameActor* a : m_actorList)
    if (a->m_aid == aid) return a;
  return nullptr;
}

void CWorld::IndexActor(CGameActor* actor) {
  if (actor->m_listedIn != this || actor->m_filedAid == actor->m_aid) return;
  Unfile(actor);
  File(actor);
}

void CWorld::ForgetActor(CGameActor* actor) {
  if (actor->m_listedIn != this) return;
  Unfile(actor);
  actor->m_listedIn = nullptr;
  auto it = std::find(m_actorList.begin(), m_actorList.end(), actor);
  if (it != m_actorList.end()) m_actorList.erase(it);
}

void CWorld::File(CGameActor* actor) {
  actor->m_filedAid = actor->m_aid;
  if (actor->m_aid == CGameActor::kNoAid) return;
  if (!m_actorIndex.try_emplace(actor->m_aid, actor).second) ++m_sharedIdActors;
}

void CWorld::Unfile(CGameActor* actor) {
  const uint32_t key = actor->m_filedAid;
  if (key == CGameActor::kNoAid) return;
  auto it = m_actorIndex.find(key);
  if (it == m_actorIndex.end() || it->second != actor) {
    if (m_sharedIdActors > 0) --m_sharedIdActors;
    return;
  }
  m_actorIndex.erase(it);
  if (m_sharedIdActors == 0) return;
  // Another actor listed under the same id takes its place: the first in the list, as a search would find.
  for (CGameActor* a : m_actorList) {
    if (a == actor || a->m_filedAid != key) continue;
    m_actorIndex.emplace(key, a);
    --m_sharedIdActors;
    return;
  }
}

CGroundItem* CWorld::GetGroundItemById(uint32_t id) const {
  for (CGroundItem* a : m_itemList)
    if (a->m_itemAid == id) return a;
  return nullptr;
}

CSkillUnit* CWorld::GetSkillUnitById(uint32_t id) const {
  for (CSkillUnit* a : m_skillUnitList)
    if (a->m_unitId == id) return a;
  return nullptr;
}

namespace {

// Unlinks the first entry of list matching pred; its object, or null.
template <class T, class Pred>
T* UnlinkFrom(std::vector<T*>& list, Pred pred) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  if (it == list.end()) return nullptr;
  T* object = *it;
  list.erase(it);
  return object;
}

}  // namespace

bool CWorld::RemoveActor(uint32_t aid) {
  CGameActor* actor = GetActorByAid(aid);
  if (!actor) return false;
  ForgetActor(actor);
  auto owned = std::find_if(m_objectList.begin(), m_objectList.end(),
                            [actor](const auto& o) { return o.get() == actor; });
  if (owned != m_objectList.end()) EraseObject(owned);
  return true;
}
bool CWorld::RemoveGroundItem(uint32_t id) {
  CGroundItem* item = UnlinkFrom(m_itemList, [id](const CGroundItem* a) { return a->m_itemAid == id; });
  if (item) DeleteObject(item);
  return item != nullptr;
}
bool CWorld::RemoveSkillUnit(uint32_t id) {
  CSkillUnit* unit = UnlinkFrom(m_skillUnitList, [id](const CSkillUnit* a) { return a->m_unitId == id; });
  if (unit) DeleteObject(unit);
  return unit != nullptr;
}

void CWorld::DeleteObject(CGameObject* object) {
  auto it = std::find_if(m_objectList.begin(), m_objectList.end(),
                         [&](const auto& o) { return o.get() == object; });
  if (it != m_objectList.end()) EraseObject(it);
}

void CWorld::ClearAll() {
  // The actors leave the list and the index before any object goes: a destructor that looks one up finds
  // none of those being deleted.
  for (CGameActor* actor : m_actorList) actor->m_listedIn = nullptr;
  m_actorList.clear();
  m_actorIndex.clear();
  m_sharedIdActors = 0;
  TellErased(m_objectList);
  m_objectList.clear();
  m_spareNodes.clear();
  // What the objects of the map used goes back to the heap with them.
  ReleaseSpareEffectBlocks();
  ReleaseSpareObjectNodes();
  if (g_renderer) g_renderer->ReleaseSpareMemory();
  m_player = nullptr;
  m_itemList.clear();
  m_skillUnitList.clear();
}

void CWorld::ReleaseMap() {
  m_modelThread.Join();
  m_deferred.clear();
  m_numPendingModels.store(0);
  m_modelTree.DeleteChildren();
  ClearAll();
  UnlockResources();
  m_models.clear();
  m_numInsertedModels = 0;
  m_ground.reset();
  m_storedTree = nullptr;
  CResMgr::GetInstance().UnloadIdle();
  g_textureMgr.PurgeUnused();
}
