// The system message box on SDL, chosen when a display is there.
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

namespace {

class SdlMessageBoxes final : public MessageBoxBackend {
 public:
  BoxAnswer Show(std::string_view text, std::string_view caption, BoxButtons buttons) override {
    std::string t = ToUtf8(text, GetCodePage()), c = ToUtf8(caption, GetCodePage());
    SDL_MessageBoxButtonData data[2];
    int count = 0;
    auto add = [&](BoxAnswer a, const char* label, Uint32 flags) {
      data[count].flags = flags;
      data[count].buttonid = static_cast<int>(a);
      data[count].text = label;
      ++count;
    };
    switch (buttons) {
      case BoxButtons::Ok:
        add(BoxAnswer::Ok, "OK",
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case BoxButtons::OkCancel:
        add(BoxAnswer::Ok, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(BoxAnswer::Cancel, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case BoxButtons::YesNo:
        add(BoxAnswer::Yes, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(BoxAnswer::No, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = c.c_str();
    box.message = t.c_str();
    box.numbuttons = count;
    box.buttons = data;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) {
      // No box could be shown (or it was closed): answer as its Esc button.
      return buttons == BoxButtons::Ok      ? BoxAnswer::Ok
             : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                            : BoxAnswer::Cancel;
    }
    return static_cast<BoxAnswer>(pressed);
  }
};

}  // namespace

MessageBoxBackend* SystemMessageBoxes() {
  const char* headless = std::getenv("QEL_HEADLESS_BOXES");
  if (headless && std::strcmp(headless, "1") == 0) return nullptr;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wl && *wl)) return nullptr;
  static SdlMessageBoxes boxes;
  return &boxes;
}

}  // namespace plat
