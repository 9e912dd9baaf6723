// UI skins: folder and zip skins that replace interface pictures, and the skin's colour chips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UISkinMgr {
 public:
  UISkinMgr() = default;
  virtual ~UISkinMgr();
  UISkinMgr(const UISkinMgr&) = delete;
  UISkinMgr& operator=(const UISkinMgr&) = delete;

  // Lists the sub-folders and ".zip" files of ".\skin\"; the one named like
  // the saved skin becomes current.
  void ListSkins();
  void SetSkin(int index);
  const char* GetSkinName(int index) const;
  const char* GetCurSkinName() const;
  // The current skin's folder as a "bmp" resource path; "<Basic Skin>" for none.
  std::string GetCurSkinPath() const;
  // Unpacks the current skin once when it is a zip skin.
  void ExtractZipSkin();
  // The colour of a pixel of the current skin's "colorchip.bmp"; red outside
  // the picture or without one.
  void GetSkinColor(int x, int y, int* red, int* green, int* blue) const;

  // The saved skin's name (the "SKINNAME" user option).
  void SetSavedSkinName(const std::string& name) { m_skinName = name; }
  const std::string& GetSavedSkinName() const { return m_skinName; }
  int GetCurSkin() const { return m_curSkin; }
  int GetSkinCount() const { return static_cast<int>(m_names.size()); }
  const std::string& GetSkinPath(int index) const;
  bool IsZipSkin(int index) const;

 private:
  std::string m_skinName;
  int m_curSkin = -1;
  std::vector<std::string> m_names;
  std::vector<std::string> m_paths;
  std::vector<uint8_t> m_unpacked;
  std::vector<uint8_t> m_zip;
  std::vector<std::string> m_zipFiles;  // the zip's own file name, per skin
  std::string m_tmpFolder;              // host path removed at exit
};

extern UISkinMgr g_skinMgr;

// A colour of the current skin's colour chip as a COLORREF (0x00BBGGRR).
uint32_t SkinColorRef(int x, int y);
