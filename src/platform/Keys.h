// Window-message, virtual-key and system-command numbers the program speaks.
#pragma once

#include <cstdint>

namespace plat {

// Window messages.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
// Carries a typed character in wParam, where the key messages carry a virtual key.
constexpr uint32_t WM_CHAR = 0x0102;
// Sent in place of WM_KEYDOWN for keys pressed with Alt held, and for F10.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_ENTERMENULOOP = 0x0211;
constexpr uint32_t WM_EXITMENULOOP = 0x0212;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_IME_SETCONTEXT = 0x0281;

// System commands (wParam of WM_SYSCOMMAND, low four bits masked off).
constexpr uint32_t SC_SIZE = 0xF000;
// The low four bits must be masked off before comparing: a wParam of 0xF012 gives 0xF012 & 0xFFF0
// = 0xF010, this command.
constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t SC_MINIMIZE = 0xF020;
constexpr uint32_t SC_MAXIMIZE = 0xF030;
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_MOUSEMENU = 0xF090;
constexpr uint32_t SC_KEYMENU = 0xF100;
constexpr uint32_t SC_RESTORE = 0xF120;
constexpr uint32_t SC_TASKLIST = 0xF130;
constexpr uint32_t SC_SCREENSAVE = 0xF140;
constexpr uint32_t SC_MONITORPOWER = 0xF170;

// Virtual keys. Letters and digits are their upper-case ASCII codes.
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
// Shift, Control and Menu name no side: the left and the right key share one code.
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
// The Alt key.
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SNAPSHOT = 0x2C;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_LWIN = 0x5B;
constexpr uint32_t VK_RWIN = 0x5C;
constexpr uint32_t VK_APPS = 0x5D;
// The other keypad digits follow in order, so digit n is VK_NUMPAD0 + n: 7 is 0x67.
constexpr uint32_t VK_NUMPAD0 = 0x60;
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F4 is 0x70 + 3 = 0x73 and F12 is 0x70 +
// 11 = 0x7B.
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F12 = 0x7B;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
// The numbered OEM keys stand for punctuation keys whose characters depend on the keyboard layout,
// unlike the plus, comma, minus and period keys among them.
constexpr uint32_t VK_OEM_1 = 0xBA;
constexpr uint32_t VK_OEM_PLUS = 0xBB;
constexpr uint32_t VK_OEM_COMMA = 0xBC;
constexpr uint32_t VK_OEM_MINUS = 0xBD;
constexpr uint32_t VK_OEM_PERIOD = 0xBE;
constexpr uint32_t VK_OEM_2 = 0xBF;
constexpr uint32_t VK_OEM_3 = 0xC0;
constexpr uint32_t VK_OEM_4 = 0xDB;
constexpr uint32_t VK_OEM_5 = 0xDC;
constexpr uint32_t VK_OEM_6 = 0xDD;
constexpr uint32_t VK_OEM_7 = 0xDE;
constexpr uint32_t VK_OEM_102 = 0xE2;
// Stands in for the real key when an input method has taken the key press.
constexpr uint32_t VK_PROCESSKEY = 0xE5;

// lParam of key messages: repeat count in bits 0-15, set-1 scan code in
// bits 16-23, extended key in bit 24, Alt held in bit 29, key was down
// before in bit 30, key being released in bit 31.
constexpr uint32_t kKeyExtended = 1u << 24;
constexpr uint32_t kKeyAltDown = 1u << 29;
// Set for auto-repeats and also for releases, since a key being released was down before.
constexpr uint32_t kKeyWasDown = 1u << 30;
// This is the sign bit of a 32-bit value, which matters for the conversion at the end of
// MakeKeyLParam.
constexpr uint32_t kKeyReleased = 1u << 31;

// Packs the fields described above, with the repeat count fixed at 1. Scan code 0x1C pressed for
// the first time gives 0x001C0001; its release, with wasDown and released set, gives 0xC01C0001.
inline intptr_t MakeKeyLParam(uint32_t scanCode, bool extended, bool alt, bool wasDown, bool released) {
  // The mask keeps a wider scan code out of the flag bits: 0xE01C is cut to 0x1C, so the extended
  // state has to come through its own parameter.
  uint32_t l = 1u | ((scanCode & 0xFF) << 16);
  if (extended) l |= kKeyExtended;
  if (alt) l |= kKeyAltDown;
  if (wasDown) l |= kKeyWasDown;
  if (released) l |= kKeyReleased;
  // Going through int32_t extends the sign, so a release is negative with a 64-bit intptr_t as
  // well: 0xC01C0001 becomes 0xFFFFFFFFC01C0001. The flags in the low 32 bits are unchanged.
  return static_cast<intptr_t>(static_cast<int32_t>(l));
}

// One window message as the window procedure receives it.
struct Message {
  uint32_t message = 0;
  // What the two parameters mean depends on message: for key messages wParam is the virtual key
  // and lParam is packed as by MakeKeyLParam.
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

}  // namespace plat
