// The chat room the player is in: its title line, its lines, its members and the input line; the owner's
// menu hands the room over, expels members and changes the room.
#pragma once

#include "ui/UIFrameWnd.h"
#include "ui/UITitleBalloon.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIChatInputEditCtrl;
class UIChatRoomMemberList;
class UIPlainTextList;
class UIResizeGrip;
class UIStaticText;
struct UIWndInfo;

class UIChatRoomWnd : public UIFrameWnd {
 public:
  // Its own messages (34 and 53 mean other things here than elsewhere).
  enum : int {
    UM_CHATROOM_INFO = 34,
    UM_CHATROOM_CLEARMEMBERS = 43,
    UM_CHATROOM_ADDMEMBER = 44,
    UM_CHATROOM_REMOVEMEMBER = 45,
    UM_CHATROOM_SETROLE = 46,
    UM_CHATROOM_RECT = 53,
    UM_SAVE_LOG = 7,
    UM_SAVE_REPORT = 18,
  };
  static constexpr int kOwnerRole = 0;
  static constexpr int kMaxWidth = 512, kMaxHeight = 384;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const ChatRoomTitleInfo& GetRoom() const { return m_room; }
  const std::map<std::string, int>& GetMembers() const { return m_members; }
  UIPlainTextList* GetLines() const { return m_lines; }
  UIChatRoomMemberList* GetMemberList() const { return m_memberList; }
  UIChatInputEditCtrl* GetEdit() const { return m_edit; }
  const std::string& GetTitleText() const;
  // The menu rows last offered: their actions in order.
  const std::vector<int>& GetMenuActions() const { return m_menuActions; }
  // The sender of a room line: the name in its entry or leave notice, or before its first " :".
  static std::string SenderOf(const char* line);

 private:
  void Layout(int w, int h);
  void Relayout(int edge, int width, int height);
  void SetRoom(const ChatRoomTitleInfo& room);
  void AddLine(const char* text, uint32_t color);
  void RebuildMembers();
  void AddMember(const std::string& name, int role);
  void SendTyped();
  void OpenMenu();
  void MenuAction(int row);
  std::string SelectedMember() const;
  void SaveLog(bool report);

  ChatRoomTitleInfo m_room;
  std::map<std::string, int> m_members;  // name -> role
  std::vector<int> m_menuActions;
  UIStaticText* m_title = nullptr;  // children
  UIPlainTextList* m_lines = nullptr;
  UIChatRoomMemberList* m_memberList = nullptr;
  UIChatInputEditCtrl* m_edit = nullptr;
  UIResizeGrip* m_grip = nullptr;
  UIWindow* m_close = nullptr;
  UIWndInfo* m_wndInfo = nullptr;  // borrowed from the window manager
};
