// Sample sprites, actions, palettes and the message-string table for the sample data folder.
#pragma once

#include <filesystem>
#include <map>

// A small animated character and a monster under "data\sprite\sample\", a
// palette variant of the monster under "data\palette\sample\".
void WriteSampleSprites(const std::filesystem::path& dir);
// The zone's NPC, monster and homunculus sprites.
void WriteSampleCreatures(const std::filesystem::path& dir);
// "data\msgStringTable.txt" with English texts for the ids in use.
void WriteSampleMessageTable(const std::filesystem::path& dir);
// "data\\sprite\\cursors.spr" and ".act": the mouse cursor of every kind.
void WriteSampleCursor(const std::filesystem::path& dir);
// The English texts of the sample message table by id (ids without a text read "NO MSG").
const std::map<int, const char*>& SampleMessageTexts();
