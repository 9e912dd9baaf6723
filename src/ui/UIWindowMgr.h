// Window manager: owns the top-level windows in z-order, routes mouse and keys, makes windows by id.
#pragma once

#include "ui/UISnapGroupMgr.h"
#include "ui/UIWndInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class UIWindow;
class CBitmapRes;
class CDibSurface;

constexpr int kWindowIdCount = 151;

// Modifier keys as the key handling sees them.
enum : int { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// Messages of the window manager itself (UIWindowMgr::SendMsg); every other id is ignored.
enum UIWindowMgrMsg : int {
  UIWM_CHAT_ADDLINE = 1,           // text, colour 0x00BBGGRR (0 white), line kind, sender name or none
  UIWM_CHAT_PASS_VALUE = 2,        // a value handed on to the chat window (its message 15)
  UIWM_CHAT_SHOW = 3,              // the chat window is made and shown
  UIWM_LOADING_PERCENT = 4,        // the loading window's progress
  UIWM_CHATROOM_ADDLINE = 5,       // text and colour, for the chat-room window while it is open
  UIWM_CHAT_SAVELOG = 6,           // the chat window, when open, saves its chat and battle logs
  UIWM_CHATROOM_SAVELOG = 7,       // the chat-room window, when open, saves its log
  UIWM_IME_CANDIDATES_OPEN = 8,    // the candidate texts and record, to the candidate window made for them
  UIWM_IME_CANDIDATES_CHANGE = 9,  // the same, for a candidate list that changed
  UIWM_IME_CANDIDATES_CLOSE = 10,  // the candidate window is deleted
  UIWM_WHISPER_OPEN = 14,          // name, extra title text or none: 1 when a whisper window was made
  UIWM_CHAT_REPORT = 17,           // the chat window's report: nothing handles it
  UIWM_CHATROOM_SAVEREPORT = 18,   // the chat-room window, when open, saves its report log
  UIWM_CHAT_ADDLINE_BATTLE = 20    // as UIWM_CHAT_ADDLINE, into the battle-message list
};

// One status shown on the player: its end time is on the multimedia timer
// (milliseconds; kNoEnd and 0 mean no known end).
struct StatusIconInfo {
  static constexpr uint32_t kNoEnd = 999999;
  int32_t statusId = 0;
  uint32_t endTime = 0;
  int32_t value = 0;
};

class UIWindowMgr {
 public:
  UIWindowMgr();
  ~UIWindowMgr();
  UIWindowMgr(const UIWindowMgr&) = delete;
  UIWindowMgr& operator=(const UIWindowMgr&) = delete;

  // Deletes every window and returns every field to its start value.
  void Reset();

  // Life of the windows.
  void SetScreenSize(int width, int height);
  void AddWindow(UIWindow* window);
  void AddWindowToBack(UIWindow* window);
  // At the bottom of the z-order too, but over the signs that stand there (the chat-room and shop titles
  // over characters): what a character says is read over every sign, its own and its neighbours'.
  void AddWindowOverSigns(UIWindow* window);
  void RemoveWindow(UIWindow* window);
  void PostDelete(UIWindow* window);
  void BringToFront(UIWindow* window);
  void DeleteAllWindows();
  void RemoveAllWindows();
  void InvalidateAll();
  void RefreshDataWindows();
  void AddToInvalidateList(UIWindow* window);
  void RemoveFromInvalidateList(UIWindow* window);
  void InvalidateList();
  intptr_t RefreshItemWnds();
  intptr_t RefreshGuildWnds();
  void HideChatWindow();
  bool IsInList(const UIWindow* window) const;
  // How many times a window has left the list (removed or deleted) so far: a holder of window pointers that
  // saw them listed needs no search while it is unchanged.
  uint64_t GetRemovalCount() const;
  // Clears capture, focus and hover when they are the window or under it (before a window deletes children).
  void ForgetWindow(const UIWindow* window);
  // A window is being destroyed, however that came about: nothing may keep pointing at it.
  void OnWindowDestroyed(UIWindow* window);
  const std::vector<UIWindow*>& GetWindows() const { return m_windows; }

  // Focus and capture.
  void SetFocus(UIWindow* window);
  UIWindow* GetFocus() const { return m_focus; }
  // The focus for a window that comes up over the others for an answer (a notice, a question): while the
  // focus stays in it, it goes back to the control that had it when the window goes, if that is still
  // there. The player typing in a box is not left without a focus by a window that came and went.
  void LendFocus(UIWindow* window);
  void SetCapture(UIWindow* window) { m_capture = window; }
  UIWindow* GetCapture() const { return m_capture; }
  void ReleaseCapture() { m_capture = nullptr; }
  UIWindow* GetHover() const { return m_hover; }
  void FocusFirst();
  bool IsLastFocusChild(const UIWindow* window) const;
  void FocusNextChild();
  void FocusFirstSibling();

  // Per frame.
  bool DropItemAt(int x, int y, const void* dragInfo);
  int ProcessInput();
  void OnProcess();
  void Render();
  void SetWallpaper(const CBitmapRes* bitmap);
  void DeleteWallpaper();
  void RenderWallpaper();
  void DrawBitmapToScreen(int x, int y, const CBitmapRes* bitmap);
  bool IsFriendName(const char* name) const;
  bool AcceptsLookValue(int16_t) const { return true; }

  // Windows by id.
  UIWindow* MakeWindow(int windowId);
  bool DeleteWindow(int windowId);
  bool ToggleWindow(int windowId, int shown);
  UIWindow* GetWindow(int windowId) const;
  // The open window of an id whatever the id (null when closed or out of range).
  UIWindow* FindWindow(int windowId) const;
  // Takes a window made elsewhere as the open window of an id (added on top, owned from now on);
  // an open window of that id is queued for deletion first. False for an id out of range.
  bool AdoptWindow(int windowId, UIWindow* window);
  int CenterX(int x) const;
  int ScaleY(int y) const;
  int CenterY(int y) const;
  static void SetWindowId(UIWindow* window, int windowId);

  // Modal boxes; results 118, 119, 121, 122 or -1.
  int ErrorMsg(const char* text, int type = 0, int enterChoice = 1, int replace = 0,
               uint32_t countdownMs = 0);
  int ErrorMsgCountdown(const char* text, uint32_t timeMs);
  int EmailInputBox();
  bool IsModalOpen() const { return m_modalBox != nullptr; }
  UIWindow* GetModalBox() const { return m_modalBox; }
  void SetModalResult(int result) { m_modalResult = result; }
  int GetModalResult() const { return m_modalResult; }

  // Keyboard.
  bool OnKeyDown(uint32_t virtualKey, intptr_t lParam, int firstPress);
  // Whether a modal box holds the keyboard now: it waits and the player types in no field of its own, so
  // that no key and no typed character reaches anything else.
  bool KeyboardHeldByBox() const;
  bool OnHotKey(intptr_t lParam);
  bool IsChatInputFocused() const;
  void ClearChatInput();
  void OnEnterKey();
  void SendChatMacro(int index);
  // The main chat window's two input fields (its text line and whisper-name box).
  void SetChatInputs(UIWindow* textField, UIWindow* nameField);
  // Shift, Ctrl and Alt held (kMod* bits); kept by the window procedure.
  void SetModifiers(int mods) { m_modifiers = mods; }
  void NoteModifierKey(uint32_t virtualKey, bool down);
  int GetModifiers() const { return m_modifiers; }

  // The manager's own messages and whisper windows.
  intptr_t SendMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3, intptr_t val4);
  int OnWhisperReceived(const char* name, const char* text, uint32_t color);
  void NotifyWhisperWindow(const char* name);
  void AddWhisperWindow(const char* name, UIWindow* window);
  void RemoveWhisperWindow(const char* name);
  UIWindow* GetWhisperWindow(const char* name) const;
  size_t GetWhisperWindowCount() const { return m_whispers.size(); }
  // The whisper names kept (a server's whispers may come from ever new names): past kMaxWhisperTargets the
  // oldest name goes; at most kMaxWhisperWindows whisper windows are open, later partners' whispers go to
  // the chat window.
  static constexpr size_t kMaxWhisperTargets = 64, kMaxWhisperWindows = 32;
  void AddWhisperTarget(const char* name);
  void SelectWhisperTarget(const char* name);
  const std::vector<std::string>& GetWhisperTargets() const { return m_whisperTargets; }
  // The chat window's whisper names: a name taken out (the chosen row follows it), the chosen row (the count
  // for the empty row after the names), and the list emptied for a new chat window.
  void RemoveWhisperTarget(const char* name);
  void SetWhisperTargetPos(int pos) { m_whisperTargetPos = pos; }
  void ClearWhisperTargets();
  // Asks the zone server to befriend the character of that name.
  static void SendNameRequest0202(const char* name);
  int GetWhisperTargetPos() const { return m_whisperTargetPos; }
  void LoadChatOptions();
  const std::string& GetOutgoingChat() const { return m_outgoingChat; }
  void SetOutgoingChat(const char* text) { m_outgoingChat = text ? text : ""; }

  // Snapping.
  void ComputeSnapOffset(UIWindow* window, int* dx, int* dy, int mode);
  void RegisterSnapRect(UIWindow* window);
  void UnregisterSnap(UIWindow* window);
  // The session's window-snapping option ("/window"); off, the registry is
  // left as it is.
  static bool GetSnapOption();
  bool IsSnapRegistered(const UIWindow* window) const {
    return m_snapMap.count(const_cast<UIWindow*>(window)) != 0;
  }

  // Saved rectangles and interface values.
  void LoadWndInfo();
  void SaveWndInfo();
  void SetDefaultWndInfo();
  UIWndInfo* GetWndInfo(int id) { return (id >= 0 && id < WI_COUNT) ? &m_wndInfo[id] : nullptr; }
  // The shortcut bar under the chosen server's key, for the chosen character
  // slot (the session's).
  void LoadShortcutItems();
  void SaveShortcutItems();

  int GetScreenWidth() const { return m_screenW; }
  int GetScreenHeight() const { return m_screenH; }
  // The renderer's screen size (the stored one without a renderer).
  int GetRendererWidth() const;
  int GetRendererHeight() const;

  // Interface values kept with the records.
  int m_chatWndX = 0, m_chatWndY = 0, m_chatWndHeight = 98, m_chatWndShow = 1;
  int m_chatWndStatus = 1;
  float m_minimapZoom = 4.0f;
  uint32_t m_minimapColor = 0xAAFFFFFFu;
  int m_drawCompass = 1, m_dragAll = 0;
  uint8_t m_rightToLeft = 0;
  uint8_t m_chatStickOn = 1, m_normalSubChat = 0, m_battleSubChat = 0;
  int m_shortcutRow = 0;  // the shortcut bar's row selector, 0 to 2
  // The player's own statuses in arrival order, one record per status id;
  // the status icons read their countdowns from it every frame.
  std::vector<StatusIconInfo> m_statusIcons;
  // The most icons the list keeps: a player carries a few dozen statuses at once, of the few hundred the
  // tables know, and the column shows 99; a status new to a full list is not kept.
  static constexpr size_t kMaxStatusIcons = 256;
  // One frame of the running mode while a modal box waits; null uses the
  // current mode's update (tests and tools set their own).
  void (*m_modalFrame)() = nullptr;

  // The login screens' notice picture: the mouse step (four pieces can be
  // dragged), then the background tiles, tape, badge, notice and ratings.
  void RenderNotice();
  // Offsets of the dragged pieces; kept until the program ends.
  struct NoticeLayout {
    int16_t ratingX = 0, ratingY = -25, bandX = 0, bandY = 0, tapeY = 0, badgeX = 0, badgeY = 0, noticeX = 0,
            noticeY = 0;
    uint8_t grabbed = 0;  // 0 none, 1 ratings, 2 notice, 3 badge, 4 tape, 5 band
  };
  const NoticeLayout& GetNoticeLayout() const { return m_notice; }
  // The shown window or control that takes a press at the screen point (the topmost), null for none.
  UIWindow* HitTop(int x, int y) const;

 private:
  void ClearWindowPointers();
  // The window goes: the focus it borrowed goes back, and no loan keeps pointing at it.
  void EndFocusLoans(const UIWindow* window);
  // Clears every pointer of the manager to the window or under it, its member
  // slot, its whisper entry and its pending deletion.
  void ForgetPointersTo(const UIWindow* window);
  void Raise(UIWindow* window);
  // The chat windows (the main one, the two sub windows and their toggle) lie under the other windows.
  bool StaysUnder(const UIWindow* window) const;
  void SinkUnderFrames(UIWindow* window);
  void SendLocal(UIWindow* w, int which, int mx, int my);
  int ModalLoop(UIWindow* box, bool takeFocus);
  void Broadcast(int message);
  void BasicCommand(int controlId);
  void Toggle(int id);
  void EscapeOrder(bool fromAltX);
  // Keyboard: one handler per key or group of keys.
  struct KeyPress;
  bool OnKeyWithBox(const KeyPress& k);
  bool OnTabKey(const KeyPress& k);
  bool OnReturnKey(const KeyPress& k);
  bool OnSpaceKey();
  bool OnPageKey(const KeyPress& k);
  bool OnUpDownKey(const KeyPress& k);
  bool OnLeftRightKey(const KeyPress& k);
  bool OnHomeKey(const KeyPress& k);
  bool OnEndKey(const KeyPress& k);
  bool OnInsertKey(const KeyPress& k);
  bool OnF10Key(const KeyPress& k);
  bool OnF12Key(const KeyPress& k);
  bool OnNumpadKey(const KeyPress& k);
  bool OnDigitKey(const KeyPress& k);
  bool OnLetterKey(const KeyPress& k);
  bool OnCommandLetter(const KeyPress& k, int basicCommand, int ctrlWindow);
  bool OnToggleLetter(const KeyPress& k, int windowId, bool allowed);
  bool OnMemorialKey(const KeyPress& k);
  bool OnMessengerKey(const KeyPress& k);
  bool OpenMember(int id) const { return FindWindow(id) != nullptr; }
  intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c);
  void ChatLine(const char* text, uint32_t color, int message, intptr_t v3, intptr_t v4);
  UIWindow* MakeNew(int id);
  void AfterMake(int id, UIWindow* w, bool fresh);

  std::vector<UIWindow*> m_windows;      // owned; back is the top
  std::vector<UIWindow*> m_processList;  // OnProcess's copy of m_windows
  std::vector<UIWindow*> m_deleteQueue;
  std::vector<UIWindow*> m_redrawList;
  std::map<UIWindow*, UIRectEdges> m_snapMap;
  UIWindow* m_members[kWindowIdCount] = {};
  UIWindow* m_capture = nullptr;
  UIWindow* m_focus = nullptr;
  // Windows that took the focus with LendFocus, newest last, and where it goes back from each.
  struct FocusLoan {
    UIWindow* borrower;
    UIWindow* lender;
  };
  std::vector<FocusLoan> m_focusLoans;
  UIWindow* m_modalBox = nullptr;
  UIWindow* m_hover = nullptr;
  UIWindow* m_chatText = nullptr;  // borrowed fields of the main chat window
  UIWindow* m_chatName = nullptr;
  int m_lastMouseX = -1, m_lastMouseY = -1;
  int m_modalResult = 0;
  std::unique_ptr<CDibSurface> m_wallpaper;
  // The surfaces DrawBitmapToScreen draws through, by picture: a draw is queued until the frame is drawn,
  // so its surface must outlive the call. Freed with the wallpaper.
  std::map<const CBitmapRes*, std::unique_ptr<CDibSurface>> m_screenBitmaps;
  int m_screenW = 0, m_screenH = 0;
  std::string m_outgoingChat;
  int m_refreshDone = 0;
  std::map<std::string, UIWindow*> m_whispers;
  std::vector<std::string> m_whisperTargets;
  int m_whisperTargetPos = 0;
  void DropOldestWhisperTarget();
  UIWndInfo m_wndInfo[WI_COUNT];
  bool m_defaultsPending = true;
  int m_modifiers = 0;
  NoticeLayout m_notice;
};

extern UIWindowMgr g_windowMgr;
