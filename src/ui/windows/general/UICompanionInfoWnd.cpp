// The companions' windows: the pet, the homunculus and the mercenary with their values and commands.
#include "ui/windows/general/UICompanionInfoWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/LabelColumn.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIGauge.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Shows the player's pet, homunculus and mercenary, each in its own window over a shared base that
// handles the window record, closing, and the rename controls. OnCreate builds the children and
// OnDraw paints from g_session on each repaint, so no window keeps a copy of the values. Commands
// arrive in SendMsg and go on to the window's OnCommand, which asks where needed, sends a game
// message and then updates the session itself. AddRenameControls has to run before
// PlaceRenameControls, which moves what it created. Colours are written blue, green, red: 0x0000FF
// is red.
constexpr uint32_t kBlack = 0, kGreen = 0x00FF00, kDarkGrey = 0x1E1E1E, kGrey = 0x646464, kRed = 0x0000FF;
// Hidden controls are moved to (-100, -100) instead of being destroyed; the name box is at most 80
// wide and 16 high, so it ends outside the window.
constexpr int kHiddenAt = -100;
// Counted in bytes, so characters of two bytes count twice: eleven of them fit, twelve are
// refused.
constexpr size_t kMaxNameBytes = 23;
constexpr int kFeedAskMsg = 601, kUnknownMsg = 676;
constexpr int kNameMsg = 407, kLevelMsg = 408, kFullnessMsg = 585, kIntimacyMsg = 586, kAccessoryMsg = 597;
constexpr int kWornMsg = 598, kNotWornMsg = 600;
// The labels' column, the names' column beside them, and the name box's width (and the least it narrows to).
constexpr int kLabelX = 100, kNameColumn = 135, kNameBoxWidth = 80, kNameBoxMinWidth = 32;
// The homunculus's feed button, on the intimacy's line, and the tops of its experience and fullness bars.
constexpr int kFeedX = 210, kFeedY = 155, kExpBarY = 119, kFullnessBarY = 145;

// The path is given relative to the interface folder, and the whole is converted to code page 949,
// the encoding of the resource names.
std::string Ui(const char* path) { return plat::Cp949((std::string("유저인터페이스\\") + path).c_str()); }

// An interface picture's name, made once at each place that draws it: the windows draw every time they
// repaint, and a repaint makes no text.
#define Picture(path)                         \
  [] {                                        \
    static const std::string name = Ui(path); \
    return name.c_str();                      \
  }()

// Both ends belong to the range, so neighbouring ranges must not share a value.
struct Range {
  int32_t lo, hi;
  int msg;
};

// The first range holding the value decides, and a value outside them all gets the "unknown"
// message: with ranges covering 0 to 100, both -1 and 101 end there.
const char* Word(const Range* ranges, size_t n, int32_t value) {
  for (size_t i = 0; i < n; ++i)
    if (value >= ranges[i].lo && value <= ranges[i].hi) return MsgStr(ranges[i].msg);
  return MsgStr(kUnknownMsg);
}

// Any answer other than ID_YES counts as a refusal, so callers may go straight on to the request
// when this is true.
bool AskYes(const std::string& question) { return g_windowMgr.ErrorMsg(question.c_str(), 2) == ID_YES; }

// DeleteWindow's result tells whether the list was open: if it was, closing it is the whole job,
// otherwise it is made.
void ToggleSkillList(int windowId) {
  if (!g_windowMgr.DeleteWindow(windowId)) g_windowMgr.MakeWindow(windowId);
}

// The eight combat values right-aligned on x 79; the last is an attack delay shown as a speed.
void DrawCombatValues(UIWindow& w, const int32_t* values) {
  char text[24];
  for (int i = 0; i < 8; ++i) {
    // The attack delay turns into a speed where less delay gives more: 500 shows as (2000 - 500) /
    // 10 = 150. Widening to 64 bits before subtracting keeps a very negative delay from
    // overflowing.
    const int64_t v = i == 7 ? (2000 - static_cast<int64_t>(values[i])) / 10 : values[i];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    // Rows are 18 pixels apart, from y 24 for the first to y 150 for the eighth.
    w.DrawTextRight(79, 24 + 18 * i, text, 0, 1, 14, kBlack);
  }
}

// Where a companion's name starts: its column, or past the name label where our font draws it wider.
int NameX(const UIWindow& w) { return ValueColumn(w, kNameColumn, kLabelX, MsgStr(kNameMsg), 0, 12); }

// The value of a label drawn at (labelX, y) in the labels' font: from its column, or past the label where
// our font makes the label wider than the column.
void DrawValue(UIWindow& w, int labelX, const char* label, int column, int y, const char* value, int fontKind,
               int fontHeight, uint32_t color) {
  w.DrawText(ValueColumn(w, column, labelX, label, 0, 12), y, value, 0, fontKind, fontHeight, color);
}

// Where a text of the labels' font drawn from x starts so that it ends inside the window's right edge.
int InsideRight(const UIWindow& w, int x, const char* text, int fontKind) {
  constexpr int kMargin = 4;
  // In a window 280 wide, a text of 70 wanted at x 216 starts at 280 - 4 - 70 = 206 instead. A
  // text wider than the window starts at 0, so its beginning stays readable.
  return std::max(0, std::min(x, w.GetWidth() - kMargin - w.GetTextWidth(text, 0, fontKind, 12, 0)));
}

// Where a label of the labels' font drawn at y (or higher) ends above a bar whose top is at barY, a row
// kept free: a face may draw a letter's tail a row below the line's height.
int LabelAbove(const UIWindow& w, int y, const char* label, int barY) {
  // For y 105 and a bar at 119, a label 12 high may stay at 105, since 119 - 1 - 12 = 106; one 16
  // high moves up to 102.
  return std::min(y, barY - 1 - w.GetTextHeight(label, 0, 0, 12, 0));
}

// The same for a number right-aligned on x right.
void DrawValueRight(UIWindow& w, int labelX, const char* label, int right, int y, const char* value) {
  // Column 0 asks for the first free place past the label. The number keeps its right edge unless
  // it would then run into the label, in which case it moves right by just the overlap.
  const int start = ValueColumn(w, 0, labelX, label, 0, 12);
  w.DrawTextRight(std::max(right, start + w.GetTextWidth(value, 0, 1, 14, 0)), y, value, 0, 1, 14, kBlack);
}

// The rows at y 70 and 85 stand beside the two gauges at y 73 and 88, which end at x 202; moving
// the gauges in OnCreate means moving these too.
void DrawHpSp(UIWindow& w, int32_t hp, int32_t maxHp, int32_t sp, int32_t maxSp) {
  char text[48];
  std::snprintf(text, sizeof text, "%d / %d", hp, maxHp);
  w.DrawText(218, 70, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d / %d", sp, maxSp);
  w.DrawText(218, 85, text, 0, 1, 14, kBlack);
}

// One template serves the HP and the SP gauge; kind tells whose gauge it is. The parent takes the
// gauge as a child, so callers may ignore the returned pointer.
template <class Gauge>
Gauge* AddGauge(UIWindow* parent, int kind, int x, int y) {
  auto* gauge = new Gauge();
  gauge->m_kind = kind;
  gauge->Create(85, 9);
  gauge->Move(x, y);
  parent->AddChild(gauge);
  return gauge;
}

// The bar is given addresses, not values, so both numbers must outlive it: pass fields of
// g_session or objects of static storage, not locals.
UIRatioBar* AddBar(UIWindow* parent, int x, int y, const int32_t* current, const int32_t* maximum,
                   bool warn) {
  auto* bar = new UIRatioBar();
  bar->Create(102, 6);
  bar->Move(x, y);
  bar->SetValuePointers(current, maximum);
  bar->m_noWarning = warn ? 0 : 1;
  parent->AddChild(bar);
  return bar;
}

// A named object and not a literal, because the homunculus's fullness bar takes its address; the
// same number is printed after the slash.
const int32_t kFullnessMax = 100;

// ARGB 1555 to the surface's 0xAARRGGBB.
uint32_t From1555(uint32_t c) {
  // Each 5-bit channel is stretched to 8 bits by repeating its top bits, so 31 becomes 255 and 16
  // becomes 132. The source's alpha bit is ignored and the result is opaque: 0x7C00 gives
  // 0xFFFF0000.
  const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

// A pet without an illustration shows its own sprite: every layer of the first frame of its first action,
// the first layer centred in the 90 x 134 picture box at (5, 21), the whole cut to 90 x 155 from there.
void DrawPetSprite(UIWindow& w, int32_t job) {
  constexpr int kBoxX = 5, kBoxY = 21, kBoxW = 90, kBoxH = 134, kCutH = 155;
  CDibSurface* surface = w.GetSurface();
  const char* sprite = g_session.GetJobSpriteName(job);
  if (!surface || !sprite || !*sprite) return;
  const std::string stem = std::string(plat::Cp949("몬스터\\")) + sprite;
  CResMgr& res = CResMgr::GetInstance();
  // Both files are looked up before either is loaded, so a pet lacking one of them simply gets no
  // picture.
  if (!res.Exists((stem + ".act").c_str()) || !res.Exists((stem + ".spr").c_str())) return;
  const auto* act = dynamic_cast<const CActRes*>(res.Get((stem + ".act").c_str()));
  const auto* spr = dynamic_cast<const CSprRes*>(res.Get((stem + ".spr").c_str()));
  // Motion 0 of action 0 is read next, so an action file without it has to stop here.
  if (!act || !spr || act->GetMotionCount(0) <= 0) return;
  const CMotion& motion = act->GetMotion(0, 0);
  int anchorX = 0, anchorY = 0;
  bool first = true;
  for (const CSprClip& clip : motion.clips) {
    const SprImage* image = spr->GetImage(clip.sprKind, clip.sprIndex);
    // A layer without a usable image is passed over before the anchor is set, so the first layer
    // that has an image is the one centred.
    if (!image || image->width <= 0 || image->height <= 0) continue;
    const int iw = image->width, ih = image->height;
    if (first) {
      // The anchor is the origin all layers share. With an image 40 wide and clip.x 3 it is 5 + 25
      // - 3 = 27, which puts this layer at x 30, centred in the box; later layers keep their
      // offsets from it.
      anchorX = kBoxX + (kBoxW - iw) / 2 - clip.x;
      anchorY = kBoxY + (kBoxH - ih) / 2 - clip.y;
      first = false;
    }
    std::vector<uint8_t> idx;
    // Palette images are unpacked to one index per pixel. One that yields fewer than width times
    // height is skipped, which keeps the reads of idx below within bounds.
    if (clip.sprKind == CSprRes::kPalette &&
        (!spr->DecodePaletteImage(clip.sprIndex, idx) || idx.size() < static_cast<size_t>(iw) * ih))
      continue;
    // Only the part inside the cut is put on the surface.
    const int x0 = anchorX + clip.x, y0 = anchorY + clip.y;
    // From here left, top, right and bottom are window coordinates, while x0 and y0 remain the
    // uncut image's corner and are needed to find the source pixel.
    const int left = std::max(x0, kBoxX), top = std::max(y0, kBoxY);
    const int right = std::min(x0 + iw, kBoxX + kBoxW), bottom = std::min(y0 + ih, kBoxY + kCutH);
    if (left >= right || top >= bottom) continue;
    // The buffer starts out full of the colour key, so pixels the layer leaves out keep that value
    // and do not turn black.
    std::vector<uint32_t> px(static_cast<size_t>(right - left) * (bottom - top), kColorKey);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        int sx = x - x0;
        // Bit 0 of mirror flips left to right: in an image 40 wide, column 0 reads column 39. The
        // flip uses the full width, not the cut one, so a cut layer still shows the right part.
        if (clip.mirror & 1) sx = iw - 1 - sx;
        const size_t from = static_cast<size_t>(y - y0) * iw + sx;
        uint32_t& to = px[static_cast<size_t>(y - top) * (right - left) + (x - left)];
        if (clip.sprKind == CSprRes::kPalette) {
          // Index 0 is the transparent entry and leaves the colour key in place.
          if (idx[from]) to = From1555(spr->m_pal[idx[from]]);
        } else if (from < image->rgba.size() && image->rgba[from] >> 24) {
          // Alpha here is a yes or no: any value above zero gives an opaque pixel, without
          // blending.
          to = 0xFF000000u | (image->rgba[from] & 0xFFFFFF);
        }
      }
    surface->PutPixels(left, top, right - left, bottom - top, px.data(), true);
  }
}

}  // namespace

// ---- shared ----

void UICompanionInfoWnd::StoreInfo() { StoreWindowRect(*this, m_record); }

// Creates the name box and its button as children of the window and remembers where they belong.
// The caller sets the text and then calls PlaceRenameControls to show or hide them.
void UICompanionInfoWnd::AddRenameControls(int x, int y, int buttonX, int buttonY) {
  // Past a name label wider than its column the box keeps its right edge, clear of the rename button.
  m_nameX = ValueColumn(*this, x, kLabelX, MsgStr(kNameMsg), 0, 12);
  m_nameY = y, m_renameX = buttonX, m_renameY = buttonY;
  // Enter in the box keeps the typed name: it asks the rename question (below).
  m_nameEdit = new UITabEditCtrl();
  // The box may take in more than a name can hold; the limit of 23 bytes is checked by
  // ConfirmNewName.
  m_nameEdit->m_maxLength = 50;
  m_nameEdit->SetBackColor(232, 232, 232);
  // With x 135 and a label that pushes the box to 150, the width is 135 + 80 - 150 = 65; it stops
  // shrinking at 32.
  m_nameEdit->Create(std::max(kNameBoxMinWidth, x + kNameBoxWidth - m_nameX), 16);
  AddChild(m_nameEdit);
  m_renameButton = AddBitmapButton(this, Ui("btn_rewrite"), buttonX, buttonY, kRename);
}

// Besides moving the controls it records their state, which RenameOnEnter reads: Enter from a
// hidden box must not rename.
void UICompanionInfoWnd::PlaceRenameControls(bool shown) {
  m_renameShown = shown;
  if (m_nameEdit) m_nameEdit->Move(shown ? m_nameX : kHiddenAt, shown ? m_nameY : kHiddenAt);
  if (m_renameButton) m_renameButton->Move(shown ? m_renameX : kHiddenAt, shown ? m_renameY : kHiddenAt);
}

// Returns whether Enter was used up here. The pet's window needs the answer, since otherwise its
// Enter goes on to the default command.
bool UICompanionInfoWnd::RenameOnEnter(const UIWindow* sender) {
  if (!m_nameEdit || sender != m_nameEdit || !m_renameShown) return false;
  OnCommand(kRename);
  return true;
}

// Leaves the typed text in name whatever the outcome; callers may use it only when the result is
// true. A name that is too long gets its message and no question.
bool UICompanionInfoWnd::ConfirmNewName(int tooLongMsg, int askMsg, std::string& name) const {
  name = m_nameEdit ? m_nameEdit->GetText() : "";
  if (name.size() > kMaxNameBytes) {
    g_windowMgr.ErrorMsg(MsgStr(tooLongMsg), 0);
    return false;
  }
  return AskYes(FormatMsg(MsgStr(askMsg), {name.c_str()}));
}

void UICompanionInfoWnd::DrawChangedName(const char* name) {
  const int x = NameX(*this);
  // Drawn twice, one pixel apart: the green copy goes first, so the dark one covers it except for
  // a green edge on the left.
  DrawText(x, 24, name, 0, 0, 12, kGreen);
  DrawText(x + 1, 24, name, 0, 0, 12, kDarkGrey);
}

intptr_t UICompanionInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_SETWNDINFO:
      // Neither 0 nor -1 is a record address; m_record then stays as it was and the window is not
      // moved.
      if (val1 == 0 || val1 == -1) return 0;
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(m_recordId, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // Naming UIWindow's own Move skips any override of it.
      UIWindow::Move(m_record->x, m_record->y);
      return 0;
    case UM_COMMAND:
      // Closing is handled here for all three windows, so their OnCommand methods need no case for
      // it. Nothing touches the window after DeleteWindow.
      if (val1 == kClose) {
        g_windowMgr.DeleteWindow(m_windowId);
        return 0;
      }
      OnCommand(static_cast<int>(val1));
      return 0;
    case UM_REFRESH:
      Invalidate();
      return 0;
    case UM_ENTER:
      // Enter typed in the name box renames, as the button beside it does; elsewhere it closes neither
      // companion window (the pet's takes it itself).
      RenameOnEnter(sender);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// ---- pet ----

UIPetInfoWnd::UIPetInfoWnd() : UICompanionInfoWnd(WID_PET_INFO, WI_PETINFO) {}

void UIPetInfoWnd::OnCreate(int w, int) {
  AddSysButton(this, "close", w - 14, 3, kClose, "Close");
  AddRenameControls(135, 24, 230, 21);
  // A pet without a name takes its job's display name, written into the session itself, so that
  // the box and later windows show the same text. The "%s" keeps a percent sign in the name from
  // being read as a format.
  if (!g_session.m_petName[0]) {
    const char* job = g_session.GetJobDisplayName(g_session.m_petJob);
    std::snprintf(g_session.m_petName, sizeof g_session.m_petName, "%s", job ? job : "");
  }
  m_nameEdit->SetText(g_session.m_petName);
  // The rename controls show while the name has not been changed and there is a pet; job -1 means
  // none.
  PlaceRenameControls(g_session.m_petNameChanged == 0 && g_session.m_petJob != -1);
  // The whole command box opens the list, not only its arrow button.
  auto* area = new UIHitButton();
  // The area spans x 150 to 270 and has the arrow button's command id, so a click on either
  // reaches the same case in OnCommand.
  area->Create(120, 18);
  area->Move(150, 44);
  area->SetId(kCommand);
  AddChild(area);
  auto* command = AddLetteredButton(this, Ui("basic_interface\\txtbox_btn_"), 0, 44, kCommand);
  if (command) {
    // The button's width comes from its picture, so it is placed by its right edge, level with the
    // area's end at 270.
    command->Move(270 - command->GetWidth(), 44);
    command->SetCaption("Pet Command");
  }
  // Enter outside the name box therefore closes the window; the 0 means no second default, and
  // SendMsg skips an id of 0.
  SetDefaultCommands(kClose, 0);
}

// The ranges cover 0 to 100 without gaps: 25 gives message 668 and 26 gives 669.
const char* UIPetInfoWnd::FullnessWord(int32_t fullness) {
  static constexpr Range kRanges[] = {
      {0, 10, 667}, {11, 25, 668}, {26, 75, 669}, {76, 90, 670}, {91, 100, 671}};
  return Word(kRanges, std::size(kRanges), fullness);
}

const char* UIPetInfoWnd::IntimacyWord(int32_t intimacy) {
  // For jobs 4050 to 4052 the lowest part of the scale is split finer: 30 gives message 1021 there
  // and 672 otherwise. From 41 up, and for other jobs, the common ranges apply.
  const int32_t job = g_session.GetSpriteJob();
  if (job >= 4050 && job <= 4052) {
    if (intimacy >= 0 && intimacy <= 20) return MsgStr(1022);
    if (intimacy >= 21 && intimacy <= 40) return MsgStr(1021);
  }
  static constexpr Range kRanges[] = {
      {0, 100, 672}, {101, 250, 673}, {251, 750, 669}, {751, 900, 674}, {901, 1000, 675}};
  return Word(kRanges, std::size(kRanges), intimacy);
}

void UIPetInfoWnd::OnDraw() {
  ClearSurface(SkinColorRef(2, 2));
  DrawTitleBar(0, nullptr);
  DrawBgBitmap(17, nullptr);
  DrawBitmap(0, m_h - 12, LoadUIBitmap(Picture("sysboxs_ld.bmp")), true);
  DrawBitmap(m_w - 12, m_h - 12, LoadUIBitmap(Picture("sysboxs_rd.bmp")), true);
  const CSession& s = g_session;
  // While the name can still be changed the name box shows it, so it is drawn here only after a
  // rename.
  if (s.m_petNameChanged) DrawChangedName(s.m_petName);
  DrawText(5, 2, MsgStr(584), 0, 0, 12, kBlack);
  DrawText(100, 24, MsgStr(kNameMsg), 0, 0, 12, kBlack);
  DrawText(100, 44, MsgStr(kLevelMsg), 0, 0, 12, kBlack);
  DrawText(100, 69, MsgStr(kFullnessMsg), 0, 0, 12, kBlack);
  DrawText(100, 89, MsgStr(kIntimacyMsg), 0, 0, 12, kBlack);
  char level[16];
  std::snprintf(level, sizeof level, "%d", s.m_petLevel);
  DrawValue(*this, 100, MsgStr(kLevelMsg), 135, 44, level, 0, 12, kBlack);
  DrawValue(*this, 100, MsgStr(kFullnessMsg), 145, 69, FullnessWord(s.m_petHunger), 0, 12, kBlack);
  DrawValue(*this, 100, MsgStr(kIntimacyMsg), 145, 89, IntimacyWord(s.m_petIntimacy), 0, 12, kBlack);
  // Job numbers outside 1000 to 2060 get no command box, picture or accessory; the labels and
  // values above are already drawn by then.
  if (s.m_petJob < 1000 || s.m_petJob > 2060) return;
  FillRect(160, 44, 110, 18, 0xFAE6E6);
  DrawText(206 - 30, 48, "< Command >", 0, 0, 12, kBlack);
  char illust[256];
  CSession::GetPetIllustPath(s.m_petJob, illust, sizeof illust);
  // A missing illustration is no fault: the pet's own sprite stands in for it.
  CBitmapRes* picture =
      CResMgr::GetInstance().Exists(GetUIImagePath(illust)) ? LoadUIBitmap(illust) : nullptr;
  if (picture)
    DrawBitmap(5, 21, picture, true);
  else
    DrawPetSprite(*this, s.m_petJob);
  DrawText(100, 119, MsgStr(kAccessoryMsg), 0, 0, 12, kBlack);
  DrawText(100, 139, MsgStr(s.m_petAccessory != 0 ? kWornMsg : kNotWornMsg), 0, 0, 12, kBlack);
}

// The row is the place in the drop-down list, so the row constants must keep the order in which
// OnCommand adds the texts. The number sent is a separate code: unequip sends 4 and return to egg
// 3.
void UIPetInfoWnd::RunCommand(int row) {
  switch (row) {
    case kFeed:
      if (AskYes(MsgStr(kFeedAskMsg))) SendGameMsg(MM_REQ_01A1, 1);
      return;
    case kPerform:
      SendGameMsg(MM_REQ_01A1, 2);
      return;
    case kUnequip:
      SendGameMsg(MM_REQ_01A1, 4);
      return;
    case kToEgg: {
      SendGameMsg(MM_REQ_01A1, 3);
      // The egg's index has to be read before it is reset below. The item is fetched, its
      // m_isDamaged cleared and the changed item written back; an m_itemIndex of 0 means there is
      // no such item to update.
      ItemInfo egg = g_session.GetInventoryItem(g_session.m_petEggIndex);
      if (egg.m_itemIndex != 0) {
        egg.m_isDamaged = 0;
        g_session.UpdateInventoryItem(egg);
      }
      g_session.m_petEggIndex = -1;
      // Job -1 marks "no pet" for the checks in OnCreate and OnDraw.
      g_session.m_petJob = -1;
      if (UIWindow* items = g_windowMgr.GetWindow(WID_ITEM)) items->Invalidate();
      g_windowMgr.DeleteWindow(WID_PET_INFO);
      return;
    }
    default:
      return;
  }
}

void UIPetInfoWnd::OnCommand(int id) {
  if (id == kCommand) {
    // A list still open from an earlier click is removed first, so the four rows are not added to
    // old ones.
    g_windowMgr.DeleteWindow(WID_DROP_DOWN);
    UIWindow* holder = g_windowMgr.MakeWindow(WID_DROP_DOWN);
    if (!holder) return;
    for (int msg : {592, 593, 595, 594})
      holder->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(MsgStr(msg)), 0, 0, 0);
    holder->SendMsg(this, UM_LIST_SELECTROW, 0, 0, 0, 0);
    holder->Resize(110, 64);
    // The list is told which window it works for; the choice comes back as UM_COMBOBOX_SELECTED
    // and runs RunCommand.
    holder->SendMsg(this, UM_MENU_SETOWNER, WID_PET_INFO, 0, 0, 0);
    int x = 160, y = 44;
    // Turns the command box's corner from window to screen coordinates in place, so the list opens
    // over the box.
    GetAbsPos(x, y);
    holder->UIWindow::Move(x, y);
    return;
  }
  if (id != kRename) return;
  std::string name;
  if (!ConfirmNewName(682, 683, name)) return;
  // The message carries a pointer into the local name, which is valid only until this method
  // returns.
  SendGameMsg(MM_REQ_01A5, reinterpret_cast<intptr_t>(name.c_str()));
  // The flag, the stored name and the hidden controls change together: from the next repaint
  // OnDraw writes the new name where the box stood.
  g_session.m_petNameChanged = 1;
  std::snprintf(g_session.m_petName, sizeof g_session.m_petName, "%s", name.c_str());
  PlaceRenameControls(false);
  Invalidate();
}

intptr_t UIPetInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                               intptr_t val4) {
  switch (message) {
    case UM_COMBOBOX_SELECTED:
      RunCommand(static_cast<int>(val1));
      return 0;
    case UM_ENTER:
    case UM_DEFAULTCMD2: {
      // The name box gets the first claim on Enter; without this check, confirming a name would
      // run the default command and close the window.
      if (message == UM_ENTER && RenameOnEnter(sender)) return 0;
      const int id = message == UM_ENTER ? m_defCmd1 : m_defCmd2;
      if (id != 0) SendMsg(this, UM_COMMAND, id, 0, 0, 0);
      return 0;
    }
    default:
      return UICompanionInfoWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// ---- homunculus ----

UIHomunInfoWnd::UIHomunInfoWnd() : UICompanionInfoWnd(WID_HOMUN_INFO, WI_HOMUNINFO) {}

void UIHomunInfoWnd::OnCreate(int w, int) {
  AddSysButton(this, "close", w - 14, 3, kClose, "Close");
  AddRenameControls(135, 22, 232, 21);
  if (!g_session.m_homunName[0]) {
    const char* job = g_session.GetJobDisplayName(g_session.m_homunState);
    std::snprintf(g_session.m_homunName, sizeof g_session.m_homunName, "%s", job ? job : "");
  }
  m_nameEdit->SetText(g_session.m_homunName);
  // Only bit 0 of m_homunNameChanged tells whether the name was changed; m_homunState holds the
  // job, with -1 for none.
  PlaceRenameControls((g_session.m_homunNameChanged & 1) == 0 && g_session.m_homunState != -1);
  AddBitmapButton(this, Ui("btn_del"), 187, 44, kDelete);
  AddBitmapButton(this, Ui("btn_skill"), 232, 44, kSkills);
  m_feedButton = AddBitmapButton(this, Ui("btn_feed"), kFeedX, kFeedY, kFeed);
  AddGauge<UIHpGauge>(this, kGaugeHomun, 117, 73);
  AddGauge<UISpGauge>(this, kGaugeHomun, 117, 88);
  // The experience bar is made without the warning, as a low value is normal there; the fullness
  // bar keeps it.
  AddBar(this, 101, kExpBarY, &g_session.m_homunExp, &g_session.m_homunNextExp, false);
  AddBar(this, 101, kFullnessBarY, &g_session.m_homunHunger, &kFullnessMax, true);
  SetDefaultCommands(kClose, 0);
}

// The bounds differ from the pet's at both ends: 905 still gives message 674 here but 675 for a
// pet, and 0 to 10 has two words of its own.
const char* UIHomunInfoWnd::IntimacyWord(int32_t intimacy) {
  static constexpr Range kRanges[] = {{0, 3, 1022},    {4, 10, 1021},   {11, 100, 672},  {101, 250, 673},
                                      {251, 750, 669}, {751, 910, 674}, {911, 1000, 675}};
  return Word(kRanges, std::size(kRanges), intimacy);
}

void UIHomunInfoWnd::OnDraw() {
  const CSession& s = g_session;
  ClearSurface(SkinColorRef(2, 2));
  DrawBitmap(0, 0, LoadUIBitmap(Picture("basic_interface\\homuninfo_bg.bmp")), false);
  DrawText(5, 2, MsgStr(936), 0, 0, 12, kBlack);
  DrawText(100, 24, MsgStr(kNameMsg), 0, 0, 12, kBlack);
  DrawText(100, 47, MsgStr(kLevelMsg), 0, 0, 12, kBlack);
  // The labels over the two bars end above them, their letters' tails too.
  DrawText(100, LabelAbove(*this, 105, MsgStr(1019), kExpBarY), MsgStr(1019), 0, 0, 12, kBlack);
  DrawText(100, LabelAbove(*this, 131, MsgStr(kFullnessMsg), kFullnessBarY), MsgStr(kFullnessMsg), 0, 0, 12,
           kBlack);
  DrawText(100, 159, MsgStr(kIntimacyMsg), 0, 0, 12, kBlack);
  DrawText(InsideRight(*this, 216, MsgStr(kAccessoryMsg), 0), 105, MsgStr(kAccessoryMsg), 0, 0, 12, kBlack);
  // The intimacy's colon keeps its column unless the label reaches it; the word follows the colon.
  const int colon = ValueColumn(*this, 140, 100, MsgStr(kIntimacyMsg), 0, 12);
  DrawText(colon, 159, ":", 0, 0, 12, kBlack);
  DrawCombatValues(*this, s.m_homunCombat);
  if (s.m_homunNameChanged & 1) DrawChangedName(s.m_homunName);
  char text[48];
  std::snprintf(text, sizeof text, "%d", s.m_homunLevel);
  DrawValue(*this, 100, MsgStr(kLevelMsg), 135, 47, text, 0, 12, kBlack);
  if (s.m_homunState == -1) return;  // no homunculus class: no values
  DrawHpSp(*this, s.m_homunHp, s.m_homunMaxHp, s.m_homunSp, s.m_homunMaxSp);
  std::snprintf(text, sizeof text, "%d", s.m_homunNextExp);
  DrawValueRight(*this, 100, MsgStr(1019), 200, 104, text);
  std::snprintf(text, sizeof text, "%d / %d", s.m_homunHunger, kFullnessMax);
  DrawValueRight(*this, 100, MsgStr(kFullnessMsg), 200, 130, text);
  if (s.m_homunAccessory == 0) {
    // Beside the fullness, which ends on x 200, and inside the window's edge.
    constexpr int kFullnessEnd = 200;
    const char* none = MsgStr(kNotWornMsg);
    // The text moves left from 220 to fit the window, but not so far that it touches the fullness
    // number; what still does not fit is cut on the next line.
    const int x = std::max(kFullnessEnd + kLabelGap, InsideRight(*this, 220, none, 0));
    DrawText(x, 130, FitText(none, m_w - 4 - x, 0, 12, 0).c_str(), 0, 0, 12, kBlack);
  } else {
    ItemInfo accessory;
    accessory.SetItemId(s.m_homunAccessory);
    DrawItemIconByName(235, 122, accessory.m_itemName.c_str(), 1);
  }
  DrawIntimacy(colon + 10, IntimacyWord(s.m_homunIntimacy));
}

void UIHomunInfoWnd::DrawIntimacy(int x, const char* word) {
  constexpr int kGap = 6;
  const int width = GetTextWidth(word, 0, 0, 12, 0);
  int room = m_w - kGap - x;
  if (m_feedButton) {
    // The button keeps its place unless the word reaches it, and never leaves the window; a word longer
    // than the room left before it is cut with "...".
    const int button = m_feedButton->GetWidth();
    // With x 150 a word 50 wide wants 206, so the button stays at 210; one 70 wide moves it to
    // 226. In a window 280 wide with a button of 40 the limit is 234, leaving the word 234 - 6 -
    // 150 = 78 pixels. The inner max keeps the upper bound from falling below kFeedX, which
    // std::clamp requires.
    const int buttonX = std::clamp(x + width + kGap, kFeedX, std::max(kFeedX, m_w - button - kGap));
    // This runs on each repaint, so the button is moved only when its place really changes.
    if (buttonX != m_feedButton->GetX()) m_feedButton->Move(buttonX, kFeedY);
    room = buttonX - kGap - x;
  }
  DrawText(x, 159, width > room ? FitText(word, room, 0, 12, 0).c_str() : word, 0, 0, 12, kBlack);
}

void UIHomunInfoWnd::OnCommand(int id) {
  switch (id) {
    case kSkills:
      ToggleSkillList(WID_HOMUN_SKILL_LIST);
      return;
    case kFeed:
      if (AskYes(MsgStr(kFeedAskMsg))) SendGameMsg(MM_REQ_022D, 1);
      return;
    case kDelete:
      // Deleting the homunculus needs a yes first. After the request its skill list is closed too,
      // and this window goes last, since nothing may use it afterwards.
      if (!AskYes(MsgStr(955))) return;
      SendGameMsg(MM_REQ_022D, 2);
      g_windowMgr.DeleteWindow(WID_HOMUN_SKILL_LIST);
      g_session.m_homunActive = 0;
      g_windowMgr.DeleteWindow(WID_HOMUN_INFO);
      return;
    case kRename: {
      std::string name;
      if (!ConfirmNewName(938, 939, name)) return;
      SendGameMsg(MM_CASE_199, reinterpret_cast<intptr_t>(name.c_str()));
      g_session.m_homunNameChanged = 1;
      std::snprintf(g_session.m_homunName, sizeof g_session.m_homunName, "%s", name.c_str());
      PlaceRenameControls(false);
      Invalidate();
      return;
    }
    default:
      return;
  }
}

// ---- mercenary ----

UIMercenaryInfoWnd::UIMercenaryInfoWnd() : UICompanionInfoWnd(WID_MERCENARY_INFO, WI_MERCINFO) {}

// No rename controls are made for a mercenary, so RenameOnEnter finds no name box and Enter does
// nothing in this window.
void UIMercenaryInfoWnd::OnCreate(int w, int) {
  AddSysButton(this, "close", w - 14, 3, kClose, "Close");
  AddBitmapButton(this, Ui("btn_fired"), 187, 44, kDismiss);
  AddBitmapButton(this, Ui("btn_skill"), 232, 44, kSkills);
  AddGauge<UIHpGauge>(this, kGaugeMerc, 117, 73);
  AddGauge<UISpGauge>(this, kGaugeMerc, 117, 88);
  SetDefaultCommands(kClose, 0);
}

// Each title covers ten job numbers, and the message numbers do not follow the job order: 6027
// gives 1183 and 6037 gives 1182. Any other job, -1 included, gets 1367.
int UIMercenaryInfoWnd::TitleMsg(int32_t job) {
  if (job >= 6017 && job <= 6026) return 1181;
  if (job >= 6027 && job <= 6036) return 1183;
  if (job >= 6037 && job <= 6046) return 1182;
  return 1367;
}

void UIMercenaryInfoWnd::OnDraw() {
  const CSession& s = g_session;
  ClearSurface(SkinColorRef(2, 2));
  DrawBitmap(0, 0, LoadUIBitmap(Picture("basic_interface\\homuninfo_bg.bmp")), false);
  DrawText(5, 2, MsgStr(TitleMsg(s.m_mercJob)), 0, 0, 12, kBlack);
  DrawText(100, 24, MsgStr(kNameMsg), 0, 0, 12, kBlack);
  DrawText(100, 47, MsgStr(kLevelMsg), 0, 0, 12, kBlack);
  DrawText(100, 111, MsgStr(1184), 0, 0, 12, kBlack);
  DrawText(100, 135, MsgStr(1185), 0, 0, 12, kBlack);
  DrawText(100, 159, MsgStr(1186), 0, 0, 12, kBlack);
  DrawText(230, 133, MsgStr(1187), 0, 0, 12, kBlack);
  DrawCombatValues(*this, s.m_mercCombat);
  const int nameX = NameX(*this);
  // The grey copy one pixel to the right goes first and forms a shadow under the black name.
  DrawText(nameX + 1, 24, s.m_mercName, 0, 0, 12, kGrey);
  DrawText(nameX, 24, s.m_mercName, 0, 0, 12, kBlack);
  char text[64];
  std::snprintf(text, sizeof text, "%d", s.m_mercLevel);
  DrawValue(*this, 100, MsgStr(kLevelMsg), 135, 47, text, 0, 12, kBlack);
  if (s.m_mercJob == -1) return;  // no mercenary class: no values
  DrawHpSp(*this, s.m_mercHp, s.m_mercMaxHp, s.m_mercSp, s.m_mercMaxSp);
  // The end of service is in seconds since 1970. Going through uint32_t keeps a value with the top
  // bit set from turning into a negative time.
  const std::time_t end = static_cast<std::time_t>(static_cast<uint32_t>(s.m_mercValues[0]));
  std::tm local{};
  // The date's format is itself a message text, and the time is shown in the computer's time zone.
  // strftime returns 0 when the result does not fit in text, and then no date is drawn.
  if (localtime_r(&end, &local) && std::strftime(text, sizeof text, MsgStr(1260), &local) > 0)
    DrawValue(*this, 100, MsgStr(1184), 155, 111, text, 0, 12, kRed);
  // Loyalty and summons beside their labels; the kill count under its label.
  std::snprintf(text, sizeof text, "%d", s.m_mercValues[1]);
  DrawValue(*this, 100, MsgStr(1185), 170, 133, text, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d", s.m_mercValues[2]);
  DrawValue(*this, 100, MsgStr(1186), 170, 157, text, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d", s.m_mercValues[3]);
  DrawText(245, 157, text, 0, 1, 14, kBlack);
}

void UIMercenaryInfoWnd::OnCommand(int id) {
  switch (id) {
    case kSkills:
      ToggleSkillList(WID_MERC_SKILL_LIST);
      return;
    case kRename:
      Invalidate();
      return;
    case kDismiss:
      // Follows the homunculus's deletion: ask, send the request, close the skill list, clear the
      // session's flag and delete this window last.
      if (!AskYes(MsgStr(1370))) return;
      SendGameMsg(MM_REQ_029F, 2);
      g_windowMgr.DeleteWindow(WID_MERC_SKILL_LIST);
      g_session.m_hasMercenary = 0;
      g_windowMgr.DeleteWindow(WID_MERCENARY_INFO);
      return;
    default:
      return;
  }
}
