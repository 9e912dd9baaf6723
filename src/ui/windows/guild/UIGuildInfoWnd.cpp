// The guild window's information page: the guild's figures, its tendency chart, its emblem with the
// master's upload from the "emblem" folder, and the allied and hostile guilds.
#include "ui/windows/guild/UIGuildInfoWnd.h"

#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "platform/HostPath.h"
#include "platform/Inflate.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/Res.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>
#include <cstdio>

namespace {

// Draws the guild window's first tab from the shared g_guildInfo and lets the guild's master
// upload an emblem and ask for a relation's removal. Creation and UM_REFRESH copy the guild id and
// emblem version, from which the emblem's file name is built, and drawing looks that name up. The
// edit button opens a drop-down of picture files; the chosen row comes back through SendMsg, and
// the file is checked, compressed and sent. A right click on a relation stores its row, which the
// menu's choice later turns back into a guild id.
constexpr const char* kEmblemFolder = "emblem\\";
constexpr int kDropDownCurRow = 40;
constexpr int kMsgDelete = 351;
constexpr int kRelationRows = 3, kRowHeight = 16;
// Tops of the first relation rows, two pixels below the boxes OnDraw fills at 155 and 229. Drawing
// and hit testing share these values, so a row is clicked where it is drawn.
constexpr int kAllyTop = 157, kHostileTop = 231;

void Line(UIWindow* w, int x, int y, const char* text) { w->DrawText(x, y, text, 0, 0, 12, 0); }

// A line of the left column, cut with "..." before the right one; a line of the right column, before the
// window's edge. The service's font is wider than the layout's, and names come at their byte limits.
constexpr int kLeftX = 8, kRightX = 200;
void LeftLine(UIWindow* w, int y, const char* text) {
  // The width is 200 - 4 - 8 = 188 pixels, which keeps a gap of four before the right column.
  w->DrawTextFitted(kLeftX, y, kRightX - 4 - kLeftX, text, 0);
}
void RightLine(UIWindow* w, int y, const char* text) {
  w->DrawTextFitted(kRightX, y, w->GetWidth() - 8 - kRightX, text, 0);
}

}  // namespace

UIGuildInfoWnd::~UIGuildInfoWnd() = default;

void UIGuildInfoWnd::OnCreate(int, int) {
  CreateTabBar();
  m_selectedAlly = m_selectedHostile = -1;
  m_shownGuildId = g_guildInfo.m_guildId;
  m_shownEmblemVersion = g_guildInfo.m_emblemVersion;
  if (g_guildInfo.m_masterName.empty()) SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  g_guildInfo.m_requestedPages[kGuildPageInfo] = 1;
  SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  g_guildInfo.m_requestedPages[kGuildPageMembers] = 1;
  SendCurModeMsg(MM_REQ_GUILD_INFO, 1);
  UpdateEmblemName();
  // Tests the name UpdateEmblemName has just built, so that call has to come first.
  if (!CResMgr::GetInstance().Exists(m_emblemName.c_str())) SendCurModeMsg(MM_REQ_GUILD_0151, m_shownGuildId);
  m_editButton = AddBitmapButton(this, UIPicture("btn_edit"), -200, -200, kEditButton);
  PlaceEditButton();
}

// Builds the name from m_shownGuildId and m_shownEmblemVersion, so both must be set before the
// call.
void UIGuildInfoWnd::UpdateEmblemName() {
  char name[260];
  g_session.GetEmblemFileName(name, sizeof name, m_shownGuildId, m_shownEmblemVersion);
  m_emblemName = name;
}

// The button is hidden by moving it out of the window, not by deleting it. UM_REFRESH calls this
// again, so a change of master takes effect while the page is open.
void UIGuildInfoWnd::PlaceEditButton() {
  if (!m_editButton) return;
  if (g_guildInfo.m_isMaster)
    m_editButton->Move(m_w - m_editButton->GetWidth() - 8, 69);
  else
    m_editButton->Move(-200, -200);
}

void UIGuildInfoWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  const CGuildInfo& g = g_guildInfo;
  char text[256];
  std::snprintf(text, sizeof text, "%s : %s", MsgStr(328), g.m_name.c_str());
  LeftLine(this, 49, text);
  std::snprintf(text, sizeof text, "%s : %d", MsgStr(329), g.m_level);
  LeftLine(this, 65, text);
  std::snprintf(text, sizeof text, "%s : %s", MsgStr(330), g.m_masterName.c_str());
  LeftLine(this, 81, text);
  std::snprintf(text, sizeof text, "%s : %d / %d", MsgStr(331), g.m_memberCount, g.m_maxMembers);
  LeftLine(this, 97, text);
  // Measured while the buffer still holds the member count line, because the next line overwrites
  // it.
  const int memberWidth = GetTextWidth(text, 0, 0, 12, 0);
  std::snprintf(text, sizeof text, "%s : %d", MsgStr(332), g.m_averageLevel);
  LeftLine(this, 113, text);
  std::snprintf(text, sizeof text, "%s : %s", MsgStr(333), g.m_manageLand.c_str());
  LeftLine(this, 129, text);
  LeftLine(this, 161, MsgStr(334));
  std::snprintf(text, sizeof text, "%s : %d", MsgStr(335), g.m_exp);
  RightLine(this, 49, text);
  RightLine(this, 73, MsgStr(336));
  std::snprintf(text, sizeof text, "%s : %d", MsgStr(337), g.m_point);
  RightLine(this, 97, text);
  RightLine(this, 139, MsgStr(338));
  RightLine(this, 213, MsgStr(339));

  // Online members beside the member count.
  CBitmapRes* online = LoadUIBitmap(BasicUIPicture("grp_online.bmp").c_str());
  if (g_serviceType == 0) {
    if (online) DrawBitmap(128, 95, online, true);
    std::snprintf(text, sizeof text, "   %d", g.m_infoMemberCount);
    Line(this, 138, 97, text);
  } else {
    if (online) DrawBitmap(memberWidth + 16, 95, online, true);
    std::snprintf(text, sizeof text, " %d", g.m_infoMemberCount);
    Line(this, memberWidth + 16 + (online ? online->GetWidth() : 0), 97, text);
  }

  // The emblem.
  FillRect(299, 64, 26, 26, SkinColorRef(6, 2));
  CResMgr& res = CResMgr::GetInstance();
  // A missing file or a resource of another type leaves the plain field, since the cast then gives
  // null.
  if (res.Exists(m_emblemName.c_str()))
    if (auto* emblem = dynamic_cast<CEmblemRes*>(res.Get(m_emblemName.c_str())))
      DrawBitmap(300, 65, &emblem->GetBitmap(), true);

  // The tendency chart.
  FillRect(23, 188, 90, 90, SkinColorRef(14, 6));
  FillRect(24, 189, 88, 88, SkinColorRef(6, 2));
  FillRect(67, 189, 2, 88, SkinColorRef(22, 2));
  FillRect(24, 232, 88, 2, SkinColorRef(22, 2));
  const float scale = 0.42f;
  // Honor moves the mark to the right and virtue moves it up from the centre at 67, 232. Honor 100
  // gives dx -42 and x 109, virtue 50 gives dy 21 and y 211. Values from -100 to 100 stay inside
  // the field of 88 pixels.
  const int dx = static_cast<int>(static_cast<float>(g.m_honor) * -scale);
  const int dy = static_cast<int>(static_cast<float>(g.m_virtue) * scale);
  FillRect(67 - dx, 232 - dy, 2, 2, SkinColorRef(2, 2));
  Line(this, 63, 176, "R");
  Line(this, 11, 227, "V");
  Line(this, 64, 281, "W");
  Line(this, 116, 227, "F");

  // The allied and hostile guilds, three rows each.
  for (int kind = 0; kind < 2; ++kind) {
    const int boxTop = kind == 0 ? 155 : 229, rowTop = kind == 0 ? kAllyTop : kHostileTop;
    const int selected = kind == 0 ? m_selectedAlly : m_selectedHostile;
    FillRect(200, boxTop, 168, 48, SkinColorRef(14, 6));
    int n = 0;
    for (const GuildRelationInfo& r : g.m_relations) {
      // Both kinds share one list, so n counts the entries of this kind alone. RelationAt counts
      // in the same way, which keeps a drawn row and its guild id together.
      if (r.m_kind != kind) continue;
      const int y = rowTop + kRowHeight * n;
      if (y >= rowTop + kRowHeight * kRelationRows) break;
      if (n == selected) FillRect(204, y, 80, kRowHeight, SkinColorRef(6, 2));
      DrawTextFitted(204, y, 160, r.m_guildName.c_str(), 0);  // inside its box, at the guild name's limit
      ++n;
    }
  }
}

int32_t UIGuildInfoWnd::RelationAt(int kind, int n) {
  int count = 0;
  for (const GuildRelationInfo& r : g_guildInfo.m_relations) {
    if (r.m_kind != kind) continue;
    if (count >= kRelationRows) break;
    if (count == n) return r.m_guildId;
    ++count;
  }
  // MenuChosen takes 0 as no relation and sends nothing.
  return 0;
}

// Clears both selections first, so at most one of them names a row. The row is stored even past
// the last relation: with one ally, a click at y 180 gives (180 - 157) / 16 = 1, so OnDraw finds
// no entry to highlight and no menu opens.
void UIGuildInfoWnd::SelectRelation(int kind, int y, int top) {
  const int n = g_guildInfo.CountRelations(kind);
  m_selectedAlly = m_selectedHostile = -1;
  if (n > 0) {
    const int row = (y - top) / kRowHeight;
    (kind == 0 ? m_selectedAlly : m_selectedHostile) = row;
    if (row < n) SendMsg(this, UM_GUILD_OPENPOPUP, 0, 0, 0, 0);
  }
  Invalidate();
}

// The limits are exclusive: x runs from 201 to 287, the allied rows take y 158 to 204 and the
// hostile ones 232 to 278, so the row is 0 to 2. A click elsewhere keeps the selection.
void UIGuildInfoWnd::OnRBtnUp(int x, int y) {
  if (x <= 200 || x >= 288) return;
  if (y > kAllyTop && y < kAllyTop + kRowHeight * kRelationRows)
    SelectRelation(0, y, kAllyTop);
  else if (y > kHostileTop && y < kHostileTop + kRowHeight * kRelationRows)
    SelectRelation(1, y, kHostileTop);
}

// The entries are rebuilt at each opening. A player who is not the master gets none, so an open
// menu is closed and no new one appears. The choice comes back as an index into m_menuEntries,
// which therefore has to match the menu on screen.
void UIGuildInfoWnd::OpenMenu() {
  m_menuEntries.clear();
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  if (g_guildInfo.m_isMaster) m_menuEntries.push_back({MsgStr(kMsgDelete), kMenuRemoveRelation});
  if (m_menuEntries.empty()) return;
  OpenPopupMenuAtMouse(this, WID_GUILD_INFO, static_cast<int>(m_menuEntries.size()),
                       [this](int i) { return m_menuEntries[static_cast<size_t>(i)].text.c_str(); });
}

// Finds the guild from the row stored by SelectRelation. The last argument of the request is the
// relation's kind, 0 for allied and 1 for hostile.
void UIGuildInfoWnd::MenuChosen(int index) {
  if (index < 0 || index >= static_cast<int>(m_menuEntries.size())) return;
  if (m_menuEntries[static_cast<size_t>(index)].kind != kMenuRemoveRelation) return;
  if (m_selectedAlly != -1) {
    if (const int32_t id = RelationAt(0, m_selectedAlly)) SendCurModeMsg(MM_REQ_0183, id, 0);
  } else if (m_selectedHostile != -1) {
    if (const int32_t id = RelationAt(1, m_selectedHostile)) SendCurModeMsg(MM_REQ_0183, id, 1);
  }
}

void UIGuildInfoWnd::ListEmblemFiles() {
  m_emblemFiles.clear();
  ListFolderFiles(m_emblemFiles, kEmblemFolder, "*.bmp");
}

// The folder is read at each opening, so a file added in the meantime is listed. With no files an
// open list is closed and none replaces it.
void UIGuildInfoWnd::OpenEmblemList() {
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  ListEmblemFiles();
  if (m_emblemFiles.empty()) return;
  UIWindow* list = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!list) return;
  for (const std::string& name : m_emblemFiles)
    list->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
  // Sixteen pixels for each file up to ten: 4 files give 64, 12 files give 160.
  const int height = std::min(16 * static_cast<int>(m_emblemFiles.size()), 160);
  list->SendMsg(this, kDropDownCurRow, 0, 0, 0, 0);
  list->Resize(160, height);
  list->SendMsg(this, UM_MENU_SETOWNER, WID_GUILD_INFO, 0, 0, 0);
  int x = m_w - 163, y = 86;
  GetAbsPos(x, y);
  list->Move(x + 1, y + 1);
}

bool UIGuildInfoWnd::PrepareEmblemUpload(const std::string& fileName) {
  // Emptied before the checks, so a failure cannot leave an earlier emblem in the buffer.
  m_upload.clear();
  // Only a small file is read at all: a picture of 24 x 24 pixels needs a few kilobytes at most.
  std::vector<uint8_t> file;
  if (!plat::ReadHostFileUpTo(kEmblemFolder + fileName, kMaxEmblemFile, file) || file.empty()) return false;
  CBitmapRes picture;
  if (!picture.LoadFromBuffer(fileName.c_str(), file.data(), static_cast<uint32_t>(file.size())) ||
      picture.GetWidth() != kEmblemSide || picture.GetHeight() != kEmblemSide)
    return false;
  // An upload that does not compress into the file's own size is not sent.
  std::vector<uint8_t> packed(file.size());
  size_t made = 0;
  if (!plat::DeflateInto(file.data(), file.size(), packed.data(), packed.size(), &made)) return false;
  packed.resize(made);
  m_upload = std::move(packed);
  return true;
}

// The row indexes m_emblemFiles in the order OpenEmblemList added the names; a row outside it is
// ignored.
void UIGuildInfoWnd::UploadEmblem(int row) {
  if (m_emblemFiles.empty() || row < 0 || row >= static_cast<int>(m_emblemFiles.size())) return;
  const std::string name = m_emblemFiles[static_cast<size_t>(row)];
  if (name.empty() || !PrepareEmblemUpload(name)) return;
  // The message carries just an address and a size. As a member, the buffer outlives this call and
  // keeps its content until the next upload is prepared.
  SendCurModeMsg(MM_REQ_GUILD_0153, reinterpret_cast<intptr_t>(m_upload.data()),
                 static_cast<intptr_t>(m_upload.size()), m_shownGuildId);
  SendCurModeMsg(MM_REQ_GUILD_0151, m_shownGuildId);
}

intptr_t UIGuildInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                 intptr_t v4) {
  switch (message) {
    case UM_COMMAND:
      if (v1 == kEditButton) {
        OpenEmblemList();
        return 0;
      }
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
    case UM_COMBOBOX_SELECTED:
      UploadEmblem(static_cast<int>(v1));
      return 0;
    case UM_MENU_SELECTED:
      MenuChosen(static_cast<int>(v1));
      return 0;
    case UM_GUILD_OPENPOPUP:
      OpenMenu();
      return 0;
    case UM_REFRESH:
      // The id and version are copied before UpdateEmblemName, which works from these copies.
      m_shownGuildId = g_guildInfo.m_guildId;
      m_shownEmblemVersion = g_guildInfo.m_emblemVersion;
      UpdateEmblemName();
      PlaceEditButton();
      InvalidateAll();
      return 0;
    default:
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
