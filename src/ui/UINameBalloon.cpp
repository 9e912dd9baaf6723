// The name balloon over the actor or ground item under the cursor, laid out in rows or in vertical columns.
#include "ui/UINameBalloon.h"

#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "res/EmblemRes.h"
#include "res/Res.h"

#include <algorithm>

namespace {

// Turns a name record or a single text into lines, sizes the window around them and draws them
// outlined, with an optional emblem before the text. SetNameInfo and SetText store the lines and
// the content size; SetEmblem then enlarges the window from that stored size, so it has to come
// after them. Measuring and drawing use the same font height and bold switch, which keeps the text
// inside the measured window. The vertical class shares the line building and swaps the two axes.
int FontHeight() { return GetBalloonTextHeight(); }
int Bold() { return GetBalloonSwitch2(); }

// "%s『%s』" on the Korean service, else the given form with brackets.
std::string Pair(const std::string& a, const std::string& b, const char* open, const char* close) {
  if (g_serviceType == 0) return a + plat::Cp949("『") + b + plat::Cp949("』");
  return a + open + b + close;
}

}  // namespace

int UINameBalloon::TextWidth(const std::string& text) const {
  return GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, FontHeight(), Bold());
}

int UINameBalloon::TextLength(const std::string& text) const {
  return GetVerticalTextHeight(text.c_str(), static_cast<int>(text.size()), 0, FontHeight(), Bold());
}

const CBitmapRes* UINameBalloon::Emblem() const {
  if (m_emblemName.empty()) return nullptr;
  CResMgr& res = CResMgr::GetInstance();
  // A name without a resource ends here, and the cast below turns a resource of another type into
  // null. OnDraw then starts the text at its plain margin of 4.
  if (!res.Exists(m_emblemName.c_str())) return nullptr;
  const auto* emblem = dynamic_cast<CEmblemRes*>(res.Get(m_emblemName.c_str()));
  return emblem ? &emblem->GetBitmap() : nullptr;
}

template <typename Measure>
int UINameBalloon::BuildLines(const ActorNameRecord& record, int cut, Measure measure) {
  m_lines.clear();
  std::string name = record.name;
  // With cut set, "Abc#12" becomes "Abc"; a name without '#' stays whole.
  if (cut) {
    const size_t hash = name.find('#');
    if (hash != std::string::npos) name.resize(hash);
  }
  int content = 0;
  // This layout puts the fourth text above the name and leaves out the second and third. The
  // minimum of 32 applies just when the fourth text is there: a name measuring 10 gives 18 alone,
  // but 32 below a fourth text.
  if (GetBalloonSwitch1()) {
    if (!record.fourth.empty()) {
      m_lines.push_back(record.fourth);
      content = std::max(32, measure(record.fourth) + 8);
    }
    m_lines.push_back(name);
    return std::max(content, measure(name) + 8);
  }
  m_lines.push_back(record.second.empty() ? name : Pair(name, record.second, " (", ")"));
  // The 8 is a margin of 4 at both ends. A first line measuring 50 gives 58; if the next one
  // measures 70, the result rises to 78.
  content = std::max(32, measure(m_lines.back()) + 8);
  if (!record.third.empty()) {
    m_lines.push_back(Pair(record.third, record.fourth, " [", "]"));
    content = std::max(content, measure(m_lines.back()) + 8);
  }
  return content;
}

void UINameBalloon::SetText(const char* text) {
  const std::string t = text ? text : "";
  if (!m_lines.empty() && m_lines[0] == t) return;
  m_lines.assign(1, t);
  m_contentWidth = std::max(32, TextWidth(t) + 8);
  Resize(m_contentWidth, FontHeight() + 8);
  Invalidate();
}

void UINameBalloon::SetNameInfo(const ActorNameRecord& record, int cut) {
  m_contentWidth = BuildLines(record, cut, [this](const std::string& s) { return TextWidth(s); });
  // Two rows at a font height of 12 give 2 * 14 + 6 = 34: OnDraw starts them at 4 and 18, which
  // leaves 4 pixels below the second.
  Resize(m_contentWidth, static_cast<int>(m_lines.size()) * (FontHeight() + 2) + 6);
  Invalidate();
}

void UINameBalloon::SetEmblem(const char* name) {
  m_emblemName = name ? name : "";
  // Adding to m_contentWidth and not to the current width keeps a second call from widening the
  // window again. The height is raised to at least the 24 pixels OnDraw reserves for the emblem.
  if (!m_emblemName.empty()) Resize(m_contentWidth + 25, std::max(m_h, 24));
  Invalidate();
}

void UINameBalloon::OnDraw() {
  ClearSurface(kUIColorKey);
  int x = 4;
  if (const CBitmapRes* emblem = Emblem()) {
    DrawBitmap(4, (m_h - 24) / 2, emblem, true);
    // Leaves 4 pixels after an emblem that takes 4 to 28. This happens just when the bitmap was
    // found, so a missing emblem leaves no hole before the text.
    x = 32;
  }
  const int step = FontHeight() + 2;
  for (size_t i = 0; i < m_lines.size(); ++i)
    DrawTextOutline(x, 4 + static_cast<int>(i) * step, m_lines[i].c_str(), 0, m_textColor, m_outlineColor, 0,
                    FontHeight(), Bold());
}

void UIVerticalNameBalloon::SetText(const char* text) {
  const std::string t = text ? text : "";
  if (!m_lines.empty() && m_lines[0] == t) return;
  m_lines.assign(1, t);
  m_contentHeight = std::max(32, TextLength(t) + 8);
  Resize(FontHeight() + 8, m_contentHeight);
  Invalidate();
}

void UIVerticalNameBalloon::SetNameInfo(const ActorNameRecord& record, int cut) {
  m_contentHeight = BuildLines(record, cut, [this](const std::string& s) { return TextLength(s); });
  // Lines stand side by side here, so their number sets the width and the longest one the height.
  Resize(static_cast<int>(m_lines.size()) * (FontHeight() + 2) + 6, m_contentHeight);
  Invalidate();
}

void UIVerticalNameBalloon::SetEmblem(const char* name) {
  m_emblemName = name ? name : "";
  if (!m_emblemName.empty()) Resize(std::max(m_w, 24), m_contentHeight + 25);
  Invalidate();
}

void UIVerticalNameBalloon::OnDraw() {
  ClearSurface(kUIColorKey);
  int y = 4;
  if (const CBitmapRes* emblem = Emblem()) {
    DrawBitmap((m_w - 24) / 2, 0, emblem, true);
    // The emblem sits at the top edge, so the columns begin after its 24 pixels and a gap of 4.
    y = 28;
  }
  const int step = FontHeight() + 2;
  for (size_t i = 0; i < m_lines.size(); ++i)
    DrawTextOutlineShifted(4 + static_cast<int>(i) * step, y, m_lines[i].c_str(), 0, m_textColor,
                           m_outlineColor, 0, FontHeight(), Bold());
}
