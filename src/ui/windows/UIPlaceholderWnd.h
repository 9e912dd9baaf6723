// A plain frame window that stands for a window class by id until that class is built.
#pragma once

#include "ui/UIFrameWnd.h"

#include <string>

struct UIWndInfo;

class UIPlaceholderWnd : public UIFrameWnd {
 public:
  // The class it stands for and its saved-rectangle record (-1 for none).
  UIPlaceholderWnd(const char* className, int recordId);
  ~UIPlaceholderWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetClassName() const { return m_className; }
  int GetRecordId() const { return m_recordId; }
  UIWndInfo* GetRecord() const { return m_record; }
  // The name and title some windows carry (a whisper window's partner).
  void SetName(const std::string& name) { m_name = name; }
  const std::string& GetName() const { return m_name; }
  void SetTitle(const std::string& title) {
    m_title = title;
    Invalidate();
  }
  const std::string& GetTitle() const { return m_title; }

 private:
  std::string m_className;
  std::string m_name, m_title;
  int m_recordId = -1;
  UIWndInfo* m_record = nullptr;  // borrowed from the window manager
};
