// The monster info window: the report's values in two columns, the nine element cells and the monster's
// picture from its sprite.
#include "ui/windows/general/UIMonsterInfoWnd.h"

#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "ui/LabelColumn.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMsgTitle = 406, kMsgName = 407, kMsgLevel = 408, kMsgHp = 409, kMsgDefence = 270;
constexpr int kMsgSize = 410, kMsgRace = 411, kMsgMagicDefence = 412, kMsgElement = 413;
constexpr int kMsgFirstElement = 414;  // 414 to 423: neutral, water, ..., undead
constexpr int kMsgFirstSize = 443;     // 443 to 445: small, medium, large
constexpr int kFontHeight = 12;
constexpr uint32_t kBlack = 0;
constexpr int kCellW = 70, kCellH = 16;
// A picture this wide or high is drawn at half size.
constexpr int kHalfSizeFrom = 200;
constexpr int kPictureX = 60, kPictureY = 102;

const char* const kRaces[] = {"Unknown", "Undead", "Animal", "Plant", "Insect",
                              "Marine",  "Devil",  "Human",  "Angel", "Dragon"};

struct Cell {
  int x, y;
};
// Water, earth, fire, wind, poison, holy, shadow, ghost, undead.
constexpr Cell kCells[9] = {{120, 110}, {120, 128}, {120, 146}, {200, 110}, {200, 128},
                            {200, 146}, {280, 110}, {280, 128}, {280, 146}};

template <class T>
const T* Load(const std::string& name) {
  return dynamic_cast<const T*>(CResMgr::GetInstance().Get(name.c_str()));
}

// ARGB 1555 to the surface's 0xAARRGGBB.
uint32_t From1555(uint32_t c) {
  const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

}  // namespace

int32_t UIMonsterInfoWnd::GetHp() const {
  return static_cast<int32_t>(static_cast<uint32_t>(m_report[8]) | static_cast<uint32_t>(m_report[9]) << 8 |
                              static_cast<uint32_t>(m_report[10]) << 16 |
                              static_cast<uint32_t>(m_report[11]) << 24);
}

const char* UIMonsterInfoWnd::SizeText(int16_t size) {
  return size >= 0 && size <= 2 ? MsgStr(kMsgFirstSize + size) : nullptr;
}

const char* UIMonsterInfoWnd::RaceText(int16_t race) {
  return race >= 0 && race < static_cast<int16_t>(std::size(kRaces)) ? kRaces[race] : nullptr;
}

// The element type is the value modulo 20 (the tens carry the element's level); a remainder outside the ten
// types, or a negative one, draws nothing.
const char* UIMonsterInfoWnd::ElementText(int16_t element) {
  const int type = element % 20;
  return type >= 0 && type <= 9 ? MsgStr(kMsgFirstElement + type) : nullptr;
}

void UIMonsterInfoWnd::OnCreate(int width, int height) {
  const std::string ui = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, ui + "btn_ok", width - 46, height - 24, ID_OK);
  SetDefaultCommands(ID_OK, GetDefaultCommand2());
}

void UIMonsterInfoWnd::OnDraw() {
  ClearSurface(SkinColorRef(2, 2));
  DrawTitleBar(0, nullptr);
  DrawBgBitmap(17, nullptr);
  DrawButtonBar(2);
  const char* title = MsgStr(kMsgTitle);
  DrawTitleText(16, 2, title, kTitleStripHeight, m_w);
  char number[16];
  auto numberText = [&](int32_t v) {
    std::snprintf(number, sizeof number, "%d", v);
    return number;
  };
  // A label at its place and its value in the column beside it, or past the label where our font makes the
  // label wider than its column.
  auto row = [&](int x, int y, int msg, int column, const char* value) {
    const char* label = MsgStr(msg);
    DrawText(x, y, label, 0, 0, kFontHeight, kBlack);
    if (value)
      DrawText(ValueColumn(*this, column, x, label, 0, kFontHeight), y, value, 0, 0, kFontHeight, kBlack);
  };
  // The monster's own name is not in the report.
  row(120, 30, kMsgName, 160, "Monster");
  row(120, 50, kMsgLevel, 160, numberText(GetLevel()));
  row(120, 70, kMsgHp, 160, numberText(GetHp()));
  row(120, 90, kMsgDefence, 160, numberText(GetDefence()));
  row(260, 30, kMsgSize, 300, SizeText(GetSize()));
  row(260, 50, kMsgRace, 300, RaceText(GetRace()));
  row(260, 70, kMsgMagicDefence, 300, numberText(GetMagicDefence()));
  row(260, 90, kMsgElement, 300, ElementText(GetElement()));
  const uint32_t edge = SkinColorRef(22, 2), inside = SkinColorRef(2, 2);
  for (int i = 0; i < 9; ++i) {
    const Cell& c = kCells[i];
    FillRect(c.x, c.y, kCellW, kCellH, edge);
    FillRect(c.x + 1, c.y + 1, kCellW - 2, kCellH - 2, inside);
    char text[64];
    std::snprintf(text, sizeof text, "%s:%d", MsgStr(kMsgFirstElement + 1 + i), GetElementValue(i));
    const int w = GetTextWidth(text, 0, 0, kFontHeight, 0);
    DrawText(c.x + (kCellW - w) / 2, c.y + 2, text, 0, 0, kFontHeight, edge);
  }
  DrawPicture();
}

// The first layer of the first frame of the first action, centred on its place; a large picture at half size.
void UIMonsterInfoWnd::DrawPicture() {
  const char* sprite = g_session.GetJobSpriteName(GetMonsterClass());
  if (!sprite || !*sprite || !m_surface) return;
  const std::string stem = std::string(plat::Cp949("몬스터\\")) + sprite;
  CResMgr& res = CResMgr::GetInstance();
  if (!res.Exists((stem + ".act").c_str()) || !res.Exists((stem + ".spr").c_str())) return;
  const CActRes* act = Load<CActRes>(stem + ".act");
  const CSprRes* spr = Load<CSprRes>(stem + ".spr");
  if (!act || !spr || act->GetMotionCount(0) <= 0) return;
  const CMotion& motion = act->GetMotion(0, 0);
  if (motion.clips.empty()) return;
  const CSprClip& clip = motion.clips[0];
  const SprImage* image = spr->GetImage(clip.sprKind, clip.sprIndex);
  if (!image || image->width <= 0 || image->height <= 0) return;
  const int iw = image->width, ih = image->height;
  std::vector<uint32_t> px(static_cast<size_t>(iw) * static_cast<size_t>(ih), kColorKey);
  if (clip.sprKind == CSprRes::kPalette) {
    std::vector<uint8_t> idx;
    if (!spr->DecodePaletteImage(clip.sprIndex, idx) || idx.size() < px.size()) return;
    for (size_t i = 0; i < px.size(); ++i)
      if (idx[i]) px[i] = From1555(spr->m_pal[idx[i]]);
  } else {
    for (size_t i = 0; i < px.size() && i < image->rgba.size(); ++i)
      if (image->rgba[i] >> 24) px[i] = 0xFF000000u | (image->rgba[i] & 0xFFFFFF);
  }
  const int step = iw >= kHalfSizeFrom || ih >= kHalfSizeFrom ? 2 : 1;
  const int ow = iw / step, oh = ih / step;
  if (step == 2) {
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x)
        px[static_cast<size_t>(y) * ow + x] = px[static_cast<size_t>(y * 2) * iw + x * 2];
  }
  if (ow <= 0 || oh <= 0) return;
  m_surface->PutPixels(kPictureX - ow / 2, kPictureY - oh / 2, ow, oh, px.data(), true);
}

intptr_t UIMonsterInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case UM_SET_MONSTERINFO:
      // The caller hands the whole packet, of its fixed length.
      if (val1) std::memcpy(m_report, reinterpret_cast<const uint8_t*>(val1), kReportSize);
      Invalidate();
      return 0;
    case UM_COMMAND:
      if (val1 == ID_OK) g_windowMgr.PostDelete(this);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
