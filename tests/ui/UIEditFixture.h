// Edit-control fixture: a language object on code page 949, scripted clipboard and modifiers, and typing that
// runs through the window procedure the way the platform's text input delivers it.
#pragma once

#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "platform/Keys.h"
#include "platform/TextInput.h"
#include "platform/Window.h"

#include <memory>
#include <string>
#include <vector>

class UIEditTest : public UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    m_oldCodePage = g_codePage;
    g_codePage = 949;
    g_languageFlag = 0;
    g_serviceType = 0;
    language = std::make_unique<CLanguage>();
    g_language = language.get();
    plat::SetClipboardBackend(&clipboard);
    plat::SetModifierOverride(&mods);
    g_session.m_isBattleMode = g_session.m_isBattleChat = 0;
    g_hwnd = &window;
  }
  void TearDown() override {
    g_windowMgr.Reset();
    if (plat::Ime().HasContext()) plat::Ime().Cancel();
    plat::Ime().SetContext(false);
    plat::SetModifierOverride(nullptr);
    plat::SetClipboardBackend(nullptr);
    g_language = nullptr;
    language.reset();
    g_codePage = m_oldCodePage;
    g_hwnd = nullptr;
    UITest::TearDown();
  }

  // Typed text (UTF-8) as the platform delivers it: one character message per character.
  void Type(const char* utf8) {
    std::vector<plat::WindowMessage> out;
    plat::Ime().OnTextInput(utf8, g_codePage, out);
    Deliver(out);
  }
  // A composition in progress (UTF-8; empty ends it), then its result.
  void Compose(const char* utf8) {
    std::vector<plat::WindowMessage> out;
    plat::Ime().OnTextEditing(utf8, static_cast<int>(std::string(utf8).size() > 0), out);
    Deliver(out);
  }
  void Commit(const char* utf8) {
    std::vector<plat::WindowMessage> out;
    plat::Ime().OnTextInput(utf8, g_codePage, out);
    Deliver(out);
  }
  void Key(uint32_t vk, bool shift = false, bool ctrl = false) {
    mods.shift = shift;
    mods.ctrl = ctrl;
    g_windowMgr.SetModifiers((shift ? kModShift : 0) | (ctrl ? kModCtrl : 0));
    WndProc(&window, plat::WM_KEYDOWN, vk, 0);
    if (vk == 8) WndProc(&window, plat::WM_CHAR, 8, 0);
    mods.shift = mods.ctrl = false;
    g_windowMgr.SetModifiers(0);
  }
  // Redraws a window tree now (the manager's per-frame invalidation of the focus included).
  void Draw(UIWindow* top) {
    if (UIWindow* focus = g_windowMgr.GetFocus()) focus->Invalidate();
    top->DoDraw(0);
  }
  // The caret blinks on for even half-seconds.
  void CaretOn() {
    while ((plat::TimeMs() / 500) % 2 != 0) clock.Advance(100);
  }
  void CaretOff() {
    while ((plat::TimeMs() / 500) % 2 == 0) clock.Advance(100);
  }

  std::unique_ptr<CLanguage> language;
  plat::ScriptedClipboard clipboard;
  plat::Modifiers mods;
  plat::ScriptedWindow window;

 private:
  void Deliver(const std::vector<plat::WindowMessage>& out) {
    for (const plat::WindowMessage& m : out) WndProc(&window, m.message, m.wParam, m.lParam);
  }
  int m_oldCodePage = 0;
};
