// The main chat window: the typing line with its whisper name, and above it the normal and battle tabs of
// received lines; it sorts incoming lines, sends typed ones, steps its height, remembers its place and saves
// its tabs to log files.
#pragma once

#include "ui/UIEditCtrl.h"
#include "ui/UIFrameWnd.h"

#include <string>
#include <vector>

class UIBitmapButton;
class UIResizeGrip;
class UITextList;
class UIChatWnd;

// The chat window's own messages.
enum : int {
  UM_CHAT_STEPHEIGHT = 2,  // val1 0 one step up, else one step down
  UM_CHAT_SETLEVEL = 15,
  UM_CHAT_SHOWLINES = 16,
  UM_CHAT_FOCUSINPUT = 54,
  UM_CHAT_REMOVENAME = 70,
  UM_CHAT_ADDBATTLELINE = 115,
};

// The whisper name box of the chat window: Up and Down step through the window's whisper names and the empty
// row after them, and a name chosen for it elsewhere reaches the window.
class UIChatNameEditCtrl : public UIWhisperNameEditCtrl {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  UIChatWnd* Chat() const;
};

class UIChatWnd : public UIFrameWnd {
 public:
  // Control ids.
  enum : int {
    kSend = 118,
    kOptions = 127,
    kStep = 146,
    kWhisperList = 159,
    kTarget = 172,
    kRememberName = 281,
    kStickOn = 291,
    kCollapse = 292,
  };
  static constexpr int kMaxLevel = 15;
  static constexpr int kInputHeight = 24;
  static constexpr int kTopBandHeight = 18;  // the tabs and the buttons over the lines
  static constexpr int kTabHeight = 16;
  static constexpr size_t kPieceBytes = 94;
  static constexpr size_t kNameBytes = 24;
  static constexpr uint32_t kSelectedTabFill = 0x66000000u, kOtherTabFill = 0x99000000u;
  static constexpr uint32_t kBodyFill = 0x66000000u;

  UIChatWnd();
  ~UIChatWnd() override;

  void Resize(int width, int height) override;
  void Move(int x, int y) override;
  void StoreInfo() override;
  void SetShow(int flag) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnChildRedraw() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  bool IsDirectDraw(UIBoxRect* box) override;
  bool TakesPoint(int x, int y) const override;
  void DirectDraw() override;

  void SetLineLevel(int level);
  // Shows (true) or hides the line area; the sub chat windows take over while it is hidden.
  void SetExpanded(bool expanded);
  void SelectTab(int tab);
  // The chat log, then the battle log (the first failure skips the second).
  void SaveChatLogs();
  // A name row of the whisper drop-down was chosen (the count for the empty row), or a step up or down.
  void ChooseWhisperName(int row);
  void StepWhisperName(int step);

  int GetLevel() const { return m_level; }
  int GetTab() const { return m_tab; }
  int GetTabWidth() const { return m_tabWidth; }
  UITextList* GetList(int tab) const { return m_lists[tab]; }
  UIChatInputEditCtrl* GetInput() const { return m_input; }
  UIChatNameEditCtrl* GetNameEdit() const { return m_nameEdit; }

 private:
  void Layout();
  void KeepShortcutBarClear();
  void SendTyped();
  void OpenWhisperList();
  void OpenTargetList();
  void OnChoice(int row);
  void AddLine(const char* text, uint32_t color, int kind, const char* name, bool battleOnly);
  void AddPieces(UITextList* list, uint32_t color, const std::string& name);
  void DrawTabs();
  int StripTop() const { return m_h - kInputHeight; }
  void PlaceOff(UIWindow* control) const;

  int m_level = 1;
  int m_tab = 0;
  int m_savedLevel = 0;
  int m_openDropDown = 0;  // 0 whisper names, 1 send target
  int m_tabWidth = 71;
  UIChatNameEditCtrl* m_nameEdit = nullptr;  // children, owned by the window tree
  UIChatInputEditCtrl* m_input = nullptr;
  UIBitmapButton* m_whisperButton = nullptr;
  UIBitmapButton* m_targetButton = nullptr;
  UIBitmapButton* m_stepButton = nullptr;
  UIBitmapButton* m_collapseButton = nullptr;
  UIBitmapButton* m_optionsButton = nullptr;
  UITextList* m_lists[2] = {};
  UIResizeGrip* m_cornerGrip = nullptr;
  UIResizeGrip* m_topGrip = nullptr;
  std::vector<std::string> m_pieces;  // wrapping scratch, kept for its buffers
  std::string m_name;                 // the sender name of the line being added
};
