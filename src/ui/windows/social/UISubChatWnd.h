// The free-standing normal and battle chat windows that follow the received lines while the main chat window
// shows only its typing line.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIResizeGrip;
class UITextList;
struct UIWndInfo;

class UISubChatWnd : public UIFrameWnd {
 public:
  // Control ids.
  enum : int { kOptions = 127, kMinimise = 136, kRememberName = 281, kStickOn = 291 };
  static constexpr size_t kRawLineLimit = 240;
  static constexpr int kMinWidth = 280, kMaxWidth = 512, kMinHeight = 74, kMaxHeight = 384, kStep = 32;

  // The window id it stands for: the normal (137) or the battle (138) sub window.
  explicit UISubChatWnd(int windowId);
  ~UISubChatWnd() override;

  void Resize(int width, int height) override;
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnChildRedraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  bool IsDirectDraw(UIBoxRect* box) override;
  void DirectDraw() override;

  bool IsBattle() const { return m_windowId != 137; }
  UITextList* GetList() const { return m_list; }
  size_t GetRawLineCount() const { return m_raw.size(); }
  const std::string& GetRawText(size_t i) const { return m_raw[i].text; }

 private:
  struct RawLine {
    std::string text;
    uint32_t color = 0;
    std::string name;
  };
  void AddRawLine(const char* text, uint32_t color, const char* name);
  void Refill();
  void GripResize(int width, int height);

  int m_windowId;
  int m_tabWidth = 71;
  std::vector<RawLine> m_raw;
  std::vector<RawLine> m_spare;  // lines dropped, kept for their buffers
  UITextList* m_list = nullptr;  // children, owned by the window tree
  UIResizeGrip* m_grip = nullptr;
  UIWndInfo* m_record = nullptr;  // borrowed from the window manager
};
