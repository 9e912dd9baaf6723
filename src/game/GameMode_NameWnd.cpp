// Game mode: the name windows over actors and items, the skill-target hint, the overhead window, the map's
// fog and small services windows use.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "game/GameMode.h"
#include "gfx/Renderer.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kNameplateKey = "\\NameBaloon\\";
constexpr const char* kNameplateValue = "POS";

// The account's key of the nameplate style.
std::string NameplateKey() { return std::string(GetProductKey()) + kNameplateKey + g_session.m_accountName; }

constexpr uint32_t kSkillHintColor = 0x32ff32;
constexpr int kSkillTextWidth = 35;

// Without a renderer the size comes from the window globals, so layout still has numbers to work
// with.
int ScreenW() { return g_renderer ? g_renderer->m_width : g_windowWidth; }
int ScreenH() { return g_renderer ? g_renderer->m_height : g_windowHeight; }

// Queues the window for deletion and forgets it.
template <typename T>
void DropWindow(T*& window) {
  // Takes the pointer by reference, so the caller's own variable becomes null and a second call
  // does nothing.
  if (!window) return;
  g_windowMgr.PostDelete(window);
  window = nullptr;
}

// The text shown while a skill waits for its target.
std::string PendingSkillText(int skillId) {
  // The fixed texts are tried before the name lookup. Ids 291 to 303, both included, show question
  // marks, and a skill without a display name gives an empty text.
  if (skillId == 10000) return "Capture Monster";
  if (skillId == 20000) return "Please Marry Me";
  if (skillId == 20001) return "Be my Baby";
  if (skillId >= 291 && skillId <= 303) return "????";
  const char* name = GetSkillDisplayName(skillId);
  return name ? name : "";
}

// A text window centred on the 640-wide layout at y.
UIBalloonText* MakeHintWindow(const std::string& text, int y) {
  auto* window = new UIBalloonText();
  window->Create(8, 8);
  window->SetColors(kSkillHintColor, 0);
  window->SetText(text.c_str(), kSkillTextWidth);
  // The width is read only after the text is set. On a screen 1024 wide a window of 100 lands at
  // 192 - 50 + 320 = 462, which puts its middle at 512.
  window->Move((ScreenW() - 640) / 2 - window->GetWidth() / 2 + 320, y);
  g_windowMgr.AddWindow(window);
  return window;
}

}  // namespace

// Fills an empty slot only; a window already there is kept. Styles 2 and up use the vertical kind,
// matching the side placement in PlaceNameWindow.
void CGameMode::MakeNameWindow(UINameBalloon** slot) {
  if (!slot || *slot) return;
  UINameBalloon* window = m_nameplateStyle >= 2 ? new UIVerticalNameBalloon() : new UINameBalloon();
  window->Create(8, 8);
  g_windowMgr.AddWindow(window);
  *slot = window;
}

// Places the window at an offset from the object's screen position. Offsets are given for 640 x
// 480, stretched to the real screen and then scaled by the object's zoom; the window's own size is
// not scaled.
void CGameMode::PlaceNameWindow(UIWindow* window, const CRenderObject* object) const {
  if (!window || !object) return;
  const int w = window->GetWidth(), h = window->GetHeight(), W = ScreenW(), H = ScreenH();
  const float s = object->m_zoom;
  // Only player characters follow the chosen style; everything else is named below itself.
  const int style = object->m_isPc ? m_nameplateStyle : 0;
  int dx = -w / 2, dy = 0;
  switch (style) {
    case 1:
      // Above the object: on a screen 960 high the offset is -200 at zoom 1 and -100 at zoom 0.5.
      dy = static_cast<int>(static_cast<float>(-100 * H / 480) * s);
      break;
    case 2:
    case 3: {
      // Style 2 stands to the left and style 3 to the right. On a screen 1280 wide at zoom 1 the
      // window's middle is 60 pixels from the object.
      const int side = style == 2 ? -30 : 30;
      dx = static_cast<int>(static_cast<float>(side * W / 640) * s) - w / 2;
      dy = static_cast<int>(static_cast<float>(-25 * H / 480) * s) - h / 2;
      break;
    }
    default:
      dy = static_cast<int>(static_cast<float>(20 * H / 480) * s);
      break;
  }
  // The window may pass each edge by 3 pixels. The inner max keeps the clamp's bounds in order
  // when the window is wider than the screen: 640 - 700 + 3 = -57 is raised to -3.
  const int x = std::clamp(object->m_screenX + dx, -3, std::max(-3, W - w + 3));
  const int y = std::clamp(object->m_screenY + dy, -3, std::max(-3, H - h + 3));
  window->Move(x, y);
}

// Meant to run once per frame. A name window survives only if its flag was set to 0 since the last
// pass; the skill texts follow the select mode instead.
void CGameMode::UpdateNameWindows() {
  // The object the name windows follow: the local player, an actor or a ground item.
  const CRenderObject* target = nullptr;
  if (m_world) {
    // One id is tried as the player, then an actor, then a ground item, so an actor wins over an
    // item with the same number. If nothing matches, the window stays where it is.
    if (m_nameWndAid == g_session.m_accountId)
      target = m_world->GetPlayer();
    else if (CGameActor* actor = m_world->GetActorByAid(m_nameWndAid))
      target = actor;
    else
      target = m_world->GetGroundItemById(m_nameWndAid);
  }
  // A window nobody filled since the last frame goes.
  const auto follow = [&](UINameBalloon*& window, int& notRefreshed) {
    if (!window) return;
    // The flag is raised again after each pass: a window filled once is placed in this pass and
    // dropped in the next unless it is filled again.
    if (notRefreshed) {
      DropWindow(window);
      return;
    }
    notRefreshed = 1;
    PlaceNameWindow(window, target);
  };
  follow(m_primaryNameWnd, m_primaryNotRefreshed);
  follow(m_secondaryNameWnd, m_secondaryNotRefreshed);

  if (m_skillSelectMode != 0) {
    const int H = ScreenH();
    // Rebuilt when another skill is chosen. The null test also covers a return to the same skill,
    // since leaving the mode drops the window but keeps m_shownSkillId.
    if (!m_skillNameWnd || m_shownSkillId != m_skillSelectId) {
      DropWindow(m_skillNameWnd);
      m_skillNameWnd = MakeHintWindow(PendingSkillText(m_skillSelectId), H * 46 / 480);
      m_shownSkillId = m_skillSelectId;
    }
    // This text does not depend on the skill, so the window is made once and kept while the mode
    // lasts. On a screen 960 high it sits at 800.
    if (!m_skillHintWnd) m_skillHintWnd = MakeHintWindow(MsgStr(234), H * 400 / 480);
  } else {
    DropWindow(m_skillNameWnd);
    DropWindow(m_skillHintWnd);
  }

  if (m_overheadWnd && m_world && m_world->GetPlayer()) {
    const CRenderObject* player = m_world->GetPlayer();
    // The drop scales with screen height and zoom: at 960 high and zoom 0.5 it is 24 * 0.5 = 12.
    // The 30 pixels to the left are fixed.
    const int dy = static_cast<int>(static_cast<float>(12 * ScreenH() / 480) * player->m_zoom);
    m_overheadWnd->Move(player->m_screenX - 30, player->m_screenY + dy);
  }
}

void CGameMode::ApplyMapFog(bool enabled) {
  int found = 0;
  const std::vector<std::string>& row = g_session.GetFogParameter(m_worldName.c_str(), found);
  // All four fields must be there before any is read. Otherwise the fog globals keep their old
  // values and fog is just switched off.
  const bool on = enabled && found && row.size() >= 4;
  if (on) {
    // Text that is not a number reads as 0 here.
    g_fogStart = static_cast<float>(std::strtod(row[0].c_str(), nullptr));
    g_fogEnd = static_cast<float>(std::strtod(row[1].c_str(), nullptr));
    g_fogColor = ParseHexText(row[2].c_str());
    g_fogDensity = static_cast<float>(std::strtod(row[3].c_str(), nullptr));
  }
  if (g_renderer) g_renderer->SetFog(on);
}

// Inventory items are looked up by index and worn ones by slot; other sources use the name stored
// with the drag. Null means there is no name.
const char* CGameMode::GetDraggedItemName() {
  switch (m_drag.m_dragSource) {
    case DRAG_INVENTORY:
    case DRAG_EQUIPMENT: {
      const ItemInfo item = m_drag.m_dragSource == DRAG_INVENTORY
                                ? g_session.GetInventoryItem(m_drag.m_dragIndex)
                                : g_session.GetEquipSlotItem(m_drag.m_dragSlot);
      if (item.m_itemName.empty()) return nullptr;
      // The item is a local, so its name is copied to a member to keep the returned pointer valid.
      // The next such lookup overwrites it.
      m_draggedItemName = item.m_itemName;
      return m_draggedItemName.c_str();
    }
    default:
      return m_drag.m_dragName.empty() ? nullptr : m_drag.m_dragName.c_str();
  }
}

void CGameMode::NotifyOverheadWnd() {
  if (m_overheadWnd) m_overheadWnd->Invalidate();
  if (UIWindow* window = g_windowMgr.FindWindow(WID_MESSENGER_TABS)) {
    // The id comes from the player in the world, or from the session while there is none.
    const uint32_t aid =
        m_world && m_world->GetPlayer() ? m_world->GetPlayer()->m_aid : g_session.m_accountId;
    window->SendMsg(nullptr, UM_COMMAND, 34, static_cast<intptr_t>(aid), 0, 0);
  }
}

void CGameMode::ReadNameplateStyle() {
  m_nameplateStyle = 0;
  uint32_t style = 0;
  // A missing value leaves style 0, set above.
  if (!plat::Settings().QueryDword(NameplateKey(), kNameplateValue, style)) return;
  // Only the two plain styles are kept from one stay to the next.
  m_nameplateStyle = style == 1 ? 1 : 0;
}

// Writes the current style as it is; a stored 2 or 3 reads back as 0 in ReadNameplateStyle.
void CGameMode::SaveNameplateStyle() const {
  const std::string key = NameplateKey();
  // The key is created first, so that the value has a place to go on an account's first save.
  plat::Settings().CreateKey(key);
  plat::Settings().SetDword(key, kNameplateValue, static_cast<uint32_t>(m_nameplateStyle));
}
