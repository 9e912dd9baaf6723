// Fixture of the dialogue, request and chat-room windows: their pictures (each in its own colour), the
// message texts, a language object for typed text, and clicks, keys and typing through the window manager
// inside a mode that records its mode messages.
#pragma once

#include "../UIArtFixture.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/MsgStr.h"
#include "platform/Keys.h"
#include "platform/Window.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "ui/UIButtons.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <array>
#include <string>
#include <vector>

namespace dialogart {
// Colours of the pictures (0xRRGGBB) the pixel checks look for.
constexpr uint32_t kOk = 0x10A010, kCancel = 0xA01010, kNext = 0x1010A0, kClose = 0xA0A010, kBuy = 0x10A0A0,
                   kSell = 0xA010A0, kMsgBox = 0xE0D0C0, kSysBox = 0xC0C0F0, kTitle = 0x5060A0,
                   kBar = 0x505050, kChatBg = 0xD8E8D8, kTxtBox = 0x808040, kSysClose = 0x902020,
                   kRadioOn = 0x00FF00, kRadioOff = 0x006000, kGrip = 0x404080, kExchange = 0x30B030,
                   kDisabled = 0x909090, kExchangeBg = 0xD0D0B0, kChip = 0xC8C8C8, kChipSelected = 0x3050F0;
}  // namespace dialogart

// The modal boxes shown, each answered with the result the test chose (OK by default).
inline std::vector<std::string>* g_dialogBoxes = nullptr;
inline int g_dialogBoxAnswer = ID_OK;
inline void AnswerDialogBox() {
  if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox()))
    if (g_dialogBoxes) g_dialogBoxes->push_back(box->GetText());
  g_windowMgr.SetModalResult(g_dialogBoxAnswer);
}

// Stands for the chat window: keeps every line with its colour.
class ChatLines : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    if (message == UM_CHAT_ADDLINE) lines.push_back({reinterpret_cast<const char*>(v1), v2});
    messages.push_back(message);
    return 0;
  }
  std::vector<std::pair<std::string, intptr_t>> lines;
  std::vector<int> messages;
};

class DialogWndTest : public UIArtTest {
 public:
  using Sent = std::vector<std::array<intptr_t, 4>>;

  void SetUp() override {
    UIArtTest::SetUp();
    InitMsgStringTable();
    g_language = &language;
    g_hwnd = &window;
    g_dialogBoxes = &boxes;
    g_dialogBoxAnswer = ID_OK;
    g_session.m_lastDialogClick = 0;
    g_windowMgr.m_modalFrame = AnswerDialogBox;
    g_windowMgr.SetDefaultWndInfo();
    using namespace dialogart;
    const std::string ui = "유저인터페이스/";
    const std::pair<const char*, uint32_t> buttons[] = {
        {"btn_ok", kOk},   {"btn_cancel", kCancel}, {"btn_next", kNext},        {"btn_close", kClose},
        {"btn_buy", kBuy}, {"btn_sell", kSell},     {"btn_exchange", kExchange}};
    for (const auto& [name, color] : buttons)
      for (const char* tail : {"", "_a", "_b"}) Picture(ui + name + tail + ".bmp", 42, 20, color);
    Picture(ui + "btn_ok_dis.bmp", 42, 20, kDisabled);
    Picture(ui + "btn_exchange_dis.bmp", 42, 20, kDisabled);
    Picture(ui + "win_msgbox.bmp", 280, 120, kMsgBox);
    for (const char* part : {"lu", "mu", "ru", "lm", "mm", "rm", "ld", "md", "rd"})
      Picture(ui + "sysbox_" + part + ".bmp", 14, 14, kSysBox);
    for (const char* part : {"left", "mid", "right"}) {
      Picture(ui + "basic_interface/titlebar_" + part + ".bmp", 8, 17, kTitle);
      Picture(ui + "basic_interface/btnbar_" + part + ".bmp", 8, 21, kBar);
      Picture(ui + "basic_interface/btnbar_" + part + "2.bmp", 8, 21, kBar);
    }
    Picture(ui + "basic_interface/titlebar_fix.bmp", 280, 17, kTitle);
    Picture(ui + "basic_interface/titlebar_fix2.bmp", 560, 17, kTitle);
    Picture(ui + "basic_interface/chatwin0_bg.bmp", 280, 103, kChatBg);
    Picture(ui + "basic_interface/exchange_bg2.bmp", 560, 360, kExchangeBg);
    for (const char* tail : {"a", "b", "c"})
      Picture(ui + "basic_interface/txtbox_btn_" + tail + ".bmp", 13, 13, kTxtBox);
    Picture(ui + "basic_interface/sys_close_off.bmp", 11, 11, kSysClose);
    Picture(ui + "basic_interface/sys_close_on.bmp", 11, 11, kSysClose);
    Picture(ui + "radiobtn_on.bmp", 11, 11, kRadioOn);
    Picture(ui + "radiobtn_off.bmp", 11, 11, kRadioOff);
    Picture(ui + "btn_resize.bmp", 16, 16, kGrip);
    // The skin's colours: one colour, and the selection's chip (6, 2) in its own.
    std::vector<uint32_t> chip(32 * 32, kChip);
    chip[2 * 32 + 6] = kChipSelected;
    m_dir.Write("data/texture/" + ui + "colorchip.bmp", imgtest::Bmp24(32, 32, chip));
    chat = new ChatLines;
    chat->Create(10, 10);
    g_windowMgr.AdoptWindow(WID_CHAT, chat);
  }
  void TearDown() override {
    RecordingMode::s_watch = nullptr;
    g_windowMgr.m_modalFrame = nullptr;
    g_dialogBoxes = nullptr;
    g_windowMgr.Reset();
    g_language = nullptr;
    g_hwnd = nullptr;
    UIArtTest::TearDown();
  }

  // Item table rows (id, name, resource name, the picture's colour) with their pictures.
  struct TableItem {
    int id;
    const char* name;
    const char* res;
    uint32_t color;
  };
  void LoadItems(std::initializer_list<TableItem> items) {
    std::string names, res;
    for (const TableItem& t : items) {
      names += std::to_string(t.id) + "#" + t.name + "#\r\nThe item.#\r\nUnknown#\r\nNot known.#\r\n";
      res += std::to_string(t.id) + "#" + t.res + "#\r\n";
      Picture(std::string("유저인터페이스/item/") + t.res + ".bmp", 24, 24, t.color);
    }
    m_dir.Write("data/item.txt", names);
    m_dir.Write("data/IdNum2ItemResNameTable.txt", res);
    m_dir.Write("data/Num2ItemResNameTable.txt", res);
    LoadItemTables();
  }
  // An identified item of the table at an inventory index.
  static ItemInfo Held(int id, int index, int count = 1) {
    ItemInfo item;
    item.SetItemId(id);
    item.m_itemIndex = index;
    item.m_num = count;
    item.m_isIdentified = 1;
    return item;
  }

  // The window of the id as the manager makes it.
  template <typename T>
  T* Open(int id) {
    auto* w = dynamic_cast<T*>(g_windowMgr.MakeWindow(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  // The child of a window with the control id that shows inside it, a button before any other control.
  static UIWindow* Control(UIWindow* w, int id) {
    UIWindow* found = nullptr;
    for (UIWindow* c : w->GetChildren()) {
      if (c->GetId() != id || c->GetX() >= w->GetWidth() || c->GetY() >= w->GetHeight()) continue;
      if (dynamic_cast<UITextButton*>(c)) return c;
      if (!found) found = c;
    }
    return found;
  }
  // A click at the middle of the window's control of that id, through the window manager.
  void Press(UIWindow* w, int id) {
    UIWindow* c = Control(w, id);
    ASSERT_NE(c, nullptr) << "no control " << id;
    int x = c->GetWidth() / 2, y = c->GetHeight() / 2;
    c->GetAbsPos(x, y);
    Click(x, y);
    Frame(x, y);
  }
  // Whether a window's whole frame, or a control's, lies on the 640 x 480 screen.
  static bool OnScreen(UIWindow* w) {
    int x = 0, y = 0;
    w->GetAbsPos(x, y);
    return x >= 0 && y >= 0 && x + w->GetWidth() <= 640 && y + w->GetHeight() <= 480;
  }
  // A click at a point of the window.
  void ClickAt(UIWindow* w, int dx, int dy) {
    Click(w->GetX() + dx, w->GetY() + dy);
    Frame(w->GetX() + dx, w->GetY() + dy);
  }
  // A key through the window procedure, as the platform delivers it.
  void Key(uint32_t vk) {
    WndProc(&window, plat::WM_KEYDOWN, vk, 0);
    WndProc(&window, plat::WM_KEYUP, vk, 0);
    g_windowMgr.ProcessInput();
  }
  // Text typed into the focused edit, one character message per byte.
  void Type(const std::string& text) {
    for (char c : text) WndProc(&window, plat::WM_CHAR, static_cast<uint8_t>(c), 0);
  }
  static std::string Text(intptr_t p) { return p ? reinterpret_cast<const char*>(p) : ""; }
  // Keeps the text of value n (1 to 3) of each mode message of the id as it is sent.
  void WatchText(int message, int n) {
    RecordingMode::s_watch = [this, message, n](const std::array<intptr_t, 4>& m) {
      if (m[0] == message) texts.push_back(Text(m[static_cast<size_t>(n)]));
    };
  }
  std::vector<std::string> texts;

  CLanguage language;
  plat::ScriptedWindow window;
  ChatLines* chat = nullptr;  // owned by the window manager
  std::vector<std::string> boxes;
};
