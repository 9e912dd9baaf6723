// The sample companions' AI script: stay near the owner, follow the player's orders, fight back.
#include "SampleAi.h"

// One script serves both companions: the host gives each the same functions.
const char* SampleCompanionScript() {
  return R"(-- Sample companion script: follows its owner and answers its orders.
local FOLLOW_DISTANCE = 3

local function distance(x1, y1, x2, y2)
  return math.abs(x1 - x2) + math.abs(y1 - y2)
end

local function attacker_of(myid, owner)
  local actors = GetActors()
  for i = 1, #actors do
    local id = actors[i]
    if id ~= myid and id ~= owner and IsMonster(id) == 1 then
      local target = GetV(5, id)
      if target == myid or target == owner then return id end
    end
  end
  return nil
end

function AI(myid)
  local msg = GetMsg(myid) or {0}  -- nothing while the companion is away
  if msg[1] == 1 then
    Move(myid, msg[2], msg[3])
    return
  elseif msg[1] == 3 then
    Attack(myid, msg[2])
    return
  end
  local owner = GetV(0, myid)
  local enemy = attacker_of(myid, owner)
  if enemy then
    Attack(myid, enemy)
    return
  end
  local x, y = GetV(1, myid)
  local ox, oy = GetV(1, owner)
  if x ~= -1 and ox ~= -1 and distance(x, y, ox, oy) > FOLLOW_DISTANCE then
    MoveToOwner(myid)
  end
end
)";
}
