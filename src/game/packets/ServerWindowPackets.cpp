// Windows and tables the server fills: the shortcut list.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/Log.h"
#include "session/Session.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr size_t kShortcutRecordSize = 7;  // kind (8 bits), id (32), count (16)

}  // namespace

// 0x02b9 and 0x07d9: the 27 slots from the records after the packet id; the longer layout's other slots
// are dropped. No window is told: the bar reads the table when it draws.
void CGameMode::Zc_ShortcutList(const uint8_t* packet, size_t length) {
  constexpr size_t kSlots = std::size(g_session.m_shortcutRecords);
  PacketReader in(packet, length);
  if (!in.Has(2, kSlots * kShortcutRecordSize)) {
    plat::LogWarning("zone: shortcut list of %zu bytes is too short for %zu slots", length, kSlots);
    return;
  }
  g_session.ClearShortcutRecords();
  for (size_t i = 0; i < kSlots; ++i) {
    const size_t o = 2 + i * kShortcutRecordSize;
    ShortcutRecord& r = g_session.m_shortcutRecords[i];
    r.m_kind = in.U8(o);
    r.m_id = in.I32(o + 1);
    r.m_count = static_cast<int16_t>(in.U16(o + 5));
  }
}
