// Writes the sample data folder the README's run command starts the client in.
#include "SampleData.h"

#include "ArchiveWriter.h"
#include "SampleItems.h"
#include "SampleSkills.h"
#include "SampleText.h"
#include "SessionTables.h"
#include "app/RegistrySettings.h"
#include "platform/Settings.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SampleFile {
  std::string name;
  std::string bytes;
};

std::vector<SampleFile>& SampleArchiveFiles() {
  static std::vector<SampleFile> files;
  return files;
}

// Every quest the test server's quest log names (its two sample quests and the one it adds and takes back
// again), each with an item picture of the sample as its icon.
std::vector<QuestText> SampleQuestTexts() {
  return {
      {7101, "Blobs in the Meadow", ItemResName(2, true),
       "The meadow blobs have crept into the town's gardens. Drive three of them back into the field.",
       "Hunt three Meadow Blobs."},
      {7102, "The Innkeeper's Errand", ItemResName(3, true),
       "The innkeeper needs a blob's jelly for his famous pudding. Bring him one.", "Hunt one Meadow Blob."},
      {7103, "A Blob Too Many", ItemResName(6, true),
       "One more blob slipped past the gate. Find it before it reaches the inn.",
       "Hunt the last Meadow Blob."},
  };
}

// A file of lines the character says when an effect asks for one: lines end with a carriage return and a
// line feed, and the one before the first carriage return is never picked (the picks count from 1).
std::string SayingFile(const char* heading, const std::vector<const char*>& lines, int count) {
  std::string text = std::string(heading) + "\r\n";
  for (int n = 0; n < count; ++n) text += std::string(lines[static_cast<size_t>(n) % lines.size()]) + "\r\n";
  return text;
}

// The frost jokes (the effect picks one of lines 1 to 117) and the war cries (lines 1 to 114).
void WriteSayings(const fs::path& dataDir) {
  WriteFile(dataDir / "XM_numarafef.txt",
            SayingFile("frost jokes",
                       {"Brr, ice to meet you!", "Brr, chill out, it is only a little frost.",
                        "Brr, snow way you saw that coming.", "Brr, that joke left everyone cold.",
                        "Brr, even the ground shivers.", "Brr, freeze! Nobody laugh.",
                        "Brr, cool heads win the day.", "Brr, stay frosty, friends.",
                        "Brr, the blobs got cold feet.", "Brr, this one really breaks the ice."},
                       117));
  WriteFile(
      dataDir / "BV_afagiv.txt",
      SayingFile("war cries",
                 {"Hyaa! Take this!", "Hyaa! Here it comes!", "Hyaa! Out of my way!", "Hyaa! For the town!",
                  "Hyaa! Hold still!", "Hyaa! Feel this!", "Hyaa! Enough!", "Hyaa! Now!"},
                 114));
}

}  // namespace

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void AddToSampleArchive(std::string_view relativeName, std::string_view bytes) {
  SampleArchiveFiles().push_back({"data\\" + std::string(relativeName), std::string(bytes)});
}

bool WriteSampleArchive(const fs::path& dir) {
  kbf::ArchiveWriter writer(0x200);
  for (const SampleFile& f : SampleArchiveFiles()) writer.Add(f.name, f.bytes);
  if (writer.WriteFile((dir / "sdata.kbf").string())) return true;
  std::fprintf(stderr, "qel_sampledata: cannot write %s\n", (dir / "sdata.kbf").c_str());
  return false;
}

void WriteSampleSettings(const fs::path& dir) {
  // The settings file the run script passes with --settings: a 640 x 480
  // window with two-dimensional sound.
  plat::SettingsStore store;
  store.SetPath((dir / "settings.reg").string());
  WriteDefaultVideoSoundSettings(store, 1);
  if (!store.Save()) std::fprintf(stderr, "qel_sampledata: cannot write %s\n", store.Path().c_str());
}

void AddResourceSamples() {
  // Names that cannot be loaded fall back to these (name#alias#).
  AddToSampleArchive("resNameTable.txt", "missing.spr#placeholder.spr#\r\n");
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qel_sampledata FOLDER\n");
    return 2;
  }
  fs::path dir = argv[1];
  WriteSampleSettings(dir);
  WriteSampleClientInfo(dir);
  WriteSampleSprites(dir);
  WriteSampleCreatures(dir);
  WriteSampleCursor(dir);
  WriteSampleMessageTable(dir);
  WriteSampleImages(dir);
  WriteSampleInterface(dir);
  WriteSampleChatArt(dir);
  WriteSampleSound(dir);
  WriteSampleFonts(dir);
  WriteSampleMap(dir);
  WriteSampleEffects(dir);
  WriteSampleAi(dir);
  std::vector<std::string> itemResNames;
  for (int i = 0; i < SessionTableSizes().items; ++i)
    for (bool identified : {true, false}) itemResNames.push_back(ItemResName(i, identified));
  // An item the tables do not know is drawn with the apple's sprite and picture.
  itemResNames.push_back("사과");
  WriteSampleZoneArt(dir, itemResNames);
  AddResourceSamples();
  AddSampleModels();
  if (!WriteSessionTables(dir / "data", SessionTableSizes(), SampleSkillTexts(), SampleWorldMapPlaces()) ||
      !WriteQuestTable(dir / "data", SampleQuestTexts())) {
    std::fprintf(stderr, "qel_sampledata: cannot write the game tables under %s\n", (dir / "data").c_str());
    return 1;
  }
  // The sample character's items, with everything the item windows show of them.
  if (!AppendSampleItemTables(dir / "data")) {
    std::fprintf(stderr, "qel_sampledata: cannot add the sample items to the tables under %s\n",
                 (dir / "data").c_str());
    return 1;
  }
  WriteSampleItemSprites(dir);
  WriteSampleItemPictures(dir);
  WriteSampleGameWindows(dir);
  WriteSampleServiceWindows(dir);
  // Three tips of the day, read from the program folder by the English service.
  WriteFile(dir / "tipOfTheday_e.txt",
            "Click a monster to walk up to it and attack it.#"
            "The smith in town refines weapons.\r\nA refined weapon hits harder.#"
            "Mail can carry one item and some money.#");
  WriteSampleSkillPictures(dir);
  WriteSayings(dir / "data");
  return WriteSampleArchive(dir) ? 0 : 1;
}
