// The character make window: the new character's name, six stats in opposite pairs, hair style and colour,
// with a turning preview.
#include "ui/windows/UIMakeCharWnd.h"

#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

extern CharacterInfo g_curCharInfo;

namespace {

// The six stat arrows use the ids 139 to 144 in the order of the stats array, so id minus
// kStrArrow is the stat index. Other ids must stay out of that range.
constexpr int kStrArrow = 139, kHairNext = 160, kHairPrev = 161, kHairColor = 213;
// Indexed by stat; the table is its own inverse, so 0 gives 3 and 3 gives 0.
constexpr int kOpposite[6] = {3, 5, 4, 0, 2, 1};  // STR-INT, AGI-LUK, VIT-DEX
// Hair styles run from 1 to 23 and hair colours from 0 to 8.
constexpr int kMaxHair = 23, kMaxHairColor = 8;

// Some replies are pointers carried as integers. Without a mode the reply is 0, which callers see
// as a null pointer.
intptr_t ToMode(int message, intptr_t v1 = 0) {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, v1, 0, 0) : 0;
}

}  // namespace

bool IsReservedCharName(const std::string& name, const char* typedWord) {
  // Compared before lowercasing, which works byte by byte and could change the second byte of a
  // double-byte character.
  if (name.find(typedWord) != std::string::npos) return true;
  std::string lower = name;
  // The unsigned char parameter keeps bytes above 127 valid arguments for tolower; a negative char
  // would be undefined behaviour.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("brisken") != std::string::npos) return true;
  const size_t gm = lower.find("[gm");
  // "x[GM]ab" has the tag at index 1 and is reserved; "abc[GM]" has it at index 3 and is not.
  return gm != std::string::npos && gm <= 2;
}

UIMakeCharWnd::UIMakeCharWnd() {
  // Entries 0 to 5 are the stats and entry 7 the hair style, in the layout Remember writes. A null
  // reply falls back to stats of 5 and style 1.
  const auto* params = reinterpret_cast<const int32_t*>(ToMode(MM_LOGIN_GET_MAKE_PARAMS));
  static const int32_t kDefaults[8] = {5, 5, 5, 5, 5, 5, 0, 1};
  if (!params) params = kDefaults;
  m_record.hp = m_record.maxHp = m_record.sp = m_record.maxSp = 100;
  m_record.hairStyle = static_cast<uint16_t>(params[7]);
  m_record.baseLevel = 1;
  m_record.skillPoints = 1;
  // The range 1 to 9 keeps the stat polygon inside the chart, whose corners stand for 9.
  for (int i = 0; i < 6; ++i) m_record.stats[i] = static_cast<uint8_t>(std::clamp(params[i], 1, 9));
  // Make later overwrites all of g_curCharInfo with this record, so the chosen slot has to be
  // carried over here.
  m_record.slot = g_curCharInfo.slot;
  if (g_session.GetSex() == 1 && m_record.hairStyle == 13) m_record.hairStyle = 14;
}

// To be called after each change of hair style or colour, so that the preview follows the record.
void UIMakeCharWnd::FillHead() { m_view.Fill(m_record, g_session.GetSex(), false); }

void UIMakeCharWnd::OnCreate(int, int) {
  m_view.x = 95, m_view.y = 213;
  FillHead();
  const std::string ui = plat::Cp949("유저인터페이스\\");
  const std::string login = ui + "login_interface\\";
  // The name field is drawn over its picture and takes the picture's size.
  auto* name = new UIBitmapEditCtrl();
  m_name = name;
  m_name->m_maxLength = 24;
  // The picture must be set before Create, which takes its size; without a size the edit becomes
  // 100 by 16.
  name->SetBitmap((login + "name-edit.bmp").c_str());
  m_name->Create(m_name->GetWidth() > 0 ? m_name->GetWidth() : 100,
                 m_name->GetHeight() > 0 ? m_name->GetHeight() : 16);
  m_name->Move(62, 244);
  m_name->SetId(ID_OK);
  if (const char* remembered = reinterpret_cast<const char*>(ToMode(MM_LOGIN_GET_NEW_CHAR_NAME)))
    m_name->SetText(remembered);
  AddChild(m_name);
  AddBitmapButton(this, ui + "btn_ok", 483, 318, ID_OK);
  AddBitmapButton(this, ui + "btn_cancel", 530, 318, ID_CANCEL);
  static const char* const kArrows[6] = {"str", "agi", "vit", "int", "dex", "luk"};
  static const int kPos[6][2] = {{270, 50}, {190, 104}, {349, 104}, {270, 244}, {190, 190}, {349, 190}};
  for (int i = 0; i < 6; ++i) {
    auto* b = new UIBitmapButton();
    const std::string base = login + "arw-" + kArrows[i];
    b->SetBitmapName((base + "0.bmp").c_str(), 0);
    b->SetBitmapName((base + "1.bmp").c_str(), 1);
    b->SetBitmapName((base + "0.bmp").c_str(), 2);
    // The button takes its size from picture 0, so the pictures are set first.
    b->Create(b->GetUpWidth(), b->GetUpHeight());
    b->Move(kPos[i][0], kPos[i][1]);
    b->SetId(kStrArrow + i);
    b->SetToolTip(MsgStr(248 + i));
    AddChild(b);
  }
  AddOnePictureButton(this, ui + "scroll1left.bmp", 48, 135, kHairPrev)->SetToolTip(MsgStr(268));
  AddOnePictureButton(this, ui + "scroll1right.bmp", 130, 135, kHairNext)->SetToolTip(MsgStr(268));
  AddOnePictureButton(this, ui + "scroll0up.bmp", 89, 101, kHairColor)->SetToolTip(MsgStr(404));
  for (int i = 0; i < 6; ++i) {
    auto* label = new UIStaticText();
    label->Create(60, 15);
    label->Move(489, 42 + 16 * i);
    AddChild(label);
    m_labels[i] = label;
  }
  // Needs all six labels in place, since it uses them without a null check.
  FillLabels();
  g_windowMgr.SetFocus(m_name);
  SetDefaultCommands(ID_OK, 0);
}

// The Invalidate at the end also redraws the chart, which OnDraw builds from the same stats.
void UIMakeCharWnd::FillLabels() {
  char text[8];
  for (int i = 0; i < 6; ++i) {
    std::snprintf(text, sizeof text, "%d", m_record.stats[i]);
    m_labels[i]->SetText(text, 0);
  }
  Invalidate();
}

// Hands the name and choices to the mode, from which a later make window reads its starting
// values. The params array is a local and is valid only during the call.
void UIMakeCharWnd::Remember() {
  ToMode(MM_LOGIN_SET_NEW_CHAR_NAME, reinterpret_cast<intptr_t>(m_name->GetText()));
  int32_t params[8];
  for (int i = 0; i < 6; ++i) params[i] = m_record.stats[i];
  params[6] = m_record.hairColor;
  params[7] = m_record.hairStyle;
  ToMode(MM_LOGIN_SET_MAKE_PARAMS, reinterpret_cast<intptr_t>(params));
}

void UIMakeCharWnd::Make() {
  const std::string name = m_name->GetText();
  // Counted in bytes, so two double-byte characters are already enough.
  if (name.size() < 4) {
    g_windowMgr.ErrorMsg(MsgStr(21), 0);
    Remember();
    return;
  }
  // The next three tests do not return at once: a name can fail several of them, and each shows
  // its own message before the input is remembered.
  bool failed = false;
  if (g_badWordList.HasWord(name.c_str())) {
    g_windowMgr.ErrorMsg(MsgStr(20), 0);
    failed = true;
  }
  if (g_serviceType == 1 && !CSession::IsAsciiText(name.c_str())) {
    g_windowMgr.ErrorMsg(MsgStr(190), 0);
    failed = true;
  }
  if (CSession::HasEdgeSpace(name.c_str())) {
    g_windowMgr.ErrorMsg(MsgStr(199), 0);
    failed = true;
  }
  if (failed) {
    Remember();
    return;
  }
  // The longest accepted name is 23 bytes, although the edit takes 24. This bounds the copy below
  // and so must stay before it.
  if (name.size() >= 24) {
    g_windowMgr.ErrorMsg(MsgStr(531), 0);
    m_name->SetText("");
    return;
  }
  std::memset(m_record.name, 0, sizeof m_record.name);
  std::memcpy(m_record.name, name.data(), name.size());
  g_curCharInfo = m_record;
  if (IsReservedCharName(name, plat::Cp949("브리스켄"))) return;
  ToMode(MM_LOGIN_REQ_MAKE_CHAR);
  g_windowMgr.PostDelete(this);
  // The name edit is still read here, after PostDelete, which relies on the deletion being queued
  // and not immediate.
  Remember();
}

// Moves one point from the opposite stat: STR 5 and INT 5 become 6 and 4. At 9 and 1 the move is
// refused, so no stat drops below 1. A pair that does not add up to 10, such as 7 and 7 from the
// start values, becomes 5 and 5.
void UIMakeCharWnd::MoveStat(int stat) {
  uint8_t* s = m_record.stats;
  const int other = kOpposite[stat];
  if (s[other] < 2) return;
  --s[other];
  ++s[stat];
  if (s[stat] + s[other] != 10) s[stat] = s[other] = 5;
  FillLabels();
}

intptr_t UIMakeCharWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                intptr_t v4) {
  if (message == UM_ENTER) return SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  switch (v1) {
    case ID_OK:
      Make();
      break;
    case ID_CANCEL:
      g_windowMgr.PostDelete(this);
      ToMode(MM_LOGIN_COMMAND, MM_LOGIN_OPEN_CHAR_SELECT);
      break;
    case kHairNext:
    case kHairPrev: {
      // Worked out as int so that stepping back from 1 gives 0 and wraps to 23; stepping on from
      // 23 wraps to 1.
      int hair = m_record.hairStyle + (v1 == kHairNext ? 1 : -1);
      if (hair > kMaxHair) hair = 1;
      if (hair < 1) hair = kMaxHair;
      m_record.hairStyle = static_cast<uint16_t>(hair);
      FillHead();
      Invalidate();
      break;
    }
    case kHairColor:
      m_record.hairColor =
          static_cast<uint16_t>(m_record.hairColor >= kMaxHairColor ? 0 : m_record.hairColor + 1);
      FillHead();
      Invalidate();
      break;
    default:
      // The range check keeps the index within the six stats; unknown ids are ignored.
      if (v1 >= kStrArrow && v1 < kStrArrow + 6) MoveStat(static_cast<int>(v1 - kStrArrow));
      break;
  }
  return 0;
}

void UIMakeCharWnd::OnProcess() {
  // True on the first call and every 34th after it. Each time the figure turns by one of eight
  // directions, so a full turn takes 272 calls.
  if (m_counter % 34 == 0) {
    Invalidate();
    if (++m_view.action > 7) m_view.action = 0;
  }
  m_view.frame = 0;
  ++m_counter;
}

void UIMakeCharWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\login_interface\\win_make.bmp")), false);
  static const int kOuter[6][2] = {{288, 86}, {356, 126}, {356, 206}, {288, 244}, {220, 206}, {220, 126}};
  // Opposite corners hold opposite stats, so raising one stat stretches the shape one way and
  // shrinks it on the other side.
  static const int kStatOf[6] = {0, 2, 5, 3, 4, 1};  // STR, VIT, LUK, INT, DEX, AGI around the chart
  const int cx = 288, cy = 166;
  int px[6], py[6];
  for (int i = 0; i < 6; ++i) {
    const int stat = m_record.stats[kStatOf[i]];
    // Scales the corner's distance from the centre by stat / 9, multiplying first to keep
    // precision. STR 5 gives y = 166 + (86 - 166) * 5 / 9 = 122; STR 9 reaches the corner at 86.
    px[i] = cx + (kOuter[i][0] - cx) * stat / 9;
    py[i] = cy + (kOuter[i][1] - cy) * stat / 9;
  }
  for (int i = 0; i < 6; ++i)
    FillTriangle(cx, cy, px[i], py[i], px[(i + 1) % 6], py[(i + 1) % 6], 0x00CE977C);
  DrawCharPreview(*this, m_view, 0, 0, true);
}
