// Windows and tables the server fills: monster information, questions, books, the shortcut list and the
// equipment-view switch.
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "res/File.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "ui/windows/social/UIBookWnd.h"

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr size_t kShortcutRecordSize = 7;  // kind (8 bits), id (32), count (16)
// Monster classes whose information the server may send but that have none to show.
constexpr int16_t kNoInfoMonsters[] = {1285, 1286, 1287, 1829, 1830};
constexpr int kMonsterInfoSet = 79;  // the monster info window's message with the packet
// Every report opens a window of its own; a server that reports over and over would heap them up without
// end, so no more than these stay open: the one furthest back makes room for a new one.
constexpr size_t kMaxMonsterInfoWindows = 8;
constexpr int kBookReadCommand = 221;
constexpr uint32_t kBookMissingColor = 0x0000FF, kEquipOpenColor = 0x64FFFF;
constexpr int kEquipHiddenMsg = 1358, kEquipShownMsg = 1359;

void ShowEquipOpenSetting(int32_t value) {
  g_session.m_equipViewSwitch = value;
  const char* line = MsgStr(value == 0 ? kEquipHiddenMsg : kEquipShownMsg);
  AddChatLine(line, kEquipOpenColor);
  if (UIWindow* equip = g_windowMgr.FindWindow(WID_EQUIP)) equip->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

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

void CGameMode::Zc_MonsterInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t monster = static_cast<int16_t>(in.U16(2));
  if (!in.Has(0, 29)) return;
  for (int16_t none : kNoInfoMonsters)
    if (monster == none) return;
  std::vector<UIWindow*> open;
  for (UIWindow* w : g_windowMgr.GetWindows())
    if (w->GetId() == WID_MONSTER_INFO) open.push_back(w);
  for (size_t n = 0; n + kMaxMonsterInfoWindows <= open.size(); ++n) g_windowMgr.RemoveWindow(open[n]);
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_MONSTER_INFO))
    w->SendMsg(nullptr, kMonsterInfoSet, reinterpret_cast<intptr_t>(packet), 0, 0, 0);
}

void CGameMode::Zc_TypedConfirm(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t type = in.U8(2);
  if (!in.Ok()) return;
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_TYPED_CONFIRM))
    w->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_CONFIRM, type, 0, 0, 0);
}

// 0x01e2 and 0x01f6: the two ids go back unchanged with the answer.
void CGameMode::AskRequest(const uint8_t* packet, size_t length, int windowId, int message) {
  PacketReader in(packet, length);
  const uint32_t first = in.U32(2), second = in.U32(6);
  const std::string name = in.Text(10, 24);
  if (!in.Ok()) return;
  m_requesterAid = static_cast<int32_t>(first);
  m_requesterGid = static_cast<int32_t>(second);
  if (UIWindow* w = g_windowMgr.MakeWindow(windowId))
    w->SendMsg(nullptr, message, static_cast<intptr_t>(second), reinterpret_cast<intptr_t>(name.c_str()), 0,
               0);
}

void CGameMode::Zc_MarriageProposal(const uint8_t* packet, size_t length) {
  AskRequest(packet, length, WID_PROPOSAL_ACCEPT, UIExchangeAcceptWnd::UM_SET_PROPOSAL);
}

void CGameMode::Zc_AdoptionRequest(const uint8_t* packet, size_t length) {
  AskRequest(packet, length, WID_ADOPT_ACCEPT, UIExchangeAcceptWnd::UM_SET_CONFIRM);
}

void CGameMode::Zc_BookOpen(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t book = in.U32(2);
  const int32_t page = in.I32(6);
  if (!in.Ok()) return;
  char number[16];
  std::snprintf(number, sizeof number, "%u", book);
  const std::string name = UIBookWnd::BookFileName(number);
  CFile file;
  if (!file.Open(name.c_str(), 0)) {
    ShowChatNotice(plat::Cp949("책이 없습니다"), kBookMissingColor);
    return;
  }
  file.Close();
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_BOOK))
    w->SendMsg(nullptr, UIBookWnd::kOpen, reinterpret_cast<intptr_t>(number), kBookReadCommand, page, 0);
}

void CGameMode::Zc_EquipOpenSetting(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t value = in.I32(6);
  if (in.Ok()) ShowEquipOpenSetting(value);
}

void CGameMode::Zc_EquipOpenSetting2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t value = in.U8(2);
  if (in.Ok()) ShowEquipOpenSetting(value);
}
