// What the input script asks of the running program, answered from the mode, the windows and the stay.
#include "app/InputScript.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UITextList.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UIEmailInputWnd.h"
#include "ui/windows/social/UIChatWnd.h"
#include "ui/windows/social/UIWhisperWnd.h"
#include "world/AttachedSprite.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Points searched around a projected point for one that the frame's picking gives the aimed thing.
constexpr int kSearchStep = 3, kSearchReach = 24;
// How far inside a cell's edge an aimed point lies where the cell allows it.
constexpr int kEdgeMargin = 4;

// The shown control of the id that starts inside its parent: a window may keep a control it took away
// as a hidden or out-of-sight child with the same id as the one it shows.
const UIWindow* FindControl(const UIWindow* window, int id) {
  for (const UIWindow* child : window->GetChildren()) {
    const bool inside = child->GetX() >= 0 && child->GetY() >= 0 && child->GetX() < window->GetWidth() &&
                        child->GetY() < window->GetHeight();
    if (child->GetId() == id && child->GetShow() && inside) return child;
    if (const UIWindow* found = FindControl(child, id)) return found;
  }
  return nullptr;
}

CGameMode* Game() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The point nearest to (x, y) for which accept holds, in rings of growing distance; false when none.
template <typename Accept>
bool SearchAround(int x, int y, int& outX, int& outY, Accept accept) {
  for (int r = 0; r <= kSearchReach; r += kSearchStep) {
    for (int dy = -r; dy <= r; dy += kSearchStep) {
      for (int dx = -r; dx <= r; dx += kSearchStep) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (accept(x + dx, y + dy)) {
          outX = x + dx, outY = y + dy;
          return true;
        }
      }
    }
  }
  return false;
}

class GameScriptProbe final : public ScriptProbe {
 public:
  bool IsWindowOpen(int windowId) const override {
    const UIWindow* w = Window(windowId);
    return w && g_windowMgr.IsInList(w) && w->GetShow();
  }

  bool GetWindowRect(int windowId, int controlId, int& x, int& y, int& w, int& h) const override {
    if (!IsWindowOpen(windowId)) return false;
    const UIWindow* window = Window(windowId);
    if (controlId >= 0) window = FindControl(window, controlId);
    if (!window) return false;
    window->GetAbsPos(x, y);
    w = window->GetWidth(), h = window->GetHeight();
    return true;
  }

  int GetModeType() const override { return g_modeMgr.GetCurMode() ? g_modeMgr.GetModeType() : -1; }

  bool IsMapReady() const override {
    const CGameMode* game = Game();
    const CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world || !world->GetAttr() || !world->GetPlayer() || !game->GetView() || !g_renderer ||
        IsWindowOpen(WID_LOADING))
      return false;
    // The camera has been placed: the player lies in front of it.
    float x = 0, y = 0;
    return Project(world->GetPlayer()->m_pos, x, y);
  }

  bool GetPlayerCell(int& x, int& y) const override {
    const CGameMode* game = Game();
    const CLocalPlayer* player = game && game->GetWorld() ? game->GetWorld()->GetPlayer() : nullptr;
    if (!player || !game->GetWorld()->GetAttr()) return false;
    game->WorldToCell(player->m_pos.x, player->m_pos.z, &x, &y);
    return true;
  }

  bool IsPlayerIdle() const override {
    const CGameMode* game = Game();
    const CLocalPlayer* player = game && game->GetWorld() ? game->GetWorld()->GetPlayer() : nullptr;
    return player && player->m_stateId == CGameActor::kStand;
  }

  bool HasObject(uint32_t id) const override {
    const CGameMode* game = Game();
    const CWorld* world = game ? game->GetWorld() : nullptr;
    return world && (world->GetActorByAid(id) || world->GetGroundItemById(id));
  }

  bool IsDialogReady() const override {
    return plat::TimeMs() - g_session.m_lastDialogClick >= CSession::kDialogClickGuardMs;
  }

  bool ChatShows(const std::string& text) const override {
    auto holds = [&](const UITextList* list) {
      if (!list) return false;
      for (const std::string& row : list->m_rows)
        if (row.find(text) != std::string::npos) return true;
      return false;
    };
    const auto* chat = dynamic_cast<const UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
    if (chat && holds(chat->GetList(0))) return true;
    for (const UIWindow* w : g_windowMgr.GetWindows())
      if (const auto* whisper = dynamic_cast<const UIWhisperWnd*>(w); whisper && holds(whisper->GetList()))
        return true;
    return false;
  }

  bool ShowsEmotion(uint32_t id, uint32_t since) const override {
    const CGameMode* game = Game();
    const CWorld* world = game ? game->GetWorld() : nullptr;
    const CGameActor* actor = world ? world->GetActorByAid(id) : nullptr;
    // The player's own character is no actor of the world's index: its account id names it.
    if (!actor && world && world->GetPlayer() && id == g_session.m_accountId) actor = world->GetPlayer();
    if (!actor) return false;
    if (actor->m_emotionStartTime != 0 && static_cast<int32_t>(actor->m_emotionStartTime - since) >= 0)
      return true;
    for (const CGameObject* attached : actor->m_attached)
      if (const auto* sprite = dynamic_cast<const CAttachedSprite*>(attached);
          sprite && sprite->m_kind == CGameMode::kEmotionSpriteType)
        return true;
    return false;
  }

  bool TipShows(const std::string& text) const override {
    CMode* mode = g_modeMgr.GetCurMode();
    const UIBalloonText* balloon = mode ? mode->GetHelpBalloon() : nullptr;
    if (!balloon) return false;
    std::string shown;
    for (const std::string& line : balloon->GetLines()) shown += (shown.empty() ? "" : " ") + line;
    return shown.find(text) != std::string::npos;
  }

  bool IsClockShown() const override { return Game() && g_session.m_isCountdownShown != 0; }

  int WindowOver(int windowId, int x, int y) const override {
    const UIWindow* target = Window(windowId);
    const UIWindow* hit = g_windowMgr.HitTop(x, y);
    if (!hit || !target || hit->GetRoot() == target->GetRoot()) return -1;
    return hit->GetRoot()->GetId();
  }

  bool CellToScreen(int cellX, int cellY, int& sx, int& sy) const override {
    const CGameMode* game = Game();
    if (!IsMapReady()) return false;
    const CWorld* world = game->GetWorld();
    vector3d p{0, 0, 0};
    game->CellToWorld(cellX, cellY, &p.x, &p.z);
    p.y = world->GetAttr()->GetHeight(p.x, p.z);
    float x = 0, y = 0;
    if (!Project(p, x, y)) return false;
    // The projection of the middle may pick a neighbour on a slope or behind a model: the nearest point
    // that picks the cell itself, where no window (the shortcut bar, a gauge, a balloon) takes the press.
    auto picks = [&](int px, int py) {
      int cx = -1, cy = -1;
      return OnScreen(px, py) && !UnderWindow(px, py) && game->PickGroundCell(px, py, &cx, &cy) &&
             cx == cellX && cy == cellY && !g_pickTree.Find(static_cast<float>(px), static_cast<float>(py));
    };
    // Preferably one whose neighbours pick it too: the camera still easing moves the cell by a pixel or
    // two between the aim and the press, and a point on the cell's edge would then press its neighbour.
    const int cx0 = static_cast<int>(x), cy0 = static_cast<int>(y);
    const bool inside = SearchAround(cx0, cy0, sx, sy, [&](int px, int py) {
      return picks(px, py) && picks(px - kEdgeMargin, py) && picks(px + kEdgeMargin, py) &&
             picks(px, py - kEdgeMargin) && picks(px, py + kEdgeMargin);
    });
    return inside || SearchAround(cx0, cy0, sx, sy, picks);
  }

  bool ObjectToScreen(uint32_t id, int& sx, int& sy) const override {
    const CGameMode* game = Game();
    const CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world || !IsMapReady()) return false;
    const CRenderObject* object = world->GetActorByAid(id);
    if (!object) object = world->GetGroundItemById(id);
    if (!object) return false;
    // The frame's pick boxes: a point over the object that picks it, from a little above its feet, and
    // that picks the ground too (a portal's click walks onto the cell under the mouse, and a picking ray
    // straight along a node's edge meets no ground); no window lies over it.
    auto accept = [&](int px, int py) {
      const PickBox* box = g_pickTree.Find(static_cast<float>(px), static_cast<float>(py));
      int cx = -1, cy = -1;
      return OnScreen(px, py) && !UnderWindow(px, py) && box && box->id == id &&
             game->PickGroundCell(px, py, &cx, &cy);
    };
    if (!SearchAround(object->m_screenX, object->m_screenY - 8, sx, sy, accept)) return false;
    // The middle of that box where it still picks the object: a neighbour's box that grows by a frame of
    // its animation does not take the press from there.
    const PickBox* box = g_pickTree.Find(static_cast<float>(sx), static_cast<float>(sy));
    const int mx = static_cast<int>((box->left + box->right) / 2),
              my = static_cast<int>((box->top + box->bottom) / 2);
    if (accept(mx, my)) sx = mx, sy = my;
    return true;
  }

  bool PlayerToScreen(int& sx, int& sy) const override {
    const CGameMode* game = Game();
    const CLocalPlayer* player = game && game->GetWorld() ? game->GetWorld()->GetPlayer() : nullptr;
    if (!player || !IsMapReady()) return false;
    sx = player->m_screenX, sy = player->m_screenY;
    return OnScreen(sx, sy);
  }

  void GetMouse(int& x, int& y) const override {
    x = g_mouse.GetX();
    y = g_mouse.GetY();
  }

  int GetScreenWidth() const override { return static_cast<int>(g_3dDevice.m_width); }
  int GetScreenHeight() const override { return static_cast<int>(g_3dDevice.m_height); }

  int CountPixels(int x, int y, int w, int h, uint32_t rgb, int tolerance) const override {
    int count = 0;
    ForEachPixel(x, y, w, h, [&](uint32_t c) {
      bool near = true;
      for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((c >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
        near = near && std::abs(a - b) <= tolerance;
      }
      count += near ? 1 : 0;
    });
    return count;
  }

  std::string DescribePixels(int x, int y, int w, int h) const override {
    std::map<uint32_t, int> counts;
    ForEachPixel(x, y, w, h, [&](uint32_t c) { ++counts[c & 0xFFFFFF]; });
    std::vector<std::pair<int, uint32_t>> common;
    for (const auto& [c, n] : counts) common.emplace_back(n, c);
    std::sort(common.rbegin(), common.rend());
    std::string text;
    char item[32];
    for (size_t i = 0; i < common.size() && i < 6; ++i) {
      std::snprintf(item, sizeof item, "%s%06X x %d", i ? ", " : "", common[i].second, common[i].first);
      text += item;
    }
    return text.empty() ? "nothing" : text;
  }

  std::string ModalText() const override {
    const UIWindow* modal = g_windowMgr.GetModalBox();
    if (const auto* box = dynamic_cast<const UIMsgBoxWnd*>(modal)) return box->GetText();
    if (dynamic_cast<const UIEmailInputWnd*>(modal)) return UIEmailInputWnd::GetPrompt();
    return std::string();
  }

  std::string ChatInputText() const override {
    const auto* chat = dynamic_cast<const UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
    UIChatInputEditCtrl* input = chat ? chat->GetInput() : nullptr;
    return input ? input->GetText() : std::string();
  }

  std::string DescribeState() const override {
    std::string text = "mode " + std::to_string(GetModeType()) + ", windows";
    if (IsWindowOpen(kModalWindow)) {
      const auto* box = dynamic_cast<const UIMsgBoxWnd*>(g_windowMgr.GetModalBox());
      text += box ? " MODAL (\"" + box->GetText() + "\")" : " MODAL";
    }
    // Each window with its place and size: a click that found no free point shows what covered it.
    for (int id = kWhisperWindow; id < kWindowIdCount; ++id) {
      if (id == kModalWindow || id == -1 || !IsWindowOpen(id)) continue;
      text += id == kWhisperWindow ? std::string(" WHISPER") : " " + std::to_string(id);
      int wx = 0, wy = 0, ww = 0, wh = 0;
      if (GetWindowRect(id, -1, wx, wy, ww, wh))
        text += "@" + std::to_string(wx) + "," + std::to_string(wy) + "+" + std::to_string(ww) + "x" +
                std::to_string(wh);
    }
    text += ", screen " + std::to_string(GetScreenWidth()) + "x" + std::to_string(GetScreenHeight());
    int x = 0, y = 0;
    if (GetPlayerCell(x, y)) text += ", player at " + std::to_string(x) + "," + std::to_string(y);
    if (IsPlayerIdle()) text += " standing";
    return text;
  }

 private:
  // Calls visit with each pixel (0xRRGGBB in the low bytes) of the rectangle's part on the last frame.
  template <typename Visit>
  void ForEachPixel(int x, int y, int w, int h, Visit visit) const {
    const int W = GetScreenWidth(), H = GetScreenHeight();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, W), y1 = std::min(y + h, H);
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t* frame = g_3dDevice.LockBackBuffer(x0, y0, x1 - x0, y1 - y0);
    if (!frame) return;
    for (int j = y0; j < y1; ++j)
      for (int i = x0; i < x1; ++i)
        visit(frame[static_cast<size_t>(j) * static_cast<size_t>(W) + static_cast<size_t>(i)]);
    g_3dDevice.UnlockBackBuffer(false);
  }
  // A world point on the screen of the last frame; false behind the camera (or before it is placed).
  static bool Project(const vector3d& p, float& x, float& y) {
    const CGameMode* game = Game();
    float oow = 0;
    g_renderer->ProjectVertex(p, game->GetView()->m_viewMatrix, &x, &y, &oow);
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(oow) && oow > 0;
  }
  // The window made for the id: the manager keeps the single ones; the others carry the id they were made
  // with (the newest one made counts).
  static const UIWindow* Window(int windowId) {
    if (windowId == kModalWindow) return g_windowMgr.GetModalBox();
    const auto& windows = g_windowMgr.GetWindows();
    if (windowId == kWhisperWindow) {
      for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (dynamic_cast<const UIWhisperWnd*>(*it)) return *it;
      return nullptr;
    }
    if (const UIWindow* w = g_windowMgr.FindWindow(windowId)) return w;
    // Every window starts with the default id (a help balloon keeps it): that id names its window only
    // as the manager's member.
    if (windowId == ID_DEFAULT) return nullptr;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if ((*it)->GetId() == windowId) return *it;
    return nullptr;
  }
  // Whether a shown window lies over the point: the window manager gives a press there to the window, and
  // the world does not see it.
  static bool UnderWindow(int x, int y) {
    for (UIWindow* w : g_windowMgr.GetWindows())
      if (w->HitTest(x, y)) return true;
    return false;
  }
  bool OnScreen(int x, int y) const {
    return x >= 0 && y >= 0 && x < GetScreenWidth() && y < GetScreenHeight();
  }
};

}  // namespace

std::unique_ptr<ScriptProbe> MakeGameScriptProbe() { return std::make_unique<GameScriptProbe>(); }
