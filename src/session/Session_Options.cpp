// User options: loaded from and saved to the settings store under the product key.
#include "app/ClientInfo.h"
#include "app/RegistrySettings.h"
#include "platform/Settings.h"
#include "session/Session.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Stand-ins for the settings of other subsystems until they link their own.
int32_t s_isSoundOn = 1;
int32_t s_isFixedCamera = 0;
float s_outdoorViewLatitude = -45.0f;
float s_outdoorViewDistance = 300.0f;
float s_indoorViewLatitude = -45.0f;
float s_indoorViewDistance = 300.0f;
// Lower limit for both the indoor and the outdoor view distance. LoadOptions pairs it with the two
// maximums below, so it has to stay at or under both of them or the clamp would pin every distance
// to the maximum.
float s_minViewDistance = 230.0f;
float s_maxOutdoorViewDistance = 400.0f;
float s_maxIndoorViewDistance = 300.0f;
uint8_t s_isBriskenID = 0;
std::string s_requestedSkinName;
int32_t s_soundVolume = 100;

// Music volume and the default sound volume share this inclusive range: -5 becomes 0, 200 becomes
// 127 and 100 stays as it is.
int32_t ClampVolume(int32_t v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

}  // namespace

// Filled by position, so the entries must keep the order of the OptionLinks fields. LoadOptions
// and SaveOptions dereference the data pointers other than requestedSkinName without a test, so
// those must point at live storage. The callbacks may be null and are tested before each call.
OptionLinks g_optionLinks = {
    &s_isSoundOn,
    &s_isFixedCamera,
    &s_outdoorViewLatitude,
    &s_outdoorViewDistance,
    &s_indoorViewLatitude,
    &s_indoorViewDistance,
    &s_minViewDistance,
    &s_maxOutdoorViewDistance,
    &s_maxIndoorViewDistance,
    &s_isBriskenID,
    &s_requestedSkinName,
    nullptr,
    [](int32_t v) { s_soundVolume = ClampVolume(v); },
    nullptr,
    [] { return s_soundVolume; },
    nullptr,
    nullptr,
    nullptr,
};

namespace {

// Each hook is optional and gets the value as given; any limit is left to the hook, as the default
// lambda in g_optionLinks does with ClampVolume.
void SetSoundVolumes(int32_t sound) {
  const OptionLinks& links = g_optionLinks;
  if (links.setSoundVolume) links.setSoundVolume(sound);
  if (links.set3dSoundVolume) links.set3dSoundVolume(sound);
}

// Typed reads from the one settings key given at construction. Each read names its own fallback,
// so the defaults sit next to the fields they fill in LoadOptions.
class OptionReader {
 public:
  explicit OptionReader(std::string key) : m_key(std::move(key)) {}
  int32_t Int(const char* name, int32_t fallback) const {
    // The fallback goes in first and the result of QueryDword is ignored, so a query that writes
    // nothing leaves the fallback as the answer.
    uint32_t value = static_cast<uint32_t>(fallback);
    plat::Settings().QueryDword(m_key, name, value);
    return static_cast<int32_t>(value);
  }
  // Any nonzero stored number reads as 1, so 2 or 0xFFFFFFFF counts as on and the field holds only
  // 0 or 1.
  int32_t Switch(const char* name, int32_t fallback) const { return Int(name, fallback) != 0 ? 1 : 0; }
  // A float is kept as its 32-bit pattern in an integer value: 300.0f is stored as 0x43960000. The
  // real lambda in SaveOptions writes the same form, so the two have to change together. Copying
  // with memcpy keeps the bits, where a cast would convert the number.
  float Float(const char* name, float fallback) const {
    uint32_t bits;
    std::memcpy(&bits, &fallback, 4);
    plat::Settings().QueryDword(m_key, name, bits);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }

 private:
  std::string m_key;
};

// Both limits are inclusive. A NaN passes through unchanged, because both comparisons are false
// for it.
void ClampFloat(float* value, float low, float high) {
  if (*value < low) *value = low;
  if (*value > high) *value = high;
}

}  // namespace

void CSession::SetStreamVolume(int32_t volume) {
  // A value from a settings file written elsewhere may lie outside the range the music takes: held to it, so
  // that the slider, the saved value and the fade-in agree.
  m_streamVolume = ClampVolume(volume);
  // The hook gets the clamped member rather than the argument, so player and saved value match.
  if (g_optionLinks.setBgmVolume) g_optionLinks.setBgmVolume(m_streamVolume);
}

// Fills the members and the linked settings from the store, then builds the option states from the
// result. The value names here must match those in SaveOptions, or a saved choice is replaced by
// its default on the next load.
void CSession::LoadOptions() {
  const std::string productKey = GetProductKey();
  const std::string optionKey = productKey + "\\Option";
  plat::SettingsStore& store = plat::Settings();
  OptionLinks& links = g_optionLinks;

  // FOG lies directly under the product key, not under Option, so it needs its own reader and its
  // own existence test.
  if (store.KeyExists(productKey)) m_isFogOn = OptionReader(productKey).Switch("FOG", 1);

  // Without an Option key only the settings in this branch are set, fog included, whatever was
  // read above. The view, snap, whisper and skin settings keep the values they already had.
  if (!store.KeyExists(optionKey)) {
    m_isFogOn = 1;
    m_isEffectOn = 1;
    m_bgmIsPaused = 0;
    *links.isSoundOn = 1;
    SetStreamVolume(100);
    SetSoundVolumes(100);
    m_onMerUserAI = 0;
    m_onHoUserAI = 0;
  } else {
    OptionReader r(optionKey);
    m_isEffectOn = r.Switch("isEffectOn", 1);
    m_bgmIsPaused = r.Switch("bgmIsPaused", 0);
    *links.isSoundOn = r.Switch("isSoundOn", 1);
    int32_t streamVolume = r.Int("streamVolume", 100);
    int32_t soundVolume = r.Int("soundVolume", 100);
    // Read with Int, so the stored number is kept as it is instead of being reduced to 0 or 1.
    m_bAutoOpenDetailWindowIfLowMemory = r.Int("m_bAutoOpenDetailWindowIfLowMemory", 1);
    // Volumes go through the setters so that the hooks hear of them too; assigning the member
    // alone would leave the playing volume unchanged.
    SetStreamVolume(streamVolume);
    SetSoundVolumes(soundVolume);
    m_monsterSnapOn_Skill = r.Switch("m_monsterSnapOn_Skill", 1);
    m_monsterSnapOn_NoSkill = r.Switch("m_monsterSnapOn_NoSkill", 0);
    m_isItemSnap = r.Switch("m_isItemSnap", 0);
    m_isShowWhisperWnd = r.Switch("m_isShowWhisperWnd", 1);
    m_isShowWhisperWnd_Friend = r.Switch("m_isShowWhisperWnd_Friend", 1);
    m_isPlayWhisperOpenSound = r.Switch("m_isPlayWhisperOpenSound", 1);
    // Derived from the no-skill switch just read and not stored under a name of its own.
    m_isMonsterSnap = m_monsterSnapOn_NoSkill != 0 ? 1 : 0;
    m_bMakeMissEffect = r.Switch("m_bMakeMissEffect", 1);
    *links.isFixedCamera = r.Switch("g_isFixedCamera", 0);
    *links.outdoorViewLatitude = r.Float("g_outdoorViewLatitude", -45.0f);
    *links.outdoorViewDistance = r.Float("g_outdoorViewDistance", 300.0f);
    *links.indoorViewLatitude = r.Float("g_indoorViewLatitude", -45.0f);
    *links.indoorViewDistance = r.Float("g_indoorViewDistance", 300.0f);
    // Latitude has fixed limits, tighter indoors: a stored -70 becomes -55 here but -65 outdoors.
    // Distance limits come from the links; with the defaults above, a stored 500 becomes 300
    // indoors and 400 outdoors.
    ClampFloat(links.indoorViewLatitude, -55.0f, -35.0f);
    ClampFloat(links.indoorViewDistance, *links.minViewDistance, *links.maxIndoorViewDistance);
    ClampFloat(links.outdoorViewLatitude, -65.0f, -25.0f);
    ClampFloat(links.outdoorViewDistance, *links.minViewDistance, *links.maxOutdoorViewDistance);
    // A stored bit pattern that is not a number compares false against every
    // limit; such a value falls back to its default.
    if (*links.indoorViewLatitude != *links.indoorViewLatitude) *links.indoorViewLatitude = -45.0f;
    // Only NaN differs from itself, so clamped numbers pass untouched. The test depends on normal
    // floating-point rules; a build that assumes finite math may drop it.
    if (*links.outdoorViewLatitude != *links.outdoorViewLatitude) *links.outdoorViewLatitude = -45.0f;
    if (*links.indoorViewDistance != *links.indoorViewDistance) *links.indoorViewDistance = 300.0f;
    if (*links.outdoorViewDistance != *links.outdoorViewDistance) *links.outdoorViewDistance = 300.0f;
    std::string skin;
    // The size matches the 128 bytes SaveOptions writes for SKINNAME.
    if (!store.QueryString(optionKey, "SKINNAME", skin, 128)) skin = "<Basic Skin>";
    if (links.requestedSkinName) *links.requestedSkinName = skin;
    m_onHoUserAI = r.Switch("onHoUserAI", 0);
    m_onMerUserAI = r.Switch("onMerUserAI", 0);
    m_isNoCtrl = r.Switch("m_isNoCtrl", 0);
    *links.isBriskenID = 0;
    m_isSimpleSkillWnd = r.Switch("m_isSimpleSkillWnd", 0);
    m_bShowSkillDescript = r.Switch("m_bShowSkillDescript", 0);
  }

  // Counts as closed when no hook is set.
  const int32_t tipOpen = links.isTipWindowOpen && links.isTipWindowOpen() ? 1 : 0;
  // Pairs of current value and option number, taken after both branches so they show what was
  // loaded. The paused and no-talk flags are inverted: m_bgmIsPaused 0 gives 1, meaning music is
  // on. Later changes to the members do not reach these copies.
  const OptionState states[] = {{m_bgmIsPaused == 0 ? 1 : 0, 7},
                                {m_isEffectOn, 8},
                                {*links.isSoundOn, 11},
                                {m_isBattleMode, 134},
                                {tipOpen, 42},
                                {m_isNoTrade, 135},
                                {m_isNoShift, 105},
                                {m_isNoCtrl, 108},
                                {m_isShowSkillFail, 112},
                                {m_isNoTalkMsg == 0 ? 1 : 0, 113},
                                {m_isNoTalkMsg2 == 0 ? 1 : 0, 147},
                                {m_isAuraOn, 106},
                                {m_isWindowMode, 140},
                                {m_bMakeMissEffect, 53},
                                {0, 114},
                                {0, 137},
                                {m_isQuickSpell, 119},
                                {m_isQuickSpell2, 120},
                                {0, 121},
                                {m_isShowName, 107},
                                {m_isFogOn, 60},
                                {m_isShowLogInOut, 164},
                                {m_isShopping, 166}};
  for (const OptionState& s : states) m_optionStates.push_back(s);
}

// Writes the current settings under the names LoadOptions reads, taking live values from the links
// where a hook offers them.
void CSession::SaveOptions() {
  const std::string productKey = GetProductKey();
  const std::string optionKey = productKey + "\\Option";
  plat::SettingsStore& store = plat::Settings();
  const OptionLinks& links = g_optionLinks;
  // The cast to unsigned keeps the bits of a negative number: a window_left of -8 is stored as
  // 0xFFFFFFF8 and casts back to -8.
  auto dword = [&store](const std::string& key, const char* name, int32_t v) {
    store.SetDword(key, name, static_cast<uint32_t>(v));
  };
  auto real = [&store, &optionKey](const char* name, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    store.SetDword(optionKey, name, bits);
  };

  store.CreateKey(productKey);
  dword(productKey, "SPRITEMODE", static_cast<int32_t>(g_registry.spriteMode));
  dword(productKey, "TEXTUREMODE", static_cast<int32_t>(g_registry.textureMode));
  dword(productKey, "TRILINEARFILTER", static_cast<int32_t>(g_registry.trilinearFilter));
  dword(productKey, "FOG", m_isFogOn);

  store.CreateKey(optionKey);
  dword(optionKey, "isEffectOn", m_isEffectOn);
  dword(optionKey, "bgmIsPaused", m_bgmIsPaused);
  dword(optionKey, "isSoundOn", *links.isSoundOn);
  dword(optionKey, "streamVolume", m_streamVolume);
  // The member holds no sound volume, so it is asked from the hook; 100, the load default, stands
  // in when there is none.
  dword(optionKey, "soundVolume", links.getSoundVolume ? links.getSoundVolume() : 100);
  dword(optionKey, "m_monsterSnapOn_Skill", m_monsterSnapOn_Skill);
  dword(optionKey, "m_monsterSnapOn_NoSkill", m_monsterSnapOn_NoSkill);
  dword(optionKey, "m_isItemSnap", m_isItemSnap);
  dword(optionKey, "m_isShowWhisperWnd", m_isShowWhisperWnd);
  dword(optionKey, "m_isShowWhisperWnd_Friend", m_isShowWhisperWnd_Friend);
  dword(optionKey, "m_isPlayWhisperOpenSound", m_isPlayWhisperOpenSound);
  real("g_outdoorViewLatitude", *links.outdoorViewLatitude);
  real("g_outdoorViewDistance", *links.outdoorViewDistance);
  real("g_indoorViewLatitude", *links.indoorViewLatitude);
  real("g_indoorViewDistance", *links.indoorViewDistance);
  dword(optionKey, "m_bMakeMissEffect", m_bMakeMissEffect);
  dword(optionKey, "g_isFixedCamera", *links.isFixedCamera);
  dword(optionKey, "m_bAutoOpenDetailWindowIfLowMemory", m_bAutoOpenDetailWindowIfLowMemory);

  // Fixed-size string values as the reader expects them: text, zero padding.
  auto text = [&store, &optionKey](const std::string& name, const std::string& value, uint32_t size) {
    // Cutting at size - 1 leaves room for at least one closing zero: with size 64, a 70-byte name
    // keeps 63 bytes. The size must be at least 1, since 0 would wrap around.
    std::string bytes = value.substr(0, size - 1);
    bytes.resize(size, '\0');
    store.SetValue(optionKey, name, plat::ValueType::String, bytes.data(), size);
  };
  // The skin in use comes first, then the requested name, then an empty text. The pointer may
  // refer into requestedSkinName, so it is used at once.
  const char* skin = links.getCurSkinName ? links.getCurSkinName() : nullptr;
  if (!skin && links.requestedSkinName) skin = links.requestedSkinName->c_str();
  text("SKINNAME", skin ? skin : "", 128);

  dword(optionKey, "NUMEXNAME", m_exNameList.size() > 20 ? 20 : static_cast<int32_t>(m_exNameList.size()));
  for (size_t i = 0; i < m_exNameList.size(); ++i) text("EXNAME" + std::to_string(i), m_exNameList[i], 64);

  dword(optionKey, "onHoUserAI", m_onHoUserAI);
  dword(optionKey, "onMerUserAI", m_onMerUserAI);
  dword(optionKey, "m_isNoCtrl", m_isNoCtrl);
  dword(optionKey, "g_isBriskenID", *links.isBriskenID != 0 ? 1 : 0);
  int32_t left = 0, top = 0;
  // Written only when the hook reports a position; otherwise no 0, 0 is stored over an earlier
  // one.
  if (links.getWindowPos && links.getWindowPos(left, top)) {
    dword(optionKey, "window_left", left);
    dword(optionKey, "window_top", top);
  }
  dword(optionKey, "m_isSimpleSkillWnd", m_isSimpleSkillWnd);
  dword(optionKey, "m_bShowSkillDescript", m_bShowSkillDescript);
  // Comes last so that every value set above is in the store by then.
  store.Save();
}
