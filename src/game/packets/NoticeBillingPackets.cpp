// Notice balloon, billing and server message packets: the answer to the quit request.
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketReader.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"

void CGameMode::Zc_QuitAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  if (result == 0) {
    CConnection::GetInstance()->Disconnect();
    SendMsg(MM_QUIT, 0, 0, 0);
  } else if (result == 1) {
    AddChatLine(MsgStr(502), 0x0000FF);
  }
}
