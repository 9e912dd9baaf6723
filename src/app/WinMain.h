// Program start-up and shut-down in their fixed orders.
#pragma once

#include <string>
#include <string_view>

// Our own command-line options, taken out before the launch words are looked for.
struct StartOptions {
  std::string settingsPath;  // the settings file
};

// Runs the client: start-up, the mode loop, shut-down. 0 after a normal
// run, a refused start word or a launcher restart; 1 when a start-up step
// fails or another copy holds the single-instance lock.
int WinMain(const std::string& commandLine, const StartOptions& options);

// Writes the default video and sound settings into the settings file (the
// setup step). 0 on success.
int RunSetup(const std::string& settingsPath);

// Pieces of the start-up order.
// The launcher's replacement left by the patcher: after the user's OK it
// takes the launcher's name and is started. True when this program should
// end now.
bool ReplaceLauncher();
bool HasLaunchWord(std::string_view commandLine);
// The switches the command line carries: the second connection set ("2qel2") and the "pc" launch switch
// the login request reports.
void ReadLaunchSwitches(std::string_view commandLine);
// "sclientinfo.xml", or the bytes after "/account:" up to a tab, blank or
// the end (at most 255).
std::string AccountFileName(std::string_view commandLine);
int LoginStartState(int serviceType, int serverType);
bool NeedsSingleInstance(int serviceType);
