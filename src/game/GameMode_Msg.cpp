// Mode-message dispatch of the game mode: which family handles each id, the base-mode pass-through and the
// send helpers.
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace {

using Family = CGameMode::MsgFamily;

// The highest id in the table. The array has one entry more, 274 in all, so that an id serves
// directly as its index.
constexpr int kLastModeMsg = 273;

// Which family answers each id 0..273 (0 is outside the range and goes to
// the base mode like every id above 273).
constexpr std::array<Family, kLastModeMsg + 1> MakeFamilyTable() {
  // Built at compile time: an id beyond the array in one of the lists below stops the build
  // instead of writing out of bounds.
  std::array<Family, kLastModeMsg + 1> t{};
  auto set = [&t](Family f, std::initializer_list<int> ids) {
    // A later list overwrites an earlier one, so an id named twice ends up in the last family that
    // names it.
    for (int id : ids) t[id] = f;
  };
  // Filled explicitly, so that an id in no list goes to the base mode whichever enumerator happens
  // to be zero.
  for (auto& f : t) f = Family::Base;
  set(Family::None, {39, 98, 111, 173, 174});
  set(Family::Chat, {6, 7, 11, 72, 129, 130, 142, 164, 165, 179, 271});
  set(Family::Item, {16, 17, 18, 19, 20, 21, 22, 23, 29, 36, 44, 45,  60,  61,  62,  63,
                     73, 81, 84, 85, 86, 87, 89, 93, 94, 96, 97, 100, 147, 203, 214, 267});
  set(Family::Npc, {10, 24, 25,  37,  38,  40,  41,  43,  54,  55,  56,  57,  58,  59,  82,  90, 91,
                    92, 95, 102, 104, 112, 134, 137, 143, 144, 167, 178, 188, 196, 205, 261, 265});
  set(Family::Action,
      {1,   4,   5,   9,   12,  13,  14,  15,  27,  28,  31,  32,  33,  34,  35,  46,  47,  74,
       76,  77,  78,  79,  80,  83,  99,  101, 103, 106, 107, 108, 110, 113, 126, 135, 139, 141,
       148, 149, 150, 151, 152, 154, 175, 184, 185, 186, 191, 192, 262, 263, 264, 266, 268, 270});
  set(Family::Social, {48,  49,  50,  51,  52,  53,  64,  65,  66,  67,  68,  69,  70,  71,
                       109, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 127, 128,
                       131, 132, 133, 140, 153, 180, 181, 182, 183, 187, 189, 190, 193});
  set(Family::Plain, {88,  145, 146, 105, 136, 138, 155, 156, 157, 158, 159, 160, 161, 162, 163, 166,
                      169, 170, 171, 172, 177, 194, 195, 197, 198, 199, 200, 201, 204, 206, 207, 208,
                      209, 210, 211, 212, 213, 215, 216, 217, 218, 219, 220, 221, 222, 223, 269, 273});
  set(Family::Menu, {26, 114});
  t[0] = Family::Base;
  return t;
}

constexpr std::array<Family, kLastModeMsg + 1> kFamilies = MakeFamilyTable();

// Borrowed, not owned; null means that no requests are recorded.
std::vector<std::vector<uint8_t>>* g_requestTrace = nullptr;

// Each comparison adds 0 or 1. For the check below, 48 Base entries less id 0 leave 47, and 47 + 5
// + 221 = 273; moving an id into or out of Base or None means adjusting these numbers.
constexpr int CountFamily(Family f) {
  int n = 0;
  for (Family x : kFamilies) n += x == f;
  return n;
}
// The game mode answers 221 ids itself and does nothing for five.
static_assert(CountFamily(Family::Base) - 1 + CountFamily(Family::None) + 221 == kLastModeMsg);
static_assert(CountFamily(Family::None) == 5);

}  // namespace

// The range test comes before the lookup: 273 reads the last entry, while -1 and 274 go to Base
// without touching the table.
CGameMode::MsgFamily CGameMode::GetMsgFamily(int message) {
  if (message < 1 || message > kLastModeMsg) return MsgFamily::Base;
  return kFamilies[message];
}

// Returns the result of the family's handler. Base ids are passed on to CMode, but None ids stop
// here with 0. Handlers call back into this method, as MenuChosen does, so calls can nest.
intptr_t CGameMode::SendMsg(int message, intptr_t v1, intptr_t v2, intptr_t v3) {
  switch (GetMsgFamily(message)) {
    case MsgFamily::Base:
      return CMode::SendMsg(message, v1, v2, v3);
    case MsgFamily::None:
      return 0;
    case MsgFamily::Chat:
      return OnChatMsg(message, v1, v2, v3);
    case MsgFamily::Item:
      return OnItemMsg(message, v1, v2, v3);
    case MsgFamily::Npc:
      return OnNpcMsg(message, v1, v2, v3);
    case MsgFamily::Action:
      return OnActionMsg(message, v1, v2, v3);
    case MsgFamily::Social:
      return OnSocialMsg(message, v1, v2, v3);
    case MsgFamily::Plain:
      return OnPlainMsg(message, v1, v2, v3);
    case MsgFamily::Menu:
      return OnMenuMsg(message, v1, v2, v3);
  }
  return 0;
}

// The packet is sized from the length table. The id needs a fixed length there, as a negative one
// would turn into a huge unsigned size.
PacketWriter CGameMode::MakeRequest(uint16_t id) {
  return PacketWriter(id, static_cast<size_t>(GetPacketSize(id)));
}

// The caller keeps the vector alive until it passes null or another one.
void CGameMode::SetRequestTrace(std::vector<std::vector<uint8_t>>* trace) { g_requestTrace = trace; }

void CGameMode::SendRequest(const PacketWriter& packet) {
  // The bytes are copied before sending, so the record outlives the packet. Data sent straight
  // through CConnection, such as the ready packet of SetupMapOptions, is not recorded.
  if (g_requestTrace) g_requestTrace->emplace_back(packet.Data(), packet.Data() + packet.Size());
  CConnection::GetInstance()->Send(static_cast<int>(packet.Size()), packet.Data());
}
