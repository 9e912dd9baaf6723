// The pictures, sprites and sounds the sample effects are made of, shared by the writers of each effect
// family.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace effectart {

// A 32-bit TGA of 0xAARRGGBB pixels, top row first.
std::string Tga32(int w, int h, const std::vector<uint32_t>& argb);
// A bright colour of the hue wheel (0 to 359).
uint32_t Hue(int hue);
// Each channel of 0xRRGGBB times k, kept within 255.
uint32_t Scaled(uint32_t rgb, double k);
// A stable hash of a name, to give each sample its own colour.
uint32_t NameHash(const std::string& name);
// A band texture of a ring: bright at its base, fading to nothing at the top.
std::string RingBandTexture(uint32_t rgb);
// STEM.spr and STEM.act: a round blob of rgb that grows a pixel a motion.
void WriteRoundSprite(const std::filesystem::path& stem, uint32_t rgb, int size, int motions);

// DIR/data/FOLDER/NAME, NAME given as the effects ask for it ("effect\name.tga", UTF-8).
std::filesystem::path UnderData(const std::filesystem::path& dir, const char* folder, std::string_view name);
// A round glow of the name's own colour under data/texture: a TGA with alpha, or a BMP for additive
// pictures, after the name's extension.
void WriteEffectTexture(const std::filesystem::path& dir, std::string_view name);
// A short tone of the name's own pitch under data/wav.
void WriteEffectSound(const std::filesystem::path& dir, std::string_view name);
// NAME.spr and NAME.act under data/sprite (NAME without extension): a blob sprite of a few motions.
void WriteEffectSprite(const std::filesystem::path& dir, std::string_view name, int motions = 1);

}  // namespace effectart

// The sample files of each effect family, under DIR/data (called by WriteSampleEffects).
void WriteSampleSpecialKindEffects(const std::filesystem::path& dir);

void WriteSampleInlineEffects(const std::filesystem::path& dir);

void WriteSampleCastEffects(const std::filesystem::path& dir);

void WriteSampleParticleEffects(const std::filesystem::path& dir);

void WriteSampleSlashEffects(const std::filesystem::path& dir);

void WriteSampleNewKindEffects(const std::filesystem::path& dir);

void WriteSampleGroundPictureEffects(const std::filesystem::path& dir);
void WriteSampleCrossFamilyEffects(const std::filesystem::path& dir);
