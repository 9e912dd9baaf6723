// Fixture of the status and item packet tests: a game mode without a map whose handlers take packets the
// test server's own encoder wrote, with the chat lines they print and the windows they reach.
#pragma once

#include "ShellFixture.h"
#include "TestServer.h"
#include "ZoneItems.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "game/GameMode.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "support/TempDir.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <string>
#include <vector>

// Stands for a window: keeps the messages (and chat lines) it is given.
class MessageRecorder : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    messages.push_back(message);
    if (message == UM_CHAT_ADDLINE)
      lines.push_back({reinterpret_cast<const char*>(v1), static_cast<uint32_t>(v2)});
    return 0;
  }
  struct Line {
    std::string text;
    uint32_t color;
  };
  std::vector<int> messages;
  std::vector<Line> lines;
};

class PacketEffectTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InitMsgStringTable();
    ConnectWindowRefreshes();
    g_sessionServices.addChatLine = [](const char* text, uint32_t color, int kind) {
      g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(color),
                          kind, 0);
    };
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_dir.Write("data/item.txt",
                "545#Ember_Potion#\r\nHeals.#\r\nRed_Thing#\r\nUnknown.#\r\n"
                "1101#Vale_Sword#\r\nA sword.#\r\nBlade#\r\nUnknown.#\r\n"
                "2305#Wayfarer_Suit#\r\nArmour.#\r\nClothes#\r\nUnknown.#\r\n");
    LoadItemTables();
    chat = new MessageRecorder;
    chat->Create(10, 10);
    g_windowMgr.AdoptWindow(WID_CHAT, chat);
    g_session.ClearInventory();
    g_session.ClearEquippedItems();
    g_session.m_accountId = testserver::kSampleAccountId;
    g_session.m_ammoIndex = 0;
    g_session.m_petEggIndex = -1;
  }
  void TearDown() override {
    g_session.ClearInventory();
    g_session.ClearEquippedItems();
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearShopLists();
    g_sessionServices = SessionServices();
    m_chdir.reset();
    ShellTest::TearDown();
  }
  // Hands the packet to the game mode's dispatch, as the packet loop does.
  void Play(const std::vector<uint8_t>& packet) { Play(packet.data(), packet.size()); }
  void Play(const uint8_t* p, size_t n) { mode.DispatchPacket(p, n); }
  // The chat lines printed since the last call.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& l : chat->lines) out.push_back(l.text);
    chat->lines.clear();
    return out;
  }
  // The item as the session keeps it after a list packet.
  static void Carry(const testserver::ZoneItem& z) {
    ItemInfo item;
    item.SetItemId(z.itemId);
    item.m_itemIndex = z.index, item.m_itemType = z.type, item.m_num = z.count, item.m_isIdentified = 1;
    g_session.UpdateInventoryItem(item);
  }
  static testserver::ZoneItem Item(uint16_t index, uint16_t id, uint8_t type, int16_t count,
                                   uint16_t mask = 0, uint16_t worn = 0) {
    testserver::ZoneItem item;
    item.index = index, item.itemId = id, item.type = type, item.count = count, item.wearMask = mask;
    item.worn = worn;
    return item;
  }

  CGameMode mode;
  MessageRecorder* chat = nullptr;  // owned by the window manager
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};
