// The test server's control channel: commands the smoke driver gives the running servers, one line each.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace testserver {

class Deployment;

// What the commands keep between lines: how far each expectation has read the zone's events.
struct ControlState {
  size_t walksChecked = 0, attacksChecked = 0, pickUpsChecked = 0, skillsChecked = 0, chatsChecked = 0,
         whispersChecked = 0, itemsChecked = 0, dealsChecked = 0, socialChecked = 0;
  size_t companionsChecked = 0;
  size_t resetsChecked = 0;
};

// One command: its name, its arguments' form for the usage line, and the function that runs it. A
// function returns its result line; a line that starts with "FAILED" fails the smoke test.
struct ControlCommand {
  const char* name;
  const char* usage;
  std::string (*run)(Deployment& servers, ControlState& state, const std::vector<std::string>& args);
};

// Every command, in the order the usage lists them. A new command is one row and one function.
const std::vector<ControlCommand>& ControlCommands();

// Runs a line "NAME ARGS..."; the result line (an unknown name or bad arguments give a FAILED line with
// the usage).
std::string RunControlLine(Deployment& servers, ControlState& state, const std::string& line);

// Runs the lines of the stream until it ends, handing each line ("control> LINE") and each result to out
// (from two threads, never at once). Expectations and sync run in their order, each after the one before;
// every other command runs as soon as it is read, even while an earlier expectation still waits.
void ServeControlLines(Deployment& servers, std::istream& in,
                       const std::function<void(const std::string&)>& out);

// Reads lines from the file (a FIFO the driver writes) until its writers close it, printing each line
// and its result as "testserver: control> LINE" and "testserver: RESULT".
void ServeControl(Deployment& servers, const std::string& path);

}  // namespace testserver
