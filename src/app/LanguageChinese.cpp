// The Chinese language object: the phonetic (Zhuyin) reading of the keys typed during a composition.
#include "app/LanguageChinese.h"

#include <algorithm>

namespace {

// The full-width space of Big5, shown for an empty position.
constexpr char kBlank[2] = {'\xA1', '\x40'};

struct PhoneticKey {
  uint8_t vk;
  uint8_t position;
  uint8_t lead, trail;
};

// The standard Zhuyin keyboard layout; the medial "i" is written with the
// character for one (A4 40).
constexpr PhoneticKey kLayout[] = {
    {0x31, 0, 0xA3, 0x74}, {0x32, 0, 0xA3, 0x78}, {0x33, 3, 0xA3, 0xBE}, {0x34, 3, 0xA3, 0xBF},
    {0x35, 0, 0xA3, 0xA4}, {0x36, 3, 0xA3, 0xBD}, {0x37, 3, 0xA3, 0xBB}, {0x38, 2, 0xA3, 0xAB},
    {0x39, 2, 0xA3, 0xAF}, {0x30, 2, 0xA3, 0xB3}, {0x41, 0, 0xA3, 0x76}, {0x42, 0, 0xA3, 0xA7},
    {0x43, 0, 0xA3, 0x7E}, {0x44, 0, 0xA3, 0x7D}, {0x45, 0, 0xA3, 0x7C}, {0x46, 0, 0xA3, 0xA2},
    {0x47, 0, 0xA3, 0xA6}, {0x48, 0, 0xA3, 0xA9}, {0x49, 2, 0xA3, 0xAC}, {0x4A, 1, 0xA3, 0xB9},
    {0x4B, 2, 0xA3, 0xAD}, {0x4C, 2, 0xA3, 0xB1}, {0x4D, 1, 0xA3, 0xBA}, {0x4E, 0, 0xA3, 0xAA},
    {0x4F, 2, 0xA3, 0xB0}, {0x50, 2, 0xA3, 0xB4}, {0x51, 0, 0xA3, 0x75}, {0x52, 0, 0xA3, 0xA1},
    {0x53, 0, 0xA3, 0x7A}, {0x54, 0, 0xA3, 0xA5}, {0x55, 1, 0xA4, 0x40}, {0x56, 0, 0xA3, 0xA3},
    {0x57, 0, 0xA3, 0x79}, {0x58, 0, 0xA3, 0x7B}, {0x59, 0, 0xA3, 0xA8}, {0x5A, 0, 0xA3, 0x77},
    {0xBD, 2, 0xA3, 0xB7},  // minus
    {0xBA, 2, 0xA3, 0xB5},  // semicolon
    {0xBC, 2, 0xA3, 0xAE},  // comma
    {0xBE, 2, 0xA3, 0xB2},  // period
    {0xBF, 2, 0xA3, 0xB6},  // slash
};

}  // namespace

CLanguageChinese::CLanguageChinese() {
  for (const PhoneticKey& k : kLayout) {
    KeyEntry& e = m_table[k.vk];
    e.position = k.position;
    e.symbol[0] = static_cast<char>(k.lead);
    e.symbol[1] = static_cast<char>(k.trail);
  }
}

CLanguageChinese::~CLanguageChinese() = default;

const char* CLanguageChinese::GetCompositionText() {
  char reading[8];
  for (int i = 0; i < 4; ++i) std::copy(kBlank, kBlank + 2, reading + 2 * i);
  for (uint8_t vk : m_keys) {
    const KeyEntry& e = m_table[vk];
    if (e.position < kNotPhonetic) std::copy(e.symbol, e.symbol + 2, reading + 2 * e.position);
  }
  m_reading.assign(reading, 8);
  return m_reading.c_str();
}

int CLanguageChinese::IsComposing() {
  if (m_keys.size() == 1 && m_table[m_keys[0]].position == kNotPhonetic) return 0;
  return static_cast<int>(m_keys.size());
}

void CLanguageChinese::OnImeProcessKey(int virtualKey) {
  const uint8_t vk = static_cast<uint8_t>(virtualKey & 0xFF);
  if (vk == 8) {
    if (!m_keys.empty()) m_keys.pop_back();
    return;
  }
  // A key replaces the older key of its position; keys that are not
  // phonetic share one position, so a second one replaces the first.
  const uint8_t position = m_table[vk].position;
  auto same =
      std::find_if(m_keys.begin(), m_keys.end(), [&](uint8_t k) { return m_table[k].position == position; });
  if (same != m_keys.end()) m_keys.erase(same);
  m_keys.push_back(vk);
}

void CLanguageChinese::UpdateComposition() {
  CLanguage::UpdateComposition();
  const size_t n = m_composition.size();
  if (n >= 3 && m_composition[n - 2] == kBlank[0] && m_composition[n - 1] == kBlank[1])
    m_composition.resize(n - 2);
}

void CLanguageChinese::OnEndComposition() { m_keys.clear(); }

void CLanguageChinese::OnCompositionUpdated() {
  if (m_keys.empty()) return;
  const uint8_t newest = m_keys.back();
  m_keys.clear();
  if (m_table[newest].position < kNotPhonetic) m_keys.push_back(newest);
}
