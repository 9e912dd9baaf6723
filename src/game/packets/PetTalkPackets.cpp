// Pet and homunculus feeding results and pet talk: the answers to a feeding and the talk numbers.
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/packets/PetTalkNumber.h"
#include "net/PacketReader.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <string>

namespace {

// Zc_FeedResult serves more than one packet id: this one takes the homunculus branch, and another
// id is handled as the pet's result.
constexpr uint16_t kHomunFeedResultId = 0x022f;
constexpr int kFoodMissingMsg = 591;
constexpr uint32_t kFoodMissingColor = 0x1e1ef5, kPetTalkColor = 0xfafafa;
constexpr int kHomunFeedMotion = 29, kHomunRefusesEmotion = 4;

void AddFoodMissingLine(uint16_t foodId) {
  ItemInfo food;
  food.SetItemId(foodId);
  const std::string line = FormatMsg(MsgStr(kFoodMissingMsg), {food.GetDisplayName()});
  AddChatLine(line.c_str(), kFoodMissingColor);
  AddBattleLine(line.c_str(), kFoodMissingColor);
}

}  // namespace

void CGameMode::Zc_FeedResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t id = in.U16(0);
  const uint8_t result = in.U8(2);
  const uint16_t food = in.U16(3);
  // One check covers the three reads above, so a packet too short for id, result and food changes
  // nothing.
  if (!in.Ok()) return;
  if (id == kHomunFeedResultId) {
    if (result != 0) {
      // The motion is only left in the session as a request; no actor is told here.
      g_session.m_homunMotionRequest = kHomunFeedMotion;
      return;
    }
    AddFoodMissingLine(food);
    if (CGameActor* homun = FindActor(static_cast<uint32_t>(g_session.m_homunId)))
      homun->SendMsg(nullptr, AM_EMOTION, kHomunRefusesEmotion, 0, 0);
    return;
  }
  if (result == 0) {
    AddFoodMissingLine(food);
    return;
  }
  // The packet carries no hunger or intimacy, so both grades come from the values the session
  // holds.
  const int32_t hunger = CSession::GetPetGrade(g_session.m_petPrevHunger);
  const int32_t intimacy = CSession::GetPetGradeDiv10(g_session.m_petIntimacy);
  SendMsg(MM_REQ_01A9, g_session.GetPetTalkId(g_session.m_petJob, 0, hunger), 0, 0);
  // Both grades index m_petEmotion, so one outside 0 to 4 skips the emotion; the talk number has
  // gone out by then.
  if (hunger >= 0 && hunger < 5 && intimacy >= 0 && intimacy < 5)
    SendMsg(MM_REQ_01A9, g_session.m_petEmotion[hunger][intimacy][0], 0, 0);
}

void CGameMode::Zc_ActorTalkNumber(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t value = in.I32(6);
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  // 51234 gives n = 1234: hunger 4, event 3, job 1000 + 0 + 10 + 2 = 1012. 91234 gives the same
  // with addressed set.
  const PetTalkNumber talk = PetTalkNumber::Decode(value);
  if (talk.isEmotion) {
    actor->SendMsg(nullptr, AM_EMOTION, value, 0, 0);
    return;
  }
  char text[256] = {};
  g_session.GetPetTalk(talk.job, talk.hunger, talk.event, text, sizeof text);
  if (!text[0]) return;
  char line[320] = {};
  g_session.FormatTalkLine(text, line, sizeof line, aid, talk.addressed);
  if (!line[0]) return;
  actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(line), 0, 0);
  // The two switches silence only the chat copy; the actor has already been given the line.
  if (!g_session.m_isNoTalkMsg && !g_session.m_isNoTalkMsg2) AddChatLine(line, kPetTalkColor);
}
