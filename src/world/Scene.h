// The world and view of the running stay on a map, for world objects that look at the scene around them.
#pragma once

class CView;
class CWorld;

// Set by the game mode while a stay runs (and by tests); null otherwise.
CWorld* GetSceneWorld();
CView* GetSceneView();
void SetScene(CWorld* world, CView* view);
// Whether the scene world's local player is blinded (water and models then show in the base colour).
bool IsPlayerBlind();
