// The skill tree window: the job's skills on a grid of seven columns or in a resizable list, raised locally
// and applied with one request per point, dragged to the shortcut bar and used by double click.
#pragma once

#include "session/SkillInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizeGrip;
class UIScrollBar;
class UITextTabCtrl;
struct UIWndInfo;

class UISkillListWnd : public UIFrameWnd {
 public:
  // Control ids.
  enum : int {
    ID_LEVEL_DOWN = 0,  // 0 to 41, one per visible cell or row
    ID_LEVEL_UP = 42,   // 42 to 83
    ID_BASE = 134,
    ID_MINI = 136,
    ID_DESCRIBE = 147,
    ID_RAISE = 173,  // 173 to 182, one per list row
    ID_APPLY = 205,
    ID_RESET = 297,
  };
  static constexpr int kArrows = 42, kRaiseButtons = 10;
  static constexpr int kTreeWidth = 560, kTreeHeight = 400, kListWidth = 280;
  // The tree view's name line of a cell: 48 pixels of an 11-pixel font, from 8 pixels left of the cell's
  // frame and 10 above it down to the icon's top.
  static constexpr int kNameWidth = 48, kNameFont = 11, kNameLeft = -8, kNameTop = -10, kNameHeight = 14;

  UISkillListWnd() = default;
  ~UISkillListWnd() override;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  bool IsListView() const;
  int GetTab() const { return m_tab; }
  int GetPoints() const { return m_points; }
  bool IsPending() const { return m_isPending; }
  int GetFirstRow() const { return m_firstRow; }
  int GetVisibleRows() const { return m_visibleRows; }
  bool IsScrollable() const { return m_scrollable; }
  int GetHover() const { return m_hover; }
  const std::vector<SkillInfo>& GetPendingList(int tab) const { return m_pendingLists[tab]; }
  // The cell (tree view) or list position under a point, -1 for none.
  int CellAt(int x, int y) const;
  // The entry of the current tab at a cell (tree view) or list position; null for none.
  const SkillInfo* EntryAt(int cellOrRow) const;
  // A control by id (arrows, raise buttons, Apply, Reset); null for others.
  UIWindow* GetControl(int id) const;
  const UITextTabCtrl* GetTabStrip() const { return m_tabStrip; }

 private:
  int DescribeBoxX() const;
  // The tree view's cell whose name line (the cut name over its frame) lies under a point, -1 for none.
  int NameCellAt(int x, int y) const;
  // The whole name of the skill at a tree cell in a tip over its name line, when the grid cuts it.
  void ShowNameTip(int cell) const;
  // Drawing (UISkillListWnd_Draw.cpp).
  void DrawFrame();
  void DrawListRows();
  void DrawTree();
  void DrawCharacter();

  void Refresh();
  void Relayout();
  void PlaceControls();
  void Raise(const SkillInfo* entry);
  void Apply();
  void Reset();
  void ResizeView(int width, int height, bool fromGrip);
  void SwitchView();
  void StepUseLevel(int id);
  int ScrollBy(int rows);
  void UpdateDescription(int cell, int x, int y);
  void AddTabTexts();
  SkillInfo* MutableEntryAt(int cellOrRow);
  static bool HasSpAmounts(const SkillInfo& skill);
  int UseLevelOf(const SkillInfo& skill) const;

  std::vector<SkillInfo> m_pendingLists[2];
  int m_points = 0;
  bool m_isPending = false;
  int m_tab = 0;
  int m_hover = -1;
  int m_columns = 7;
  int m_visibleRows = 6;
  int m_firstRow = 0;
  bool m_scrollable = false;
  static constexpr int m_topMargin = 20;
  bool m_relayout = true;
  uint32_t m_animStart = 0;
  UIWndInfo* m_info = nullptr;  // the window manager's record

  // Children, owned by the window tree.
  UITextTabCtrl* m_tabStrip = nullptr;
  UIBitmapButton* m_miniButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  UICheckBox* m_describeBox = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIBitmapButton* m_raiseButtons[kRaiseButtons] = {};
  UIBitmapButton* m_downArrows[kArrows] = {};
  UIBitmapButton* m_upArrows[kArrows] = {};
  UIBitmapButton* m_applyButton = nullptr;
  UIBitmapButton* m_resetButton = nullptr;
  UIResizeGrip* m_grip = nullptr;
};
