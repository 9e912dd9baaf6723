// The Chinese language object: the phonetic (Zhuyin) reading of the keys typed during a composition.
#pragma once

#include "app/Language.h"

#include <cstdint>
#include <vector>

class CLanguageChinese : public CLanguage {
 public:
  // Syllable positions of the reading; kNotPhonetic for every other key.
  enum : uint8_t { kInitial = 0, kMedial = 1, kFinal = 2, kTone = 3, kNotPhonetic = 4 };

  CLanguageChinese();
  ~CLanguageChinese() override;

  // The reading: four two-byte Big5 symbols (initial, medial, final, tone),
  // a full-width space where a position is empty.
  const char* GetCompositionText() override;
  // The number of keys in the key list; 0 for a single key that is not
  // phonetic.
  int IsComposing() override;
  void OnImeProcessKey(int virtualKey) override;
  // The base update, less a trailing full-width space.
  void UpdateComposition() override;
  void OnEndComposition() override;
  // Keeps only the newest key, and that only when it is phonetic.
  void OnCompositionUpdated() override;

  const std::vector<uint8_t>& GetKeyList() const { return m_keys; }
  uint8_t GetKeyPosition(int virtualKey) const { return m_table[virtualKey & 0xFF].position; }

 private:
  struct KeyEntry {
    uint8_t position = kNotPhonetic;
    char symbol[2] = {};
  };

  std::vector<uint8_t> m_keys;  // oldest first
  KeyEntry m_table[256];
};
