// Game mode: the common steps of the request messages: variable-length requests, fields, notices and texts.
#include "app/ErrorMsg.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

// Supplies the shared steps for building requests and showing notices. SendFields and
// SendNameRequest lay their values one after another from offset 2 and send the packet, while a
// variable-length request keeps its total size at offset 2, so its content starts at 4. Texts pass
// through PutRequestText, which cuts them at a character boundary. ChatNotice and BoxNotice record
// a text in m_noticeTrace, when one is set, before showing it.
PacketWriter CGameMode::MakeVariableRequest(uint16_t id, size_t size) {
  PacketWriter packet(id, size);
  packet.U16(2, static_cast<uint16_t>(size));
  return packet;
}

void CGameMode::ChatNotice(const char* text, uint32_t colour, bool openChat) {
  if (m_noticeTrace) m_noticeTrace->push_back(text);
  ShowChatLine(text, colour, openChat);
}

void CGameMode::RefuseNotice(int msgId) { ChatNotice(MsgStr(msgId), kRefusalColour, true); }

void CGameMode::BoxNotice(const char* text) {
  if (m_noticeTrace) m_noticeTrace->push_back(text);
  g_windowMgr.ErrorMsg(text);
}

// A text new to the session gets a box; a repeat goes to the chat, the one place where the colour
// is used.
void CGameMode::StayBoxNotice(const char* text, uint32_t color) {
  if (!FirstNoticeOfSession(text ? text : "")) {
    ChatNotice(text, color, true);
    return;
  }
  BoxNotice(text);
}

// Writes no NUL: maxBytes counts text bytes alone, so a caller that needs a terminator passes one
// less than the field size. A null text leaves the field as it was.
size_t PutRequestText(PacketWriter& packet, size_t offset, size_t maxBytes, const char* text) {
  if (!text) return 0;
  const size_t n = CutToCharBoundary(text, maxBytes).size();
  packet.Bytes(offset, text, n);
  return n;
}

namespace {

// Writes the fields in order after the id; returns the offset after the last.
size_t PutFields(PacketWriter& p, std::initializer_list<RequestField> fields) {
  // The packet id fills bytes 0 and 1. Widths must be 1, 2 or 4, since other widths would write
  // four bytes but advance by a different amount.
  size_t at = 2;
  for (const RequestField& f : fields) {
    if (f.width == 1)
      p.U8(at, static_cast<uint8_t>(f.value));
    else if (f.width == 2)
      p.U16(at, static_cast<uint16_t>(f.value));
    else
      p.U32(at, f.value);
    at += f.width;
  }
  return at;
}

}  // namespace

void SendFields(uint16_t id, std::initializer_list<RequestField> fields) {
  PacketWriter p = CGameMode::MakeRequest(id);
  PutFields(p, fields);
  CGameMode::SendRequest(p);
}

void SendNameRequest(uint16_t id, std::initializer_list<RequestField> fields, const char* name,
                     size_t maxBytes) {
  PacketWriter p = CGameMode::MakeRequest(id);
  // The name starts where the last field ended: after one 4-byte field that is offset 6.
  PutRequestText(p, PutFields(p, fields), maxBytes, name);
  CGameMode::SendRequest(p);
}
