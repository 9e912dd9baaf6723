// Game mode overlays drawn straight onto the screen: skill level, NPC illustration, ranking, timers, dragged
// item.
#include "app/ModeDraw.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SocialState.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <string>

namespace {

// Sprite names (code-page bytes, like every resource name).
const char* Digits() { return plat::Cp949("이팩트\\숫자"); }
// In this font and the time font the digit is the action number, whereas the skill level digits
// are frames of action 0.
const char* RankFont() { return plat::Cp949("이팩트\\RankFont"); }
const char* TimeFont() { return plat::Cp949("이팩트\\TimeFont"); }
const char* TimeAttack() { return plat::Cp949("이팩트\\TimeAttack"); }
// Follows the digit actions 0 to 9 in the rank and time fonts.
constexpr int kSeparator = 10;
constexpr int kIllustImageMsg = 78;
constexpr uint32_t kTimeAttackMs = 3000;

// The local player while the map shows the PvP rank (a ranking PvP map, or the map type's switch); the
// rank and the number of players are the player's, as the rank packet left them.
const CLocalPlayer* RankedPlayer(const CGameMode& mode) {
  if (!mode.GetMapTypeFlags().IsFirstPvp() && !g_mapRules.showPvpRank) return nullptr;
  return mode.GetWorld() ? mode.GetWorld()->GetPlayer() : nullptr;
}

// Both pointers belong to the resource cache and are not freed here. Either is null when the file
// is not found as the expected type.
struct SpritePair {
  const CActRes* act = nullptr;
  const CSprRes* spr = nullptr;
};

// The act and spr files of one name from the resource cache.
SpritePair LoadSprite(const std::string& name) {
  CResMgr& res = CResMgr::GetInstance();
  return {dynamic_cast<const CActRes*>(res.Get((name + ".act").c_str())),
          dynamic_cast<const CSprRes*>(res.Get((name + ".spr").c_str()))};
}

void DrawSprite(const SpritePair& s, float x, float y, int action, int frame, float scale, uint32_t color) {
  DrawActFrame(x, y, s.act, s.spr, action, frame, scale, 0.0f, color);
}

// Stops at 4, and 0 still counts as one digit, so a zero is drawn. The skill level and the player
// count are limited to 9999 before they come here.
int DigitCount(uint32_t v) { return v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1; }

int ScreenWidth() { return g_renderer ? g_renderer->m_width : 0; }
int ScreenHeight() { return g_renderer ? g_renderer->m_height : 0; }

}  // namespace

void CGameMode::DrawSkillLevelOverlay() {
  // The last level drawn and its digits, shared by every game mode of the run.
  static int32_t s_level = -1;
  static int s_count = 0;
  static int s_digits[4] = {};
  const int32_t mode = m_skillSelectMode, level = m_skillSelectLevel;
  if (mode == 0 || level == 0) return;
  // The digits are worked out again only when the level changes, not on each frame.
  if (level != s_level) {
    s_level = level;
    const uint32_t v = level < 0 ? 0u : level > 9999 ? 9999u : static_cast<uint32_t>(level);
    s_count = DigitCount(v);
    // Lowest digit first: 120 gives 0, 2, 1, 0, and s_count of 3 keeps the last zero from being
    // drawn.
    for (int i = 0, rest = static_cast<int>(v); i < 4; ++i, rest /= 10) s_digits[i] = rest % 10;
  }
  const SpritePair digits = LoadSprite(Digits());
  const float mx = static_cast<float>(g_mouse.GetX()) + m_cursorOffsetX;
  const float my = static_cast<float>(g_mouse.GetY()) + m_cursorOffsetY;
  for (int i = 0; i < s_count; ++i) {
    // The highest digit stays 24 pixels right of the mouse point and the lower ones follow in
    // steps of 16: with two digits the units stand at 40 and the tens at 24.
    const float x = static_cast<float>(static_cast<int>(mx + 24 - 16 * i + 16 * (s_count - 1)));
    DrawSprite(digits, x, static_cast<float>(static_cast<int>(my)), 0, s_digits[i], 2.0f, 0xFAFFFFFF);
  }
}

// Meant to be called again and again: it compares the wanted picture with the one placed last and
// touches the window only on a difference. Kind -1 means no picture and removes the window.
void CGameMode::UpdateIllustration() {
  static int32_t s_lastKind = -1;
  static std::string s_lastName;
  const int32_t kind = m_overlay.illustKind;
  UIWindow* w = g_windowMgr.FindWindow(WID_ILLUST);
  if (kind == -1) {
    if (w) g_windowMgr.DeleteWindow(WID_ILLUST);
    return;
  }
  if (!m_overlay.illustShown) return;
  if (w) {
    if (kind == s_lastKind && m_overlay.illustName == s_lastName) return;
    s_lastKind = kind;
    s_lastName = m_overlay.illustName;
  } else {
    // The frame after the one that made the window places it once more.
    w = g_windowMgr.MakeWindow(WID_ILLUST);
    if (!w) return;
  }
  const int W = ScreenWidth(), H = ScreenHeight();
  const intptr_t name = reinterpret_cast<intptr_t>(m_overlay.illustName.c_str());
  w->SendMsg(nullptr, UM_SETWNDINFO, -1, 0, 0, 0);
  int centreX = 160, top = 0;
  switch (kind) {
    case 0:
    case 1:
    case 2:
      w->SendMsg(nullptr, kIllustImageMsg, name, 0, 0, 0);
      // These three stand on the lower screen edge, centred near the left side, in the middle or
      // near the right side: at a width of 1024 the centres are 200, 512 and 824. The height is
      // read after the image message, so a size changed by the image counts.
      centreX = kind == 0 ? 200 : kind == 1 ? W / 2 : W - 200;
      top = H - w->GetHeight();
      break;
    case 3:
    case 4:
      if (kind == 3) w->SendMsg(nullptr, UM_SETWNDINFO, -2, 0, 0, 0);
      w->SendMsg(nullptr, kIllustImageMsg, name, 0, 0, 0);
      w->SendMsg(nullptr, UM_SETWNDINFO, kind, 0, 0, 0);
      centreX = W / 2;
      // Centred both ways: a height of 400 on a screen of 768 gives a top of 184.
      top = H / 2 - w->GetHeight() / 2;
      break;
    default:
      break;
  }
  // Turns the centre into the left edge; this has to follow the image messages for the same reason
  // as the height.
  w->Move(centreX - w->GetWidth() / 2, top);
}

void CGameMode::DrawRanking() {
  const CLocalPlayer* player = RankedPlayer(*this);
  if (!player) return;
  const int32_t value = player->m_pvpPlayers, position = player->m_pvpRank;
  // A rank or player count of zero or less means there is nothing to rank yet, so nothing is
  // drawn.
  if (value <= 0 || position <= 0) return;
  const SpritePair font = LoadSprite(RankFont());
  const int W = ScreenWidth(), H = ScreenHeight();
  const uint32_t v = value > 9999 ? 9999u : static_cast<uint32_t>(value);
  const int n = DigitCount(v);
  uint32_t rest = v;
  for (int i = 0; i < n; ++i, rest /= 10) {
    // Drawn from the units leftwards, with the highest digit 25 pixels right of the separator. At
    // a width of 800 a count of 12 puts the 2 at 770, the 1 at 745 and the separator at 720.
    DrawSprite(font, static_cast<float>(W - 80 + 25 * n - 25 * i), static_cast<float>(H - 30),
               static_cast<int>(rest % 10), 0, 1.0f, 0xFFFFFFFF);
  }
  DrawSprite(font, static_cast<float>(W - 80), static_cast<float>(H - 40), kSeparator, 0, 1.0f, 0xFFFFFFFF);
  rest = static_cast<uint32_t>(position);
  const int m = DigitCount(rest);
  for (int i = 0; i < m; ++i, rest /= 10) {
    // The rank grows leftwards from 25 pixels before the separator, 20 pixels higher than the
    // player count.
    DrawSprite(font, static_cast<float>(W - 105 - 25 * i), static_cast<float>(H - 50),
               static_cast<int>(rest % 10), 0, 1.0f, 0xFFFFFFFF);
  }
}

void CGameMode::DrawTimeAttack() {
  // The banner's frame counter runs once for the whole run.
  static uint32_t s_bannerCounter = 0;
  const CLocalPlayer* player = RankedPlayer(*this);
  if (!player) return;
  const uint32_t first = g_socialState.m_rank1Time;
  // The time is shown only to the leader, and only when there is somebody else to lead.
  if (player->m_pvpPlayers > 1 && player->m_pvpRank == 1) DrawTimer(first, 1);
  // The banner belongs to the first three seconds after the lead was taken; zero means no such
  // time is known.
  if (first == 0 || plat::TimeMs() - first >= kTimeAttackMs) return;
  const SpritePair banner = LoadSprite(TimeAttack());
  if (!banner.act || !banner.spr) return;
  // Each motion lasts three drawn frames, so ten motions are used up after 30. The counter is not
  // set back here, so the banner is not drawn after that.
  if (static_cast<int>(s_bannerCounter / 3) >= banner.act->GetMotionCount(0)) return;
  const SprImage* image = banner.spr->GetImage(CSprRes::kPalette, 0);
  if (!image) image = banner.spr->GetImage(CSprRes::kRgba, 0);
  // With halfWidth at 1 the stored width is doubled, so 64 counts as 128 when the banner is
  // centred.
  const int width = image ? image->width * (1 + image->halfWidth) : 0;
  DrawSprite(banner, static_cast<float>(ScreenWidth() / 2 - width / 2), 120.0f, 0,
             static_cast<int>(s_bannerCounter / 3), 1.0f, 0xFFFFFFFF);
  ++s_bannerCounter;
}

// Turns value into a time by kind and draws it centred at the top: 0 shows it unchanged, 1 counts
// up from it, 2 counts down to it, and 3 takes it as thirtieths of a second. Kinds 0 to 3 can also
// clear m_isCountdownShown when they are done.
void CGameMode::DrawTimer(uint32_t value, int kind) {
  const uint32_t now = plat::TimeMs();
  uint32_t displayed = 0;
  switch (kind) {
    case 0:
      if (m_timerStart == 0) m_timerStart = now;
      if (now - m_timerStart > 5000) {
        // Zero means not running, so the next countdown of this kind gets a full five seconds
        // again.
        m_timerStart = 0;
        g_session.m_isCountdownShown = 0;  // this frame still draws
      }
      displayed = value;
      break;
    case 1:
      displayed = now - value;
      if (value == 0) g_session.m_isCountdownShown = 0;
      break;
    case 2:
      // Frames seldom land on the end's very millisecond: once it is reached or passed the count shows zero
      // for this frame and then hides, rather than wrapping round to some fifty days.
      if (static_cast<int32_t>(value - now) <= 0) {
        displayed = 0;
        g_session.m_isCountdownShown = 0;
      } else {
        displayed = value - now;
      }
      break;
    case 3:
      // Each call takes one off the stored value: 90 shows 3, and at 29 the result is 0 and the
      // display is switched off.
      displayed = value / 30;
      g_session.m_countdownMs = static_cast<int32_t>(value - 1);
      if (displayed == 0) g_session.m_isCountdownShown = 0;
      break;
    default:
      return;
  }
  uint32_t s = kind == 3 ? displayed : displayed / 1000, m = 0, h = 0, d = 0;
  // Splits the seconds upwards, so 90061 becomes one day, one hour, one minute and one second.
  // Kind 3 stays in plain seconds.
  if (kind != 3 && s >= 60) {
    m = s / 60, s %= 60;
    if (m >= 60) {
      h = m / 60, m %= 60;
      if (h > 23) d = h / 24, h %= 24;
    }
  }
  if (s > 9999) s = 9999;
  const int g = d > 0 ? 8 : h > 0 ? 6 : m > 0 ? 4 : 2;
  // Adds one separator between each two pairs of digits: 4 digits take 5 places, 6 take 8 and 8
  // take 11.
  const int k = g + (g - 2) / 2;
  const uint32_t units[4] = {d, h, m, s};
  int digits[8] = {}, count = 0;
  // Starts at the largest unit in use: with 4 digits u begins at 2, so minutes and seconds are
  // written.
  for (int u = 4 - g / 2; u < 4; ++u) {
    digits[count++] = static_cast<int>(units[u] / 10 % 10);
    digits[count++] = static_cast<int>(units[u] % 10);
  }
  const SpritePair font = LoadSprite(TimeFont());
  // Each place is 40 pixels wide, so half the row is 20 for each place.
  const int left = ScreenWidth() / 2 - 20 * k;
  for (int i = 1, next = 0; i <= k; ++i) {
    // Every third place is a separator, so next moves on only for the digits and stays within the
    // array.
    const int action = i % 3 == 0 ? kSeparator : digits[next++];
    DrawSprite(font, static_cast<float>(left + 40 * (i - 1)), 40.0f, action, 0, 1.0f, 0xFFFFFFFF);
  }
}

void CGameMode::ClearDragRecord() {
  // The second price, the item type and the skill name are kept from the last drag.
  m_drag.m_dragSource = DRAG_NONE;
  m_drag.m_dragIndex = 0;
  m_drag.m_dragPrice1 = 0;
  m_drag.m_dragCount = 0;
  m_drag.m_dragRefine = 0;
  m_drag.m_dragSkillLevel = 0;
  m_drag.m_dragIdentified = 0;
  for (uint32_t& card : m_drag.m_dragCards) card = 0;
  m_drag.m_dragSlot = -1;
  m_drag.m_dragSpritePath.clear();
  m_drag.m_dragName.clear();
}

// While the window asking for a count is visible the icon is hidden but the drag goes on. A drag
// without a picture name is ended here by clearing its record.
void CGameMode::DrawDragIcon() {
  if (m_drag.m_dragSource == DRAG_NONE) return;
  const UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT);
  if (count && count->GetShow()) return;
  if (m_drag.m_dragSpritePath.empty()) {
    ClearDragRecord();
    return;
  }
  const int32_t source = m_drag.m_dragSource;
  // Skill pictures are interface bitmaps; the other sources name an act and spr pair.
  if (source == DRAG_SKILL || source == DRAG_HOMUN_SKILL || source == DRAG_MERC_SKILL) {
    DrawDragBitmap();
    return;
  }
  DrawSprite(LoadSprite(m_drag.m_dragSpritePath), static_cast<float>(g_mouse.GetX()),
             static_cast<float>(g_mouse.GetY()), 0, 0, 1.0f, 0xFAFFFFFF);
}

void CGameMode::DrawDragBitmap() {
  // A skill's picture is its interface icon: drawn centred on the mouse from a surface kept while the
  // same skill is dragged.
  if (m_dragIconName != m_drag.m_dragSpritePath || !m_dragIconSurface) {
    m_dragIconName = m_drag.m_dragSpritePath;
    // Emptied before loading, so a failed load leaves no surface: the old icon is not drawn under
    // the new name, and the next frame tries again.
    m_dragIconSurface.reset();
    const CBitmapRes* icon = LoadUIBitmap(m_dragIconName.c_str());
    if (!icon || !icon->GetPixels()) return;
    m_dragIconSurface = std::make_unique<CDibSurface>(icon->GetWidth(), icon->GetHeight());
    // The fill has to come before the pixels, as it would otherwise wipe out the icon.
    m_dragIconSurface->Fill(nullptr, kUIColorKey);
    m_dragIconSurface->PutPixels(0, 0, icon->GetWidth(), icon->GetHeight(), icon->GetPixels(), true);
  }
  const int w = m_dragIconSurface->GetWidth(), h = m_dragIconSurface->GetHeight();
  // Half the size is taken off to centre it: a 24-pixel icon with the mouse at 100 starts at 88.
  m_dragIconSurface->Draw(g_mouse.GetX() - w / 2, g_mouse.GetY() - h / 2, w, h, 0xFAFFFFFF);
}
