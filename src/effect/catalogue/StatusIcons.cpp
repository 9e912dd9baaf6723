// The status icon column: the local player's statuses as pictures at the right edge of the screen, each
// with its countdown gauge, built again whenever the statuses change.
#include "effect/catalogue/StatusIcons.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int kScreenQuadKind = 0;
constexpr uint32_t kAbsolutePosition = 0x4;
constexpr uint8_t kStatusIconMark = 'b';
constexpr int kGroups = 5;
constexpr int kMaxShown = 99;
constexpr float kHalfSize = 16;  // 32 x 32 pixels
constexpr int kRowStep = 35, kColumnStep = 45, kTop = 150, kBottomMargin = 50, kRightMargin = 32;
// Status 42 shows its own picture but counts as status 12.
constexpr int32_t kSharedStatus = 42, kSharedWith = 12;
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

}  // namespace

bool SetupStatusIcons(CEffect& e) {
  if (e.m_frame == CEffect::kRestartFrame) e.m_frame = 0;
  if (e.m_level != 0) {
    // A rebuild: every picture goes, the column starts over in this call.
    e.m_level = 0;
    e.m_frame = 0;
    e.SendMsg(&e, AM_EFFECT_DETACHPRIM, 100, 0, 0);
  }
  if (e.m_frame != 0) return true;
  const int width = g_renderer ? g_renderer->m_width : kDefaultWidth;
  const int height = g_renderer ? g_renderer->m_height : kDefaultHeight;
  const int limit = height - kBottomMargin;
  int dx = 0, row = 0, inColumn = 0;
  int32_t shown[kMaxShown];
  int numShown = 0;
  for (int group = 0; group < kGroups; ++group) {
    for (const StatusIconInfo& status : g_windowMgr.m_statusIcons) {
      const char* name = g_session.GetStatusIconTexture(status.statusId, group);
      const int32_t id = status.statusId == kSharedStatus ? kSharedWith : status.statusId;
      if (!name || std::find(shown, shown + numShown, id) != shown + numShown) continue;
      CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
      if (!p) continue;
      p->m_flags = kAbsolutePosition;
      p->m_duration = CEffect::kUntilStopped;
      p->m_widthSize = p->m_heightSize = kHalfSize;
      if (kRowStep * inColumn + kTop >= limit) {  // a new column to the left
        dx -= kColumnStep;
        row = kRowStep;
        inColumn = 0;
      } else {
        row += kRowStep;
      }
      p->m_anchorOffset.x = static_cast<float>(width + dx - kRightMargin);
      p->m_anchorOffset.y = static_cast<float>(row + kTop);
      p->m_element[0].active = kStatusIconMark;
      p->m_element[0].angle = static_cast<int16_t>(id);
      p->SetTextureSlots(2);
      p->LoadTexture(0, name);
      p->LoadTexture(1, "effect\\white02.bmp");
      if (numShown < kMaxShown) {
        shown[numShown++] = id;
        ++inColumn;
      }
    }
  }
  return true;
}
