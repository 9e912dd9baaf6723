// The large generated map of the map and world benchmarks, with the models it places, in a data folder that
// becomes the working folder for the run.
#pragma once

#include "MapWriter.h"
#include "ModelWriter.h"
#include "SampleMaps.h"
#include "platform/MessageBox.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// 400 x 400 cells, 1,000 placed instances of 50 distinct models, as "bench.rsw".
struct LargeMapFolder {
  static constexpr int kMapCells = 400;
  static constexpr int kInstances = 1000;
  static constexpr int kDistinctModels = 50;

  std::string folder;
  size_t fileBytes = 0;

  explicit LargeMapFolder(const char* prefix) {
    namespace mw = mapwriter;
    std::string tmpl = std::string("/tmp/") + prefix + ".XXXXXX";
    folder = mkdtemp(tmpl.data()) ? tmpl : "/tmp";
    const mw::MapSet map = mw::MakeLargeMap("bench", kMapCells, kInstances, kDistinctModels);
    Write("bench.rsw", mw::WriteRsw(map.rsw));
    Write("bench.gnd", mw::WriteGnd(map.gnd));
    Write("bench.gat", mw::WriteGat(map.gat));
    // The models the map places, so that a load finds every one.
    for (const auto& [name, bytes] : modelwriter::GeneratedModelFiles(kDistinctModels)) Write(name, bytes);
    // And the ground's textures, so that the terrain draws as a real map's does.
    const uint32_t colours[3] = {0x4A8A3Cu, 0x8A8580u, 0x9A7A50u};
    for (size_t k = 0; k < map.gnd.textures.size(); ++k)
      Write(TexturePath(map.gnd.textures[k]), modelwriter::SolidBmp24(32, colours[k % 3]));
    if (chdir(folder.c_str()) != 0) std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
    static plat::ScriptedMessageBoxes boxes;
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
  }
  ~LargeMapFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // "generated\\grass.bmp" -> "texture/generated/grass.bmp".
  static std::string TexturePath(std::string name) {
    for (char& c : name)
      if (c == '\\') c = '/';
    return "texture/" + name;
  }
  void Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(folder) / "data" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fileBytes += bytes.size();
  }
};
