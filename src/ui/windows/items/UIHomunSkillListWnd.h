// The homunculus's or the mercenary's skill list: one skill per row, raised one point per click, its use
// level chosen, dragged to the shortcut bar, used by double click or the Use button, described from a menu.
#pragma once

#include "session/SkillInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UIResizeGrip;
class UIScrollBar;
struct UIWndInfo;

class UIHomunSkillListWnd : public UIFrameWnd {
 public:
  enum Kind : int { kHomunculus = 1, kMercenary = 2 };
  // Control ids.
  enum : int { ID_USE = 118, ID_RAISE = 173, ID_LEVEL_DOWN = 187, ID_LEVEL_UP = 194 };
  static constexpr int kRowButtons = 7;
  // The window's private messages.
  enum : int { UM_OPEN_SKILL_MENU = 49 };
  // The menu item that opens the skill description.
  static constexpr int kDescribeItem = 3;

  explicit UIHomunSkillListWnd(int kind) : m_kind(kind) {}
  ~UIHomunSkillListWnd() override = default;

  bool RefreshOnDataChange() const override { return true; }
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetKind() const { return m_kind; }
  const std::vector<SkillInfo>& GetShownList() const { return m_shown; }
  int GetSelected() const { return m_selected; }
  int GetFirstRow() const { return m_firstRow; }
  int GetVisibleRows() const { return m_visibleRows; }
  UIWindow* GetControl(int id) const;
  // The row under a point (in the hit area), -1 for none.
  int RowAt(int x, int y) const;
  // The title flash shared by both lists, and the skill raised last.
  static bool IsFlashing() { return s_flash; }
  static int32_t LastRaised() { return s_lastRaised; }
  // Forgets the shared state (a new run of the program).
  static void ResetShared();

 private:
  void Rebuild();
  void UpdateScroll();
  void PlaceControls();
  void ResizeList(int width, int height);
  void EndExpiredFlash();
  void RaiseRow(int row);
  void StepUseLevel(int row, int step);
  void OpenMenu();
  int ScrollBy(int rows);
  const std::list<SkillInfo>& SessionList() const;
  int32_t SkillPoints() const;
  int32_t GetUseLevel(int32_t skillId) const;
  void SetUseLevel(int32_t skillId, int32_t level) const;
  const SkillInfo* EntryOfRow(int row) const;
  bool IsSelectedUsable() const;

  int m_kind;
  std::vector<SkillInfo> m_shown;
  int m_selected = -1;
  int m_visibleRows = 2;
  int m_firstRow = 0;
  bool m_scrollable = false;
  std::vector<std::pair<std::string, int>> m_menuItems;
  UIWndInfo* m_info = nullptr;  // the window manager's record

  // Children, owned by the window tree.
  UIBitmapButton* m_closeButton = nullptr;
  UIBitmapButton* m_useButton = nullptr;
  UIBitmapButton* m_bottomClose = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIResizeGrip* m_grip = nullptr;
  UIBitmapButton* m_raiseButtons[kRowButtons] = {};
  UIBitmapButton* m_downArrows[kRowButtons] = {};
  UIBitmapButton* m_upArrows[kRowButtons] = {};

  // Shared by both lists for the whole run.
  static inline int s_lastShownCount = 0;
  static inline uint32_t s_lastChangeTime = 0;
  static inline bool s_changeNoted = false;
  static inline bool s_flash = false;
  static inline int32_t s_lastRaised = 0;
};
