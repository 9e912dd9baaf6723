// Whole maps made by the map writers: the sample town and the large generated map of the benchmarks.
#pragma once

#include "MapWriter.h"

#include <string>

namespace mapwriter {

struct MapSet {
  Gat gat;
  Gnd gnd;
  Rsw rsw;
};

// A small walled town around a square with a fountain (a water plane in the
// low pool), houses, trees, a fountain sound and a torch effect. Model files
// are named, not written; ground textures are named below "texture\".
MapSet MakeTownMap(const std::string& baseName);

// A small meadow of 60 x 60 attribute cells beside the town: low hills, a sandy path across it, a few
// trees, no water. Model files are named, not written.
MapSet MakeFieldMap(const std::string& baseName);

// A rolling landscape of size x size attribute cells (and ground cells),
// every top lit by its own light map, with the given number of placed model
// instances cycling through distinctModels model names.
MapSet MakeLargeMap(const std::string& baseName, int size, int instances, int distinctModels);

// The model file name the generated maps give instance k of n distinct ones.
std::string GeneratedModelName(int k);

}  // namespace mapwriter
