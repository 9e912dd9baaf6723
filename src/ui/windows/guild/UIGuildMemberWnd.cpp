// The guild window's member page: the members' table with their heads, positions, jobs and tributes; the
// master's position changes, and the popup menu to look a member up, leave, expel or invite to the party.
#include "ui/windows/guild/UIGuildMemberWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Shows the guild's members as a table and works on its own copy of the list, taken at creation
// and again on UM_REFRESH. The master's position choices change that copy and gather in
// m_pendingPositions until the OK button sends them together. Selection links the parts: a click
// or a position button sets m_selected, and the drop-down's or menu's answer, arriving later
// through SendMsg, is applied to that member. Drawing parks the row controls, then moves back
// those that have a member to show.
constexpr int kParked = -200, kHeaderY = 46, kBandHeight = 34, kOkId = ID_OK;
constexpr int kDropDownCurRow = 40;
// Column widths in pixels. OnDraw also places the row texts at fixed positions that match them,
// such as 207 for the level, three pixels into the column that starts at 204, so a changed width
// means moving those too.
constexpr int kColumnWidth[7] = {85, 68, 43, 30, 40, 42, 62};
constexpr int kColumnMsg[7] = {407, 503, 504, 408, 505, 506, 507};

// The male and female job titles some services show in place of the job's name (0: none).
struct JobTitle {
  int32_t job;
  int male, female;
};
// Jobs 19 and 4020 have no female title, 20 and 4021 no male one; JobText then keeps the job's
// name.
constexpr JobTitle kJobTitles[] = {
    {0, 861, 874},     {1, 862, 875},      {2, 863, 876},      {3, 864, 877},      {4, 865, 878},
    {5, 866, 879},     {6, 867, 880},      {7, 868, 881},      {8, 869, 882},      {9, 870, 883},
    {10, 871, 884},    {11, 872, 885},     {12, 873, 886},     {14, 958, 964},     {15, 959, 965},
    {16, 960, 966},    {17, 961, 967},     {18, 962, 968},     {19, 963, 0},       {20, 0, 969},
    {23, 1115, 1116},  {4001, 970, 977},   {4002, 971, 978},   {4003, 972, 979},   {4004, 973, 980},
    {4005, 974, 981},  {4006, 975, 982},   {4007, 976, 983},   {4008, 984, 990},   {4009, 985, 991},
    {4010, 986, 992},  {4011, 987, 993},   {4012, 988, 994},   {4013, 989, 995},   {4015, 996, 1002},
    {4016, 997, 1003}, {4017, 998, 1004},  {4018, 999, 1005},  {4019, 1000, 1006}, {4020, 1001, 0},
    {4021, 0, 1007},   {4046, 1117, 1118}, {4047, 1119, 1120}, {4048, 1119, 1120}, {4049, 1121, 1122}};

// Each column is followed by a gap of one pixel: column 2 starts at 5 + 86 + 69 = 160.
int ColumnStart(int column) {
  int x = 5;
  for (int i = 0; i < column; ++i) x += kColumnWidth[i] + 1;
  return x;
}

UIStaticText* AddRowLabel(UIWindow* parent, int w, int x, int y) {
  auto* label = new UIStaticText();
  label->Create(w, 15);
  label->Move(x, y);
  parent->AddChild(label);
  return label;
}

// Gives null for a null or empty name, a missing file and a resource of another type, so a caller
// needs a single test.
template <class T>
const T* LoadRes(const char* name) {
  if (!name || !*name || !CResMgr::GetInstance().Exists(name)) return nullptr;
  return dynamic_cast<const T*>(CResMgr::GetInstance().Get(name));
}

// ARGB 1555 to the surface's 0xAARRGGBB.
uint32_t From1555(uint32_t c) {
  // Each channel's top three bits are repeated below its five, so 31 becomes the full 255 and 16
  // becomes 132. The source's alpha bit is ignored and the result is opaque.
  const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

}  // namespace

UIGuildMemberWnd::~UIGuildMemberWnd() = default;

// Service types other than 5, 6 and 12 get the display name itself, and a job without a name gives
// an empty text, not null.
const char* UIGuildMemberWnd::JobText(int32_t job, int32_t sex) {
  const char* name = g_session.GetJobDisplayName(job);
  if (!name) name = "";
  if (g_serviceType != 5 && g_serviceType != 6 && g_serviceType != 12) return name;
  // The first job of the table whose display name is the member's gives the title.
  for (const JobTitle& t : kJobTitles) {
    const char* other = g_session.GetJobDisplayName(t.job);
    // Names are compared, not job numbers, so a job absent from the table still gets the title of
    // a listed job shown under the same name.
    if (!other || std::string(other) != name) continue;
    const int msg = sex != 0 ? t.male : t.female;
    return msg ? MsgStr(msg) : name;
  }
  return name;
}

void UIGuildMemberWnd::OnCreate(int, int) {
  CreateTabBar();
  if (g_guildInfo.m_masterName.empty()) SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  g_guildInfo.m_requestedPages[kGuildPageMembers] = 1;
  SendCurModeMsg(MM_REQ_GUILD_INFO, 1);
  // Position choices are written into this copy, so the table can show them before they are sent
  // while the shared list stays as it is.
  m_members.assign(g_guildInfo.m_members.begin(), g_guildInfo.m_members.end());
  m_selected = 10, m_scrollPos = 0, m_visibleRows = kRows, m_canScroll = 0;
  for (int i = 0; i < kRows; ++i) {
    const int y = 63 + kRowPitch * i;
    m_nameLabel[i] = AddRowLabel(this, 44, 8, y);
    m_titleLabel[i] = AddRowLabel(this, 52, 93, y);
    m_jobLabel[i] = AddRowLabel(this, 39, 143, y);
    m_memoLabel[i] = AddRowLabel(this, 39, 186, y);
  }
  // The buttons exist just when the player is the master at creation, so the code that uses them
  // tests each pointer for null.
  if (g_guildInfo.m_isMaster)
    for (int i = 0; i < kRows; ++i)
      m_positionButton[i] = AddLetteredButton(this, BasicUIPicture("txtbox_btn_"), 142,
                                              kFirstRowY + kRowPitch * i, kPositionButton);
  m_scrollBar = AddListScrollBar();
  AddOkButton();
  UpdateScrollBar();
}

int UIGuildMemberWnd::RowCount() const { return static_cast<int>(m_members.size()); }

bool UIGuildMemberWnd::HasPending() const { return !m_pendingPositions.empty(); }

// Copies the record out, so the caller's member does not depend on the list afterwards. On false
// the caller's record is unchanged.
bool UIGuildMemberWnd::GetMemberAt(int index, GuildMemberInfo& member) const {
  if (index < 0 || index >= static_cast<int>(m_members.size())) return false;
  member = m_members[static_cast<size_t>(index)];
  return true;
}

int UIGuildMemberWnd::HitTestRow(int x, int y) const {
  if (x < 4 || x > m_w - 14 || y < kFirstRowY || y >= kFirstRowY + kRowPitch * m_visibleRows) return -1;
  const int row = (y - kFirstRowY) / kRowPitch;
  // The scroll position counts rows of m_perRow entries. With one entry in a row, position 2 and
  // the fourth visible row give 2 + 3 = 5; an index past the last member becomes -1.
  const int index = m_scrollPos * m_perRow + row * m_perRow;
  return index < static_cast<int>(m_members.size()) ? index : -1;
}

// Composes the head from the member's job, sex and hair in a pixel buffer and puts it on the
// surface at once. If the action, sprite, image or surface is missing, the row stays without a
// head.
void UIGuildMemberWnd::DrawHead(const GuildMemberInfo& member, int x, int y) {
  char act[CSession::kLookPathSize], spr[CSession::kLookPathSize], pal[CSession::kLookPathSize];
  int32_t hair = member.m_hairStyle;
  g_session.GetHeadActPath(member.m_job, hair, member.m_sex, act);
  // The style is set again before each path call, so a value changed by the call before cannot
  // reach the next.
  hair = member.m_hairStyle;
  g_session.GetHeadSprPath(member.m_job, hair, member.m_sex, spr);
  const CActRes* actRes = LoadRes<CActRes>(act);
  const CSprRes* sprRes = LoadRes<CSprRes>(spr);
  CDibSurface* surface = GetSurface();
  if (!actRes || !sprRes || !surface || actRes->GetActionCount() <= 0) return;
  const CMotion& motion = actRes->GetMotion(0, 0);
  // The head is taken from clip 1, so the motion needs at least two clips.
  if (motion.clips.size() < 2) return;
  const CSprClip& clip = motion.GetClip(1);
  const SprImage* image = sprRes->GetImage(clip.sprKind, clip.sprIndex);
  if (!image || image->width <= 0 || image->height <= 0) return;
  const uint32_t* palette = sprRes->m_pal;
  // Hair colour 0 uses the sprite's own palette, which also stays in use when the colour's palette
  // file is missing.
  if (member.m_hairColor != 0) {
    hair = member.m_hairStyle;
    g_session.GetHeadPalettePath(hair, member.m_job, member.m_sex, member.m_hairColor, pal);
    if (const CPaletteRes* p = LoadRes<CPaletteRes>(pal)) palette = p->m_pal;
  }
  const int iw = image->width, ih = image->height;
  std::vector<uint32_t>& px = m_headPixels;
  // The buffer is a member reused from head to head, so it is filled with the colour key first;
  // pixels not written below keep it.
  px.assign(static_cast<size_t>(iw) * ih, kColorKey);
  if (clip.sprKind == CSprRes::kPalette) {
    std::vector<uint8_t>& idx = m_headIndices;
    // Fewer indices than pixels would make the loop below read past the end, so such an image is
    // not drawn.
    if (!sprRes->DecodePaletteImage(clip.sprIndex, idx) || idx.size() < px.size()) return;
    for (size_t i = 0; i < px.size(); ++i)
      if (idx[i]) px[i] = From1555(palette[idx[i]]);
  } else {
    // Alpha above zero becomes full: 0x40102030 turns into 0xFF102030, while alpha 0 leaves the
    // colour key. The second limit covers pixel data shorter than width times height.
    for (size_t i = 0; i < px.size() && i < image->rgba.size(); ++i)
      if (image->rgba[i] >> 24) px[i] = 0xFF000000u | (image->rgba[i] & 0xFFFFFF);
  }
  surface->PutPixels(x, y, iw, ih, px.data(), true);
}

void UIGuildMemberWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  // The row loop below touches just the rows that have a member, so the controls of the other rows
  // would otherwise stay where the last draw put them.
  for (int i = 0; i < kRows; ++i) {
    for (UIStaticText* label : {m_nameLabel[i], m_titleLabel[i], m_jobLabel[i], m_memoLabel[i]})
      if (label) label->Move(kParked, kParked);
    if (m_positionButton[i]) m_positionButton[i]->Move(kParked, kParked);
  }
  FillRect(4, 45, m_w - 22, m_h - 106, SkinColorRef(14, 6));
  for (int band = 0; band <= kRows; ++band) {
    // Band 0 holds the headings; band 1 is the first member row, hence the - 1.
    const int y = band == 0 ? kHeaderY : kFirstRowY + kRowPitch * (band - 1);
    for (int c = 0; c < 7; ++c) FillRect(ColumnStart(c), y, kColumnWidth[c], kBandHeight, SkinColorRef(2, 2));
  }
  // A heading keeps to its column: the service's font may be wider than the layout's.
  for (int c = 0; c < 7; ++c)
    DrawTextFitted(ColumnStart(c) + 3, 49, kColumnWidth[c] - 4, MsgStr(kColumnMsg[c]), 0);
  char text[64];
  const int first = m_scrollPos * m_perRow;
  const int count = static_cast<int>(m_members.size());
  // Controls are indexed by the screen row r and members by n. Labels exist for kRows rows, so
  // m_visibleRows must not exceed that.
  for (int r = 0; r < m_visibleRows && first + r < count; ++r) {
    const int n = first + r;
    const GuildMemberInfo& m = m_members[static_cast<size_t>(n)];
    const int t = kFirstRowY + kRowPitch * r;
    if (m.m_online == 1) FillRect(5, t, m_w - 24, kBandHeight, ColorRef(226, 255, 228));
    // Filled after the online colour, so the selection covers it; the head and texts drawn
    // directly come later and stay on top.
    if (n == m_selected) FillRect(5, t, m_w - 24, kBandHeight, SkinColorRef(6, 2));
    if (m_positionButton[r]) m_positionButton[r]->Move(142, t);
    m_nameLabel[r]->FitText(m.m_name.c_str());
    m_nameLabel[r]->Move(44, t + 3);
    m_titleLabel[r]->FitText(m.m_positionTitle.c_str());
    m_titleLabel[r]->Move(94, t + 3);
    if (m.m_online == 1) DrawHead(m, 8, t + 3);
    m_jobLabel[r]->FitText(JobText(m.m_job, m.m_sex));
    m_jobLabel[r]->Move(163, t + 3);
    std::snprintf(text, sizeof text, "%d", m.m_level);
    DrawText(207, t + 3, text, 0, 0, 12, 0);
    m_memoLabel[r]->FitText(m.m_memo.c_str());
    m_memoLabel[r]->Move(238, t + 3);
    // Rounded to a whole number: a share of 12.6 shows as "13 %".
    std::snprintf(text, sizeof text, "%0.0f %s", static_cast<double>(m.m_share), "%");
    DrawText(279, t + 3, text, 0, 0, 12, 0);
    std::snprintf(text, sizeof text, "%d", m.m_contributedExp);
    DrawText(322, t + 3, text, 0, 0, 12, 0);
  }
}

// A heading cut to its column shows whole in a tip while the pointer rests on it.
void UIGuildMemberWnd::OnMouseHover(int x, int y) {
  if (y < kHeaderY || y >= kHeaderY + kBandHeight) return;
  for (int c = 0; c < 7; ++c) {
    if (x < ColumnStart(c) || x >= ColumnStart(c) + kColumnWidth[c]) continue;
    const char* heading = MsgStr(kColumnMsg[c]);
    // Cuts the heading to the same width as OnDraw. One that comes back unchanged is already shown
    // whole and needs no tip.
    if (FitText(heading, kColumnWidth[c] - 4, 0, 12, 0) == heading) return;
    int sx = ColumnStart(c), sy = kHeaderY;
    GetAbsPos(sx, sy);
    ShowWindowBalloon(heading, sx, sy);
    return;
  }
}

void UIGuildMemberWnd::OnLBtnDown(int x, int y) {
  UIGuildTabWnd::OnLBtnDown(x, y);
  SelectRow(m_selected, HitTestRow(x, y));
}

// The press picks the row and the release opens the menu, so the menu concerns the member that was
// pressed, wherever the button is let go.
void UIGuildMemberWnd::OnRBtnDown(int x, int y) { SelectRow(m_selected, HitTestRow(x, y)); }

void UIGuildMemberWnd::OnRBtnUp(int, int) { SendMsg(this, UM_GUILD_OPENPOPUP, 0, 0, 0, 0); }

// The buttons share one command id, so the row is found by comparing the sender with each of them;
// a sender that is none of them opens nothing.
void UIGuildMemberWnd::OpenPositionList(UIWindow* sender) {
  int row = -1;
  for (int i = 0; i < kRows; ++i)
    if (m_positionButton[i] && m_positionButton[i] == sender) row = i;
  if (row < 0) return;
  // ChoosePosition works on m_selected when the answer comes, so the button's member is selected
  // before the list opens.
  m_selected = m_scrollPos + row;
  Invalidate();
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  UIWindow* list = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!list) return;
  const int n = static_cast<int>(g_guildInfo.m_positionTitles.size());
  // Titles are added in the order of their position numbers, because ChoosePosition takes the
  // chosen row as the position id.
  for (int k = 0; k < n; ++k) {
    const std::string& title = g_guildInfo.PositionTitle(k);
    list->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(title.c_str()), 0, 0, 0);
  }
  list->SendMsg(this, kDropDownCurRow, 0, 0, 0, 0);
  // Sixteen pixels for each title up to five: 3 titles give 48, 8 give 80.
  list->Resize(150, std::min(16 * n, 80));
  list->SendMsg(this, UM_MENU_SETOWNER, WID_GUILD_MEMBER, 0, 0, 0);
  int x = 88, y = 100 + kRowPitch * row;
  GetAbsPos(x, y);
  list->Move(x + 1, y + 1);
}

void UIGuildMemberWnd::ChoosePosition(int32_t positionId) {
  if (m_selected >= 0 && m_selected < static_cast<int>(m_members.size())) {
    GuildMemberInfo& m = m_members[static_cast<size_t>(m_selected)];
    // The master's position (0) is neither given nor taken away here.
    if (positionId != 0 && m.m_positionId != 0 && m.m_positionId != positionId) {
      m.m_positionId = positionId;
      m.m_positionTitle = g_guildInfo.PositionTitle(positionId);
      // Stored under the member's m_gid, so a later choice replaces an earlier one: a member moved
      // from position 3 to 5 and then to 4 is sent once, with 4.
      m_pendingPositions[m.m_gid] = {m.m_aid, m.m_gid, positionId};
    }
  }
  PlaceOkButton();
  Invalidate();
}

void UIGuildMemberWnd::SendPositions() {
  if (m_pendingPositions.empty()) return;
  // The message carries no arguments, so the choices are placed in g_guildInfo before it is sent.
  g_guildInfo.m_pendingMemberPositions = m_pendingPositions;
  SendCurModeMsg(MM_REQ_GUILD_POSITIONS);
  m_pendingPositions.clear();
}

// The entries depend on the member and on the player's rights, so an index has no fixed meaning
// and MenuChosen goes by the entry's kind. Without a selected member there are no entries, and an
// open menu is just closed.
void UIGuildMemberWnd::OpenMenu() {
  m_menuEntries.clear();
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  GuildMemberInfo m;
  if (m_selected != -1 && GetMemberAt(m_selected, m)) {
    const std::string& master = g_guildInfo.m_masterName;
    m_menuEntries.push_back({MsgStr(129), kMenuInfo});
    if (m.m_gid == g_session.m_charId) {
      // The master gets no entry for leaving on their own row.
      if (m.m_name != master) m_menuEntries.push_back({MsgStr(508), kMenuLeave});
    } else {
      // The master can expel the other members; a player with m_canExpel can do so too, except for
      // the master.
      if (master == g_session.GetCharName() || (g_guildInfo.m_canExpel && m.m_name != master))
        m_menuEntries.push_back({MsgStr(509), kMenuExpel});
      // An invitation needs an online member, a player who leads the party, and a party lookup
      // that does not come back with the member's name, which would mean they have already joined.
      if (m.m_online == 1 && g_session.m_isPartyLeader &&
          g_session.GetPartyMemberByName(m.m_name).m_characterName != m.m_name)
        m_menuEntries.push_back({FormatMsg(MsgStr(1330), {m.m_name}), kMenuInvite});
    }
  }
  if (m_menuEntries.empty()) return;
  OpenPopupMenuAtMouse(this, WID_GUILD_MEMBER, static_cast<int>(m_menuEntries.size()),
                       [this](int i) { return m_menuEntries[static_cast<size_t>(i)].text.c_str(); });
}

// The server is asked for a member's information, but what it answers tells the player nothing: the
// record the member list holds is shown in the chat instead, the table's headings naming its fields.
void UIGuildMemberWnd::ShowMemberInfo(const GuildMemberInfo& m) {
  constexpr uint32_t kInfoColor = 0x80FFFF;
  auto field = [](int heading, const std::string& value) {
    return std::string(MsgStr(heading)) + " : " + value;
  };
  char share[64];
  std::snprintf(share, sizeof share, "%0.0f %s", static_cast<double>(m.m_share), "%");
  // The seven fields are split into two chat lines, four and three, under the same headings as the
  // table's columns.
  const std::string who = field(kColumnMsg[0], m.m_name) + "   " + field(kColumnMsg[1], m.m_positionTitle) +
                          "   " + field(kColumnMsg[2], JobText(m.m_job, m.m_sex)) + "   " +
                          field(kColumnMsg[3], std::to_string(m.m_level));
  const std::string tribute = field(kColumnMsg[4], m.m_memo) + "   " + field(kColumnMsg[5], share) + "   " +
                              field(kColumnMsg[6], std::to_string(m.m_contributedExp));
  ShowChatNotice(who.c_str(), kInfoColor);
  ShowChatNotice(tribute.c_str(), kInfoColor);
}

void UIGuildMemberWnd::MenuChosen(int index) {
  if (index < 0 || index >= static_cast<int>(m_menuEntries.size())) return;
  GuildMemberInfo m;
  // The menu keeps no member of its own, so the record is fetched through m_selected; with no such
  // row the choice is dropped.
  if (!GetMemberAt(m_selected, m)) return;
  switch (m_menuEntries[static_cast<size_t>(index)].kind) {
    case kMenuInvite:
      // The name's address points into the local copy m, which ends with this method.
      SendCurModeMsg(MM_REQ_PARTY_INVITE, reinterpret_cast<intptr_t>(m.m_name.c_str()));
      break;
    case kMenuExpel:
      if (UIWindow* dialog = g_windowMgr.MakeWindow(WID_GUILD_EXPEL_REASON)) {
        // A local array passed by address: the dialog can read it just while this SendMsg call
        // runs.
        const int32_t record[3] = {g_guildInfo.m_guildId, static_cast<int32_t>(m.m_aid),
                                   static_cast<int32_t>(m.m_gid)};
        dialog->SendMsg(this, UM_SETWNDINFO, reinterpret_cast<intptr_t>(record), 0, 0, 0);
      }
      break;
    case kMenuLeave:
      // Compares accounts as well, so the leave dialog opens just for the player's own account.
      if (m.m_aid == g_session.m_accountId) g_windowMgr.MakeWindow(WID_GUILD_LEAVE_REASON);
      break;
    case kMenuInfo:
      SendCurModeMsg(MM_REQ_GUILD_0157, static_cast<intptr_t>(m.m_aid));
      ShowMemberInfo(m);
      break;
    default:
      break;
  }
}

intptr_t UIGuildMemberWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                   intptr_t v4) {
  // Scroll messages are handled first, and the rows they amount to are passed to Scroll.
  if (int rows = 0; ListScrollRows(message, v1, m_visibleRows, rows)) return Scroll(rows);
  switch (message) {
    case UM_COMMAND:
      if (v1 == kOkId) {
        SendPositions();
        return 0;
      }
      if (v1 == kPositionButton) {
        OpenPositionList(sender);
        return 0;
      }
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
    case UM_COMBOBOX_SELECTED:
      ChoosePosition(static_cast<int32_t>(v1));
      return 0;
    case UM_MENU_SELECTED:
      MenuChosen(static_cast<int>(v1));
      return 0;
    case UM_GUILD_OPENPOPUP:
      OpenMenu();
      return 0;
    case UM_REFRESH:
      // Choices not yet sent are dropped, because the fresh copy of the list replaces the rows
      // that showed them.
      m_pendingPositions.clear();
      m_members.assign(g_guildInfo.m_members.begin(), g_guildInfo.m_members.end());
      InvalidateAll();
      PlaceOkButton();
      UpdateScrollBar();
      return 0;
    default:
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
