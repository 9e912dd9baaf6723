// Fuzzes code-page conversion, character stepping and the language object's edit buffer.
#include "FuzzBoxes.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "platform/CharStep.h"
#include "platform/CodePage.h"
#include "platform/TextInput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

const int kCodePages[] = {949, 932, 936, 950, 1252, 874, 1258, 1361};
constexpr int kMaxLength = 255;  // an edit control's length unless its window sets another

void Steps(int codePage, const uint8_t* data, size_t size) {
  // An exact-size heap copy, so a read past the end is caught.
  std::unique_ptr<char[]> text(new char[size ? size : 1]);
  if (size) std::memcpy(text.get(), data, size);
  const char* start = text.get();
  const char* end = start + size;
  for (const char* p = start; p < end;) {
    const char* next = plat::CharNext(codePage, p, end);
    if (next <= p || next > end) __builtin_trap();
    p = next;
  }
  for (const char* p = end; p > start;) {
    const char* prev = plat::CharPrev(codePage, start, p);
    if (prev >= p || prev < start) __builtin_trap();
    p = prev;
  }
  if (plat::CutAtCharBoundary(codePage, start, size, size / 2) > size / 2) __builtin_trap();
  // The zero-terminated form stops at the terminator.
  std::string z(reinterpret_cast<const char*>(data), size);
  for (const char* p = z.c_str(); *p;) p = plat::CharNext(codePage, p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  if (size == 0) return 0;
  const int codePage = kCodePages[data[0] % 8];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  plat::ToUtf8(text, codePage);
  plat::FromUtf8(text, codePage);
  Steps(codePage, data + 1, size - 1);

  // Drive the edit buffer with keys, characters and caret moves.
  static plat::ScriptedClipboard clipboard;
  static plat::Modifiers mods;
  plat::SetClipboardBackend(&clipboard);
  plat::SetModifierOverride(&mods);
  g_codePage = codePage;
  CLanguage lang;
  static const int kKeys[] = {0x23, 0x24, 0x25, 0x27, 0x2D, 0x2E, 'C', 'V', 'X'};
  for (size_t i = 1; i + 1 < size; i += 2) {
    const uint8_t op = data[i], arg = data[i + 1];
    mods.shift = op & 0x10;
    mods.ctrl = op & 0x20;
    switch (op % 6) {
      case 0:
        lang.OnChar(arg, 0);
        break;
      case 1:
        lang.OnChar(static_cast<uint32_t>(arg) << 8 | 0x81, 0);
        break;
      case 2:
        lang.OnKeyDown(kKeys[arg % 9], 0);
        break;
      case 3:
        lang.SetSelection(static_cast<int8_t>(arg), arg);
        break;
      case 4:
        lang.MoveCaretLeft(arg % 4);
        lang.MoveCaretRight(arg % 3);
        break;
      default:
        lang.OnChar(8, 0);
        break;
    }
    const int len = lang.GetTextLength();
    if (lang.GetCaret() < 0 || lang.GetCaret() > len || lang.GetAnchor() < 0 || lang.GetAnchor() > len)
      __builtin_trap();
    // The buffer itself sets no limit; the edit control around it pulls the
    // caret and the anchor back inside its maximum length after each change,
    // so copy and paste add at most that much and the text never doubles.
    if (lang.GetCaret() > kMaxLength || lang.GetAnchor() > kMaxLength)
      lang.SetSelection(std::min(lang.GetAnchor(), kMaxLength), std::min(lang.GetCaret(), kMaxLength));
  }
  plat::SetClipboardBackend(nullptr);
  plat::SetModifierOverride(nullptr);
  return 0;
}
