// The skill tree window's drawing: the frame, the list rows, the grid with its marks and the character.
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "net/LoginRecords.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/windows/UICharPreview.h"
#include "ui/windows/items/SkillWindows.h"
#include "ui/windows/items/UISkillListWnd.h"

#include <string>

namespace {

// Both views use this geometry. The 42 visible cells are six rows of seven, the same count as the
// arrow arrays in the window class.
constexpr int kTreeColumns = 7, kCellW = 68, kCellH = 56, kRowH = 32, kVisibleCells = 42;
// Colours keep red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr uint32_t kFrameGrey = 0xC3C3C3, kWhite = 0xFFFFFF, kLinkMark = 0x9314FF, kRaiseFill = 0xCCC0FF,
                   kRaiseBox = 0xC1B6FF, kBlue = 0xFF0000, kRed = 0x0000FF, kGrey = ColorRef(120, 120, 120);
constexpr int kBarStep = 5;
constexpr const char* kFallbackIcon = "qj_totutonulasofe";
// The character's picture: the sitting pose, a frame every 300 ms, three frames in a round; it stands in
// the white box at the lower left that the tree view repaints every frame.
constexpr int kCharacterAction = 23, kFrameMs = 300, kFramesPerRound = 3;
constexpr int kBoxLeft = 22, kBoxTop = 200, kBoxWidth = 42, kBoxBottomMargin = 32;

// A bitmap that did not load measures 0, so positions worked out from a missing piece do not read
// through null.
int Width(const CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(const CBitmapRes* b) { return b ? b->GetHeight() : 0; }

// A bar of three pieces along the window at y: left at 17, right at the edge, the middle every 5 pixels
// from 29; bottom bars stand on the bottom edge.
void DrawBar(UIWindow& w, const char* stem, bool bottom) {
  const std::string base = std::string(plat::Cp949("유저인터페이스\\basic_interface\\")) + stem;
  CBitmapRes* left = LoadUIBitmap((base + "_left.bmp").c_str());
  CBitmapRes* mid = LoadUIBitmap((base + "_mid.bmp").c_str());
  CBitmapRes* right = LoadUIBitmap((base + "_right.bmp").c_str());
  // Each piece of a bottom bar is lifted by its own height, so pieces of different heights still
  // stand on the same edge.
  auto y = [&](const CBitmapRes* b) { return bottom ? w.GetHeight() - Height(b) : 0; };
  // Rounded up, so a remainder of the span still gets a piece: a width of 280 leaves 239 pixels
  // and gives 48 pieces, the last at x 264.
  const int pieces = (w.GetWidth() - 41 + kBarStep - 1) / kBarStep;
  for (int i = 0; i < pieces; ++i) w.DrawBitmap(29 + kBarStep * i, y(mid), mid, false);
  w.DrawBitmap(17, y(left), left, false);
  w.DrawBitmap(w.GetWidth() - Width(right), y(right), right, false);
}

}  // namespace

// The tree view is painted in full only while m_relayout is set; other calls repaint just the
// white box and the character, so a change to levels, marks or scrolling has to set m_relayout to
// become visible. The list view is painted whole on every call.
void UISkillListWnd::OnDraw() {
  if (!IsListView() && !m_relayout) {
    FillRect(kBoxLeft, kBoxTop, kBoxWidth, m_h - kBoxTop - kBoxBottomMargin, kWhite);
    DrawCharacter();
    return;
  }
  DrawFrame();
  if (IsListView()) {
    DrawListRows();
  } else {
    DrawTree();
    DrawCharacter();
  }
  m_relayout = false;
}

void UISkillListWnd::DrawFrame() {
  ClearSurface(kUIColorKey);
  FillRect(17, 20, m_w - 17, m_h - 52, kWhite);
  DrawBox(17, 0, m_w - 17, m_h, kFrameGrey);
  DrawBox(19, 2, m_w - 21, m_h - 4, kFrameGrey);
  DrawBar(*this, "skill_upbar", false);
  DrawBar(*this, "skill_botbar", true);
  DrawText(41, 6, MsgStr(283), 0, 0, 12, kWhite);
  DrawText(40, 5, MsgStr(283), 0, 0, 12, 0);
  const std::string points = FormatMsg(MsgStr(284), {m_points});
  DrawText(IsListView() ? 30 : 80, m_h - 23, points.c_str(), 0, 0, 12, 0);
}

void UISkillListWnd::DrawListRows() {
  for (int i = 0; i < m_visibleRows; ++i) {
    const SkillInfo* entry = EntryAt(m_firstRow + i);
    if (!entry) break;
    const int y = 30 + kRowH * i;
    SkillRowLook look;
    look.highlight = m_hover == m_firstRow + i;
    look.useLevel = HasSpAmounts(*entry) ? UseLevelOf(*entry) : 0;
    look.sp = entry->m_spCost;
    look.pending = m_isPending;
    look.greyIcon = true;
    // Raised means the local level is above the session's: 5 here against 3 in the session marks
    // points not yet applied.
    look.raised = entry->m_level > g_session.GetSkill(entry->m_skillId).m_level;
    look.fallbackIcon = kFallbackIcon;
    DrawSkillRow(*this, y, *entry, look);
  }
}

// Paints in layers: empty cells, the marks of the hovered skill's linked cells, then each skill's
// highlight, icon, level and name. The marks must come before the icons, as both fill the same
// cell.
void UISkillListWnd::DrawTree() {
  const int firstCell = kTreeColumns * m_firstRow;
  // Turns a visible cell into its frame's top left corner: cell 9 is column 2 of row 1, so x is 72
  // + 136 = 208 and y is 40 + 56 = 96.
  auto framePoint = [](int v, int& x, int& y) {
    x = 72 + kCellW * (v % kTreeColumns);
    y = 40 + kCellH * (v / kTreeColumns);
  };
  CBitmapRes* empty = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\no_skill.bmp"));
  for (int v = 0; v < kVisibleCells; ++v) {
    if (g_session.IsSkillTreePositionUsed(m_tab, firstCell + v)) continue;
    int x, y;
    framePoint(v, x, y);
    DrawBitmap(x + 4, y + 4, empty, true);
  }
  bool linked = false;
  // Marked positions count from the top of the tree, so the cells scrolled away are subtracted:
  // with m_firstRow 2, position 23 becomes cell 9. While the hovered skill has marks, the raise
  // highlights below are left out.
  if (const SkillInfo* hovered = EntryAt(m_hover); hovered && !hovered->m_markedPositions.empty()) {
    linked = true;
    for (int32_t p : hovered->m_markedPositions) {
      const int u = p - firstCell;
      if (u < 0 || u >= kVisibleCells) continue;
      const int x = 75 + kCellW * (u % kTreeColumns), y = 43 + kCellH * (u / kTreeColumns);
      FillRect(x, y, 26, 26, kLinkMark);
      DrawBox(x - 1, y - 1, 28, 28, kLinkMark);
    }
  }
  char text[32];
  for (const SkillInfo& entry : m_pendingLists[m_tab]) {
    const int v = entry.m_treePosition - firstCell;
    // A skill with a negative tree position has no cell and is not drawn; the others drop out
    // while their row is scrolled away.
    if (entry.m_treePosition < 0 || v < 0 || v >= kVisibleCells) continue;
    int X, Y;
    framePoint(v, X, Y);
    if (!linked && m_points > 0 && entry.m_isValid && entry.m_upgradable) {
      FillRect(X + 3, Y + 3, 26, 26, kRaiseFill);
      DrawBox(X + 2, Y + 2, 28, 28, kRaiseBox);
    }
    CBitmapRes* icon = LoadSkillIcon(entry.m_idName);
    if (!icon) icon = LoadSkillIcon(kFallbackIcon);
    if (entry.m_level == 0)
      DrawBitmapGray(X + 4, Y + 4, icon, true);
    else
      DrawBitmap(X + 4, Y + 4, icon, true);
    if (entry.m_level > 0) {
      const uint32_t levelColor = entry.m_level > g_session.GetSkill(entry.m_skillId).m_level ? kBlue : 0;
      const int centre = X + 16;
      if (HasSpAmounts(entry)) {
        const int use = UseLevelOf(entry);
        // Use level and level are two texts in different colours, so both are measured and then
        // centred as one: widths 7 and 13 start 10 pixels left of the centre. Red marks a use
        // level other than the full one.
        char first[16];
        std::snprintf(first, sizeof first, "%d", use);
        std::snprintf(text, sizeof text, "/%d", entry.m_level);
        const int w1 = GetTextWidth(first, 0, 0, 12, 0), w2 = GetTextWidth(text, 0, 0, 12, 0);
        const int x = centre - (w1 + w2) / 2;
        DrawText(x, Y + 30, first, 0, 0, 12, use == entry.m_level ? 0 : kRed);
        DrawText(x + w1, Y + 30, text, 0, 0, 12, levelColor);
      } else {
        std::snprintf(text, sizeof text, "%d", entry.m_level);
        DrawText(centre - GetTextWidth(text, 0, 0, 12, 0) / 2, Y + 30, text, 0, 0, 12, levelColor);
      }
    }
    // The name is cut to 48 pixels and centred in a strip that starts 8 pixels left of the frame,
    // so a name 40 pixels wide starts at X - 4.
    const std::string name = FitText(entry.GetDisplayName(), kNameWidth, 0, kNameFont, 0);
    const int nameX = X + kNameLeft + (kNameWidth - GetTextWidth(name.c_str(), 0, 0, kNameFont, 0)) / 2;
    DrawText(nameX, Y + kNameTop, name.c_str(), 0, 0, kNameFont, entry.m_level > 0 ? 0 : kGrey);
  }
}

// Draws the player's own figure from the looks held in the session. Without frames for the action
// the figure stays on frame 0 and the animation start is not moved.
void UISkillListWnd::DrawCharacter() {
  CharacterInfo look;
  look.job = static_cast<uint16_t>(g_session.GetSpriteJob());
  look.hairStyle = static_cast<uint16_t>(g_session.m_hairStyle);
  look.hairColor = static_cast<uint16_t>(g_session.m_hairPalette);
  look.bodyColor = static_cast<uint16_t>(g_session.m_bodyPalette);
  CharSlotView view;
  view.Fill(look, g_session.GetSex(), false);
  if (view.Empty()) return;
  const auto* body = dynamic_cast<const CActRes*>(CResMgr::GetInstance().Get(view.act[0].c_str()));
  const int count = body ? body->GetMotionCount(kCharacterAction) : 0;
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the millisecond clock wraps. Once motion reaches
  // three the round restarts from now, so a long gap between draws begins a new round.
  int motion = count > 0 ? static_cast<int>((now - m_animStart) / kFrameMs) / count : 0;
  if (motion >= kFramesPerRound) {
    m_animStart = now;
    motion = 0;
  }
  // Only the box is repainted each frame: the figure stands on its bottom edge and is kept inside it, or
  // what it drew over the footer or the grid would stay there. An action of fewer frames than the round
  // shows them in turn.
  view.x = 48;
  view.y = m_h - kBoxBottomMargin;
  view.clipLeft = kBoxLeft, view.clipTop = kBoxTop;
  view.clipRight = kBoxLeft + kBoxWidth, view.clipBottom = m_h - kBoxBottomMargin;
  view.action = kCharacterAction;
  view.frame = count > 0 ? motion % count : 0;
  DrawCharPreview(*this, view, now - m_animStart, 0);
}
