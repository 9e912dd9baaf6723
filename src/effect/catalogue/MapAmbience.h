// Map ambience effects: the falling snow around the player and the torch flame of map effect sources.
#pragma once

class CEffect;

// Effect 162: two snowflakes a frame around the local player while more
// than 160 frames of life are left.
bool SetupSnowfall(CEffect& effect);
// Effect 47: one flame sprite on frame 0, sized and paced by the source's
// parameters.
bool SetupTorchFlame(CEffect& effect);
