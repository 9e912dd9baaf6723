// The bank of skeletal animations shared by all skeletal models, by model kind and motion, loaded on first
// use.
#include "res/3dGrannyAnimBank.h"

#include "app/ErrorMsg.h"
#include "platform/SkelRuntime.h"
#include "res/File.h"

#include <cstdio>
#include <string>

C3dGrannyAnimBank g_animBank;

const char* const C3dGrannyAnimBank::kMotionNames[kNamedMotions] = {"stand", "move", "attack", "dead",
                                                                    "damage"};

namespace {

std::unique_ptr<plat::SkelFile> ReadSkelFile(const char* path, bool* opened) {
  CFile file;
  *opened = file.Open(path, 0);
  if (!*opened) return nullptr;
  auto out = std::make_unique<plat::SkelFile>();
  std::string why;
  if (plat::LoadSkelFile(file.GetBuffer(), file.GetLength(), *out, why)) return out;
  DebugTrace("%s: %s", path, why.c_str());
  return nullptr;
}

}  // namespace

C3dGrannyAnimBank::C3dGrannyAnimBank() = default;
C3dGrannyAnimBank::~C3dGrannyAnimBank() = default;

bool C3dGrannyAnimBank::LoadFile(const char* path, int kind, int motion) {
  if (!path || kind < 0 || kind >= kKinds || motion < 0 || motion >= kMotions) return false;
  bool opened;
  std::unique_ptr<plat::SkelFile> file = ReadSkelFile(path, &opened);
  if (!opened) return false;
  // A damaged file is named once in the run (its slot is not read again, see GetAnimation).
  if (!file) {
    ErrorMsgFew(std::string("gr2 data: ") + path, "Unable to access file data .gr2");
    return false;
  }
  // Only the animation is kept: the skeletal models draw their own instances.
  if (file->animations.empty()) return true;

  // The animation comes from the file of the same name cut at its first ".".
  std::string animPath(path);
  animPath = animPath.substr(0, animPath.find('.')) + ".gr2";
  std::unique_ptr<plat::SkelFile> animFile = ReadSkelFile(animPath.c_str(), &opened);
  if (!opened) {
    const std::string text = "Cannot find File : " + animPath;
    ErrorMsgFew(text, text);
    return false;
  }
  if (!animFile || animFile->animations.size() != 1) {
    ErrorMsgFew("gr2 animations: " + animPath, "This sample only supports single-animation files");
    return false;
  }
  Slot(kind, motion) = &animFile->animations[0];
  m_files.push_back(std::move(animFile));
  return true;
}

const plat::SkelAnimation* C3dGrannyAnimBank::GetAnimation(int kind, int motion) {
  if (kind >= 0 && kind < kKinds && motion >= 0 && motion < kMotions && Slot(kind, motion))
    return Slot(kind, motion);
  if (kind < 0 || kind >= kNamedKinds || motion < 0 || motion >= kNamedMotions) return nullptr;
  std::string path;
  if (motion == 0) {
    const char* name = m_jobDisplayName ? m_jobDisplayName(kKindJobs[kind]) : nullptr;
    if (name && *name) path = std::string("model\\3dmob\\") + name;
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "model\\3dmob_bone\\%d_%s.gr2", kind, kMotionNames[motion]);
    path = buf;
  }
  if (path.empty() || !FileExists(path.c_str())) return nullptr;
  if (kind == 1) return nullptr;  // never loaded
  // A file that left its slot empty (damaged, or without the one animation) is read once in the run: read
  // again at every action of every monster of the kind, it would cost a file read (and a box) each time.
  const size_t slot = static_cast<size_t>(kind * kMotions + motion);
  if (m_failed[slot]) return nullptr;
  LoadFile(path.c_str(), kind, motion);
  if (!Slot(kind, motion)) m_failed[slot] = true;
  return Slot(kind, motion);
}

void C3dGrannyAnimBank::Clear() {
  m_slots.fill(nullptr);
  m_failed.reset();
  m_files.clear();
}
