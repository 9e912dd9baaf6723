// Chat, whisper and broadcast packets: lines said over actors and the player's own, whispers in and their
// results, server broadcasts with their banner, the whisper-refusal answers and list, and emotions.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/AsciiCase.h"
#include "platform/CharStep.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Chat line kinds.
constexpr int kKindPlain = 0, kKindChat = 1, kKindWhisper = 2, kKindBannerOnly = 13;
// The longest texts kept: chat, whisper and coloured broadcast lines, and plain broadcasts.
constexpr size_t kChatTextMax = 255, kBroadcastTextMax = 1023;
constexpr size_t kNameField = 24;
constexpr uint32_t kOtherRoomColor = 0x222222, kOwnRoomColor = 0x7800, kOwnChatColor = 0xff00;
constexpr uint32_t kWhisperColor = 0xffff, kWhisperInWindowColor = 0x222222, kWhisperOutWindowColor = 0x7800;
constexpr uint32_t kYellowLine = 0xffff, kRefuseListColor = 0xffff00, kBlueColor = 0xffff00;
constexpr int kMsgLooksLikeFriend = 917, kMsgLooksLikeMember = 919, kMsgAutoReplyPrefix = 941;
constexpr int kMsgNoSuchCharacter = 148, kMsgRefusesYou = 149, kMsgRefusesAll = 150;
constexpr int kMsgRefuseListEmpty = 62, kMsgRefuseListHead = 63;
// The broadcast banner's font heights.
constexpr int kBannerMinFont = 8, kBannerMaxFont = 48;

const char* Ptr(const std::string& text) { return text.c_str(); }

void ChatText(const std::string& text, uint32_t color, int kind, const char* name) {
  AddChatLine(text.c_str(), color, kind, name);
}

// A text of a variable packet from offset to its end (or its first zero), cut to at most max bytes on a
// character boundary, read into text to reuse its room: the packet loop reads many chat lines a frame.
void PacketTextInto(const uint8_t* packet, size_t length, size_t offset, size_t max, std::string& text) {
  text.clear();
  if (length > offset) {
    const char* p = reinterpret_cast<const char*>(packet) + offset;
    const void* zero = std::memchr(p, 0, length - offset);
    text.assign(p, zero ? static_cast<size_t>(static_cast<const char*>(zero) - p) : length - offset);
  }
  if (text.size() > max) {
    plat::LogDebug("chat text of %zu bytes cut to %zu", text.size(), max);
    text.resize(plat::CutAtCharBoundary(g_codePage, text.data(), text.size(), max));
  }
}

std::string PacketText(PacketReader& in, size_t offset, size_t max) {
  std::string text;
  PacketTextInto(in.Data(), in.Size(), offset, max, text);
  return text;
}

// The room of the chat lines read last; a handler takes it for its line and gives it back.
std::string& ChatLineRoom() {
  static std::string room;
  return room;
}

// On the right-to-left service a line "name : message" is shown as "message : name".
std::string RightToLeft(const std::string& text) {
  if (g_serviceType != 19 || !g_windowMgr.m_rightToLeft) return text;
  const size_t at = text.find(" : ");
  if (at == std::string::npos) return text;
  return text.substr(at + 3) + " : " + text.substr(0, at);
}

// Six hexadecimal digits RRGGBB as a colour 0x00BBGGRR; false when they are not six digits.
bool HexColor(const std::string& text, size_t at, uint32_t* color) {
  if (text.size() < at + 6) return false;
  uint32_t rgb = 0;
  for (size_t i = at; i < at + 6; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  *color = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  return true;
}

// A broadcast's message: the text before a '#', followed by the text from a ':' on, when both stand inside
// the text; else the whole text.
std::string StripSenderMark(const std::string& text) {
  const size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0 || hash >= text.size()) return text;
  std::string message = text.substr(0, hash);
  const size_t colon = text.find(':');
  if (colon != std::string::npos && colon >= 1) message += text.substr(colon);
  return message;
}

std::string Tail(const std::string& text, size_t from) {
  return from < text.size() ? text.substr(from) : std::string();
}

}  // namespace

void CGameMode::Zc_ActorChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(4);
  if (!in.Ok() || g_session.IsExAid(aid)) return;
  // Taken from the shared room (a nested call would find it empty and make its own) and given back.
  std::string text = std::move(ChatLineRoom());
  PacketTextInto(packet, length, 8, kChatTextMax, text);
  if (g_serviceType == 19 && g_windowMgr.m_rightToLeft) text = RightToLeft(text);
  if (g_windowMgr.FindWindow(WID_CHAT_ROOM)) {
    g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>(Ptr(text)), kOtherRoomColor, 0, 0);
  } else {
    if (IsYellowId(aid)) {
      ChatText(text,
               g_serviceType == 5    ? 0xffff00
               : g_serviceType == 10 ? 0x1d8dff
                                     : 0xffff,
               kKindChat, nullptr);
    } else if (const int staff = GetServiceNameColor(aid)) {
      ChatText(text, static_cast<uint32_t>(staff), kKindPlain, nullptr);
    } else if (!g_session.m_isNoTalkMsg && !g_session.m_isNoTalkMsg2) {
      ChatText(text, 0xffffff, kKindChat, nullptr);
    }
    if (CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr)
      actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(Ptr(text)), 0, 0);
  }
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
  ChatLineRoom() = std::move(text);
}

void CGameMode::Zc_OwnChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string text = RightToLeft(PacketText(in, 4, kChatTextMax));
  if (!in.Ok()) return;
  if (g_windowMgr.FindWindow(WID_CHAT_ROOM)) {
    g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>(Ptr(text)), kOwnRoomColor, 0, 0);
  } else {
    ChatText(text, kOwnChatColor, kKindChat, nullptr);
    if (CGameActor* player = m_world ? static_cast<CGameActor*>(m_world->GetPlayer()) : nullptr)
      player->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(Ptr(text)), 0, 0);
  }
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}

void CGameMode::Zc_Whisper(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(4, kNameField);
  if (!in.Ok() || g_session.IsExName(name)) return;
  if (name.empty()) {
    // Nobody to answer: a window for it would send its lines as public chat.
    plat::LogDebug("whisper without a sender name dropped");
    return;
  }
  const std::string text = PacketText(in, 28, kChatTextMax);
  std::string line = name + " : " + text;
  if (!g_windowMgr.OnWhisperReceived(name.c_str(), line.c_str(), kWhisperInWindowColor)) {
    if (g_session.IsFriendName(name)) {
      line = "[ Friend " + name + " ] : " + text;
    } else if (g_session.IsGuildMemberName(name)) {
      line = "[ Member " + name + " ] : " + text;
    } else {
      line = "( From " + name + " ) : " + text;
      const int warning = g_session.LooksLikeFriendName(name)        ? kMsgLooksLikeFriend
                          : g_session.LooksLikeGuildMemberName(name) ? kMsgLooksLikeMember
                                                                     : 0;
      if (warning) {
        AddChatLine(MsgStr(warning), kYellowLine, kKindPlain);
        AddBattleLine(MsgStr(warning), kYellowLine, kKindPlain);
      }
    }
    if (name != g_session.GetCharName()) {
      g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
      ChatText(line, kWhisperColor, kKindWhisper, name.c_str());
      g_windowMgr.AddWhisperTarget(name.c_str());
      if (g_session.m_isAutoSaveChat) WriteChatLog(line);
    }
  }
  // The away reply answers every whisper but another away reply.
  const std::string prefix = MsgStr(kMsgAutoReplyPrefix);
  if (!g_session.m_isAutoReply || text.compare(0, prefix.size(), prefix) == 0) return;
  g_windowMgr.SetOutgoingChat((prefix + g_session.m_autoReplyText).c_str());
  g_session.m_isAutoReplySending = 1;
  SendMsg(MM_SEND_WHISPER, reinterpret_cast<intptr_t>(Ptr(name)), 0, 0);
  g_session.m_isAutoReplySending = 0;
}

// Shows a whisper result line in the recipient's whisper window, else in the chat; true when a window took
// it.
bool CGameMode::WhisperResultLine(const std::string& line) {
  if (g_windowMgr.OnWhisperReceived(m_lastWhisperName.c_str(), line.c_str(), kWhisperOutWindowColor))
    return true;
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  ChatText(line, kWhisperColor, kKindWhisper, m_lastWhisperName.c_str());
  return false;
}

void CGameMode::Zc_WhisperResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  const std::string& to = m_lastWhisperName;
  uint8_t& silent = g_session.m_greetingCount;
  if (result == 0) {
    const std::string own = std::string(g_session.GetCharName()) + " : " + m_lastWhisperText;
    if (g_windowMgr.OnWhisperReceived(to.c_str(), own.c_str(), kWhisperOutWindowColor)) return;
    const bool known = g_session.IsFriendName(to) || g_session.IsGuildMemberName(to);
    const std::string line = (known ? "[ To " + to + " ] : " : "( To " + to + " ) : ") + m_lastWhisperText;
    if (silent > 0) {
      --silent;  // a greeting sent to every friend reports nothing
    } else {
      g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
      ChatText(line, kWhisperColor, kKindWhisper, to.c_str());
    }
    if (g_session.m_isAutoSaveChat) WriteChatLog(line);
    return;
  }
  const int msg = result == 2 ? kMsgRefusesYou : result == 3 ? kMsgRefusesAll : kMsgNoSuchCharacter;
  const std::string line = "(" + to + ")" + MsgStr(msg);
  if (result == 1 && silent > 0) {
    --silent;
    return;
  }
  const bool inWindow = WhisperResultLine(line);
  if (result > 3 && !inWindow && g_session.m_isAutoSaveChat) WriteChatLog(line);
}

void CGameMode::ShowBroadcast(const std::string& message, uint32_t color, int fontHeight, int kind,
                              const std::string& sender) {
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  AddChatLine(message.c_str(), color, kind, sender.c_str());
  if (kind != kKindBannerOnly) AddBattleLine(message.c_str(), color, kind, sender.c_str());
  // A height the server cannot mean is not drawn as it is: a banner as high as the screen or none at all. A
  // plain broadcast (no height) keeps the banner's height.
  if (fontHeight != 0 && (fontHeight < kBannerMinFont || fontHeight > kBannerMaxFont)) {
    plat::LogDebug("broadcast font height %d replaced by 12", fontHeight);
    fontHeight = 12;
  }
  ShowNoticeBalloon(message.c_str(), color, fontHeight);
}

void CGameMode::Zc_Broadcast(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  if (!in.Has(4, 0)) return;
  // The bytes as they came: a sender's name field may be padded with zeros before the colour and message.
  std::string raw(reinterpret_cast<const char*>(packet) + 4, std::min(length - 4, kBroadcastTextMax));
  if (length - 4 > kBroadcastTextMax)
    plat::LogDebug("broadcast of %zu bytes cut to %zu", length - 4, kBroadcastTextMax);
  const std::string text = raw.substr(0, std::strlen(raw.c_str()));
  const std::string prefix = plat::AsciiLowerCopy(std::string_view(text).substr(0, 4));
  uint32_t color = kYellowLine;
  std::string sender, message;
  int kind = kKindPlain;
  if (prefix == "tool") {
    if (!HexColor(text, 4, &color)) plat::LogDebug("broadcast colour is no RRGGBB");
    message = Tail(text, 10);
  } else if (prefix == "blue" || prefix == plat::Cp949("파랑")) {
    color = kBlueColor;
    message = Tail(text, 4);
  } else if (prefix == "micc") {
    sender = Tail(raw, 4).substr(0, 24);
    sender.resize(std::strlen(sender.c_str()));
    if (!HexColor(raw, 28, &color)) plat::LogDebug("broadcast colour is no RRGGBB");
    message = Tail(raw, 34);
    message.resize(std::strlen(message.c_str()));
  } else if (prefix == "ssss") {
    kind = kKindBannerOnly;
    message = Tail(text, 4);
  } else {
    message = StripSenderMark(text);
  }
  ShowBroadcast(message, color, 0, kind, sender);
}

void CGameMode::Zc_ColorBroadcast(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t rgb = in.U32(4);
  const int fontHeight = static_cast<int16_t>(in.U16(10));
  const std::string text = PacketText(in, 16, kChatTextMax);
  if (!in.Ok()) return;
  if (rgb > 0xFFFFFF) plat::LogDebug("broadcast colour %08x cut to 24 bits", rgb);
  const uint32_t color = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  ShowBroadcast(StripSenderMark(text), color, fontHeight, kKindPlain, std::string());
}

void CGameMode::Zc_WhisperRefuseAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t kind = in.U8(2), result = in.U8(3);
  if (!in.Ok()) return;
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  if (kind > 1 || result > 2) return;
  // Refused, refusing failed, list full; then the same for allowing.
  ChatText(m_lastBlockName + MsgStr(193 + 3 * kind + result), kYellowLine, kKindPlain, nullptr);
}

void CGameMode::Zc_WhisperRefuseAllAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t kind = in.U8(2), result = in.U8(3);
  if (!in.Ok()) return;
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  if (kind > 1 || result > 1) return;
  ChatText(MsgStr(58 + 2 * kind + result), kYellowLine, kKindPlain, nullptr);
}

void CGameMode::Zc_WhisperRefuseList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const size_t count = length > 4 ? (length - 4) / kNameField : 0;
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  ChatText(MsgStr(count > 0 ? kMsgRefuseListHead : kMsgRefuseListEmpty), kRefuseListColor, kKindPlain,
           nullptr);
  for (size_t i = 0; i < count; ++i)
    ChatText(in.Text(4 + kNameField * i, kNameField), kRefuseListColor, kKindPlain, nullptr);
}

void CGameMode::Zc_Emotion(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint8_t emotion = in.U8(6);
  if (!in.Ok() || g_session.IsExAid(aid)) return;
  if (CGameActor* actor = FindActor(aid)) actor->SendMsg(nullptr, AM_EMOTION, emotion, 0, 0);
}
