// Pieces of the sample data folder that the README's run command starts the client in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct WorldMapPlace;

// Writes a file below the sample folder, making its folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Queues a data-folder file (name relative to "data\", backslashes) for
// "sdata.kbf"; the archive is written once at the end of main.
void AddToSampleArchive(std::string_view relativeName, std::string_view bytes);
// Packs the queued files into FOLDER/sdata.kbf.
bool WriteSampleArchive(const std::filesystem::path& dir);

void WriteSampleSettings(const std::filesystem::path& dir);
void WriteSampleClientInfo(const std::filesystem::path& dir);
void AddResourceSamples();
// Town models, a model description and the skeletal monster with its motions.
void AddSampleModels();
void WriteSampleImages(const std::filesystem::path& dir);
void WriteSampleInterface(const std::filesystem::path& dir);
// The chat windows' pictures and the emotion sprite.
void WriteSampleChatArt(const std::filesystem::path& dir);

// A 24-bit BMP of w x h pixels from rows top first, each pixel 0xRRGGBB.
std::string MakeBmp24(int w, int h, const std::vector<uint32_t>& rgb);
void WriteSampleSound(const std::filesystem::path& dir);
// A 16-bit PCM wave of a decaying tone.
std::string ToneWav(int channels, int rate, double seconds, double frequency);
// The sample town map with its ground textures, sound and torch effect, the
// effect animation and the sample character's image layout.
void WriteSampleMap(const std::filesystem::path& dir);
// The sample town and field on the world map, with their display names.
std::vector<WorldMapPlace> SampleWorldMapPlaces();
void WriteSampleFonts(const std::filesystem::path& dir);
// The innkeeper's portrait, by the name the test server's illustration packet gives it.
constexpr const char* kInnkeeperPortrait = "pellowen";
// The actors' shadow, the damage digits, the water frames, the items' sprites and pictures (by resource
// name), the loading picture, the innkeeper's portrait and the hit sounds.
void WriteSampleZoneArt(const std::filesystem::path& dir, const std::vector<std::string>& itemResNames);
// The companions' AI scripts in FOLDER/AI.
void WriteSampleAi(const std::filesystem::path& dir);
// The effects' animations, ring textures, status icons, sprites and sounds.
void WriteSampleEffects(const std::filesystem::path& dir);
