// Saved window rectangles: defaults, validity rules, and their load and save under the settings store.
#include "ui/UIWndInfo.h"

#include "app/ClientInfo.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"

#include <cstring>
#include <string>

namespace {

// The fields a record saves after x, y, w, h.
enum Field : uint16_t {
  // One bit per field, so a table row can combine them. ValueList matches each bit to its stored
  // name and its member.
  F_ORG = 1,
  F_TAB = 2,
  F_R1 = 4,
  F_R2 = 8,
  F_R3 = 16,
  F_SHOW = 32,
  F_RADIO = 64,
};

// One row says under which prefix a record is stored and which fields go with its rectangle.
struct RecordRow {
  const char* prefix;  // null for run-only records
  uint16_t fields;
};

// Indexed by UIWndInfoId, so the rows must stand in the order of that enum; a row added in only
// one of the two places would shift the names of those after it. The prefixes are part of the
// stored value names, so changing one leaves values saved earlier unfound.
const RecordRow kRecords[WI_COUNT] = {
    {"SAYDIALOGWNDINFO", 0},
    {"CHOOSEWNDINFO", 0},
    {"BASICINFOWNDINFO", 0},
    {"ITEMWNDINFO", F_ORG | F_TAB | F_R1 | F_R2 | F_R3 | F_SHOW},
    {"QUESTWNDINFO", F_ORG | F_TAB | F_SHOW},
    {"STATUSWNDINFO", F_ORG | F_SHOW},
    {"EQUIPWNDINFO", F_ORG | F_SHOW},
    {"OPTIONWNDINFO", F_ORG | F_SHOW},
    {"SHORTENITEMWNDINFO", F_SHOW},
    {"SHORTCUTWNDINFO", F_SHOW},
    {"CHATROOMWNDINFO", 0},
    {"ITEMSTOREWNDINFO", 0},
    {"ITEMSHOPWNDINFO", 0},
    {"ITEMSELLWNDINFO", 0},
    {"ITEMPURCHASEWNDINFO", 0},
    {"MESSENGERGROUPWNDINFO", F_SHOW | F_RADIO},
    {"EXCHANGEACCEPTWNDINFO", 0},
    {"SKILLLISTWNDINFO", F_SHOW},
    {"MERCHANTITEMWNDINFO", F_SHOW},
    {"MERCHANTMIRRORITEMWNDINFO", 0},
    {"MERCHANTSHOPMAKEWNDINFO", 0},
    {"MERCHANTITEMSHOPWNDINFO", 0},
    {"MERCHANTITEMMYSHOPWNDINFO", 0},
    {"MERCHANTITEMPURCHASEWNDINFO", 0},
    {"ITEMCOLLECTIONWNDINFO", 0},
    {"COMBINEDCARDITEMCOLLECTIONWNDINFO", 0},
    {"ITEMPARAMCHANGEDISPLAYWNDINFO", 0},
    {"PARTYSETTINGWNDINFO", 0},
    {"DETAILLEVELWNDINFO", 0},
    {"WHISPERWNDINFO", 0},
    {"FRIENDOPTIONWNDINFO", 0},
    {"ITEMCOMPOSITIONWNDINFO", 0},
    {"ITEMIDENTIFYWNDINFO", 0},
    {"SUBCHATWNDST", 0},
    {"SUBCHATWNDBT", 0},
    {nullptr, F_TAB},  // guild
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
};

// Records whose SHOW is 0 when missing at load.
bool ShowDefaultsToZero(int id) {
  // The item and quest records also store SHOW but are not listed here, so when it is missing they
  // keep the value they already have in memory.
  switch (id) {
    case WI_STATUS:
    case WI_EQUIP:
    case WI_OPTION:
    case WI_SHORTENITEM:
    case WI_SHORTCUT:
    case WI_MESSENGERGROUP:
    case WI_SKILLLIST:
    case WI_MERCHANTITEM:
      return true;
    default:
      return false;
  }
}

bool OnScreen(const UIWndInfo& r, int W, int H) {
  // Touching the right or bottom edge is allowed: a window 280 wide on a screen of 800 may have x
  // up to 520. A window larger than the screen fails at any position, since the limit is then
  // negative.
  return r.x >= 0 && r.y >= 0 && r.x <= W - r.w && r.y <= H - r.h;
}

void Set(UIWndInfo* r, int x, int y, int w, int h) {
  r->x = x;
  r->y = y;
  r->w = w;
  r->h = h;
}

// Load and save both build the key here, so they cannot drift apart.
std::string UIRectKey() { return std::string(GetProductKey()) + "\\UIRectInfo"; }

// Ties a stored name to the variable behind it. The pointer leads to the manager, the session or
// the caller's locals, so a list must not outlive them.
struct NamedValue {
  std::string name;
  int32_t* field;
};

// Every value of the load and save list, in order.
std::vector<NamedValue> ValueList(UIWindowMgr& m, int32_t* minimapZoomBits, int32_t* argb, int32_t* flags) {
  // The zoom, the minimap colour and the three flags go through the caller's 32-bit copies; the
  // other entries point at the live members. Loading therefore has to copy those few back
  // afterwards, and saving has to fill them beforehand.
  std::vector<NamedValue> list = {
      {"m_minimapZoomWnd", minimapZoomBits},   {"M_ISDRAGALL", &m.m_dragAll},
      {"M_ISDRAWCOMPASS", &m.m_drawCompass},   {"M_MINIMAPARGB", argb},
      {"M_CHATWNDSTATUS", &m.m_chatWndStatus}, {"M_CHATWNDHEIGHT", &m.m_chatWndHeight},
      {"M_CHATWNDX", &m.m_chatWndX},           {"M_CHATWNDY", &m.m_chatWndY},
      {"M_CHATWNDSHOW", &m.m_chatWndShow},
  };
  static constexpr struct {
    uint16_t bit;
    const char* name;
  } kExtras[] = {{F_ORG, "ORGHEIGHT"}, {F_TAB, "CURTAB"}, {F_R1, "CURRADIO1"}, {F_R2, "CURRADIO2"},
                 {F_R3, "CURRADIO3"},  {F_SHOW, "SHOW"},  {F_RADIO, "RADIO"}};
  // Stops before the run-only records: their prefix is null, and a std::string cannot be built
  // from null.
  for (int id = 0; id < WI_SAVED_COUNT; ++id) {
    UIWndInfo* r = m.GetWndInfo(id);
    const std::string p = std::string(kRecords[id].prefix) + ".";
    list.push_back({p + "X", &r->x});
    list.push_back({p + "Y", &r->y});
    list.push_back({p + "W", &r->w});
    list.push_back({p + "H", &r->h});
    // Runs parallel to kExtras: the same index must mean the same field in both. The messenger
    // group row, for one, yields X, Y, W, H and then SHOW and RADIO.
    int32_t* extraFields[] = {&r->orgHeight, &r->curTab, &r->curRadio1, &r->curRadio2,
                              &r->curRadio3, &r->show,   &r->radio};
    for (size_t i = 0; i < 7; ++i)
      if (kRecords[id].fields & kExtras[i].bit) list.push_back({p + kExtras[i].name, extraFields[i]});
  }
  // The order of flags is fixed between this function and its two callers: stick-on, normal sub
  // chat, battle sub chat.
  list.push_back({"CHATWNDSTICKON", &flags[0]});
  list.push_back({"ONSTSUBCHAT", &flags[1]});
  list.push_back({"ONBTSUBCHAT", &flags[2]});
  list.push_back({"MEMORIALDUNWND.X", &g_session.m_dungeonWndX});
  list.push_back({"MEMORIALDUNWND.Y", &g_session.m_dungeonWndY});
  return list;
}

// A 32-bit read as far as the 4-byte buffer allows; false when missing.
bool ReadDword(const std::string& key, const std::string& name, int32_t* out) {
  // Zeroed, so bytes that a shorter stored value does not fill read as 0.
  uint8_t buffer[4] = {};
  uint32_t size = sizeof buffer;
  plat::ValueType type{};
  // A missing value leaves *out untouched. LoadWndInfo relies on this to keep what is in memory.
  if (!plat::Settings().QueryValue(key, name, buffer, size, &type)) return false;
  int32_t v = 0;
  std::memcpy(&v, buffer, sizeof v);
  *out = v;
  return true;
}

}  // namespace

// An id outside the table gives null as well, so callers need not check the range first.
const char* WndInfoPrefix(int id) { return (id >= 0 && id < WI_COUNT) ? kRecords[id].prefix : nullptr; }

// Writes the rectangle and only those extra fields the case names; the others keep their values.
// An unknown id changes nothing.
void WndInfoDefault(int id, UIWndInfo* r, int W, int H) {
  if (!r) return;
  switch (id) {
    case WI_BASICINFO:
      Set(r, 0, 0, 280, 120);
      break;
    case WI_ITEM:
      Set(r, 0, 120, 280, 120);
      // These values lie inside the ranges WndInfoValid accepts for this record: tab 0 to 2, the
      // first two radios 0 to 3, the third 0 to 4.
      r->orgHeight = 120, r->curTab = 0, r->curRadio1 = 3, r->curRadio2 = 3, r->curRadio3 = 4, r->show = 0;
      break;
    case WI_QUEST:
      Set(r, 0, 120, 280, 200), r->orgHeight = 200, r->curTab = 0, r->show = 0;
      break;
    case WI_STATUS:
      Set(r, 185, 300, 280, 120), r->orgHeight = 120, r->show = 0;
      break;
    case WI_EQUIP:
      Set(r, 185, 300, 280, 147), r->orgHeight = 147, r->show = 0;
      break;
    case WI_OPTION:
      Set(r, 185, 300, 280, 120), r->orgHeight = 120, r->show = 0;
      break;
    case WI_SHORTENITEM:
      Set(r, 185, 300, 140, 30), r->show = 0;
      break;
    case WI_SHORTCUT:
      Set(r, 185, 300, 280, 34), r->show = 0;
      break;
    case WI_SAYDIALOG:
      Set(r, 200, 100, 280, 180);
      break;
    case WI_CHOOSE:
      Set(r, 200, 300, 280, 120);
      break;
    case WI_CHATROOM:
      Set(r, 500, 180, 280, 120);
      break;
    case WI_ITEMSTORE:
      Set(r, 360, 200, 280, 432);
      break;
    case WI_ITEMSHOP:
      Set(r, 0, 120, 280, 312);
      break;
    case WI_ITEMSELL:
    case WI_ITEMPURCHASE:
      Set(r, 280, 280, 280, 152);
      break;
    case WI_MESSENGERGROUP:
      Set(r, 300, 200, 140, 155), r->show = 0, r->radio = 1;
      break;
    case WI_EXCHANGEACCEPT:
      Set(r, 200, 200, 280, 120);
      break;
    case WI_SKILLLIST:
      // SHOW is stored for this record but is not given a default here, so a reset leaves the
      // window's open state alone.
      Set(r, 360, 200, 280, 240);
      break;
    case WI_MERCHANTITEM:
      Set(r, 200, 120, 280, 120);
      break;
    case WI_MERCHANTMIRRORITEM:
      Set(r, 0, 120, 280, 120);
      break;
    case WI_MERCHANTSHOPMAKE:
      Set(r, 0, 240, 280, 220);
      break;
    case WI_MERCHANTITEMSHOP:
      Set(r, 0, 120, 280, 312);
      break;
    case WI_MERCHANTITEMMYSHOP:
      Set(r, 200, 120, 280, 120);
      break;
    case WI_MERCHANTITEMPURCHASE:
      Set(r, 280, 280, 280, 152);
      break;
    case WI_ITEMCOLLECTION:
      Set(r, 280, 126, 280, 120);
      break;
    case WI_COMBINEDCARDITEMCOLLECTION:
      Set(r, 280, 278, 280, 120);
      break;
    case WI_ITEMPARAMCHANGEDISPLAY:
      Set(r, 280, 246, 280, 34);
      break;
    case WI_PARTYSETTING:
      Set(r, 280, 246, 280, 180);
      break;
    case WI_DETAILLEVEL:
      Set(r, 200, 200, 280, 120);
      break;
    case WI_WHISPER:
      Set(r, 0, 347, 280, 120);
      break;
    case WI_FRIENDOPTION:
      Set(r, 200, 120, 213, 90);
      break;
    case WI_ITEMCOMPOSITION:
    case WI_ITEMIDENTIFY:
      // Places the window as on a 640x480 layout: centred across, scaled down the screen. 640x480
      // gives (200, 200) and 1024x768 gives (392, 320). H is multiplied before the division
      // because 200 / 480 alone would be 0 in integers.
      Set(r, (W - 640) / 2 + 200, H * 200 / 480, 200, 200);
      break;
    case WI_SUBCHATST:
      // Tied to the bottom edge: on a height of 600 it runs from 481 to 576, leaving 24 pixels
      // below. The battle chat starts at x = 300, exactly where this one ends.
      Set(r, 0, H - 119, 300, 95);
      break;
    case WI_SUBCHATBT:
      Set(r, 300, H - 119, 300, 95);
      break;
    case WI_GUILD:
      Set(r, 0, 34, 400, 317), r->curTab = 0;
      break;
    case WI_CHATMACRO:
      Set(r, 200, 150, 375, 280);
      break;
    case WI_EMOTIONLIST:
      Set(r, 200, 200, 300, 300);
      break;
    case WI_PETINFO:
      Set(r, 150, 100, 280, 200);
      break;
    case WI_HOMUNINFO:
    case WI_MERCINFO:
      Set(r, 150, 100, 280, 180);
      break;
    case WI_HOMUNSKILL:
    case WI_MERCSKILL:
      Set(r, 360, 200, 280, 240);
      break;
    default:
      break;
  }
}

bool WndInfoValid(int id, const UIWndInfo& r, int W, int H) {
  const bool on = OnScreen(r, W, H);
  // Both helpers include the on-screen test, so a record of the right size still fails once a
  // smaller screen no longer holds it.
  auto atLeast = [&](int w, int h) { return r.w >= w && r.h >= h && on; };
  auto exactly = [&](int w, int h) { return r.w == w && r.h == h && on; };
  switch (id) {
    case WI_BASICINFO:
      // The window has two accepted heights, 34 and 120; any other is refused rather than rounded.
      return r.w == 280 && (r.h == 34 || r.h == 120) && on;
    case WI_ITEM:
      return on && r.curTab >= 0 && r.curTab <= 2 && r.curRadio1 >= 0 && r.curRadio1 <= 3 &&
             r.curRadio2 >= 0 && r.curRadio2 <= 3 && r.curRadio3 >= 0 && r.curRadio3 <= 4;
    case WI_QUEST:
      // Taken as it stands, even off screen or with no size; only the limits in ApplyWndInfo bound
      // it.
      return true;
    case WI_STATUS:
      // The current height may be 17 or 120, but orgHeight must be 120 in either case: a record
      // with h = 17 and orgHeight = 120 passes.
      return r.w == 280 && (r.h == 120 || r.h == 17) && r.orgHeight == 120 && on;
    case WI_EQUIP:
      // Both 147 and 167 count as the full height. The current height and orgHeight are checked
      // separately and need not match.
      return r.w == 280 && (r.h == 17 || r.h == 147 || r.h == 167) &&
             (r.orgHeight == 147 || r.orgHeight == 167) && on;
    case WI_OPTION:
      return r.w == 280 && (r.h == 120 || r.h == 17) && on;
    case WI_SHORTENITEM:
      // Never accepted, so ApplyWndInfo puts the default back each time.
      return false;
    case WI_SHORTCUT:
      return exactly(280, 34);
    case WI_SAYDIALOG:
      return exactly(280, 180);
    case WI_CHOOSE:
    case WI_EXCHANGEACCEPT:
    case WI_ITEMCOLLECTION:
    case WI_COMBINEDCARDITEMCOLLECTION:
    case WI_DETAILLEVEL:
      return exactly(280, 120);
    case WI_FRIENDOPTION:
      // The window's own size, the one it stores: a record of it is its place.
      return exactly(213, 90);
    case WI_CHATROOM:
    case WI_ITEMSTORE:
    case WI_ITEMSHOP:
    case WI_ITEMSELL:
    case WI_ITEMPURCHASE:
    case WI_SKILLLIST:
    case WI_MERCHANTITEM:
    case WI_MERCHANTMIRRORITEM:
    case WI_MERCHANTITEMSHOP:
    case WI_MERCHANTITEMMYSHOP:
    case WI_MERCHANTITEMPURCHASE:
    case WI_WHISPER:
    case WI_HOMUNSKILL:
    case WI_MERCSKILL:
      // These may be larger than 280 by 120 but not smaller, as long as the whole window is on
      // screen.
      return atLeast(280, 120);
    case WI_MESSENGERGROUP:
      return atLeast(140, 155) && (r.radio == 0 || r.radio == 1);
    case WI_MERCHANTSHOPMAKE:
      return exactly(280, 220);
    case WI_ITEMPARAMCHANGEDISPLAY:
      return exactly(280, 34);
    case WI_PARTYSETTING:
      return exactly(280, 180);
    case WI_ITEMCOMPOSITION:
    case WI_ITEMIDENTIFY:
      return exactly(200, 200);
    case WI_GUILD:
      return exactly(400, 317) && r.curTab >= 0 && r.curTab <= 6;
    case WI_SUBCHATST:
    case WI_SUBCHATBT:
    case WI_CHATMACRO:
    case WI_EMOTIONLIST:
    case WI_PETINFO:
    case WI_HOMUNINFO:
    case WI_MERCINFO:
      // No fixed size is known for these, so any positive one that fits on screen will do.
      return r.w > 0 && r.h > 0 && on;
    default:
      // An unknown id is invalid, and as WndInfoDefault leaves it alone too, ApplyWndInfo then
      // only limits its values.
      return false;
  }
}

void ApplyWndInfo(int id, UIWndInfo* info, int W, int H) {
  if (!info) return;
  // The default replaces the whole rectangle, not just the bad part: a window of the right size
  // that is one pixel off screen also loses its place. The default itself is not checked again.
  if (!WndInfoValid(id, *info, W, H)) WndInfoDefault(id, info, W, H);
  // Records a rule takes as they are still get a size and place a window can have.
  auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
  // This matters for the quest record, which passes with any values: a width of 0 becomes 1 and an
  // x of 10000 becomes 8192.
  info->w = clamp(info->w, 1, 4096);
  info->h = clamp(info->h, 1, 4096);
  info->x = clamp(info->x, -4096, 8192);
  info->y = clamp(info->y, -4096, 8192);
}

void UIWindowMgr::SetDefaultWndInfo() {
  // Works once for each time the flag is set, so a repeated call does not wipe places the user has
  // chosen since.
  if (!m_defaultsPending) return;
  m_defaultsPending = false;
  const int W = GetRendererWidth(), H = GetRendererHeight();
  for (int id = 0; id < WI_COUNT; ++id) {
    // These wait for the window's own default.
    if (id == WI_FRIENDOPTION || id == WI_HOMUNSKILL || id == WI_MERCSKILL) continue;
    // Remembered before the reset, so the skill list and merchant item records keep their show
    // value whatever WndInfoDefault writes.
    const int32_t keepShow = m_wndInfo[id].show;
    WndInfoDefault(id, &m_wndInfo[id], W, H);
    if (id == WI_SKILLLIST || id == WI_MERCHANTITEM) m_wndInfo[id].show = keepShow;
  }
}

void UIWindowMgr::LoadWndInfo() {
  const std::string key = UIRectKey();
  // No key means nothing was ever saved: the records get their defaults and the other settings
  // stay as they are. If the key exists, a partial save is read value by value instead.
  if (!plat::Settings().KeyExists(key)) {
    SetDefaultWndInfo();
    return;
  }
  // The copies start from the current settings, so a value missing from the store is written back
  // unchanged at the end.
  int32_t zoomBits = 0, argb = 0, flags[3] = {m_chatStickOn, m_normalSubChat, m_battleSubChat};
  std::memcpy(&zoomBits, &m_minimapZoom, sizeof zoomBits);
  argb = static_cast<int32_t>(m_minimapColor);
  for (const NamedValue& v : ValueList(*this, &zoomBits, &argb, flags)) {
    // A value that is missing keeps what memory holds, unless its name is one of those below that
    // have a fixed default.
    if (ReadDword(key, v.name, v.field)) continue;
    if (v.name == "M_ISDRAGALL") *v.field = 1;
    if (v.name == "M_ISDRAWCOMPASS") *v.field = 0;
    if (v.name == "M_MINIMAPARGB") *v.field = static_cast<int32_t>(0xAAFFFFFFu);
    if (v.name == "MESSENGERGROUPWNDINFO.RADIO") *v.field = 1;
    const size_t dot = v.name.find(".SHOW");
    // A missing EQUIPWNDINFO.SHOW becomes 0, while a missing ITEMWNDINFO.SHOW keeps its value.
    // M_CHATWNDSHOW has no dot and so does not take this path.
    if (dot != std::string::npos)
      for (int id = 0; id < WI_SAVED_COUNT; ++id)
        if (ShowDefaultsToZero(id) && v.name == std::string(kRecords[id].prefix) + ".SHOW") *v.field = 0;
  }
  std::memcpy(&m_minimapZoom, &zoomBits, sizeof zoomBits);
  // Only two colours can come out: 0xFFFFFFFF is kept, and any other stored value, say 0x80FFFFFF,
  // becomes 0xAAFFFFFF.
  m_minimapColor = static_cast<uint32_t>(argb) == 0xFFFFFFFFu ? 0xFFFFFFFFu : 0xAAFFFFFFu;
  if (m_dragAll != 0) m_dragAll = 1;
  // The flags are single bytes in the manager, so only the low byte of a stored value counts: 256
  // would load as 0.
  m_chatStickOn = static_cast<uint8_t>(flags[0]);
  m_normalSubChat = static_cast<uint8_t>(flags[1]);
  m_battleSubChat = static_cast<uint8_t>(flags[2]);
}

void UIWindowMgr::SaveWndInfo() {
  const std::string key = UIRectKey();
  // Created before any value is written; from then on LoadWndInfo finds the key and reads values
  // instead of setting defaults.
  plat::Settings().CreateKey(key);
  int32_t zoomBits = 0, argb = static_cast<int32_t>(m_minimapColor);
  // Flags are stored as plain 0 or 1, whatever non-zero value they hold in memory.
  int32_t flags[3] = {m_chatStickOn ? 1 : 0, m_normalSubChat ? 1 : 0, m_battleSubChat ? 1 : 0};
  std::memcpy(&zoomBits, &m_minimapZoom, sizeof zoomBits);
  // The same list serves both directions, so each name written is one that loading asks for.
  // Records are stored unchecked; ApplyWndInfo judges them when a window uses them.
  for (const NamedValue& v : ValueList(*this, &zoomBits, &argb, flags))
    plat::Settings().SetDword(key, v.name, static_cast<uint32_t>(*v.field));
}

void UIWindowMgr::LoadShortcutItems() {
  // Without the key nothing changes: the bar keeps what it holds.
  const std::string key = g_session.GetShortcutKey();
  if (!plat::Settings().KeyExists(key)) return;
  // The old contents are cleared only once the key is known to exist.
  g_session.ResetShortcutTexts();
  g_session.ResetShortcutLevels();
  const int t = g_serviceType, n = g_session.m_charSlot;
  for (int i = 0; i < 27; ++i) {
    // The 27 slots form three pages of nine: slot 13 lies on page 1. The page is set before the
    // slot is filled and goes back to 0 after the loop.
    g_session.m_shortcutPage = static_cast<uint8_t>(i / 9);
    char name[64];
    // Slot, service type and character slot are joined without separators: slot 13, type 0,
    // character 2 gives SITEM1302. SaveShortcutItems must build the same names.
    std::snprintf(name, sizeof name, "SITEM%d%d%d", i, t, n);
    // One byte longer than the 32 asked for, so the text ends in a zero even when the stored value
    // fills all 32.
    char buffer[33] = {};
    uint32_t size = 32;
    plat::ValueType type{};
    const bool got = plat::Settings().QueryValue(key, name, buffer, size, &type);
    std::snprintf(name, sizeof name, "S_SKILL_USE_LEVEL%d%d%d", i, t, n);
    int32_t level = 0;
    // The level is read even if the item text is missing; without a stored one it is 0.
    if (!ReadDword(key, name, &level)) level = 0;
    if (!got) {
      // An absent slot gets the literal word "nothing", not an empty text.
      g_session.SetShortcutText("nothing", i);
    } else if (buffer[0] != '#') {
      g_session.SetShortcutText(buffer, i);
    } else {
      // A leading # marks a skill. The text is passed on with its # and together with the level,
      // which has to be read beforehand.
      g_session.SetShortcutSkill(buffer, level, i);
    }
    g_session.SetShortcutLevel(level, i);
  }
  g_session.m_shortcutPage = 0;
}

void UIWindowMgr::SaveShortcutItems() {
  const std::string key = g_session.GetShortcutKey();
  plat::Settings().CreateKey(key);
  const int t = g_serviceType, n = g_session.m_charSlot;
  for (int i = 0; i < 27; ++i) {
    char name[64];
    char buffer[32] = {};
    const char* text = g_session.GetShortcutText(i);
    // Copies at most 31 characters into a zeroed buffer, so a terminator is always left; a text of
    // 40 is cut to 31. A null text is saved as an empty string, which is not the same as a missing
    // value: read back, it sets an empty text.
    if (text) std::strncpy(buffer, text, 31);
    std::snprintf(name, sizeof name, "SITEM%d%d%d", i, t, n);
    // The full 32 bytes are written whatever the text's length, matching the 32 that loading asks
    // for.
    plat::Settings().SetValue(key, name, plat::ValueType::String, buffer, 32);
    std::snprintf(name, sizeof name, "S_SKILL_USE_LEVEL%d%d%d", i, t, n);
    plat::Settings().SetDword(key, name, static_cast<uint32_t>(g_session.GetShortcutLevel(i)));
  }
}
