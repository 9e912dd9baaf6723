// The layered sprite picture of a character on the login windows: body, head and headgears from act and spr
// files.
#include "ui/windows/UICharPreview.h"

#include "gfx/DrawSurface.h"
#include "net/LoginRecords.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "ui/UIWindow.h"

#include <cmath>
#include <vector>

namespace {

// Composes a character picture from up to five sprite layers and writes it into a window's
// surface. Fill turns a character record into resource and palette names; DrawCharPreview loads
// those names on each call, works out where each layer hangs, and passes one clip at a time to
// Blit. Layers are drawn from 0 to 4, so later ones cover earlier ones, and the head's offset is
// carried forward to the headgears. A resource that does not load skips its layer or falls back to
// a default rather than stopping the picture.
template <class T>
const T* Load(const std::string& name) {
  // An empty name, or a resource of another type, gives null, and callers treat both as nothing to
  // draw.
  return name.empty() ? nullptr : dynamic_cast<const T*>(CResMgr::GetInstance().Get(name.c_str()));
}

// ARGB 1555 to the surface's 0xAARRGGBB.
uint32_t From1555(uint32_t c) {
  // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 |
  // 7 = 255, and 16 becomes 128 | 4 = 132. The source's alpha bit is ignored.
  const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

void Blit(UIWindow& w, int x, int y, const CSprRes& spr, const CSprClip& clip, const uint32_t* palette,
          const CharSlotView& view) {
  CDibSurface* surface = w.GetSurface();
  const SprImage* image = spr.GetImage(clip.sprKind, clip.sprIndex);
  if (!surface || !image || image->width <= 0 || image->height <= 0) return;
  const int iw = image->width, ih = image->height;
  // Each pixel starts as the colour key, and only visible ones are overwritten below.
  std::vector<uint32_t> px(static_cast<size_t>(iw) * ih, kColorKey);
  if (clip.sprKind == 0) {
    std::vector<uint8_t> idx;
    if (!spr.DecodePaletteImage(clip.sprIndex, idx) || idx.size() < px.size()) return;
    // Palette index 0 is the transparent one and stays at the colour key.
    for (size_t i = 0; i < px.size(); ++i)
      if (idx[i]) px[i] = From1555(palette[idx[i]]);
  } else {
    // Any non-zero alpha becomes fully opaque; there is no blending.
    for (size_t i = 0; i < px.size() && i < image->rgba.size(); ++i)
      if (image->rgba[i] >> 24) px[i] = 0xFF000000u | (image->rgba[i] & 0xFFFFFF);
  }
  // Each row is swapped from its ends inwards, so in a row of 5 the middle pixel stays put.
  // Mirroring comes before clipping, which works on final window positions.
  if (clip.mirror & 1)
    for (int j = 0; j < ih; ++j)
      for (int i = 0; i < iw / 2; ++i)
        std::swap(px[static_cast<size_t>(j) * iw + i], px[static_cast<size_t>(j) * iw + iw - 1 - i]);
  // The action reader has already turned the stored centre offsets into the image's edges.
  const int left = x + clip.x, top = y + clip.y;
  // Pixels outside the clip area are turned back into the colour key, so the image keeps its size
  // and place. An empty rectangle means no clipping.
  if (view.clipRight > view.clipLeft && view.clipBottom > view.clipTop)
    for (int j = 0; j < ih; ++j)
      for (int i = 0; i < iw; ++i)
        if (left + i < view.clipLeft || left + i >= view.clipRight || top + j < view.clipTop ||
            top + j >= view.clipBottom)
          px[static_cast<size_t>(j) * iw + i] = kColorKey;
  surface->PutPixels(left, top, iw, ih, px.data(), true);
  w.Invalidate();
}

// Finds the shift that lays b's first attach point on a's. With a at (0, -40) and b at (2, -10) it
// is (-2, -30). On false, dx and dy keep their values, and the callers rely on that.
bool Attach(const CMotion& a, const CMotion& b, int& dx, int& dy) {
  if (a.attachPoints.empty() || b.attachPoints.empty()) return false;
  if (a.attachPoints[0].attr != b.attachPoints[0].attr) return false;
  dx = a.attachPoints[0].x - b.attachPoints[0].x;
  dy = a.attachPoints[0].y - b.attachPoints[0].y;
  return true;
}

// The piece drawn once more over a headgear of layer 3 (the second headgear) or 4 (the third), or null.
const char* HeadgearPieceSuffix(int layer, uint16_t id) {
  // Layer and id must both match: id 288 in layer 3 gives null.
  if (layer == 4 && (id == 288 || id == 289)) return plat::Cp949("_딥규줍귀");
  if (layer == 4 && (id == 292 || id == 293)) return plat::Cp949("_눈가리개");
  if (layer == 3 && (id == 290 || id == 291)) return plat::Cp949("_헬름");
  return nullptr;
}

// "악세사리\<sex folder>\<sex folder><suffix>.<extension>".
std::string HeadgearPiecePath(int sex, const char* suffix, const char* extension) {
  const auto& folders = g_session.m_sexFolderNames;
  // The sex indexes the folder list, so a value outside it yields an empty path, which the drawing
  // loop takes as no piece.
  if (sex < 0 || static_cast<size_t>(sex) >= folders.size()) return std::string();
  return std::string(plat::Cp949("악세사리\\")) + folders[static_cast<size_t>(sex)] + "\\" +
         folders[static_cast<size_t>(sex)] + suffix + "." + extension;
}

}  // namespace

void CharSlotView::Fill(CharacterInfo& c, int sex, bool headgears) {
  char buf[CSession::kLookPathSize];
  const int32_t job = c.job;
  int32_t hair = c.hairStyle;
  // Each result is copied into a string at once, so one buffer can serve all the calls.
  act[0] = g_session.GetBodyActPath(job, sex, buf);
  spr[0] = g_session.GetBodySprPath(job, sex, buf);
  // The head paths come before the headgear and head palette paths, which need the hair value
  // these calls may have adjusted.
  act[1] = g_session.GetHeadActPath(job, hair, sex, buf);
  spr[1] = g_session.GetHeadSprPath(job, hair, sex, buf);
  c.hairStyle = static_cast<uint16_t>(hair);
  // When headgears are not asked for, layers 2 to 4 keep whatever the view already held.
  if (headgears) {
    const uint16_t views[3] = {c.headgear1, c.headgear2, c.headgear3};
    for (int i = 0; i < 3; ++i) {
      act[2 + i] = g_session.GetAccessoryActPath(job, hair, sex, views[i], buf);
      spr[2 + i] = g_session.GetAccessorySprPath(job, hair, sex, views[i], buf);
      const char* piece = HeadgearPieceSuffix(2 + i, views[i]);
      extraAct[2 + i] = piece ? HeadgearPiecePath(sex, piece, "act") : std::string();
      extraSpr[2 + i] = piece ? HeadgearPiecePath(sex, piece, "spr") : std::string();
    }
  }
  imf = g_session.GetImfPath(job, 0, sex, buf);
  // Jobs 4001 to 4007 use body palette 1 whatever the record's colour: 4001 with colour 3 gives 1,
  // while 4008 gives 3. Number 0 means the sprite's own palette.
  bodyPalette = (job >= 4001 && job <= 4007) ? 1 : c.bodyColor;
  bodyPaletteName = bodyPalette ? g_session.GetBodyPalettePath(job, sex, bodyPalette, buf) : "";
  headPalette = c.hairColor;
  headPaletteName = headPalette ? g_session.GetHeadPalettePath(hair, job, sex, headPalette, buf) : "";
}

void DrawCharPreview(UIWindow& w, const CharSlotView& v, uint32_t elapsedMs, int raiseLayer3,
                     bool imfOffsets) {
  const CActRes* bodyAct = Load<CActRes>(v.act[0]);
  const CActRes* headAct = Load<CActRes>(v.act[1]);
  const CImfRes* imf = imfOffsets ? Load<CImfRes>(v.imf) : nullptr;
  ImfOffset bodyShift, headShift;
  if (imf) {
    bodyShift = imf->GetLayerOffset(0, v.action, v.frame);
    headShift = imf->GetLayerOffset(1, v.action, v.frame);
  }
  // Set while layer 1 is drawn and read by layers 2 to 4, so the head has to come before the
  // headgears.
  int headDx = 0, headDy = 0;
  auto drawLayer = [&](int layer, const std::string& actName, const std::string& sprName) {
    const CActRes* act = Load<CActRes>(actName);
    const CSprRes* spr = Load<CSprRes>(sprName);
    if (!act || !spr) return;
    int frame = v.frame;
    if (layer >= 2 && headAct) {
      const int headFrames = headAct->GetMotionCount(v.action), frames = act->GetMotionCount(v.action);
      // A headgear with several times the head's frames plays k of them per head frame. With 3
      // head frames and 12 of its own, k is 4; at view frame 2, delay 4 and 240 ms, floor(240 / 24
      // / 4) = 2, so frame 2 * 4 + 2 = 10 is shown.
      const int k = headFrames > 0 ? frames / headFrames : 0;
      if (k >= 2) {
        int d = static_cast<int>(act->GetDelay(v.action));
        // Also keeps the division below from dividing by zero.
        if (d == 0) d = 4;
        frame = frame * k + static_cast<int>(std::floor(elapsedMs / 24.0 / d)) % k;
      }
    }
    const CMotion& m = act->GetMotion(v.action, frame);
    // A frame the action does not have comes back empty: its stand-in clip would put the sprite's first
    // picture at the anchor, unplaced.
    const int clipIndex = layer == 1 ? 1 : 0;
    if (static_cast<size_t>(clipIndex) >= m.clips.size()) return;
    int dx = 0, dy = 0;
    if (layer == 0) {
      dx = bodyShift.x, dy = bodyShift.y;
    } else if (layer == 1) {
      // Without a matching attach point the offset stays 0, and the head is placed by its layout
      // shift alone.
      if (bodyAct) Attach(bodyAct->GetMotion(v.action, v.frame), m, headDx, headDy);
      headDx += headShift.x, headDy += headShift.y;
      dx = headDx, dy = headDy;
    } else if (layer >= 2 && headAct) {
      // The headgear hangs from the head's own frame, not the faster one chosen above, and then
      // follows the head's offset. Without a match it still moves with the head.
      Attach(headAct->GetMotion(v.action, v.frame), m, dx, dy);
      dx += headDx, dy += headDy;
      if (layer == 3) dy -= raiseLayer3;
    }
    const uint32_t* palette = spr->m_pal;
    // The mixed conditional makes a temporary string, which this reference keeps alive until the
    // layer is done.
    const std::string& palName = layer == 0   ? v.bodyPaletteName
                                 : layer == 1 ? v.headPaletteName
                                              : std::string();
    const int palNumber = layer == 0 ? v.bodyPalette : layer == 1 ? v.headPalette : 0;
    // A palette that fails to load leaves the sprite's own in use.
    if (palNumber)
      if (const CPaletteRes* pal = Load<CPaletteRes>(palName)) palette = pal->m_pal;
    Blit(w, v.x + dx, v.y + dy, *spr, m.GetClip(clipIndex), palette, v);
  };
  for (int layer = 0; layer < 5; ++layer) {
    drawLayer(layer, v.act[layer], v.spr[layer]);
    // A few headgears carry a piece drawn over them the same way.
    if (!v.extraAct[layer].empty()) drawLayer(layer, v.extraAct[layer], v.extraSpr[layer]);
  }
}
