// The zone server's scripted commands: each plays packets of the zone's loop, entries, actor changes,
// actions and notices to the client, around the sample character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

class TestServer;

// One command: its name, its arguments' form, and the function that runs it on the zone server; the
// function returns its result line, empty for arguments it does not take.
struct ZoneCommand {
  const char* name;
  const char* usage;
  std::string (*run)(TestServer& zone, const std::vector<std::string>& args);
};

// Every zone command, in the order the usage lists them. A new command is one row and one function (and
// the count below one more).
const std::vector<ZoneCommand>& ZoneCommands();
constexpr size_t kZoneCommandCount = 18;
// Runs the command of that row of the table on the zone server.
std::string RunZoneCommandAt(size_t row, TestServer& zone, const std::vector<std::string>& args);

// A command line split at blanks into its name and arguments.
void SplitCommandLine(const std::string& line, std::string& name, std::vector<std::string>& args);

// Runs a line "NAME ARGS..." on the zone server; an unknown name or bad arguments give a line starting
// with "FAILED".
std::string RunZoneCommand(TestServer& zone, const std::string& line);

// The "entries" command's packets: an actor in each entry layout near the cell, the move entries walking.
std::vector<std::vector<uint8_t>> EntriesAround(int px, int py, uint32_t time);

// Ids of the actors the commands bring in.
constexpr unsigned kCommandActorBase = 2000200;

}  // namespace testserver
