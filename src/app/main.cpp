// Program entry: our own options, then the start-up sequence with the rest of the command line.
#include "app/CrashReport.h"
#include "app/InputScript.h"
#include "app/WinMain.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  // A system box runs in the program started again for it.
  const int boxResult = plat::RunSystemBox(argc, argv);
  if (boxResult >= 0) return boxResult;
  // A crashed run starts the program again to show its report.
  int reportResult = RunCrashReportViewer(argc, argv);
  if (reportResult >= 0) return reportResult;
  plat::InstallQuitSignals();

  StartOptions options;
  options.settingsPath = plat::DefaultSettingsPath();
  bool setup = false;
  std::string inputScript;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--settings") == 0) {
      if (i + 1 >= argc) {
        plat::LogError("--settings needs a file name");
        return 2;
      }
      options.settingsPath = argv[++i];
    } else if (std::strcmp(argv[i], "--input-script") == 0) {
      // The smoke test's driving script (a test facility, not a player's option).
      if (i + 1 >= argc) {
        plat::LogError("--input-script needs a file name");
        return 2;
      }
      inputScript = argv[++i];
    } else if (std::strcmp(argv[i], "--setup") == 0) {
      setup = true;
    } else {
      if (!commandLine.empty()) commandLine += ' ';
      commandLine += argv[i];
    }
  }

  if (setup) return RunSetup(options.settingsPath);

  // A damaged file is set aside and reported by the store; the program
  // then goes on as without settings.
  plat::Settings().Load(options.settingsPath);
  if (!inputScript.empty() && !StartInputScript(inputScript)) return 2;
  const int result = WinMain(commandLine, options);
  const int scriptResult = ReportInputScriptEnd();
  return result != 0 ? result : scriptResult;
}
