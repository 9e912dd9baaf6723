// The item detail view (window 12): picture, coloured name, description, expiry, card slots, pet-egg data and
// the book read buttons; window 82 is the same view for a card that sits in a slot of the item shown.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UISpriteButton;
class UITextViewer;
struct UIWndInfo;

class UIItemCollectionWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 120, kCardHeight = 149;
  enum : int { kClose = 135, kView = 184, kRead = 221, kReadAloud = 222 };
  // The item-parameter window's message with a candidate item.
  static constexpr int kParamCandidate = 64;
  // The book reader's message that opens a book.
  static constexpr int kOpenBook = 94;

  // Window 12, or 82 for the card view.
  explicit UIItemCollectionWnd(int windowId = 12);
  ~UIItemCollectionWnd() override = default;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Pet-egg data the pet status packet gives for an egg being looked at (level -1: none).
  void SetPetData(int level, int hunger, int intimacy, int accessory, int nameChanged, const char* name);

  const ItemInfo& GetItem() const { return m_item; }
  const std::string& GetPictureName() const { return m_pictureName; }
  UITextViewer* GetTextViewer() const { return m_textViewer; }
  UIBitmapButton* GetViewButton() const { return m_viewButton; }
  UISpriteButton* GetReadButton(int i) const { return i >= 0 && i < 2 ? m_readButtons[i] : nullptr; }
  uint32_t GetAnimTime() const { return m_animTime; }
  int GetWindowId() const { return m_windowId; }
  // The card slot box under a window-local point whose slot holds a card, -1 for none.
  int CardSlotAt(int x, int y) const;
  // How many card boxes the item shows, and how many of them are real slots.
  int BoxCount() const;
  int SlotCount() const;

 private:
  void ShowItem(const ItemInfo& item, int flag);
  void RebuildPetText();
  void PlaceViewButton(int flag);
  void PlaceReadButtons(bool restartAnimation);
  void AddLine(const char* text, int width);
  void AddExpiryLine();
  void AddDescription();
  void ReadBook(int command);
  bool ShowsCardSlots() const;

  ItemInfo m_item;
  UITextViewer* m_textViewer = nullptr;  // children
  UIBitmapButton* m_viewButton = nullptr;
  UISpriteButton* m_readButtons[2] = {};
  uint32_t m_animTime = 0;
  std::string m_pictureName;
  UIWndInfo* m_wndInfo = nullptr;  // the window manager's
  int16_t m_petLevel = -1;
  int16_t m_petHunger = 0;
  int16_t m_petIntimacy = 0;
  std::string m_petName;
  int16_t m_petAccessory = 0;
  int32_t m_petNameChanged = 0;
  int m_windowId;
  int m_recordId;
};

// The same view for a card in a slot of the item window 12 shows.
class UICombinedCardItemCollectionWnd : public UIItemCollectionWnd {
 public:
  UICombinedCardItemCollectionWnd();
};
