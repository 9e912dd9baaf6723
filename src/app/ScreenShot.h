// Screenshots: the stamp text, the file name in the program folder and the capture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Clock.h"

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
