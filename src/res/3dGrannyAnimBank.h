// The bank of skeletal animations shared by all skeletal models, by model kind and motion, loaded on first
// use.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
struct SkelAnimation;
struct SkelFile;
}  // namespace plat

class C3dGrannyAnimBank {
 public:
  static constexpr int kKinds = 100;
  static constexpr int kMotions = 20;
  // Kinds and motions that are looked up by name.
  static constexpr int kNamedKinds = 10;
  static constexpr int kNamedMotions = 5;
  // The job whose display name names the base model of each kind.
  static constexpr int32_t kKindJobs[kNamedKinds] = {1288, 722,  1324, 1000, 1000,
                                                     1000, 1000, 1286, 1285, 1287};
  static const char* const kMotionNames[kNamedMotions];

  C3dGrannyAnimBank();
  ~C3dGrannyAnimBank();
  C3dGrannyAnimBank(const C3dGrannyAnimBank&) = delete;
  C3dGrannyAnimBank& operator=(const C3dGrannyAnimBank&) = delete;

  void Init() {}
  // Reads a skeletal file and, when it holds animations, the file of the
  // same name holding exactly one animation fills the slot (kind, motion).
  bool LoadFile(const char* path, int kind, int motion);
  // The slot's animation, loading its file on the first request; null for
  // kinds 1 and 10 on, motions 5 on, and files that do not exist. A file
  // that leaves its slot empty is not read again until Clear.
  const plat::SkelAnimation* GetAnimation(int kind, int motion);
  // Empties every slot, forgets the files that failed and frees the files (program exit).
  void Clear();
  // The session's job display names, which name the base files of the kinds.
  void SetJobNames(const char* (*jobDisplayName)(int32_t job)) { m_jobDisplayName = jobDisplayName; }
  size_t GetFileCount() const { return m_files.size(); }

 private:
  const plat::SkelAnimation*& Slot(int kind, int motion) {
    return m_slots[static_cast<size_t>(kind * kMotions + motion)];
  }

  std::array<const plat::SkelAnimation*, kKinds * kMotions> m_slots{};
  std::bitset<kKinds * kMotions> m_failed;  // slots whose file was read and left them empty
  // Every file whose animation fills a slot stays for the whole run.
  std::vector<std::unique_ptr<plat::SkelFile>> m_files;
  const char* (*m_jobDisplayName)(int32_t job) = nullptr;
};

extern C3dGrannyAnimBank g_animBank;
