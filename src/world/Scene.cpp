// The world and view of the running stay.
#include "world/Scene.h"

namespace {
CWorld* g_sceneWorld = nullptr;
CView* g_sceneView = nullptr;
}  // namespace

CWorld* GetSceneWorld() { return g_sceneWorld; }
CView* GetSceneView() { return g_sceneView; }
void SetScene(CWorld* world, CView* view) {
  g_sceneWorld = world;
  g_sceneView = view;
}
