// Character accessors, window refreshes, the weapon sprite rule and the world-map rescaling.
#include "gfx/Renderer.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/WindowIds.h"

#include <cmath>

namespace {

// One row pairs a list of jobs with the weapon kinds accepted for them. The row holds bare
// pointers, so the lengths travel beside them and the arrays must outlive the table.
// HasWeaponSprite reads the rows from the top and lets the first one that names the job decide.
struct WeaponRule {
  const int* jobs;
  int jobCount;
  const int* kinds;  // null: every kind
  int kindCount;
};

// Works on real arrays only: on a pointer, sizeof would measure the pointer itself and give a
// wrong count. The counts are therefore taken where the array names are still visible, in the
// table below.
#define QEL_COUNT(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

const int kJobsA[] = {0, 23, 4001, 4023, 4045};
const int kKindsA[] = {1, 2, 6, 8, 10, 23};
const int kJobsB[] = {1,    7,    13,   4002, 4008, 4014, 4024, 4030, 4036, 4054, 4060,
                      4080, 4081, 4088, 4089, 4090, 4091, 4092, 4093, 4094, 4095};
const int kKindsB[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const int kJobsC[] = {2, 9, 4003, 4010, 4025, 4032, 4049, 4055, 4061};
const int kKindsC[] = {1, 10, 23};
const int kJobsD[] = {3, 11, 4004, 4012, 4026, 4034, 4056, 4062, 4084, 4085};
const int kKindsD[] = {1, 11};
const int kJobsE[] = {4, 4005, 4027};
const int kKindsE[] = {8, 10, 23};
const int kJobsF[] = {5, 10, 4006, 4011, 4028, 4033, 4058, 4064, 4086, 4087};
const int kKindsF[] = {1, 2, 6, 7, 8};
const int kJobsG[] = {6, 17, 4007, 4018, 4029, 4040, 4072, 4079};
const int kKindsG[] = {1, 2, 11};
const int kJobsH[] = {8, 4009, 4031, 4057, 4063};
const int kKindsH[] = {8, 10, 15, 23};
const int kJobsI[] = {12, 4013, 4035, 4059, 4065};
const int kKindsI[] = {1, 2, 6, 16, 25, 26, 27, 28, 29, 30};
const int kJobsJ[] = {14, 21, 4015, 4022, 4037, 4044, 4066, 4073, 4082, 4083};
const int kKindsJ[] = {1, 2, 3, 4, 5, 6, 7, 8};
const int kJobsK[] = {15, 4016, 4038, 4070, 4077};
const int kKindsK[] = {8, 10, 12, 23};
const int kJobsL[] = {16, 4017, 4039, 4067, 4074};
const int kKindsL[] = {1, 2, 10, 15, 23};
const int kJobsM[] = {18, 4019, 4041, 4071, 4078};
const int kKindsM[] = {1, 2, 6, 7, 8, 10, 23};
const int kJobsN[] = {19, 4020, 4042, 4068, 4075};
const int kKindsN[] = {1, 11, 13};
const int kJobsO[] = {24};
const int kKindsO[] = {17, 18, 19, 20, 21};
const int kJobsP[] = {25};
const int kKindsP[] = {22};
const int kJobsQ[] = {4047, 4048};
const int kKindsQ[] = {15};
// This job list has no kinds list; its row passes null and 0, which accepts whatever kind is asked
// for.
const int kJobsR[] = {4050, 4051, 4052};

// A job list takes effect only through its row here. No job stands in two lists; if one did, the
// upper row would win.
const WeaponRule kWeaponRules[] = {{kJobsA, QEL_COUNT(kJobsA), kKindsA, QEL_COUNT(kKindsA)},
                                   {kJobsB, QEL_COUNT(kJobsB), kKindsB, QEL_COUNT(kKindsB)},
                                   {kJobsC, QEL_COUNT(kJobsC), kKindsC, QEL_COUNT(kKindsC)},
                                   {kJobsD, QEL_COUNT(kJobsD), kKindsD, QEL_COUNT(kKindsD)},
                                   {kJobsE, QEL_COUNT(kJobsE), kKindsE, QEL_COUNT(kKindsE)},
                                   {kJobsF, QEL_COUNT(kJobsF), kKindsF, QEL_COUNT(kKindsF)},
                                   {kJobsG, QEL_COUNT(kJobsG), kKindsG, QEL_COUNT(kKindsG)},
                                   {kJobsH, QEL_COUNT(kJobsH), kKindsH, QEL_COUNT(kKindsH)},
                                   {kJobsI, QEL_COUNT(kJobsI), kKindsI, QEL_COUNT(kKindsI)},
                                   {kJobsJ, QEL_COUNT(kJobsJ), kKindsJ, QEL_COUNT(kKindsJ)},
                                   {kJobsK, QEL_COUNT(kJobsK), kKindsK, QEL_COUNT(kKindsK)},
                                   {kJobsL, QEL_COUNT(kJobsL), kKindsL, QEL_COUNT(kKindsL)},
                                   {kJobsM, QEL_COUNT(kJobsM), kKindsM, QEL_COUNT(kKindsM)},
                                   {kJobsN, QEL_COUNT(kJobsN), kKindsN, QEL_COUNT(kKindsN)},
                                   {kJobsO, QEL_COUNT(kJobsO), kKindsO, QEL_COUNT(kKindsO)},
                                   {kJobsP, QEL_COUNT(kJobsP), kKindsP, QEL_COUNT(kKindsP)},
                                   {kJobsQ, QEL_COUNT(kJobsQ), kKindsQ, QEL_COUNT(kKindsQ)},
                                   {kJobsR, QEL_COUNT(kJobsR), nullptr, 0}};

int32_t Nearest(float v) { return static_cast<int32_t>(v + 0.5f); }

}  // namespace

// The skill tree is rebuilt before the skill window is told to refresh, so the window does not
// redraw from the previous job's tree.
void CSession::OnJobChanged() {
  BuildSkillTree();
  NotifySessionWindow(WID_SKILL_LIST, UM_REFRESH);
  if (g_sessionServices.reapplyBasicInfoLayout) g_sessionServices.reapplyBasicInfoLayout();
}

void CSession::RefreshAllWindows() const {
  if (g_sessionServices.invalidateFrameWnds) g_sessionServices.invalidateFrameWnds();
}

namespace {
// Does nothing unless the game mode callback is set and reports a running game, so callers may use
// it at any time.
void InvalidateInGame(int windowId) {
  if (!g_sessionServices.isGameModeRunning || !g_sessionServices.isGameModeRunning()) return;
  if (g_sessionServices.invalidateWindow) g_sessionServices.invalidateWindow(windowId);
}
}  // namespace

void CSession::RefreshBasicInfo() const {
  // InvalidateInGame makes the same test, but the overhead window call below does not go through
  // it and needs its own guard.
  if (!g_sessionServices.isGameModeRunning || !g_sessionServices.isGameModeRunning()) return;
  InvalidateInGame(0);
  if (g_sessionServices.notifyOverheadWnd) g_sessionServices.notifyOverheadWnd();
}

void CSession::RefreshHomunWindow() const { InvalidateInGame(113); }
void CSession::RefreshMercWindow() const { InvalidateInGame(132); }

// Job 4, for example, is first found in the row of kJobsE, so kind 8 gives true and kind 1 gives
// false.
bool CSession::HasWeaponSprite(int32_t job, int32_t kind) {
  for (const WeaponRule& rule : kWeaponRules)
    for (int j = 0; j < rule.jobCount; ++j)
      if (rule.jobs[j] == job) {
        if (!rule.kinds) return true;
        for (int k = 0; k < rule.kindCount; ++k)
          if (rule.kinds[k] == kind) return true;
        // The job's row has the last word: neither a later row nor the default below is tried.
        return false;
      }
  // Jobs that no row names, such as 20, accept kind 1 alone.
  return kind == 1;
}

// Rescales a rectangle in place from a 1280 by 1024 map area to the current screen. A second call
// on the same rectangle would scale it again.
void CSession::ScaleWorldMapRect(MapPosRect& rect) {
  // Without a renderer the fallback size gives both factors the value 1: 1280 / 1280 and (1041 -
  // 17) / 1024.
  int width = g_renderer ? g_renderer->m_width : 1280;
  int height = g_renderer ? g_renderer->m_height : 1041;
  const float sx = static_cast<float>(width) * 0.00078125f;
  // The top 17 pixels are left out of the scaling and added back as an offset. On a 2560 by 2065
  // screen both factors are 2, so left 100 becomes 200 and top 100 becomes 217.
  const float sy = static_cast<float>(height - 17) * 0.0009765625f;
  rect.left = Nearest(static_cast<float>(rect.left) * sx);
  rect.right = Nearest(static_cast<float>(rect.right) * sx);
  rect.top = Nearest(static_cast<float>(rect.top) * sy) + 17;
  rect.bottom = Nearest(static_cast<float>(rect.bottom) * sy) + 17;
}

// Changes the stored tables themselves, so it must run once for each time they are filled.
int32_t CSession::ScaleMapPosTable() {
  int groups = 0;
  for (auto& group : m_mapPosGroups) {
    // Stops after m_mapPosGroupCount groups even if the container holds more: with a count of 2,
    // the third pass breaks before scaling.
    if (groups++ >= m_mapPosGroupCount) break;
    for (auto& entry : group) ScaleWorldMapRect(entry.second);
  }
  for (auto& entry : m_mapPosGroupRects) ScaleWorldMapRect(entry.second);
  return 1;
}
