// The camera of a stay and the world renderer: easing, shake, view matrix, frustum culling of the model tree.
#include "world/View.h"

#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "res/ModelTree.h"
#include "session/Session.h"
#include "world/3dModelInstance.h"
#include "world/GameObject.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <cmath>
#include <cstdlib>

// Moves the camera toward its targets, derives the view matrix and sprite depth factors from it,
// and draws the world through the resulting frustum. UpdateView eases and shakes the camera and
// builds the matrices; Render then turns the view matrix into world-space planes, sorts the model
// tree's leaves into inside and crossing lists, and draws them before the highlights and objects.
// Render relies on the matrix of the latest UpdateView and, in turn, permits the next shake step.
float g_depthStep = 0.000009f;
// Both starting values equal what UpdateView computes for latitude -45 and distance 300.
float g_depthOffset = 0.000036f;

namespace {
// The shake's alternating signs live for the whole run.
float g_shakeSign[3] = {1, 1, 1};

float Dot(const vector3d& a, const vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

CView::CView(CWorld* world) : m_world(world) {}
CView::~CView() = default;

// Current and target values are set together, so no easing from the old pose follows. A running
// shake is not stopped.
void CView::ResetCamera() {
  m_latitude = m_targetLatitude = -45;
  m_angle = m_targetAngle = 0;
  m_distance = m_targetDistance = 300;
  m_at = m_follow = {0, 0, 0};
  m_up = {0, 1, 0};
}

void CView::StartShake(int active, int mode, float lateral, float distance, float latitude) {
  m_shakeActive = active;
  m_shakeStart = plat::TimeMs();
  SetShakeAmplitudes(lateral, distance, latitude);
  // Modes 0 and 1 are presets; another value is itself the duration in milliseconds.
  m_shakeDuration = mode == 0 ? 650 : mode == 1 ? 200 : static_cast<uint32_t>(mode);
}

void CView::SetShakeAmplitudes(float lateral, float distance, float latitude) {
  m_shakeLateral = lateral;
  m_shakeDistance = distance;
  m_shakeLatitude = latitude;
}

void CView::UpdateView() {
  // The camera follows the local player; a world without one keeps the point it was given.
  if (const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr) m_follow = player->m_pos;
  while (m_targetAngle >= 360) m_targetAngle -= 360;
  while (m_targetAngle < 0) m_targetAngle += 360;
  // Folding the difference into -180 to 180 turns the camera the short way: from 350 to 10 it is
  // -340, then 20, and this call moves by 2 degrees.
  float d = m_targetAngle - m_angle;
  while (d >= 180) d -= 360;
  while (d < -180) d += 360;
  // Each call covers a tenth of the remaining way, so the easing speed follows the rate at which
  // UpdateView is called.
  m_angle += d * 0.1f;
  while (m_angle >= 360) m_angle -= 360;
  while (m_angle < 0) m_angle += 360;
  m_latitude += (m_targetLatitude - m_latitude) * 0.1f;
  m_distance += (m_targetDistance - m_distance) * 0.1f;
  if (g_optionLinks.isFixedCamera && *g_optionLinks.isFixedCamera) {
    m_at = m_follow;
  } else {
    m_at.x += (m_follow.x - m_at.x) * 0.1f;
    m_at.y += (m_follow.y - m_at.y) * 0.1f;
    m_at.z += (m_follow.z - m_at.z) * 0.1f;
  }

  int lat = static_cast<int>(-m_latitude);
  // Depth slopes are scaled against a height of 480, so a 960 pixel high screen halves them.
  float screenScale = (g_renderer && g_renderer->m_height > 0) ? g_renderer->m_height / 480.0f : 1.0f;
  float s = GetSin(lat), c = GetCos(lat);
  g_depthSlopeTan = c != 0 ? 0.16f * (s / c) / screenScale : 0;
  g_depthSlopeCot = s != 0 ? 0.16f * (c / s) / screenScale : 0;
  float distance = m_distance != 0 ? m_distance : 1;
  // The step shrinks with distance: at latitude -45 and distance 600 it is half its starting
  // value.
  g_depthStep = (std::sin(-m_latitude * 3.141592f / 180) / std::sin(45 * 3.141592f / 180)) *
                (300 / distance) * 0.000009f;
  g_depthOffset = (300 / distance) * 0.000036f;

  if (m_shakeActive) {
    uint32_t now = plat::TimeMs();
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps. On
    // expiry the camera snaps to its targets, which removes whatever offset the shake left behind.
    if (now - m_shakeStart >= m_shakeDuration) {
      m_at = m_follow;
      m_distance = m_targetDistance;
      m_latitude = m_targetLatitude;
      m_shakeActive = 0;
    } else if (m_shakeStepAllowed) {
      // Render sets this flag again, so several UpdateView calls between two frames shake the
      // camera just once.
      m_shakeStepAllowed = false;
      int angle = static_cast<int>(m_angle);
      float r1 = static_cast<float>(std::rand() % 5 - 2), r1z = static_cast<float>(std::rand() % 5 - 2);
      float r2 = static_cast<float>(std::rand() % 5 - 2), r3 = static_cast<float>(std::rand() % 5 - 2);
      m_at.x += GetCos(angle) * (r1 * 0.1f + g_shakeSign[0] * m_shakeLateral);
      m_at.z -= GetSin(angle) * (r1z * 0.1f + g_shakeSign[0] * m_shakeLateral);
      m_distance += r2 * 0.1f + g_shakeSign[1] * m_shakeDistance;
      m_latitude += r3 * 0.06666667f + g_shakeSign[2] * m_shakeLatitude;
      // Flipping the signs makes the next step push the opposite way, so the fixed part of the
      // shake swings about the eased pose and does not drift.
      for (float& sign : g_shakeSign) sign = -sign;
    }
  }

  C3dMatrix rot, yRot, m;
  rot.MakeXRotation(m_latitude * 3.141592f / 180);
  yRot.MakeYRotation(m_angle * 3.141592f / 180);
  C3dMatrix::Multiply(m, rot, yRot);
  // The third row of the rotation is the viewing direction, so the eye sits m_distance behind the
  // look-at point.
  m_eye = {m_at.x - m_distance * m.m31, m_at.y - m_distance * m.m32, m_at.z - m_distance * m.m33};
  // The eye never goes below the ground under it.
  if (m_world && m_world->GetAttr()) {
    float ground = m_world->GetAttr()->GetHeight(m_eye.x, m_eye.z);
    // Smaller y is higher here: with ground at -10 and the eye at -5, the eye is raised to -10.
    // This has to precede the look-at matrix, which is built from the corrected eye.
    if (ground < m_eye.y) m_eye.y = ground;
  }
  m_viewMatrix.MakeLookAt(m_eye, m_at, m_up);
  C3dMatrix::Inverse(m_invViewMatrix, m_viewMatrix);
}

vector3d CView::GetViewDirection() const {
  vector3d d{m_at.x - m_eye.x, m_at.y - m_eye.y, m_at.z - m_eye.z};
  float len = std::sqrt(Dot(d, d));
  // With eye and look-at point in the same place there is no direction to normalise, so a fixed
  // one is returned.
  if (len <= 0) return {0, 0, 1};
  return {d.x / len, d.y / len, d.z / len};
}

Plane CView::ToWorld(const Plane& p) const {
  const C3dMatrix& v = m_viewMatrix;
  // Points are row vectors multiplied by the view matrix, so a view-space plane goes back to world
  // space by multiplying the matrix with its coefficients; no inverse is needed.
  return {v.m11 * p.a + v.m12 * p.b + v.m13 * p.c, v.m21 * p.a + v.m22 * p.b + v.m23 * p.c,
          v.m31 * p.a + v.m32 * p.b + v.m33 * p.c, v.m41 * p.a + v.m42 * p.b + v.m43 * p.c + p.d};
}

void CView::BuildFrustum() {
  // Positive values lie inside. The last two planes limit depth to between 10 and 1500.
  const Plane local[6] = {{-m_slopeH, 0, 1, 0}, {m_slopeH, 0, 1, 0}, {0, -m_slopeV, 1, 0},
                          {0, m_slopeV, 1, 0},  {0, 0, 1, -10},      {0, 0, -1, 1500}};
  for (int i = 0; i < 6; ++i) m_planes[i] = ToWorld(local[i]);
  // The screen's own edges as the projection places them (its centre is
  // the whole half size), and the eye's plane: the ground skips cells
  // beyond them before projecting.
  m_hasCellPlanes = false;
  // Returning early leaves m_hasCellPlanes false, and DrawLeaf then passes null instead of stale
  // planes.
  const CRenderer* r = g_renderer;
  if (!r || r->m_focalX <= 0 || r->m_focalY <= 0 || r->m_halfWidth <= 0 || r->m_halfHeight <= 0 ||
      r->m_width <= r->m_halfWidth || r->m_height <= r->m_halfHeight)
    return;
  // The two sides can differ by a pixel: a width of 641 with a half width of 320 leaves 321 on the
  // right and 320 on the left.
  const float right = r->m_focalX / static_cast<float>(r->m_width - r->m_halfWidth);
  const float left = r->m_focalX / static_cast<float>(r->m_halfWidth);
  const float bottom = r->m_focalY / static_cast<float>(r->m_height - r->m_halfHeight);
  const float top = r->m_focalY / static_cast<float>(r->m_halfHeight);
  const Plane edges[5] = {
      {-right, 0, 1, 0}, {left, 0, 1, 0}, {0, -bottom, 1, 0}, {0, top, 1, 0}, {0, 0, 1, 0}};
  for (int i = 0; i < 5; ++i) m_cellPlanes[i] = ToWorld(edges[i]);
  m_hasCellPlanes = true;
}

int CView::ClassifyBox(const vector3d& centre, const vector3d& half) const {
  int result = 1;
  for (const Plane& p : m_planes) {
    float s = p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d;
    // The box's reach along the plane normal. Both s and r scale with the normal's length, so the
    // planes need no normalising. For the plane z - 10 and a half depth of 2, a centre at 8 is
    // outside, 11 crosses and 13 is inside.
    float r = std::fabs(p.a) * half.x + std::fabs(p.b) * half.y + std::fabs(p.c) * half.z;
    if (s <= -r) return -1;
    if (s <= r) result = 0;
  }
  return result;
}

void CView::CullNode(const CModelTree* node, int depth, bool inside) {
  if (!inside) {
    int c = ClassifyBox(node->m_centre, node->m_halfSize);
    if (c < 0) return;
    // A node fully inside passes that on, and its descendants are collected without further plane
    // tests.
    inside = c > 0;
  }
  // A missing first child marks a leaf.
  if (depth >= CModelTree::kMaxDepth || !node->GetChild(0)) {
    (inside ? m_insideLeaves : m_crossingLeaves).push_back(node);
    return;
  }
  for (int i = 0; i < 4; ++i)
    if (const CModelTree* child = node->GetChild(i)) CullNode(child, depth + 1, inside);
}

void CView::DrawLeaf(const CModelTree* leaf, bool clip) {
  uint32_t frame = g_renderer ? g_renderer->m_frameCounter : 0;
  for (C3dModelInstance* model : leaf->GetInstances()) {
    // A model can be listed in several leaves; the stamp handles it once per frame. It is set
    // before culling, so a rejected model is not tested again either.
    if (model->m_frameStamp == frame) continue;
    model->m_frameStamp = frame;
    bool modelClip = false;
    if (clip) {
      int result = 1;
      for (const Plane& p : m_planes) {
        vector3d n{p.a, p.b, p.c};
        float s = Dot(n, model->m_obbCenter) + p.d;
        float r = 0;
        // The same test as ClassifyBox, with the reach summed over the model's own rotated axes.
        for (int k = 0; k < 3; ++k) r += std::fabs(Dot(n, model->m_obbAxis[k])) * model->m_obbHalf[k];
        if (s <= -r) {
          result = -1;
          break;
        }
        if (s <= r) result = 0;
      }
      if (result < 0) continue;
      modelClip = result == 0;
    }
    // Reached after culling, so a model rejected by the planes does not advance its animation in
    // this frame.
    model->AdvanceAnimation();
    if (g_renderer) model->Draw(m_viewMatrix, modelClip);
    ++m_modelsDrawn;
  }
  CGround* ground = m_world ? m_world->GetGround() : nullptr;
  if (ground && g_renderer) {
    const int32_t* r = leaf->m_groundRect;
    ground->DrawCells(m_viewMatrix, r[0], r[1], r[2], r[3], clip, m_hasCellPlanes ? m_cellPlanes : nullptr);
  }
}

void CView::DrawHighlights() {
  CGround* ground = m_world ? m_world->GetGround() : nullptr;
  if (!ground || !g_renderer) return;
  if (!m_hoverCell.hidden)
    ground->DrawHighlight(m_viewMatrix, m_hoverCell.x, m_hoverCell.y, m_hoverCell.color);
  // A marked cell on the map's edge row or column (0) is taken for no mark.
  if (g_session.m_isCellMarked && g_session.m_markedCellX != 0 && g_session.m_markedCellY != 0)
    ground->DrawHighlight(m_viewMatrix, g_session.m_markedCellX, g_session.m_markedCellY, kMarkedCellColor);
}

void CView::Render() {
  m_shakeStepAllowed = true;
  m_modelsDrawn = 0;
  // Half the screen size over depth sets the slope: a focal length of 400 on a width of 800 gives
  // 1. Without a usable focal length the previous slopes stay.
  if (g_renderer && g_renderer->m_focalX > 0 && g_renderer->m_focalY > 0)
    SetFrustumSlopes(g_renderer->m_focalX / (g_renderer->m_width * 0.5f),
                     g_renderer->m_focalY / (g_renderer->m_height * 0.5f));
  BuildFrustum();
  if (m_world) CullNode(&m_world->GetModelTree(), 0, false);
  // Crossing leaves go first: a model shared with an inside leaf is then tested and given its clip
  // flag before the frame stamp blocks a second visit.
  for (const CModelTree* leaf : m_crossingLeaves) DrawLeaf(leaf, true);
  for (const CModelTree* leaf : m_insideLeaves) DrawLeaf(leaf, false);
  DrawHighlights();
  if (m_world) m_world->RenderObjects(m_viewMatrix);
  // CullNode only appends, so leaves kept here would be drawn again in the next frame.
  m_insideLeaves.clear();
  m_crossingLeaves.clear();
}
