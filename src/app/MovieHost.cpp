// The opening movie's host: window messages while it plays, frames onto the device.
#include "app/MovieHost.h"

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "gfx/3dDevice.h"
#include "platform/Events.h"
#include "platform/Keys.h"

#include <cstring>

int WindowMoviePump::PumpMessage() {
  plat::Message msg;
  if (!plat::PollMessage(msg)) return 0;
  WndProc(g_hwnd, msg.message, msg.wParam, msg.lParam);
  return msg.message == plat::WM_CLOSE ? -1 : 1;
}

bool DeviceMovieSink::PresentFrame(const uint8_t* bgra, int width, int height, int pitch) {
  if (!bgra || width <= 0 || height <= 0 || pitch < width * 4) return false;
  uint32_t* frame = g_3dDevice.LockBackBuffer();
  if (!frame) return false;
  const int fw = static_cast<int>(g_3dDevice.m_width), fh = static_cast<int>(g_3dDevice.m_height);
  // The largest size with the movie's aspect that fits, centred.
  int dw = fw, dh = static_cast<int>(static_cast<int64_t>(height) * fw / width);
  if (dh > fh) {
    dh = fh;
    dw = static_cast<int>(static_cast<int64_t>(width) * fh / height);
  }
  const int x0 = (fw - dw) / 2, y0 = (fh - dh) / 2;
  for (int y = 0; y < fh; ++y) {
    uint32_t* row = frame + static_cast<size_t>(y) * fw;
    if (y < y0 || y >= y0 + dh) {
      std::memset(row, 0, static_cast<size_t>(fw) * 4);
      continue;
    }
    const uint8_t* src = bgra + static_cast<size_t>((y - y0) * height / dh) * pitch;
    for (int x = 0; x < fw; ++x) {
      if (x < x0 || x >= x0 + dw) {
        row[x] = 0xFF000000u;
        continue;
      }
      const uint8_t* p = src + static_cast<size_t>((x - x0) * width / dw) * 4;
      row[x] = 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
  g_3dDevice.UnlockBackBuffer(true);
  g_3dDevice.Present(false);
  return true;
}

void ConnectMovieHooks() {
  g_movieHooks.offerKey = [](uintptr_t vk) { return OnMovieKey(static_cast<int>(vk)) == 0; };
  g_movieHooks.onFocus = [](bool gained) { PauseMovie(gained ? 0 : 1); };
  g_movieHooks.isPlaying = [] { return g_openingMovie.IsPlaying(); };
}
