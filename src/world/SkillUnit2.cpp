// Ground text: a text drawn from a glyph picture onto a texture and laid over 18 x 18 cells of the ground.
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/ActorMsgIds.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kGlyphPicture = "effect\\alpabet.bmp";
constexpr int kGlyphCell = 32;
constexpr int kGlyphsPerRow = 8;
constexpr int kLineHeight = 36;
// A glyph must end before this column, so a line holds ten wide glyphs: the eleventh would reach
// 320 + 32 = 352 and goes to the next line.
constexpr int kLineEnd = 352;
constexpr int kWide = 32, kNarrow = 16;
// The longest text the entry packet carries; longer ones are cut.
constexpr size_t kMaxText = 80;

// The glyph and width of one character; glyph -1 draws nothing.
void GlyphOf(char c, int* glyph, int* width) {
  *width = kWide;
  if (c >= 'A' && c <= 'Z') {
    *glyph = c - 'A';
  } else if (c >= 'a' && c <= 'z') {
    *glyph = 26 + (c - 'a');
  } else if (c >= '0' && c <= '9') {
    *glyph = 54 + (c - '0');
  } else {
    *width = kNarrow;
    *glyph = c == '?' ? 53 : c == '!' ? 54 : -1;
  }
}

}  // namespace

std::vector<CSkillUnit2::GlyphPlace> CSkillUnit2::LayoutText(const std::string& text) {
  std::vector<GlyphPlace> places;
  const int length = static_cast<int>(text.size());
  // Shorter texts start lower, in whole lines because the division is done first: 80 characters
  // start at (64 / 24) * 36 = 72, and 10 start at 5 * 36 = 180.
  int lineY = ((144 - length) / 24) * kLineHeight;
  int penX = 0;
  int lastWidth = length;  // a leading space is as wide as the text is long
  auto breakLine = [&] {
    penX = 0;
    lineY += kLineHeight;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      size_t word = 0;
      while (i + 1 + word < text.size() && text[i + 1 + word] != ' ') ++word;
      // The next word is measured with every character at the wide width, and the space itself is
      // dropped when the line breaks. At penX 224 a word of four gives 224 + 128 = 352 and moves
      // down.
      if (penX + kWide * static_cast<int>(word) >= kLineEnd) {
        breakLine();
        continue;
      }
      if (penX + lastWidth >= kLineEnd) breakLine();
      places.push_back({-1, penX, lineY, lastWidth});
      penX += lastWidth;
      continue;
    }
    int glyph, width;
    GlyphOf(c, &glyph, &width);
    // A word longer than a line is broken here, in the middle.
    if (penX + width >= kLineEnd) breakLine();
    places.push_back({glyph, penX, lineY, width});
    penX += width;
    // Spaces do not change it, so a space is as wide as the last character before it that was not
    // a space.
    lastWidth = width;
  }
  return places;
}

CSkillUnit2::CSkillUnit2() = default;

// In a destructor the virtual call runs this class's ReleaseTexture, whatever a derived class
// overrides.
CSkillUnit2::~CSkillUnit2() { ReleaseTexture(); }

void CSkillUnit2::ReleaseTexture() { m_textTexture.reset(); }

// The old texture goes first, so when the picture or the new texture cannot be had, none is left
// and Render draws nothing.
void CSkillUnit2::BuildTextTexture() {
  ReleaseTexture();
  CTexture* glyphs = g_textureMgr.GetTexture(kGlyphPicture, true);
  auto texture = std::make_unique<CTexture>();
  if (!glyphs || !texture->Create(kTextureSize, kTextureSize, glyphs->GetFormat())) return;
  for (const GlyphPlace& p : LayoutText(m_text)) {
    if (p.glyph < 0) continue;
    // Glyphs lie eight to a row: glyph 35 is at column 3, row 4, so at (96, 128). The full cell is
    // squeezed to 16 pixels for narrow characters.
    const int sx = (p.glyph % kGlyphsPerRow) * kGlyphCell, sy = (p.glyph / kGlyphsPerRow) * kGlyphCell;
    texture->BltFrom(glyphs, sx, sy, kGlyphCell, kGlyphCell, p.x, p.y, p.width, kGlyphCell);
  }
  const CWorld* world = GetSceneWorld();
  // The text is turned by the player's direction at this moment and does not follow later turns.
  // Without a player the earlier angle stays.
  if (const CGameActor* player = world ? static_cast<const CGameActor*>(world->GetPlayer()) : nullptr)
    m_textAngle = player->m_roty;
  m_textTexture = std::move(texture);
}

int CSkillUnit2::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  switch (msg) {
    case AM_SET_KIND:
      m_unitId = static_cast<uint32_t>(p1);
      SetAid(m_unitId);
      return 1;
    case AM_PACKET_117: {
      const char* text = reinterpret_cast<const char*>(p1);
      // At most kMaxText bytes are looked at, so a text with no end mark within them is simply
      // cut. A null pointer gives an empty text.
      m_text.assign(text ? text : "", text ? strnlen(text, kMaxText) : 0);
      m_textCellX = static_cast<int32_t>(p2);
      m_textCellY = static_cast<int32_t>(p3);
      BuildTextTexture();
      return 1;
    }
    // Goes straight to CGameActor, past CSkillUnit::SendMsg, so the unit entry, kind and show
    // messages are not handled as they are there.
    default:
      return CGameActor::SendMsg(sender, msg, p1, p2, p3);
  }
}

void CSkillUnit2::Render(const C3dMatrix& view) {
  CWorld* world = GetSceneWorld();
  CGround* ground = world ? world->GetGround() : nullptr;
  if (!ground || !m_textTexture || !g_renderer) return;
  const float angle = m_textAngle * 3.141592f / 180.0f;
  const float sn = std::sin(angle), cs = std::cos(angle);
  constexpr int kHalf = kAreaCells / 2;
  for (int i = 0; i < kAreaCells; ++i) {
    for (int j = 0; j < kAreaCells; ++j) {
      float uv[4][2];
      for (int k = 0; k < 4; ++k) {
        // Bit 1 of k steps to the next row and bit 0 to the next column. At angle 0 the first
        // corner (-9, -9) gets uv (1, 0), and the last (9, 9) gets (0, 1).
        const float a = static_cast<float>(i - kHalf + (k >> 1));
        const float b = static_cast<float>(j - kHalf + (k & 1));
        uv[k][0] = 1.0f - (sn * a + cs * b + kHalf) / kAreaCells;
        uv[k][1] = (cs * a - sn * b + kHalf) / kAreaCells;
      }
      // The area runs from 9 cells before the text's cell to 8 after it: 91 to 108 for cell 100.
      ground->DrawCellQuad(view, m_textCellX + j - kHalf, m_textCellY + i - kHalf, 0xffffffffu,
                           m_textTexture.get(), uv);
    }
  }
}
