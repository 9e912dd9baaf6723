// The input-method windows: the candidate page (51), a short text box (52) and the Traditional Chinese
// phonetic composition (85).
#include "ui/windows/social/ImeWindows.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFontHeight = 12;
constexpr int kGap = 8;          // after each candidate's text
constexpr int kRowPadding = 22;  // the frame and arrows around a row of candidates
constexpr int kVerticalType = 2;
constexpr int kPhoneticType = 4;
constexpr int kTallWidth = 120;
constexpr uint32_t kBlack = 0, kRed = 0x0000FF, kArrowOn = 0xFF9F70, kArrowOff = 0xD2D2D2;

}  // namespace

std::string UIImeCandidateWnd::Label(int i) const {
  char number[16];
  std::snprintf(number, sizeof number, "%d ", i + 1);
  return number + m_candidates[static_cast<size_t>(i)];
}

void UIImeCandidateWnd::Fit() {
  int width = 0;
  for (int i = 0; i < m_record.count; ++i) {
    const std::string label = Label(i);
    const int w = GetTextWidth(label.c_str(), 0, 0, kFontHeight, 0) + kGap;
    width = g_languageType == kVerticalType ? std::max(width, w) : width + w;
  }
  // The tall list keeps its height (nine rows and the page text fit the height it is made with) and the width
  // it is made with at least, or short candidates would push the page text, which ends at x = 110, out of it.
  const int least = g_languageType == kVerticalType ? kTallWidth : 0;
  Resize(std::max(least, kRowPadding + width), m_h);
}

intptr_t UIImeCandidateWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                    intptr_t val3, intptr_t val4) {
  if (message != UM_IME_CANDIDATES) return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  if (!val1 || !val2) return 0;
  std::memcpy(&m_record, reinterpret_cast<const void*>(val2), sizeof m_record);
  m_record.count = std::clamp(m_record.count, 0, kPageSize);
  // Only the page's texts are read: a sender may pass no more pointers than the page holds.
  const auto* texts = reinterpret_cast<const char* const*>(val1);
  for (int i = 0; i < kPageSize; ++i)
    m_candidates[static_cast<size_t>(i)] = i < m_record.count && texts[i] ? texts[i] : "";
  Fit();
  Invalidate();
  return 0;
}

void UIImeCandidateWnd::DrawArrows() {
  FillTriangle(8, 18, 14, 10, 14, 26, m_record.page > 0 ? kArrowOn : kArrowOff);
  FillTriangle(m_w - 8, 18, m_w - 14, 10, m_w - 14, 26,
               m_record.page < m_record.lastPage ? kArrowOn : kArrowOff);
}

void UIImeCandidateWnd::OnDraw() {
  DrawSysBoxFrame(0, 0, m_w, m_h);
  switch (g_languageType) {
    case 0:
    case 3:
    case kPhoneticType: {
      const bool markSelected = g_languageType != 0;
      int x = 14;
      for (int i = 0; i < m_record.count; ++i) {
        const std::string label = Label(i);
        DrawText(x, 12, label.c_str(), 0, 0, kFontHeight,
                 markSelected && i == m_record.selected ? kRed : kBlack);
        x += GetTextWidth(label.c_str(), 0, 0, kFontHeight, 0) + kGap;
      }
      DrawArrows();
      break;
    }
    case kVerticalType: {
      for (int i = 0; i < m_record.count; ++i) {
        const std::string label = Label(i);
        const int y = 12 + 20 * i;
        if (i == m_record.selected)
          FillRect(8, y - 2, GetTextWidth(label.c_str(), 0, 0, kFontHeight, 0) + 4, 16, SkinColorRef(6, 2));
        DrawText(10, y, label.c_str(), 0, 0, kFontHeight, kBlack);
      }
      char page[32];
      std::snprintf(page, sizeof page, "%d / %d", m_record.page + 1, m_record.lastPage + 1);
      DrawTextRight(110, 192, page, 0, 0, kFontHeight, kBlack);
      break;
    }
    default:
      break;
  }
}

intptr_t UIImeStringWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  if (message != UM_IME_STRING) return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  if (!val1) return 0;
  m_text = reinterpret_cast<const char*>(val1);
  const int textWidth = GetTextWidth(m_text.c_str(), 0, 0, kFontHeight, 0) + 20;
  const int width = std::max(34, (textWidth + 27) / 28 * 28);
  if (width != m_w) Resize(width, 34);
  Invalidate();
  return 0;
}

void UIImeStringWnd::OnDraw() {
  DrawSysBoxFrame(0, 0, m_w, m_h);
  DrawText(10, 12, m_text.c_str(), 0, 0, kFontHeight, kBlack);
}

void UIImeCompositionWnd::OnDraw() {
  if (g_languageType != kPhoneticType) return;
  FillRect(1, 1, m_w - 2, m_h - 2, SkinColorRef(2, 2));
  const uint32_t border = SkinColorRef(22, 2);
  FillRect(0, 0, m_w, 1, border);
  FillRect(0, m_h - 1, m_w, 1, border);
  FillRect(0, 0, 1, m_h, border);
  FillRect(m_w - 1, 0, 1, m_h, border);
  const char* text = g_language ? g_language->GetCompositionText() : "";
  const size_t length = text ? std::strlen(text) : 0;
  for (int cell = 0; cell < kCells && static_cast<size_t>(2 * cell + 2) <= length; ++cell)
    DrawText(2 + kCellWidth * cell, 2, text + 2 * cell, 2, 0, kFontHeight, kBlack);
}
