// The layered body of a mercenary: body, head, weapon, weapon glow and up to four headgear layers.
#include "gfx/Renderer.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "world/RenderObject.h"
#include "world/SpriteDraw.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Draws a mercenary as a stack of up to eight sprite layers around one projected anchor. The job
// number selects the resource names, which are built once per job and cached, while the sprite and
// action resources are looked up again during drawing. Layers must run in index order, because the
// head is aligned to the body and headgear to the head through motions met earlier in the same
// loop. Clips that can be placed are queued as quads, and the pick box or screen position is then
// updated for that layer.
constexpr int kFirstMercenary = 6017;
constexpr int kLayerCount = 8;

// Headgear of layer 4 by job, from the first mercenary job on.
const char* const kHeadgear[] = {
    "여\\여_털모자",        "여\\여_골든헤드기어", "여\\여_참벼츠므표",   "여\\여_즈츠스모자",
    "여\\여_슴댜븝가면",    "여\\여_컴조숀투구",   "여\\여_치듈토녈가면", "여\\여_혈철티아라",
    "여\\여_고양이모자",    "여\\여_예쁜리본",     "남\\남_간호모",       "남\\남_검은눈가리개",
    "남\\남_고블린가면4호", "남\\남_양모자",       "남\\남_츄기주토눕쿄", "남\\남_브눙휸칸카처촙",
    "남\\남_칭루뱝쿔모자",  "남\\남_혹죵랴마스크", "남\\남_룐챠쟘잉며",   "남\\남_숭소텬숨의뿔",
    "남\\남_반창고",        "남\\남_분노입",       "남\\남_코끼리모자",   "남\\남_야구모자",
    "남\\남_둠뵤랴",        "남\\남_부용",         "남\\남_항걍선마스크", "남\\남_초승달투구",
    "남\\남_란르카모자",    "남\\남_뎌파큡적모자",
};

// The resource stems (".spr"/".act" appended, CP949) of each layer of a job; empty: not drawn.
struct MercLayers {
  // Indexed by layer number. Entry 0 stays empty because the body uses the object's own m_spr and
  // m_act.
  std::array<std::string, kLayerCount> stem;
};

// Null means the job has nothing on that layer. Job 6046 has no layer 5 but does have 6 and 7, so
// a gap must not end the stack.
const char* ExtraHeadgear(int layer, int job) {
  switch (layer) {
    case 5:
      return job == 6026 ? "여\\여_꽃잎" : (job == 6036 ? "남\\남_토스트" : nullptr);
    case 6:
      return job == 6026 ? "여\\여_딥규줍귀" : (job == 6036 || job == 6046 ? "남\\남_딥규줍귀" : nullptr);
    case 7:
      if (job == 6026) return "여\\여_겨키연퍅러";
      if (job == 6036) return "남\\남_즈밍늡율눈가리개";
      return job == 6046 ? "남\\남_븐울갹엉쟘강를" : nullptr;
    default:
      return nullptr;
  }
}

MercLayers BuildLayers(int job) {
  MercLayers m;
  // A job outside both ranges takes the third weapon set below.
  const bool archer = job >= 6017 && job <= 6026, lancer = job >= 6027 && job <= 6036;
  char buf[128];
  // The head number wraps at 23: job 6017 gives 14 + 1 = 15, 6025 gives 23 and 6026 gives 1.
  std::snprintf(buf, sizeof buf, archer ? "인간족\\머리통\\여\\%d_여" : "인간족\\머리통\\남\\%d_남",
                job % 23 + 1);
  m.stem[1] = plat::Cp949(buf);
  m.stem[2] = plat::Cp949(archer   ? "인간족\\용병\\시독서_활"
                          : lancer ? "인간족\\용병\\벼기흄_창"
                                   : "인간족\\용병\\탐틴쵸_검");
  if (!archer)
    m.stem[3] = plat::Cp949(lancer ? "인간족\\용병\\벼기흄_창_검광" : "인간족\\용병\\탐틴쵸_검_검광");
  const int index = job - kFirstMercenary;
  // Job 6017 maps to entry 0 and 6046 to entry 29, the last one; other jobs get no layer 4.
  if (index >= 0 && index < static_cast<int>(std::size(kHeadgear))) {
    std::snprintf(buf, sizeof buf, "악세사리\\%s", kHeadgear[index]);
    m.stem[4] = plat::Cp949(buf);
  }
  for (int layer = 5; layer < kLayerCount; ++layer) {
    if (const char* name = ExtraHeadgear(layer, job)) {
      std::snprintf(buf, sizeof buf, "악세사리\\%s", name);
      m.stem[layer] = plat::Cp949(buf);
    }
  }
  return m;
}

const MercLayers& LayersOf(int job) {
  static std::map<int, MercLayers> cache;
  auto it = cache.find(job);
  // Inserting into a std::map leaves references to its entries valid, so an earlier result
  // survives when another job is added.
  if (it == cache.end()) it = cache.emplace(job, BuildLayers(job)).first;
  return it->second;
}

template <class T>
const T* Named(const std::string& stem, const char* ext) {
  char path[192];
  std::snprintf(path, sizeof path, "%s.%s", stem.c_str(), ext);
  // The cast yields null for a resource of another type, and the caller then skips the layer.
  return dynamic_cast<const T*>(CResMgr::GetInstance().Get(path));
}

// The offset from one motion's anchor to another's, 0 unless both have one of the same type.
void AnchorDelta(const CMotion& from, const CMotion& to, float& dx, float& dy) {
  dx = dy = 0;
  if (from.attachPoints.empty() || to.attachPoints.empty()) return;
  const CAttachPoint& a = from.attachPoints[0];
  const CAttachPoint& b = to.attachPoints[0];
  if (a.attr != b.attr) return;
  // Anchors at 5 and 2 give 3, the shift that brings the second motion's anchor onto the first.
  dx = static_cast<float>(a.x - b.x);
  dy = static_cast<float>(a.y - b.y);
}

}  // namespace

void CRenderObject::RenderMercenary(const C3dMatrix& view, int job) {
  SpriteAnchor a;
  if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, a)) return;
  m_pixelRatio = a.s / 1.34f;
  const float xoff = g_renderer->GetXScale() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
  float factors[4];
  GetColorFactors(factors);
  const MercLayers& layers = LayersOf(job);
  const bool extraLayers = job == 6026 || job == 6036 || job == 6046;
  // Actions 0 to 7 hold body, head and headgear on frame 0, while the weapon layers still follow
  // m_curMotion.
  const int standingFrame = m_curAction < 8 ? 0 : m_curMotion;
  const CMotion* body = m_act ? &m_act->GetMotion(m_curAction, standingFrame) : nullptr;
  const CMotion* head = nullptr;
  float headX = 0, headY = 0;
  ScreenBox box;
  const float width = static_cast<float>(g_renderer->m_width),
              height = static_cast<float>(g_renderer->m_height);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (layer >= 5 && !extraLayers) break;
    const CSprRes* spr = m_spr;
    const CActRes* act = m_act;
    if (layer > 0) {
      if (layers.stem[static_cast<size_t>(layer)].empty()) continue;
      spr = Named<CSprRes>(layers.stem[static_cast<size_t>(layer)], "spr");
      act = Named<CActRes>(layers.stem[static_cast<size_t>(layer)], "act");
    }
    if (!spr || !act) continue;
    const int frame = (layer == 2 || layer == 3) ? m_curMotion : standingFrame;
    const CMotion& motion = act->GetMotion(m_curAction, frame);
    float ox = 0, oy = 0;
    if (layer == 1) {
      if (body) AnchorDelta(*body, motion, ox, oy);
      head = &motion;
      headX = ox, headY = oy;
    } else if (layer >= 4) {
      if (head) AnchorDelta(*head, motion, ox, oy);
      // Headgear is aligned to the head, which is itself shifted against the body: a head offset
      // of 3 and a hat offset of 2 place the hat at 5.
      ox += headX, oy += headY;
    }
    box.Reset(width, height, 1.0f / a.zv);
    bool drawn = false;
    const uint32_t* palette = GetDrawPalette(spr);
    for (size_t i = 0; i < motion.clips.size(); ++i) {
      const CSprClip& clip = motion.clips[i];
      if (clip.sprIndex == -1) continue;
      SpriteQuad q;
      // Headgear layers lie a little in front of the head.
      const float lift = layer >= 4 ? static_cast<float>(layer - 4) * 0.00004f + 0.0001f : 0.0f;
      const ClipPlace place{a, ox, oy, xoff, static_cast<int>(i), lift, false};
      if (!PlaceClip(*spr, clip, place, factors, q)) continue;
      if (m_trackScreenBox) box.Extend(q);
      const uint32_t flags = (q.color >> 24) == 255 ? kSpriteOpaque : kSpriteBlended;
      // The glow copy is queued ahead of the normal quad, and just for the body and head.
      if ((m_effectState & kEffGlow) && layer <= 1)
        DrawGlowCopy(q, palette, static_cast<float>(m_sprAngle + clip.angle));
      DrawSpriteQuad(q, palette, flags);
      drawn = true;
    }
    if (drawn)
      UpdatePickBox(box, a.sx, a.sy);
    else
      SetScreenPos(a.sx, a.sy);
  }
  m_isDrawn = 1;
}
