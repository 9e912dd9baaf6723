// Screenshots: the stamp text, the file name in the program folder and the capture.
#include "app/ScreenShot.h"

#include "app/Utilities.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/TextDC.h"
#include "platform/HostPath.h"
#include "res/BitmapRes.h"
#include "res/Res.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Makes the stamp text, finds an unused file name and has the renderer save the frame under it.
// Save does not draw the stamp text: FormatScreenShotStamp builds it and DrawScreenShotStamp puts
// it on the back buffer, both as separate calls. That drawing goes through DrawTextGdi, whose text
// context works on a CDeviceDrawSurface, which locks the back buffer in GetDC and unlocks it in
// ReleaseDC.
const char* const kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
// Our own digit-to-letter table for the character id of the stamp.
const char kDigitLetters[10] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'P', 'A', 'S'};

// Counts years from March, so a leap day falls at the end of its year and needs no special case.
// 2000-03-01 gives era 5, doe 0 and day 11017, whose remainder 6 leads to 17 % 7 = 3, Wednesday.
int Weekday(int y, int m, int d) {
  // Days from the civil calendar; 1970-01-01 was a Thursday.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = static_cast<long>(era) * 146097 + doe - 719468;
  // The 11 is 4, for the Thursday of day 0, plus 7 to keep the sum positive for days before 1970:
  // day -1 gives 3.
  return static_cast<int>(((days % 7) + 11) % 7);
}

}  // namespace

std::string FormatScreenShotStamp(const plat::LocalTime& t, int serviceType, uint32_t characterId) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%d/%02d/%02d/%s  %02d: %02d: %02d", t.year, t.month, t.day,
                kWeekdays[Weekday(t.year, t.month, t.day)], t.hour, t.minute, t.second);
  std::string out = buf;
  if (serviceType == 0 && characterId != 0) {
    std::string letters;
    bool leading = true;
    // Goes through nine decimal places and drops leading zeros only: 150000 becomes "WYQQQQ".
    for (uint32_t place = 100000000; place > 0; place /= 10) {
      const uint32_t digit = (characterId / place) % 10;
      if (leading && digit == 0) continue;
      leading = false;
      letters += kDigitLetters[digit];
    }
    out += "     " + letters;
  }
  return out;
}

std::string ScreenShotNamePart(const std::string& serverName) {
  std::string out = serverName;
  ReplaceFileNameChars(out);
  return out;
}

bool CScreenShot::Save(const std::string& programFolder, const std::string& serverName, int serviceType,
                       bool bmp, std::string* savedName) {
  if (!g_renderer) return false;
  const std::string folder = programFolder + "\\ScreenShot";
  if (!plat::MakeHostFolders(folder)) return false;
  const std::string part = serviceType == 15 ? "" : ScreenShotNamePart(serverName);
  std::string name;
  // Each number tried is used up, even if the capture then fails, so the next call starts after
  // it. Three digits are the minimum width: 1000 is written in full.
  for (int tries = 0; tries < 100000; ++tries) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%03u%s", m_counter++, bmp ? ".bmp" : ".jpg");
    name = folder + "\\screen" + part + buf;
    if (!plat::HostFileExists(name)) break;
  }
  CBitmapRes* stamp = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get("scr_logo.bmp"));
  const int ok = bmp ? g_renderer->SaveScreenShotBmp(name.c_str(), stamp)
                     : g_renderer->SaveScreenShotJpg(name.c_str(), stamp);
  if (!ok) return false;
  if (savedName) *savedName = name;
  return true;
}

// The width handed out also serves as the row length, so a surface narrower than the device is
// refused, while a lower height is fine. A refusal unlocks here; success leaves the buffer locked
// until ReleaseDC.
bool CDeviceDrawSurface::GetDC(SurfacePixels* out) {
  uint32_t* bits = g_3dDevice.LockBackBuffer();
  if (!bits) return false;
  const int w = std::min(m_width, static_cast<int>(g_3dDevice.m_width));
  const int h = std::min(m_height, static_cast<int>(g_3dDevice.m_height));
  if (w <= 0 || h <= 0 || w != static_cast<int>(g_3dDevice.m_width)) {
    g_3dDevice.UnlockBackBuffer(false);
    return false;
  }
  if (out) *out = {bits, w, h};
  return true;
}

void CDeviceDrawSurface::ReleaseDC(SurfacePixels*) { g_3dDevice.UnlockBackBuffer(true); }

void DrawTextGdi(int x, int y, const char* text, uint32_t colorRef) {
  if (!text) return;
  CDeviceDrawSurface surface(static_cast<int>(g_3dDevice.m_width), static_cast<int>(g_3dDevice.m_height));
  CTextDC dc(&surface);
  dc.SetFont(0, 12, false);
  dc.SetTextColor(colorRef);
  dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
}

void DrawScreenShotStamp(const std::string& stamp, int h) {
  const char* t = stamp.c_str();
  DrawTextGdi(5, h - 16, t, 0);
  DrawTextGdi(3, h - 16, t, 0);
  DrawTextGdi(4, h - 15, t, 0);
  DrawTextGdi(4, h - 17, t, 0);
  // White has to come last, or the black copies one pixel to each side would cover it.
  DrawTextGdi(4, h - 16, t, 0xFFFFFF);
}
