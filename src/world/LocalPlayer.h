// The local player: the character the player steers, kept apart from the actor list.
#pragma once

#include "world/Pc.h"

class CLocalPlayer : public CPc {};
