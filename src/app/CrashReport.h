// Crash report: what a fatal fault writes and shows before the program ends.
#pragma once

#include <cstdint>

namespace plat {
struct CrashContext;
class CrashWriter;
}  // namespace plat

// Installs the report as the handler of fatal faults. The report goes to
// reportPath (default "crashreport.txt" in the working folder) and is shown
// by running this program again with "--crash-report" and that path.
bool InstallCrashReport(const char* reportPath = nullptr, bool showReport = true);

// Formats the report: module, exception code, call stack with module names,
// registers, a stack dump, the last launched effects and the player's job.
void CrashReportFilter(const plat::CrashContext& context, plat::CrashWriter& out);

// The effect launcher calls this for every launched effect (newest first in
// the report; the last eight are kept).
void RecordLaunchedEffect(int effectId);
// The player's job for the report: a fixed display name, or a source the
// report asks when it is written (the session's display name of the
// player's sprite job; it must only read, never allocate).
void SetCrashReportJob(const char* jobDisplayName);
void SetCrashReportJobSource(const char* (*jobDisplayName)());

// Called first by main: when the arguments are "--crash-report FILE" it
// shows that report and returns the exit status; otherwise -1.
int RunCrashReportViewer(int argc, char** argv);
// Whether the report is shown with its Korean texts (the Korean service).
void SetCrashReportKorean(bool korean);

// The dialog's texts.
extern const char* const kCrashCaption;
extern const char* const kCrashMessage;
