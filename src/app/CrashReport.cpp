// Crash report: what a fatal fault writes and shows before the program ends.
#include "app/CrashReport.h"

#include "platform/CrashHandler.h"
#include "platform/HostPath.h"

#include <atomic>
#include <cstring>
#include <string>

// Keeps a little state while the program runs (recent effect ids, and the job as a copied name or
// a function that supplies it) and turns it, with the fault's context, into a text report.
// InstallCrashReport hands CrashReportFilter to the platform's crash handler, which supplies the
// context and the writer. The filter works from fixed arrays and its stack, since the heap may be
// unusable after a fault. Effects never recorded print as zeros.
const char* const kCrashCaption = "Brisken(tm) Error Handler";
const char* const kCrashMessage =
    "Unexpected program error occured !!!\r\nQuelmora will be shutdown because of unexpected program error. "
    "Please report these errors to Brisken or Game Master.";

namespace {

constexpr int kLaunchHistory = 8;
constexpr int kStackRows = 16;
std::atomic<int> g_launched[kLaunchHistory];
char g_jobName[64] = "";
std::atomic<const char* (*)()> g_jobSource{nullptr};

}  // namespace

void RecordLaunchedEffect(int effectId) {
  // Runs from the oldest slot down, so a value is copied on before it is overwritten; going
  // upwards would spread slot 0 through the whole array.
  for (int i = kLaunchHistory - 1; i > 0; --i)
    g_launched[i].store(g_launched[i - 1].load(std::memory_order_relaxed), std::memory_order_relaxed);
  g_launched[0].store(effectId, std::memory_order_relaxed);
}

void SetCrashReportJob(const char* jobDisplayName) {
  if (!jobDisplayName) jobDisplayName = "";
  size_t n = std::strlen(jobDisplayName);
  // A longer name is cut to 63 bytes, which leaves room for the terminator.
  if (n >= sizeof g_jobName) n = sizeof g_jobName - 1;
  std::memcpy(g_jobName, jobDisplayName, n);
  g_jobName[n] = '\0';
}

// A source set here wins over the fixed name; null brings the fixed name back.
void SetCrashReportJobSource(const char* (*jobDisplayName)()) { g_jobSource = jobDisplayName; }

void CrashReportFilter(const plat::CrashContext& c, plat::CrashWriter& out) {
  out.Text("Module Name: ");
  out.Text(c.programPath);
  out.Text("\r\n");
  out.Text("Time Stamp: 0x");
  out.Hex(c.programTime, 8);
  out.Text(" - ");
  out.Text(c.programTimeText);
  out.Text("\r\n\r\n");
  out.Text("Exception Type: 0x");
  out.Hex(c.code, 8);
  out.Text("\r\n\r\n");

  const int width = sizeof(void*) * 2;
  for (int i = 0; i < c.frameCount && c.frames[i] != 0; ++i) {
    out.Text("0x");
    out.Hex(c.frames[i], width);
    out.Text("\t");
    if (const char* module = c.ModuleOf(c.frames[i])) out.Text(module);
    out.Text("\r\n");
  }

  out.Text("\r\n");
  for (int i = 0; i < c.registerCount; ++i) {
    out.Text(c.registers[i].name);
    out.Text(": 0x");
    out.Hex(c.registers[i].value, width);
    // Two registers share a line: with five, indexes 0 and 2 are followed by a tab, 1 and 3 by a
    // line break, and 4, being the last, by a line break too.
    out.Text(i % 2 == 0 && i + 1 < c.registerCount ? "\t" : "\r\n");
  }
  out.Text("\r\n");

  out.Text("stack ");
  out.Hex(c.sp, width);
  out.Text(" - ");
  out.Hex(c.sp + 1024, width);
  out.Text("\r\n");
  // Only memory that is mapped is dumped: the stack pointer of an
  // overflowed stack points at its guard page.
  uint8_t bytes[kStackRows * 16];
  if (c.CopyMemory(c.sp, bytes, sizeof bytes)) {
    for (int row = 0; row < kStackRows; ++row) {
      out.Hex(c.sp + static_cast<uint64_t>(row) * 16, width, true);
      out.Text(" : ");
      for (int i = 0; i < 16; ++i) {
        out.Hex(bytes[row * 16 + i], 2, true);
        out.Text(" ");
      }
      out.Text("\r\n");
    }
  }

  out.Text("\r\nLaunch Info \r\n");
  for (auto& id : g_launched) {
    out.Hex(static_cast<uint32_t>(id.load(std::memory_order_relaxed)) & 0xFFFFFFFFu, 4, true);
    out.Text(" ");
  }
  out.Text("\r\n");
  out.Text("\r\nJob : ");
  const char* (*source)() = g_jobSource.load();
  const char* job = source ? source() : g_jobName;
  // Reads at most 64 bytes, so a source's string without a terminator cannot run on; a null job
  // leaves the line blank.
  if (job) out.Bytes(job, strnlen(job, sizeof g_jobName));
  out.Text("\r\n");
}

bool InstallCrashReport(const char* reportPath, bool showReport) {
  plat::CrashHandlerOptions options;
  std::string path = reportPath ? reportPath : "crashreport.txt";
  // Made absolute at installation, so a later change of the working folder does not move the
  // report.
  if (path.empty() || path[0] != '/') path = plat::CurrentFolder() + "/" + path;
  options.reportPath = path;
  options.showReport = showReport;
  return plat::InstallCrashHandler(options, CrashReportFilter);
}

void SetCrashReportKorean(bool korean) { plat::SetCrashViewerLanguage(korean ? "ko" : "en"); }
