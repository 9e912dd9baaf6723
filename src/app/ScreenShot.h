// Screenshots: the stamp text, the file name in the program folder and the capture.
#pragma once

#include "gfx/DrawSurface.h"
#include "platform/Clock.h"

#include <cstdint>
#include <string>

// "%d/%02d/%02d/%s  %02d: %02d: %02d", with the character id as letters on
// service type 0 when it is not 0.
std::string FormatScreenShotStamp(const plat::LocalTime& t, int serviceType, uint32_t characterId);
// The server name with the characters that cannot be in a file name turned to "_".
std::string ScreenShotNamePart(const std::string& serverName);

// Saves the frame as "<folder>\ScreenShot\screen<server><nnn>.jpg" (".bmp"
// with bmp set; no server part on service type 15), skipping numbers whose
// file exists. The counter lives for the run. On success savedName gets the
// file name shown to the user; false when the folder cannot be made or the
// capture fails.
class CScreenShot {
 public:
  bool Save(const std::string& programFolder, const std::string& serverName, int serviceType, bool bmp,
            std::string* savedName);
  uint32_t GetCounter() const { return m_counter; }

 private:
  uint32_t m_counter = 0;
};

// The back buffer as a drawing surface: its context is the locked frame,
// written back when released.
class CDeviceDrawSurface : public CDrawSurface {
 public:
  CDeviceDrawSurface(int width, int height) : m_width(width), m_height(height) {}
  bool GetDC(SurfacePixels* out) override;
  void ReleaseDC(SurfacePixels* dc) override;
  void PutPixels(int, int, int, int, const uint32_t*, bool) override {}
  void BltFrom(int, int, int, int, const CDrawSurface*) override {}
  void BltTexture(int, int, CTexture*, int, int, int, int, bool, int, int) override {}
  void Fill(const SurfaceRect*, uint32_t) override {}
  void Draw(int, int, int, int, uint32_t) override {}

 private:
  int m_width, m_height;
};

// Text straight onto the back buffer in the default font (kind 0, size 12),
// colour 0x00BBGGRR; not through the render lists.
void DrawTextGdi(int x, int y, const char* text, uint32_t colorRef);
// The stamp written five times: a black outline around white text, in the
// lower left corner of a frame of the given height.
void DrawScreenShotStamp(const std::string& stamp, int screenHeight);
