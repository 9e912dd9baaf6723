// A button drawn as an animated sprite action; presses and moves also reach its top-level window.
#include "ui/UISpriteButton.h"

#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteCache.h"
#include "gfx/Texture.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "ui/UIWindowMgr.h"

#include <cmath>

namespace {

// The name less its last three characters (its extension), followed by the new one.
std::string WithExtension(const std::string& name, const char* extension) {
  return name.substr(0, name.size() >= 3 ? name.size() - 3 : 0) + extension;
}

}  // namespace

void UISpriteButton::SetSpriteName(const char* name) {
  const std::string n = name ? name : "";
  m_sprName = WithExtension(n, "spr");
  m_actName = WithExtension(n, "act");
}

void UISpriteButton::SetActionName(const char* name) { m_actName = name ? name : ""; }

CActRes* UISpriteButton::Action() const {
  return m_actName.empty() ? nullptr : dynamic_cast<CActRes*>(CResMgr::GetInstance().Get(m_actName.c_str()));
}

CSprRes* UISpriteButton::Sprite() const {
  return m_sprName.empty() ? nullptr : dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get(m_sprName.c_str()));
}

const SprImage* UISpriteButton::FirstPicture(int action, int frame) const {
  const CActRes* act = Action();
  const CSprRes* spr = Sprite();
  if (!act || !spr) return nullptr;
  const CSprClip& clip = act->GetMotion(action, frame).GetClip(0);
  return spr->GetImage(clip.sprKind, clip.sprIndex);
}

int UISpriteButton::GetFrameWidth(int action, int frame) const {
  const SprImage* img = FirstPicture(action, frame);
  return img ? img->width * (1 + img->halfWidth) : 0;
}

int UISpriteButton::GetFrameHeight(int action, int frame) const {
  const SprImage* img = FirstPicture(action, frame);
  return img ? img->height * (1 + img->halfHeight) : 0;
}

bool DrawActionFrame(CDibSurface* surface, int width, int height, const CActRes& act, const CSprRes& spr,
                     int action, int frame) {
  const CMotion& motion = act.GetMotion(action, frame);
  int originX = 0, originY = 0, firstX = 0, firstY = 0;
  for (size_t i = 0; i < motion.clips.size(); ++i) {
    const CSprClip& clip = motion.clips[i];
    // A layer without a picture ends the frame.
    if (clip.sprIndex == -1) return false;
    const SprImage* img = spr.GetImage(clip.sprKind, clip.sprIndex);
    const int w = img ? img->width * (1 + img->halfWidth) : 0,
              h = img ? img->height * (1 + img->halfHeight) : 0;
    if (i == 0) {
      originX = width / 2 - w / 2, originY = height / 2 - h / 2;
      firstX = clip.x, firstY = clip.y;
    }
    // Palette pictures are copied from their cell of the sprite-texture cache.
    if (!img || clip.sprKind != CSprRes::kPalette || !g_renderer || !surface) continue;
    SpriteUV uv;
    CTexture* page = g_renderer->FindSpriteTexture(img, spr.m_pal, &uv);
    if (!page) page = g_renderer->AddSpriteTexture(img, spr.m_pal, &uv);
    if (!page) continue;
    const int sx = static_cast<int>(std::lround(uv.left * page->GetWidth()));
    const int sy = static_cast<int>(std::lround(uv.top * page->GetHeight()));
    surface->BltTexture(originX + clip.x - firstX, originY + clip.y - firstY, page, sx, sy, img->width,
                        img->height, (clip.mirror & 1) != 0, 1 + img->halfWidth, 1 + img->halfHeight);
  }
  return true;
}

void UISpriteButton::OnDraw() {
  const CActRes* act = Action();
  const CSprRes* spr = Sprite();
  if (!act || !spr) return;
  ClearSurface(kUIColorKey);
  // The animation waits on a frame a missing picture ended.
  if (!DrawActionFrame(m_surface.get(), m_w, m_h, *act, *spr, m_action, m_frame)) return;
  if (!m_animate) return;
  ++m_frame;
  if (m_action < 0 || m_action >= act->GetActionCount()) {
    m_action = 0;
    m_frame = 0;
  } else if (m_frame < 0 ||
             m_frame >= static_cast<int>(act->m_actions[static_cast<size_t>(m_action)].size())) {
    m_frame = 0;
  }
}

template <typename F>
void UISpriteButton::WithRootHolding(UIWindow* root, F&& f) {
  if (g_windowMgr.GetCapture() != this || !m_rootDrags) {
    f();
    return;
  }
  g_windowMgr.SetCapture(root);
  f();
  if (g_windowMgr.GetCapture() == root || !g_windowMgr.GetCapture()) g_windowMgr.SetCapture(this);
}

void UISpriteButton::OnLBtnDown(int x, int y) {
  // The window under the sprite takes the press too (it may drag itself); the button takes the capture
  // after it, or a frame window would keep it and the button's release, and so its click, would never come.
  UIWindow* root = GetRoot();
  if (root != this) root->OnLBtnDown(x + m_x, y + m_y);
  // A window that drags only by its title strip leaves a press on the button alone.
  m_rootDrags = root != this && g_windowMgr.GetCapture() == root;
  if (m_disabled) return;
  g_windowMgr.SetCapture(this);
  m_state = 2;
  Invalidate();
}

void UISpriteButton::OnMouseMove(int x, int y) {
  UIWindow* root = GetRoot();
  if (root == this) return;
  // While the button holds the press, the window moves as though it held the capture itself.
  WithRootHolding(root, [&] { root->OnMouseMove(x + m_x, y + m_y); });
}

void UISpriteButton::OnLBtnUp(int x, int y) {
  UIWindow* root = GetRoot();
  // The window ends what the press began (a drag) before the button reports its click.
  if (root != this) WithRootHolding(root, [&] { root->OnLBtnUp(x + m_x, y + m_y); });
  UITextButton::OnLBtnUp(x, y);
}
