// Companion AI host: runs the homunculus's or mercenary's script and gives it the world and the orders.
#include "world/AiHost.h"

#include "app/ErrorMsg.h"
#include "platform/Clock.h"
#include "session/Session.h"

namespace {

constexpr int32_t kOrderRest = 29;
constexpr int32_t kRestAction = 56;
constexpr uint32_t kRestMs = 3000;

template <void (CAiHost::*Fn)(plat::ScriptCall&)>
void Bind(void* context, plat::ScriptCall& call) {
  (static_cast<CAiHost*>(context)->*Fn)(call);
}

struct ScriptBinding {
  const char* name;
  plat::ScriptFunction fn;
};

// The functions every script gets, in the order they are offered.
constexpr ScriptBinding kCommonFunctions[] = {
    {"GetActors", Bind<&CAiHost::GetActors>},     {"Trace", Bind<&CAiHost::Trace>},
    {"GetTick", Bind<&CAiHost::GetTick>},         {"SkillGround", Bind<&CAiHost::SkillGround>},
    {"IsMonster", Bind<&CAiHost::IsMonster>},     {"TraceAI", Bind<&CAiHost::TraceAI>},
    {"MoveToOwner", Bind<&CAiHost::MoveToOwner>}, {"Move", Bind<&CAiHost::Move>},
    {"GetMsg", Bind<&CAiHost::GetMsg>},           {"GetResMsg", Bind<&CAiHost::GetResMsg>},
    {"SkillObject", Bind<&CAiHost::SkillObject>},
};

}  // namespace

CAiHost::CAiHost(int kind, AiWorld* world) : m_world(world), m_kind(kind) {}

CAiHost::~CAiHost() = default;

const char* CAiHost::ScriptFileFor(int kind, bool userAi) {
  if (kind == 1) return userAi ? "./AI/USER_AI/AI_M.lua" : "./AI/AI_M.lua";
  return userAi ? "./AI/USER_AI/AI.lua" : "./AI/AI.lua";
}

int CAiHost::LoadDefault() {
  const bool userAi = m_kind == 1 ? g_session.m_onMerUserAI != 0 : g_session.m_onHoUserAI != 0;
  return Load(ScriptFileFor(m_kind, userAi));
}

void CAiHost::Close() {
  m_script.Close();
  m_failed = false;
}

int CAiHost::Load(const char* fileName) {
  if (!fileName) return 1;
  m_script.Close();
  if (!m_script.Open(kScriptFolder)) return 2;
  Register();
  m_fileName = fileName;
  std::string error;
  if (!m_script.RunFile(fileName, &error)) {
    ReportError("load", error);
    m_failed = true;
    return 3;
  }
  m_failed = false;
  return 0;
}

void CAiHost::Register() {
  for (const ScriptBinding& binding : kCommonFunctions) m_script.Register(binding.name, binding.fn, this);
  // The kind-specific forms; the two forms share one body that reads the kind.
  if (m_kind == 0 || m_kind == 1) {
    m_script.Register("GetV", Bind<&CAiHost::GetV>, this);
    m_script.Register("Attack", Bind<&CAiHost::Attack>, this);
  }
}

void CAiHost::ReportError(const char* phase, const std::string& text) const {
  DebugTrace("%s\n", text.c_str());
  // The script fails again at each companion's start and on each map, and its error text may name values
  // that differ each time: the box once in the run for each script file and whether it failed to load or
  // to run.
  ErrorMsgOnce("AI.lua error: " + m_fileName + " " + phase, text + "\n", "AI.lua error");
}

int CAiHost::Run(uint32_t companionAid) {
  const uint32_t now = plat::TimeMs();
  // Only the homunculus takes a pending order (the session's motion request); it pauses the script.
  int32_t& pending = g_session.m_homunMotionRequest;
  AiActorInfo self;
  if (m_world && m_world->FindActor(companionAid, &self)) {
    // An attack motion runs to its end before the script decides again.
    if (self.state == 2 || self.state == 7) {
      if (!self.isMotionFinished) return 0;
      m_world->SetState(companionAid, 0);
    }
    if (m_orderStart != 0) {
      if (now - m_orderStart > m_orderDuration) {
        m_world->SetState(companionAid, 0);
        pending = 0;
        m_orderStart = 0;
        m_orderDuration = 0;
      }
    } else if (m_kind == 0 && pending != 0) {
      m_orderStart = now;
      if (pending == kOrderRest) {
        m_world->PlayAction(companionAid, kRestAction, true);
        m_orderDuration = kRestMs;
      }
      return 0;
    }
  }
  if (now - m_lastRun < kRunPeriodMs) return 0;
  m_lastRun = now;
  if (!m_script.IsOpen()) return 0;
  std::string error;
  if (m_script.CallGlobal("AI", companionAid, &error)) return 0;
  ReportError("run", error);
  m_script.Close();
  m_failed = true;
  return 1;
}
