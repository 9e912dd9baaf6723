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
  if (!bgra || width <= 0 || height <= 0 || pitch < width * 4 || !g_3dDevice.IsOpen()) return false;
  const int fw = static_cast<int>(g_3dDevice.m_width), fh = static_cast<int>(g_3dDevice.m_height);
  // The largest size with the movie's aspect that fits, centred.
  int dw = fw, dh = static_cast<int>(static_cast<int64_t>(height) * fw / width);
  if (dh > fh) {
    dh = fh;
    dw = static_cast<int>(static_cast<int64_t>(width) * fh / height);
  }
  // The GPU scales the frame; rows that are not whole words apart are packed first.
  const uint32_t* pixels = reinterpret_cast<const uint32_t*>(bgra);
  int rowWords = pitch / 4;
  if (pitch % 4 != 0 || reinterpret_cast<uintptr_t>(bgra) % alignof(uint32_t) != 0) {
    m_packed.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      std::memcpy(&m_packed[static_cast<size_t>(y) * width], bgra + static_cast<size_t>(y) * pitch,
                  static_cast<size_t>(width) * 4);
    pixels = m_packed.data();
    rowWords = width;
  }
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  gpu.Clear(0xFF000000u, true, false);
  gpu.DrawImage(pixels, width, height, rowWords, (fw - dw) / 2, (fh - dh) / 2, dw, dh);
  g_3dDevice.Present(false);
  return true;
}

void ConnectMovieHooks() {
  g_movieHooks.offerKey = [](uintptr_t vk) { return OnMovieKey(static_cast<int>(vk)) == 0; };
  g_movieHooks.onFocus = [](bool gained) { PauseMovie(gained ? 0 : 1); };
  g_movieHooks.isPlaying = [] { return g_openingMovie.IsPlaying(); };
}
