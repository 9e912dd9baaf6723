// Notice balloon, billing and server message packets: the target, quiz and premium notices in the balloon,
// the billing and play-time lines, messages by number, coloured chat, skill-unit texts, the refusals of a
// place and the answer to the quit request.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketReader.h"
#include "platform/CalendarTime.h"
#include "platform/CharStep.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace {

// Handlers for notices the server pushes at the player. Each one reads fixed offsets through a
// PacketReader and returns on a failed Ok() before it acts. It then picks a text by kind, flag
// word or message number and hands it to the notice balloon, the chat, the battle log or an actor.
// The billing and premium handlers also branch on g_serviceType, so one packet can read
// differently per service. The quit answer is the exception: on success it closes the connection
// and ends the mode.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kYellow = 0xFFFF00;
constexpr uint32_t kTargetColor = 0xFFC8C8, kQuizColor = 0xC8C8FF, kPremiumColor = 0x62B0FF;
constexpr int kBalloonFontHeight = 14;
constexpr int kEffectTarget = 543, kEffectReset = 432;
// The coloured chat and the message by number live in buffers of this many bytes (terminator included).
constexpr size_t kTextBuffer = 260;

void Line(const std::string& text, uint32_t color) { CGameMode::ShowChatLine(text.c_str(), color); }

// Texts that fit come back unchanged. A longer one is cut at the position CutAtCharBoundary gives
// for g_codePage rather than at max itself, because a double-byte character can straddle byte max
// and half of it must not remain.
std::string Cut(std::string text, size_t max) {
  if (text.size() > max) text.resize(plat::CutAtCharBoundary(g_codePage, text.data(), text.size(), max));
  return text;
}

// Kinds 1 and 11 of the target notice share this sound. The file name holds Korean letters, so it
// passes through plat::Cp949 like the Korean texts below.
void PlayTargetSound() { PlayWave(plat::Cp949("effect\\T_피링.wav"), 0, -250.0f, 0, 250, 40, 1.0f); }

// The number of "%s" fields of a message, stepping over double-byte characters.
int CountTextFields(const char* format) {
  int count = 0;
  for (const char* p = format; *p;) {
    const uint8_t c = static_cast<uint8_t>(*p);
    // A double-byte character is stepped over whole, so its second byte is never tested as a '%'.
    // The p[1] test matters when a text ends in a lone lead byte: stepping two there would jump
    // over the terminator.
    if (plat::IsLeadByte(g_codePage, c) && p[1]) {
      p += 2;
    } else if (c == '%' && p[1] == 's') {
      ++count;
      p += 2;
    } else {
      // Other fields such as "%d" land here and are not counted, since the packet supplies text
      // arguments only.
      ++p;
    }
  }
  return count;
}

// The text of the billing flag word: the PC-room kinds, the premium plan and its options, then the time.
std::string BillingFlagText(uint32_t word, const std::string& timeSuffix) {
  std::string text;
  if (word & 0x20) text += plat::Cp949("(PC방-실버) ");
  if (word & 0x40) text += plat::Cp949("(PC방-골드) ");
  if (word & 0x80) text += plat::Cp949("(PC방-스페셜) ");
  // Without bit 0x01 there is no premium plan: only the PC-room kinds remain, and the time suffix
  // is left out with the plan.
  if (!(word & 0x01)) return text;
  text += plat::Cp949("프리미엄 정액 요금제");
  // The advanced package returns at once, so neither the single options nor the time suffix follow
  // it.
  if (word & 0x10) return text + " + Advanced Package";
  if (word & 0x02) text += " + Exp UP";
  if (word & 0x04) text += " + Item UP";
  if (word & 0x08) text += " + Death Down";
  // For 0x8003, bits 0x01 and 0x02 are set, which gives the plan name, " + Exp UP" and then the
  // suffix. Bit 0x8000 itself is not tested here.
  return text + timeSuffix;
}

// The billing plan's text on the services whose premium notice names the plan: the notice carries none of
// the plan's values, so its fields stay empty.
std::string PlanWithoutValues(int msgId) { return FormatMsg(MsgStr(msgId), {}); }

}  // namespace

// The packet's kind decides what its other fields mean: the value is a monster id for 10 and 11,
// an item id for 22 and a hit-point figure for 40. The chosen text goes to one balloon call at the
// end, and an unknown kind leaves that text empty.
void CGameMode::Zc_TargetNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  std::string name = in.Text(2, 24);
  const uint32_t value = in.U32(26);
  const uint8_t index = in.U8(30);
  const uint8_t kind = in.U8(31);
  if (!in.Ok()) return;
  std::string text;
  // The first four kinds each own three consecutive messages, one per index. Kind 1 with index 2
  // gives 840 + 2 = 842, while an index of 3 would already reach 843, the first message of kind
  // 10, so larger indexes get no text.
  const bool sunMoonStar = index <= 2;
  switch (kind) {
    case 0:
      if (sunMoonStar) text = FormatMsg(MsgStr(837 + index), {g_session.GetCharName(), name});
      break;
    case 1:
      if (sunMoonStar) text = FormatMsg(MsgStr(840 + index), {name});
      LaunchOnPlayer(kEffectTarget);
      PlayTargetSound();
      break;
    case 10:
    case 11:
      // An empty name stands for the monster of the id.
      if (name.empty()) name = Cut(g_session.GetJobDisplayName(static_cast<int32_t>(value)), 24);
      // Kind 10 uses 843 to 845 and kind 11 uses 846 to 848; kind 11 with index 1 reads 847. Only
      // kind 11 adds the effect and the sound.
      if (sunMoonStar) text = FormatMsg(MsgStr((kind == 10 ? 843 : 846) + index), {name});
      if (kind == 11) {
        LaunchOnPlayer(kEffectTarget);
        PlayTargetSound();
      }
      break;
    case 20:
      // Here the index is a number printed in the message, not a choice among three, so the limit
      // of 2 does not apply.
      text = FormatMsg(MsgStr(927), {name, static_cast<int>(index)});
      LaunchOnPlayer(kEffectTarget);
      break;
    case 21:
      text = FormatMsg(MsgStr(1190), {name});
      LaunchOnPlayer(kEffectTarget);
      break;
    case 22: {
      ItemInfo item;
      // The name field is not used for this kind; the shown name comes from the item id in value.
      item.SetItemId(static_cast<int32_t>(value));
      std::string base;
      item.GetBaseName(base);
      text = FormatMsg(MsgStr(1265), {base});
      LaunchOnPlayer(kEffectTarget);
      break;
    }
    case 30:
      text = MsgStr(1033);
      LaunchOnPlayer(kEffectReset);
      break;
    case 40:
      text = FormatMsg("Target HP : %d", {static_cast<long long>(value)});
      break;
    default:
      break;
  }
  ShowNoticeBalloon(text.c_str(), kTargetColor, kBalloonFontHeight);
}

void CGameMode::Zc_QuizNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t kind = static_cast<int16_t>(in.U16(2));
  // Read as signed so that 0xFFFF becomes -1 and fails the range tests below instead of passing as
  // a large number.
  const int16_t value = static_cast<int16_t>(in.U16(4));
  if (!in.Ok() || kind == 100) return;
  static constexpr const char* kStats[] = {"STR", "AGI", "VIT", "INT", "DEX"};
  std::string text = "???";
  switch (kind) {
    case 1:
      text = FormatMsg(MsgStr(1192), {GetSkillDisplayName(value)});
      break;
    case 2:
      text = MsgStr(1193);
      break;
    case 3:
      text = MsgStr(1194);
      break;
    case 4:
      // The table has five entries, so only 0 to 4 may index it: 3 gives INT. Any other value,
      // negative ones included, reads as LUK.
      text = FormatMsg(MsgStr(1195), {value >= 0 && value <= 4 ? kStats[value] : "LUK"});
      break;
    case 5:
      // Ten questions: any other value keeps the unknown text.
      if (value >= 0 && value <= 9) text = MsgStr(1196 + value);
      break;
    case 11:
      text = MsgStr(1206);
      break;
    case 12:
      text = MsgStr(1207);
      break;
    case 15:
      text = MsgStr(1208);
      break;
    default:
      break;
  }
  ShowNoticeBalloon(text.c_str(), kQuizColor, kBalloonFontHeight);
}

void CGameMode::Zc_PremiumServiceNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t exp = in.I32(2), death = in.I32(6), drop = in.I32(10);
  if (!in.Ok()) return;
  // The text writes the death penalty's sign itself ("down by"): a server that sends the reduction as a
  // negative number would otherwise read "--50%".
  const int64_t deathDown = death < 0 ? -static_cast<int64_t>(death) : death;
  // deathDown is 64 bits wide because negating -2147483648 does not fit in 32 bits. A penalty of
  // -50 and one of 50 both print as 50.
  std::string text = FormatMsg(MsgStr(1271), {exp, static_cast<long long>(deathDown), drop});
  // Service 15 replaces the figures with a plan name, 1124 for -50 and 1125 for -100; other rates
  // keep the text built above.
  if (g_serviceType == 15 && (exp == -50 || exp == -100)) text = PlanWithoutValues(exp == -50 ? 1124 : 1125);
  // Service 12 names plan 1125 whatever figures the packet carries.
  if (g_serviceType == 12) text = PlanWithoutValues(1125);
  if (!text.empty()) ShowNoticeBalloon(text.c_str(), kPremiumColor, 0);
  if (g_serviceType == 0) Line(text, kPremiumColor);
}

void CGameMode::Zc_BillingInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t word = in.I32(2), endTime = in.I32(6), secondsLeft = in.I32(10);
  if (!in.Ok()) return;
  std::string text;
  // 7384 seconds split into 2 hours, 3 minutes and 4 seconds: 7384 / 3600 = 2, 7384 / 60 % 60 = 3
  // and 7384 % 60 = 4.
  const int hours = secondsLeft / 3600, minutes = secondsLeft / 60 % 60, seconds = secondsLeft % 60;
  if (g_serviceType == 3) {
    // On this service endTime is a span in seconds, not a calendar time. The started day counts as
    // a full one: 86399 gives 1 and 86400 gives 2.
    if (word == 1) text = FormatMsg(MsgStr(1124), {endTime / 86400 + 1});
    if (word == 2) text = FormatMsg(MsgStr(1125), {hours, secondsLeft % 3600 / 60, seconds});
  } else {
    // An end time of 0 or one already past makes this false, which selects the texts without a
    // date. Both sides are widened to 64 bits so that the comparison does not narrow the clock's
    // value.
    const bool endsLater =
        static_cast<int64_t>(endTime) > static_cast<int64_t>(plat::GetClock().NowSeconds());
    const plat::LocalTime end = plat::LocalTimeOf(static_cast<std::time_t>(endTime));
    // Six values are always passed, date first. A format with only the three date fields leaves
    // the time values unused.
    const auto dated = [&](const char* format) {
      return FormatMsg(plat::Cp949(format), {end.year, end.month, end.day, hours, minutes, seconds});
    };
    const auto timed = [&](const char* format) {
      return FormatMsg(plat::Cp949(format), {hours, minutes, seconds});
    };
    // The low byte of this range holds the flags for BillingFlagText: 0x8021 is the silver PC room
    // plus the premium plan. The plain codes 100, 1000 and 10000 lie below 0x8000 and cannot
    // collide with it.
    if (word >= 0x8000 && word <= 0x80FF) {
      std::string suffix;
      if (endsLater && secondsLeft > 0)
        suffix = dated(" (종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)");
      else if (endsLater && secondsLeft == 0)
        suffix = dated(" (종료일시 : %04d/%02d/%02d )");
      else if (!endsLater && secondsLeft > 0)
        suffix = timed(" (남은시간 : %d 시간 %d 분 %d 초)");
      text = BillingFlagText(static_cast<uint32_t>(word), suffix);
    } else if (word == 100) {
      // The plan is inferred from two facts: a future end date and remaining seconds. Both mean
      // the mixed plan, the date alone the fixed one, the seconds alone the metered one, and
      // neither the free one.
      if (endsLater && secondsLeft >= 1)
        text = dated(
            "귀하는 혼합요금제 사용자 입니다. (종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)");
      else if (endsLater && secondsLeft == 0)
        text = dated("귀하는 정액요금제 사용자 입니다. (종료일시 : %04d/%02d/%02d )");
      else if (!endsLater && secondsLeft > 0)
        text = timed("귀하는 정량요금제 사용자 입니다. (남은시간 : %d 시간 %d 분 %d 초)");
      else if (!endsLater && secondsLeft == 0)
        text = plat::Cp949("귀하는 무료요금제 사용자 입니다.");
    } else if (word == 1000) {
      text = plat::Cp949("PC방의 요금제 정보는 요청할 수 없습니다.");
    } else if (word == 10000) {
      text = plat::Cp949("귀하는 Tistal 2시간 무료요금제 사용자 입니다.");
    } else {
      text = plat::Cp949("과금정보 요청에 실패 했습니다.");
    }
  }
  Line(text, kWhite);
}

void CGameMode::Zc_PlayTimeLeft(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t kind = in.I32(2), secondsLeft = in.I32(6);
  if (!in.Ok()) return;
  std::string text;
  if (g_serviceType == 0) {
    // 125 seconds read as 2 minutes 5 seconds. Kinds other than 100 and 200 leave the text empty,
    // and then no line is written.
    if (kind == 100)
      text = FormatMsg(plat::Cp949("개인 정액제 시간이 %d분 %d초 남았습니다."),
                       {secondsLeft / 60, secondsLeft % 60});
    if (kind == 200)
      text = FormatMsg(plat::Cp949("개인 정량제 시간이 %d분 %d초 남았습니다."),
                       {secondsLeft / 60, secondsLeft % 60});
  } else if (g_serviceType == 6) {
    // The kind is ignored on this service and the minutes are rounded down, so 125 seconds read as
    // 2.
    text = FormatMsg("Sisa waktu voucher kamu adalah %d menit.", {secondsLeft / 60});
  }
  if (!text.empty()) Line(text, kWhite);
}

void CGameMode::Zc_MessageByIdArgs(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t msgId = in.U16(4);
  if (!in.Ok()) return;
  // The number comes from the server, so it is checked against the table size before MsgStr is
  // called.
  if (msgId >= kMsgStrCount) {
    DebugTrace("message by number: %u is outside the message table, dropped", msgId);
    return;
  }
  const char* format = MsgStr(msgId);
  const int fields = CountTextFields(format);
  // FormatMsg below is given three arguments, so a message that asks for more is dropped before
  // its arguments are read.
  if (fields > 3) return;
  // The argument texts follow one another, each ended by a zero (the last by the packet's end).
  std::vector<std::string> args;
  size_t at = 6;
  for (int i = 0; i < fields; ++i) {
    std::string arg = at < length ? in.TextToEnd(at) : std::string();
    // The extra 1 steps over the terminating zero: "ab" at offset 6 puts the next text at 9. Once
    // the offset passes the packet's end, the remaining arguments become empty texts.
    at += arg.size() + 1;
    args.push_back(std::move(arg));
  }
  // Pads with empty texts, since args[0] to args[2] are read below even if the message has fewer
  // fields.
  args.resize(3);
  const std::string text = Cut(FormatMsg(format, {args[0], args[1], args[2]}), kTextBuffer - 1);
  Line(text, kWhite);
}

void CGameMode::Zc_ActorColorChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(4), color = in.U32(8);
  // Chat from an id that IsExAid reports is dropped before anything is shown, spoken or logged.
  if (!in.Ok() || g_session.IsExAid(aid)) return;
  const std::string text = Cut(in.TextToEnd(12), kTextBuffer - 1);
  Line(text, color);
  // The line is written even when the speaker is not in the world; only the speech needs the
  // actor. The pointer sent refers to the local text and is valid only during this handler.
  if (CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr)
    actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}

void CGameMode::Zc_SkillUnitText(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  const std::string text = in.Text(6, 80);
  if (!in.Ok() || !m_world) return;
  // The unit is the only place this text appears, so an id without a unit shows nothing.
  if (CSkillUnit* unit = m_world->GetSkillUnitById(id))
    unit->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
}

void CGameMode::Zc_NotAllowedHere(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t reason = static_cast<int16_t>(in.U16(2));
  // The reason indexes both tables below, so values outside 0 to 3 must stop here.
  if (!in.Ok() || reason < 0 || reason > 3) return;
  static constexpr int kMsgs[] = {500, 501, 1334, 1335};
  static constexpr uint32_t kColors[] = {kRed, kYellow, kYellow, kYellow};
  // Reason 3 alone also resets the pending item use; the other three only report.
  if (reason == 3) m_itemUsePending = 0;
  const char* text = MsgStr(kMsgs[reason]);
  AddChatLine(text, kColors[reason]);
  AddBattleLine(text, kColors[reason]);
}

void CGameMode::Zc_QuitAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  if (result == 0) {
    // The connection is closed before the mode is told to quit. A result of 1 leaves both running
    // and shows message 502 instead.
    CConnection::GetInstance()->Disconnect();
    SendMsg(MM_QUIT, 0, 0, 0);
  } else if (result == 1) {
    AddChatLine(MsgStr(502), 0x0000FF);
  }
}
