// The mail reading window (window 118): one opened mail's title, sender and body, and the box of what is
// attached to it, with return, answer and delete.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UITextViewer;

class UIMailReadWnd : public UIFrameWnd {
 public:
  enum Control : int { ID_ANSWER = 239, ID_DELETE = 240, ID_RETURN = 244 };
  static constexpr size_t kMaxBodyText = 427;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The body text of a mail's raw body bytes: a length byte and its text, or a run of short chunks.
  static std::string DecodeBody(const uint8_t* bytes, intptr_t length);

  const ItemInfo& GetShownItem() const { return m_item; }
  uint32_t GetShownMoney() const { return m_money; }
  uint32_t GetBoxColor() const { return m_boxColor; }
  UITextViewer* GetBodyViewer() const { return m_viewer; }

 private:
  bool HasAttachment() const { return m_item.m_itemIndex != 0 || m_money != 0; }
  static bool InBox(int x, int y) { return x >= 145 && x <= 278 && y >= 328 && y <= 362; }
  bool OnItem(int x, int y) const {
    return m_item.m_itemIndex && x >= 250 && x <= 272 && y >= 334 && y <= 356;
  }
  void Rebuild(intptr_t length, const uint8_t* body);

  UITextViewer* m_viewer = nullptr;
  UIBitmapButton* m_close = nullptr;
  ItemInfo m_item;
  uint32_t m_money = 0;
  uint32_t m_boxColor = 0xF6FDFF;  // GDI (255, 253, 246)
};
