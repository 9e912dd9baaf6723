// Fuzz target: typed chat lines through the parser and the command runner; every request stays within its
// fields.
#include "FuzzBoxes.h"
#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Commands that open windows or write files (the chat logs among them): parsed, not run.
bool Skipped(int kind) {
  return kind == 23 || kind == 42 || kind == 152 || kind == 161 || kind == 104 || kind == 51 || kind == 115;
}

// The longest request each variable-length id may take.
size_t MaxLength(uint16_t id) {
  switch (id) {
    case 0x00f3:
    case 0x0099:
    case 0x019c:
      return 4 + 246 + 1;
    case 0x0096:
      return 28 + 221 + 1;
    default:
      return 0xFFFF;
  }
}

void CheckRequest(const std::vector<uint8_t>& r) {
  if (r.size() < 2) std::abort();
  const uint16_t id = plat::ReadLe16(r.data());
  const int fixed = g_packetLengths.Get(id);
  if (fixed == PacketLengthTable::kVariableLength) {
    if (r.size() < 5 || plat::ReadLe16(r.data() + 2) != r.size() || r.size() > MaxLength(id) || r.back() != 0)
      std::abort();
  } else if (static_cast<int>(r.size()) != GetPacketSize(id)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    InitPacketLengthTable();
    InitMsgStringTable();
    InitChatCommandTable();
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", "Fuzzer");
    return true;
  }();
  (void)ready;
  UseQuietBoxes();
  // Byte 0 picks the code page and whether a word of the table starts the
  // line, byte 1 the word and the chat target; the rest is typed after it.
  if (size < 2) return 0;
  plat::SetCodePage(data[0] & 1 ? 949 : 0);
  g_session.m_chatTarget = data[1] % 3;
  std::string line;
  const auto& table = g_session.g_chatCommandTable;
  if ((data[0] & 2) && !table.empty()) line = table[data[1] % table.size()].first + " ";
  line.append(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<std::vector<uint8_t>> requests;
  CGameMode::SetRequestTrace(&requests);
  {
    CGameMode mode;
    int kind = 0;
    ChatArgs args;
    const int offset = ParseChatLine(line.c_str(), kind, args, &mode);
    if (offset > static_cast<int>(std::strlen(line.c_str()))) std::abort();
    if (!Skipped(kind)) mode.SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line.c_str()), 0);
  }
  CGameMode::SetRequestTrace(nullptr);
  for (const auto& r : requests) CheckRequest(r);
  g_windowMgr.SetOutgoingChat("");
  // The windows the command made (and those it replaced, which wait in the delete queue for a frame this
  // target never runs) go with the input: each input is a run of its own.
  g_windowMgr.Reset();
  return 0;
}
