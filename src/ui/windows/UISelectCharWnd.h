// The character select window: the account's characters in slots of three per page, with their pictures and
// statistics, and entering, making, deleting and renaming.
#pragma once

#include "ui/UIFrameWnd.h"
#include "ui/windows/UICharPreview.h"

#include <cstdint>
#include <vector>

// Keeps the selection as a page and a position within it, and joins the two into one slot index on
// request. Input arrives through SendMsg, while the per-frame step and the invalidate-all hook are
// empty. The child controls are plain pointers that start null; the window tree owns them, so the
// defaulted destructor frees none of them.
class UIBitmapButton;
class UIStaticText;
struct CharacterInfo;

class UISelectCharWnd : public UIFrameWnd {
 public:
  static constexpr int kFrameCommand = 138;

  UISelectCharWnd() = default;
  ~UISelectCharWnd() override = default;

  void OnInvalidateAll() override {}
  void OnCreate(int width, int height) override;
  void OnProcess() override {}
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Slots count from 0 across the pages: page 2 with position 1 is slot 2 * 3 + 1 = 7.
  int GetSelectedSlot() const { return m_page * 3 + m_position; }
  int GetPageCount() const { return m_pageCount; }
  int GetUsableCount() const { return m_usable; }
  bool IsExtended() const { return m_extended; }
  bool IsShown(int controlId) const;
  const UIStaticText* GetLabel(int i) const { return m_labels[i]; }
  // The slot must be below the size of m_views. No check is made, and a negative slot turns into a
  // huge index in the cast.
  const CharSlotView& GetView(int slot) const { return m_views[static_cast<size_t>(slot)]; }

 private:
  CharacterInfo* Record(int slot) const;
  UIBitmapButton* Button(int controlId) const;
  void ShowButton(int controlId);
  void HideButton(int controlId);
  void ShowCharInfo();
  void SelectFrame(int index);
  void Step(int delta);
  bool BlockedUntil(uint32_t charId, int entries, const char** until) const;
  bool RefuseExtended() const;
  void Enter();
  void Make();
  void Delete();

  std::vector<CharSlotView> m_views;
  std::vector<uint8_t> m_empty;
  std::vector<uint16_t> m_head2;
  uint32_t m_madeAt = 0;
  bool m_busy = false;
  int m_page = 0, m_position = 0, m_pageCount = 3;
  // The defaults agree with m_pageCount: three pages of three slots are 9.
  int m_total = 9, m_usable = 9;
  bool m_extended = false;
  UIWindow* m_frames[3] = {};  // children, owned by the window tree
  UIStaticText* m_labels[12] = {};
  UIBitmapButton* m_ok = nullptr;
  UIBitmapButton* m_make = nullptr;
  UIBitmapButton* m_cancel = nullptr;
  UIBitmapButton* m_delete = nullptr;
  UIBitmapButton* m_charge = nullptr;
  UIBitmapButton* m_charge2 = nullptr;
  UIBitmapButton* m_rename = nullptr;
};
