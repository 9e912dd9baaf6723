// The party and friends window (window 34): two tabs of names with their maps and online marks, the party
// members' HP bars, five command buttons and a context menu for notes, 1:1 chats, settings, removal and
// leaving.
#pragma once

#include "session/Session.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIHpBar;
class UIRadioButton;
class UIResizeGrip;
class UIScrollBar;
class UIStaticText;
struct UIWndInfo;

class UIMessengerGroupWnd : public UIFrameWnd {
 public:
  enum Tab : int { kFriendsTab = 0, kPartyTab = 1 };
  // Control ids and the window's own messages.
  enum : int {
    kHpUpdate = 34,
    kHideHp = 125,
    kTabRadio = 149,
    kMail = 165,
    kChat = 166,
    kInfo = 167,
    kSettings = 168,
    kRemove = 169,
    kLeave = 170,
    kOpenMenu = 49
  };
  // The kinds of the context menu's entries.
  enum MenuKind : int {
    kMenuExpel = 0,
    kMenuInfo = 3,
    kMenuInvite = 5,
    kMenuChat = 7,
    kMenuLeave = 9,
    kMenuDelete = 19
  };
  static constexpr int kBarCount = 40, kFriendLimit = 40, kRowHeight = 23, kTop = 17;
  static constexpr int kMinWidth = 140, kMinHeight = 180;
  static constexpr int kParked = -100;

  struct MenuEntry {
    std::string text;
    int kind = 0;
  };

  ~UIMessengerGroupWnd() override;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTab() const { return m_tab; }
  int GetCurItem() const { return m_curItem; }
  int GetScrollPos() const { return m_scrollPos; }
  int GetVisibleRows() const { return m_visibleRows; }
  bool IsScrollable() const { return m_scrollable; }
  const std::vector<PartyMemberInfo>& GetShownList() const { return m_shown; }
  const std::vector<MenuEntry>& GetMenuEntries() const { return m_menu; }
  std::string GetTitle() const;
  // Bar i: whether it shows (not parked), its y, and its value and maximum.
  bool IsBarShown(int i) const;
  int GetBarY(int i) const;
  int GetBarValue(int i) const { return m_barValue[i]; }
  int GetBarMaximum(int i) const { return m_barMaximum[i]; }

 private:
  void Layout();
  void SetTitle();
  void Refresh();
  void UpdateScrollBar();
  void PlaceBars();
  void ParkBar(int i);
  void SetBar(int i, int value, int maximum);
  // The record under a point; null when nothing is hit (m_curItem follows the rules of a pick).
  const PartyMemberInfo* Pick(int x, int y);
  const PartyMemberInfo* Selected() const;
  void ChooseTab(UIWindow* sender, intptr_t number);
  bool UpdateHp(uint32_t aid, int value, int maximum);
  bool HideHp(uint32_t aid);
  void Resize7(int width, int height);
  int Scroll(int rows);
  void OpenMenu();
  void MenuChosen(int index);
  void Command(int id);
  int RowTextWidth(const PartyMemberInfo& record) const;
  // A row's name, with its map for a member logged in, and the width it may take.
  void RowText(const PartyMemberInfo& record, std::string& text) const;
  int RowTextRoom() const;

  UIWndInfo* m_record = nullptr;  // the window manager's record
  int m_tab = kPartyTab;
  std::vector<PartyMemberInfo> m_shown;
  std::string m_rowText;  // a row's name and map as drawn (kept: a repaint allocates nothing)
  int m_curItem = -1;
  int m_scrollPos = 0;
  int m_visibleRows = 5;
  bool m_scrollable = false;
  std::vector<MenuEntry> m_menu;
  // Children, owned by the window tree.
  UIStaticText* m_title = nullptr;
  UIBitmapButton* m_close = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIRadioButton* m_radios[2] = {};
  UIBitmapButton* m_buttons[5] = {};
  UIResizeGrip* m_grip = nullptr;
  UIHpBar* m_bars[kBarCount] = {};
  int m_barValue[kBarCount] = {}, m_barMaximum[kBarCount] = {};
};
