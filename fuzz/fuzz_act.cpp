// Fuzzes the action reader on raw input and on mutations of a valid action file of each version.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "SpriteWriter.h"
#include "res/ActRes.h"

#include <cstdint>
#include <string>

namespace {

std::string Seed(uint16_t version) {
  namespace sw = spritewriter;
  sw::Act act;
  act.version = version;
  sw::Clip clip;
  clip.index = -1;
  clip.zoomX = 2.0f;
  clip.width = 5;
  sw::Motion m;
  m.clips = {clip, clip};
  m.attachPoints = {{1, 2, 3}};
  act.actions = {sw::Action{{m, m}, 5.0f}, sw::Action{{}, 4.0f}};
  act.events = {"atk"};
  return sw::WriteAct(act);
}

void Check(const std::string& bytes) {
  CActRes act;
  // No sprite of this name exists: offsets that need one are kept.
  if (!act.Parse("fuzz.act", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  for (int a = -1; a <= act.GetActionCount(); ++a) {
    act.GetDelay(a);
    for (int m = -1; m <= act.GetMotionCount(a); ++m) act.GetMotion(a, m).GetClip(m);
  }
  act.GetEventName(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = {Seed(0x101), Seed(0x200), Seed(0x201), Seed(0x202),
                                                 Seed(0x203), Seed(0x204), Seed(0x205)};
  return FuzzReader(data, size, seeds, Check);
}
