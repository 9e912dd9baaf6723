// UI skins: folder and zip skins that replace interface pictures, and the skin's colour chips.
#include "ui/SkinMgr.h"

#include "app/MsgStr.h"
#include "platform/HostFolder.h"
#include "platform/HostPath.h"
#include "platform/Unzip.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "ui/ColorRef.h"

// Keeps the list of installed skins as parallel vectors that share one index, with -1 standing for
// the basic skin. ListSkins fills them from the skin folder and makes the saved skin current, so
// SetSavedSkinName has to come before it. SetSkin changes the index and drops the loaded pictures,
// while a zip skin's files appear on disk only once ExtractZipSkin has run for the current index.
// The colour functions read pixels of one picture fetched through the resource manager.
UISkinMgr g_skinMgr;

namespace {

constexpr const char* kBasicSkin = "<Basic Skin>";
constexpr const char* kSkinFolder = "skin";
constexpr const char* kTmpFolder = "_tmpskin_";
// GetSkinPath returns a reference, so its answer for a bad index has to be an object that outlives
// the call.
const std::string kEmpty;

// A skin name is used inside paths: one that could name another folder
// ("\" or "/" in it, or nothing but dots) is not a skin.
bool UsableName(const std::string& name) {
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return false;
  return name.find_first_not_of('.') != std::string::npos;
}

// Looks at the last dot only and ignores ASCII case: "Blue.ZIP" passes, "Blue.zip.bak" does not.
bool EndsWithZip(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".zip";
}

}  // namespace

UISkinMgr::~UISkinMgr() {
  // Zip skins are unpacked again in every run that uses them.
  if (!m_tmpFolder.empty()) plat::RemoveHostTreeAt(m_tmpFolder);
}

void UISkinMgr::ListSkins() {
  m_names.clear();
  m_paths.clear();
  m_unpacked.clear();
  m_zip.clear();
  m_zipFiles.clear();
  m_curSkin = -1;
  // Kept with the current folder in front, so the destructor finds the same folder even if the
  // current folder changes later.
  m_tmpFolder = plat::CurrentFolder() + "/" + plat::HostPath(kTmpFolder);
  std::vector<plat::FolderEntry> entries;
  if (!plat::ListHostFolder(kSkinFolder, entries)) return;
  for (const plat::FolderEntry& e : entries) {
    std::string name;
    if (e.isFolder) {
      name = e.name;
      if (!UsableName(name)) continue;
      m_paths.push_back("..\\..\\skin\\" + name + "\\");
      m_zip.push_back(0);
      m_zipFiles.emplace_back();
    } else if (EndsWithZip(e.name)) {
      // Cuts the four characters of ".zip"; a file named just ".zip" leaves an empty name, which
      // UsableName refuses.
      name = e.name.substr(0, e.name.size() - 4);
      if (!UsableName(name)) continue;
      m_paths.push_back("..\\..\\_tmpskin_\\" + name + "\\");
      m_zip.push_back(1);
      m_zipFiles.push_back(e.name);
    } else {
      continue;
    }
    m_names.push_back(name);
    m_unpacked.push_back(0);
    // Runs after the push, so the last index is this skin's own. When a folder and a zip share the
    // saved name, the one listed later wins.
    if (name == m_skinName) m_curSkin = static_cast<int>(m_names.size()) - 1;
  }
}

void UISkinMgr::SetSkin(int index) {
  if (index < -1 || index >= GetSkinCount()) index = -1;
  const int previous = m_curSkin;
  m_curSkin = index;
  // Pictures already loaded belong to the previous skin; unloading them makes the next request
  // read them again.
  if (index != previous) CResMgr::GetInstance().UnloadType("bmp");
}

const char* UISkinMgr::GetSkinName(int index) const {
  if (index == -1) return kBasicSkin;
  if (index < 0 || index >= GetSkinCount()) return "";
  return m_names[static_cast<size_t>(index)].c_str();
}

const char* UISkinMgr::GetCurSkinName() const { return GetSkinName(m_curSkin); }

std::string UISkinMgr::GetCurSkinPath() const {
  if (m_curSkin < 0 || m_curSkin >= GetSkinCount()) return kBasicSkin;
  return m_paths[static_cast<size_t>(m_curSkin)];
}

const std::string& UISkinMgr::GetSkinPath(int index) const {
  if (index < 0 || index >= GetSkinCount()) return kEmpty;
  return m_paths[static_cast<size_t>(index)];
}

bool UISkinMgr::IsZipSkin(int index) const {
  return index >= 0 && index < GetSkinCount() && m_zip[static_cast<size_t>(index)] != 0;
}

void UISkinMgr::ExtractZipSkin() {
  if (!IsZipSkin(m_curSkin)) return;
  const auto cur = static_cast<size_t>(m_curSkin);
  if (m_unpacked[cur]) return;
  const std::string target = std::string(kTmpFolder) + "\\" + m_names[cur];
  // A folder already there is used as it stands, and the flag stays 0.
  if (plat::HostFolderExists(target)) return;
  // The outer folder is made first because the target lies inside it.
  if (!plat::MakeHostFolder(kTmpFolder) || !plat::MakeHostFolder(target)) return;
  // Entries that would land outside the target are refused by the unpacker.
  plat::UnzipInto(std::string(kSkinFolder) + "\\" + m_zipFiles[cur], target);
  m_unpacked[cur] = 1;
}

void UISkinMgr::GetSkinColor(int x, int y, int* red, int* green, int* blue) const {
  // A picture that cannot be read gives the colour of a position outside it.
  uint32_t color = 0x00FF0000;
  // "유저인터페이스\colorchip.bmp" in code page 949.
  static const char kColorChip[] = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\colorchip.bmp";
  if (auto* chip = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(GetUIImagePath(kColorChip))))
    color = chip->GetPixel(x, y);
  // The pixel is 0x00RRGGBB: 0x00336699 gives red 51, green 102 and blue 153. A caller may pass
  // null for a channel it does not need.
  if (red) *red = static_cast<int>((color >> 16) & 0xFF);
  if (green) *green = static_cast<int>((color >> 8) & 0xFF);
  if (blue) *blue = static_cast<int>(color & 0xFF);
}

uint32_t SkinColorRef(int x, int y) {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetSkinColor(x, y, &r, &g, &b);
  return ColorRef(r, g, b);
}
