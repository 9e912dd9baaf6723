// Window manager: what the main window and the mode loop ask of it.
// (Stand-in with neutral answers; the window manager replaces it.)
#include "ui/UIWindowMgr.h"

UIWindowMgr g_windowMgr;

bool UIWindowMgr::OnKeyDown(uint32_t virtualKey, intptr_t lParam, int firstPress) {
  calls.push_back("OnKeyDown " + std::to_string(virtualKey) + " " + std::to_string(firstPress));
  return keyDownTaken;
}

void UIWindowMgr::OnHotKey(intptr_t lParam) { calls.push_back("OnHotKey " + std::to_string(lParam)); }

void UIWindowMgr::ClearChatInput() { calls.push_back("ClearChatInput"); }

UIWindow* UIWindowMgr::MakeWindow(int windowId) {
  auto it = windows.find(windowId);
  return it == windows.end() ? nullptr : it->second;
}

void UIWindowMgr::DeleteWindow(int windowId) {
  calls.push_back("DeleteWindow " + std::to_string(windowId));
  windows.erase(windowId);
}
