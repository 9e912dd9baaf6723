// Embedded OpenType (".eot") fonts: unpacked in memory and registered as faces under their file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct EotInfo {
  uint32_t version = 0;
  uint32_t flags = 0;
  std::u16string familyName;
  std::vector<std::u16string> rootStrings;  // sites the font is bound to; none = any
};

// Unpacks an EOT file image into the font it carries (a TrueType/OpenType
// file image), undoing the XOR obfuscation and MTX compression. The file is
// decoded by the unpacker program in a child process, never in this one: a
// file that makes it fail, crash or hang is refused like any malformed file.
// False with a reason.
bool UnpackEot(const uint8_t* data, size_t size, std::vector<uint8_t>* font, EotInfo* info,
               std::string* error);

// Where the unpacker program is; by default "quelmora-eot" beside the
// running executable.
void SetEotHelperPath(const std::string& path);

// Whether the reference root is one the font is bound to: a font without
// root strings is bound to none; otherwise one of them must equal the root
// or be a prefix of it, ignoring ASCII case.
bool EotRootMatches(const EotInfo& info, const std::u16string& root);

// Unpacks the file image, checks it against the reference root (UTF-8) and
// registers the face under name. False with a reason when the file is not a
// usable font or is bound to other sites.
bool LoadEmbeddedFont(const std::string& name, const uint8_t* data, size_t size, const std::string& root,
                      std::string* error);

}  // namespace plat
