// Sample character sprites for the login windows: a body and a head in eight directions, hair palettes and
// a frame layout, for the sample data and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loginart {

// Colours the sprites are drawn in, 0xRRGGBB; a test finds them in the drawn slots.
constexpr uint32_t kTunicColor = 0x3060C0;
constexpr uint32_t kSkinColor = 0xF0C8A0;
constexpr uint32_t kHairColor = 0x603010;
// The hair colour of palette number n (1 to 8).
uint32_t HairPaletteColor(int number);
// The tunic of a job (job 0 wears kTunicColor), and of clothes palette number n (1 to 4).
uint32_t JobTunicColor(int job);
uint32_t ClothesPaletteColor(int number);
// Equipment colours: the three headgears, the blade, its guard, its glow and the shield.
constexpr uint32_t kUpperHeadgearColor = 0xE0E020;
constexpr uint32_t kMiddleHeadgearColor = 0x20C0C0;
constexpr uint32_t kLowerHeadgearColor = 0xC020C0;
constexpr uint32_t kBladeColor = 0xC8C8D8;
constexpr uint32_t kGuardColor = 0xA06000;
constexpr uint32_t kGlowColor = 0xFFFFA0;
constexpr uint32_t kShieldColor = 0x40A040;
// The headgear ids, weapon kinds and shield kind the sample files give sprites to.
constexpr int kSampleLowerHeadgear = 1, kSampleUpperHeadgear = 2, kSampleMiddleHeadgear = 3;
constexpr int kSampleWeaponKinds[] = {1, 2};
constexpr int kSampleShieldKind = 1;
// Every action file has this many actions: 13 action kinds of eight directions.
constexpr int kActionCount = 104;

// The body: a 20 x 44 figure standing on its anchor, the neck attach point 40 pixels above it; the
// female one wears a skirt between the legs, and its tunic is the job's.
std::string BodySpr(int job = 0, int sex = 1);
std::string BodyAct();
// The head of a hair style (its hair band has a few pixels per style, so styles differ): 18 x 18, hung by
// its chin from the body's neck. Its motions keep the head in clip 1, as the login windows read it.
std::string HeadSpr(int hairStyle);
std::string HeadAct();
// The head's palette with the hair colour of palette number n.
std::string HairPalette(int number);
// A frame layout that moves the body by (bodyX, bodyY) and the head by (headX, headY) in every action.
std::string FrameLayout(int bodyX, int bodyY, int headX, int headY);
// Equipment sprites, placed from the anchor (body) or the head's centre (headgear): headgear layer 2, 3
// or 4; the weapon (a blade right of the body with its guard pointing outward), its glow (a strip
// beside the blade) and the shield (over the body's left half). Directions 5 to 7 mirror 3 to 1.
std::string HeadgearSpr(int layer);
std::string HeadgearAct(int layer);
std::string WeaponSpr();
std::string WeaponAct();
std::string GlowSpr();
std::string GlowAct();
std::string ShieldSpr();
std::string ShieldAct();
std::string ClothesPalette(int job, int number);

struct ArtFile {
  std::string path;  // below the data folder, backslashes, UTF-8
  std::string bytes;
};
// Every file that draws the characters of the jobs given, both sexes, hair styles 0 to 27, hair palettes
// 1 to 8, clothes palettes 1 to 4 and the sample equipment, at the names the client's sprite path rules
// give them.
std::vector<ArtFile> CharacterFiles(const std::vector<int>& jobs);

}  // namespace loginart
