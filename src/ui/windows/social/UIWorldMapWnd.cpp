// The world map over the whole screen: the maps of the party (or the player's own map) marked and named, the
// members of a mark listed under the pointer, a preview of any map under the pointer, and a switch that
// frames and names every map instead.
#include "ui/windows/social/UIWorldMapWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "ui/ColorRef.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kWhite = ColorRef(255, 255, 255), kBlack = 0, kOwnName = ColorRef(205, 60, 60),
                   kAllNamesFrame = ColorRef(188, 143, 143), kPreviewOutline = ColorRef(92, 92, 92),
                   kDisplayName = ColorRef(255, 210, 0);
// These carry an alpha in the top byte for the boxes of DirectDraw, unlike the colours above,
// which are for lines and text on the window's surface.
constexpr uint32_t kPreviewFill = 0x88000000u, kShade = 0x66000000u;
constexpr std::array<uint32_t, 12> kMarkColors = {0x66dc143c, 0x66ffa500, 0x66ffff00, 0x66adff2f,
                                                  0x6600bfff, 0x66483d8b, 0x669400d3, 0x66ff1493,
                                                  0x66fff5ee, 0x66f5fffa, 0x66f0f8ff, 0x66778899};

// The edges do not count: a rectangle from 10 to 20 is hit from 11 to 19. Maps that share an edge
// therefore are not both hit on it.
bool Inside(const MapPosRect& r, int x, int y) {
  return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// A map file name without its four-character extension.
std::string Stem(const std::string& mapName) {
  // "field.xyz" gives "field"; a name under four characters gives an empty string, where the
  // subtraction would otherwise wrap round.
  return mapName.size() >= 4 ? mapName.substr(0, mapName.size() - 4) : std::string();
}

// Without a mode, or when the mode has no name to give, the result is empty, which AddMark and
// DrawMarks take like any other name.
std::string CurrentMapName() {
  CMode* mode = g_modeMgr.GetCurMode();
  const auto* name = mode ? reinterpret_cast<const char*>(mode->SendMsg(MM_GET_MAP_NAME, 0, 0, 0)) : nullptr;
  return name ? name : "";
}

const char* TitleTexture() { return plat::Cp949("유저인터페이스\\titlebarmap.bmp"); }
const char* MapTexture() { return plat::Cp949("유저인터페이스\\worldmap.bmp"); }

CTexture* Texture(const std::string& name) {
  // No texture is made (and kept) without a device to draw it.
  return g_renderer ? g_textureMgr.GetTexture(name.c_str(), false) : nullptr;
}

// The pictures must be set before Create, because the button takes its size from the first one.
// The "_on" picture serves both other states.
UIBitmapButton* AddMapButton(UIWindow* parent, const char* base, int x, int id) {
  auto* b = new UIBitmapButton();
  const std::string stem = std::string(plat::Cp949("유저인터페이스\\basic_interface\\world_")) + base;
  b->SetBitmapName((stem + "_off.bmp").c_str(), 0);
  b->SetBitmapName((stem + "_on.bmp").c_str(), 1);
  b->SetBitmapName((stem + "_on.bmp").c_str(), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(x, 0);
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

}  // namespace

// The colours repeat after twelve marks: index 12 has the colour of index 0.
uint32_t UIWorldMapWnd::MarkColor(size_t index) { return kMarkColors[index % kMarkColors.size()]; }

void UIWorldMapWnd::OnCreate(int w, int) {
  // The results are dropped on purpose: the textures are fetched early, and DirectDraw asks for
  // them again by name.
  Texture(TitleTexture());
  Texture(MapTexture());
  AddMapButton(this, "view", w - 30, kViewButton);
  AddMapButton(this, "close", w - 15, ID_CLOSE)->SetToolTip("ctrl+`");
  BuildMarks();
}

// Holds one mark for each map: a second member on the same map just adds a name to the mark
// already there.
void UIWorldMapWnd::AddMark(const std::string& mapName, const std::string& name) {
  for (PartyMark& mark : m_partyMarks)
    if (mark.mapName == mapName) {
      mark.names.push_back(name);
      return;
    }
  const auto found = g_session.m_mapPosByName.find(mapName);
  if (found == g_session.m_mapPosByName.end()) return;  // a map the table lacks shows nobody
  PartyMark mark{mapName, found->second, {name}};
  // Scaled once as the mark is made, so the drawing and the pointer test use the rectangle as it
  // stands.
  CSession::ScaleWorldMapRect(mark.rect);
  m_partyMarks.push_back(std::move(mark));
}

void UIWorldMapWnd::BuildMarks() {
  m_partyMarks.clear();
  const int count = g_session.GetPartyMemberCount();
  // An empty party list means the player alone: one mark on the current map.
  if (count == 0) {
    AddMark(CurrentMapName(), g_session.GetCharName());
    return;
  }
  for (int i = 0; i < count; ++i) {
    const PartyMemberInfo member = g_session.GetPartyMemberAt(i);
    // Members with an invalid record or a state other than 0 are left out, so a party may yield
    // fewer names than its count, or no mark at all.
    if (member.m_isValid && member.m_state == 0) AddMark(member.m_mapName, member.m_characterName);
  }
}

intptr_t UIWorldMapWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == ID_CLOSE) {
        g_windowMgr.DeleteWindow(WID_WORLD_MAP);
      } else if (val1 == kViewButton) {
        m_showAllNames = !m_showAllNames;
        Invalidate();
      }
      return 0;
    case UM_REFRESH:
      // The hover mark is an index into m_partyMarks, so it must be dropped before the marks are
      // built anew. The rectangles go with it, and the view returns to the party's marks.
      m_hoverMark = -1;
      m_hasHoverMap = m_hasPreviewRect = m_hasListRect = false;
      m_showAllNames = 0;
      BuildMarks();
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// Finds two separate things under the pointer: the party mark, whose members are listed, and the
// map, party or not, that gets the preview.
void UIWorldMapWnd::OnMouseMove(int x, int y) {
  // While the window holds the mouse capture, the hover state stays as it was.
  if (g_windowMgr.GetCapture() == this) return;
  m_hoverMark = -1;
  for (size_t i = 0; i < m_partyMarks.size(); ++i)
    if (Inside(m_partyMarks[i].rect, x, y)) {
      m_hoverMark = static_cast<int>(i);
      break;
    }
  Invalidate();
  m_hasHoverMap = false;
  for (const auto& [group, bounds] : g_session.m_mapPosGroupRects) {
    // The group's bounds are tested first, so the maps of just one group are searched. The first
    // group around the pointer settles the search, even if none of its maps is hit.
    if (!Inside(bounds, x, y)) continue;
    // The group number is a key from another table, so it is checked before it indexes the groups.
    if (group < 0 || static_cast<size_t>(group) >= g_session.m_mapPosGroups.size()) return;
    for (const auto& [name, rect] : g_session.m_mapPosGroups[static_cast<size_t>(group)])
      if (Inside(rect, x, y)) {
        m_hasHoverMap = true;
        m_hoverMap = {name, rect};
        Invalidate();
        break;
      }
    return;
  }
}

// Right and bottom lie just outside the rectangle, so the last lines are drawn one pixel before
// them: for 10 to 20, at 10 and 19.
void UIWorldMapWnd::Frame(const MapPosRect& r, uint32_t color) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  FillRect(r.left, r.top, w, 1, color);
  FillRect(r.left, r.bottom - 1, w, 1, color);
  FillRect(r.left, r.top, 1, h, color);
  FillRect(r.right - 1, r.top, 1, h, color);
}

void UIWorldMapWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  // The list's shade goes with the pointer: it is stored again when the list is drawn.
  m_hasListRect = false;
  if (m_showAllNames)
    DrawAllNames();
  else
    DrawMarks(CurrentMapName());
  // Drawn last, so that its box covers the frames and names already there.
  if (m_hasHoverMap) DrawPreview();
}

void UIWorldMapWnd::DrawAllNames() {
  for (const auto& group : g_session.m_mapPosGroups) {
    int n = 0;
    for (const auto& [name, r] : group) {
      DrawBox(r.left, r.top, r.right - r.left, r.bottom - r.top, kAllNamesFrame);
      const std::string stem = Stem(name);
      // A name wider than its map gives a negative offset and sticks out by the same amount on
      // both sides.
      const int x = r.left + (r.right - r.left - GetTextWidth(stem.c_str(), 0, 0, 10, 0)) / 2;
      // Names stand by turns at the top and at the bottom of their maps, which keeps long names of
      // neighbours in a group from running into each other. The count starts again with each
      // group.
      const int y = (n++ % 2 == 0) ? r.top + 2 : r.bottom - 12;
      DrawTextOutline(x, y, stem.c_str(), 0, kWhite, kBlack, 0, 10, 0);
    }
  }
}

void UIWorldMapWnd::DrawMarks(const std::string& currentMap) {
  const char* star = plat::Cp949("★");
  for (const PartyMark& mark : m_partyMarks) {
    const MapPosRect& r = mark.rect;
    const int width = r.right - r.left;
    Frame(r, kWhite);
    const std::string stem = Stem(mark.mapName);
    DrawTextOutline(r.left + (width - GetTextWidth(stem.c_str(), 0, 0, 12, 1)) / 2, r.top + 2, stem.c_str(),
                    0, kWhite, kBlack, 0, 12, 1);
    // Whole file names are compared, extension included; the star goes on a second line under the
    // map's name.
    if (mark.mapName == currentMap)
      DrawTextOutline(r.left + (width - GetTextWidth(star, 0, 0, 12, 0)) / 2, r.top + 16, star, 0, kOwnName,
                      kWhite, 0, 12, 0);
  }
  // The list is placed by the preview's rectangle, so there is none until a preview has been
  // placed since the last UM_REFRESH.
  if (const PartyMark* mark = GetHoverMark(); mark && m_hasPreviewRect) DrawMemberList(*mark);
}

void UIWorldMapWnd::DrawMemberList(const PartyMark& mark) {
  const int lineHeight = GetTextHeight(" ", 1, 0, 12, 1) + 3;
  int widest = 0;
  for (const std::string& name : mark.names)
    widest = std::max(widest, GetTextWidth(name.c_str(), 0, 0, 12, 1));
  // Three names with a line height of 15 and a widest name of 80 make a box of 90 by 52.
  const int width = widest + 10, height = lineHeight * static_cast<int>(mark.names.size()) + 7;
  const int screenW = g_windowMgr.GetRendererWidth(), screenH = g_windowMgr.GetRendererHeight();
  const MapPosRect& preview = m_previewRect;
  // The list goes on the preview's far side from the mark: right of it when the mark ends no
  // further right than the preview, otherwise left of it.
  bool rightOfPreview = mark.rect.right <= preview.right;
  int left = rightOfPreview ? preview.right + 10 : preview.left - 10 - width;
  if (left + width > screenW) {
    // No room on the right: the list moves to the mark's left side. As the width is widest + 10,
    // its right edge ends 10 pixels before the mark.
    left = mark.rect.left - widest - 20;
    rightOfPreview = false;
  }
  int top = preview.top + (rightOfPreview ? 17 : 0);
  if (top + height > screenH) top = screenH - height + 10;
  const char* own = g_session.GetCharName();
  for (size_t i = 0; i < mark.names.size(); ++i) {
    const std::string& name = mark.names[i];
    // The comparison is by content, since one side is a std::string; the player's own name stands
    // out by its colour.
    DrawText(left + 5, top + 5 + lineHeight * static_cast<int>(i), name.c_str(), 0, 0, 12,
             name == own ? kOwnName : kWhite);
  }
  // Kept because the shade behind the names is drawn later, by DirectDraw.
  m_listRect = {left, top, left + width, top + height};
  Frame(m_listRect, kWhite);
  m_hasListRect = true;
}

void UIWorldMapWnd::DrawPreview() {
  const MapPosRect& map = m_hoverMap.rect;
  Frame(map, kWhite);
  const int screenW = g_windowMgr.GetRendererWidth(), screenH = g_windowMgr.GetRendererHeight();
  int left = map.right + 10, top = map.top + 10;
  // The preview stands right of the map, or left of it where the screen ends. The 140 here, like
  // the 115 for the name below, is a fixed number that does not follow kPreviewSize.
  if (left + kPreviewSize > screenW) left = map.left - 140;
  if (top + kPreviewSize > screenH) top = screenH - kPreviewSize;
  // Shared state: DirectDraw puts the picture here and DrawMemberList places the list beside it.
  m_previewRect = {left, top, left + kPreviewSize, top + kPreviewSize};
  m_hasPreviewRect = true;
  // Wipes what was drawn in this square before, so that frames and names do not run across the
  // preview picture.
  FillRect(left, top, kPreviewSize, kPreviewSize, kUIColorKey);
  const std::string stem = Stem(m_hoverMap.name);
  // Kept in a member because DirectDraw looks the texture up again by this name.
  m_previewName = plat::Cp949("유저인터페이스\\map\\") + stem + ".bmp";
  Texture(m_previewName);
  DrawTextOutline(left + 3, top + 115, stem.c_str(), 0, kWhite, kPreviewOutline, 0, 12, 1);
  DrawTextOutline(left + 3, top + 3, g_session.GetMapDisplayName(m_hoverMap.name.c_str()), 0, kDisplayName,
                  kBlack, 0, 12, 1);
}

// Draws in screen coordinates and from back to front: title and map, the marks' tints, the
// preview, then the list's shade. A texture that is not there is skipped.
void UIWorldMapWnd::DirectDraw() {
  if (CTexture* title = Texture(TitleTexture())) title->Draw(m_x, m_y, m_w, kTitleHeight);
  if (CTexture* map = Texture(MapTexture())) map->Draw(m_x, m_y + kTitleHeight, m_w, m_h - kTitleHeight);
  // The rectangles count from the window's top left corner, title bar included, so the window's
  // position is all that is added.
  auto box = [this](const MapPosRect& r, uint32_t argb) {
    DrawColorBox(m_x + r.left, m_y + r.top, r.right - r.left, r.bottom - r.top, argb);
  };
  // The colour follows the mark's index, so it depends on the order in which BuildMarks met the
  // maps.
  if (!m_showAllNames)
    for (size_t i = 0; i < m_partyMarks.size(); ++i) box(m_partyMarks[i].rect, MarkColor(i));
  if (m_hasHoverMap && m_hasPreviewRect) {
    // The dark square goes under the picture and stands alone when the map has none.
    box(m_previewRect, kPreviewFill);
    if (CTexture* preview = Texture(m_previewName))
      preview->Draw(m_x + m_previewRect.left, m_y + m_previewRect.top, kPreviewSize, kPreviewSize);
    box(m_hoverMap.rect, kShade);
  }
  if (m_hasListRect) box(m_listRect, kShade);
}
