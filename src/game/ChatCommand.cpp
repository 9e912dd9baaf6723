// The chat line parser: plain chat, broadcast words, the commands with arguments, and the word table lookup.
#include "game/ChatCommand.h"

#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "res/Tokenizer.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/UIWindowMgr.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How a fixed word takes its arguments.
enum class Rule : uint8_t {
  Text,         // the chat text follows the word
  SoundVolume,  // args[0] = the second token or the current volume
  BgmVolume,
  LineArg,     // 2 tokens or more: args[0] = the line after the word and one space
  RestTokens,  // args[0] = every further token followed by one space
  Token2,      // exactly 2 tokens: args[0] = the second
  MapMove,     // 2 tokens or more: map and, with exactly 4, x and y
  Bare,        // no arguments
  Tokens4,     // exactly 4 tokens: args[0..2] = tokens 2 to 4
  MinEffect,   // flips the simple-effect switch at once
  Shift,       // args[0..2] = tokens 2 to 4 as far as present
  ShowName,    // kind 107, result 0
  StatPoint,   // 2 tokens or more: sets the stat's pending points
  Hi,          // the friends' greeting
};

struct FixedWord {
  const char* words[6];
  int kind;
  Rule rule;
  int stat = -1;  // StatPoint: the status slot
};

// The words the parser tests before the table, in the order they are tested.
const FixedWord kFixedWords[] = {
    {{"/ㅠ", "/b"}, 1, Rule::Text},
    {{"/lb", "/ㅣㅠ"}, 87, Rule::Text},
    {{"/nb", "/ㅜㅠ"}, 90, Rule::Text},
    {{"/파란말", "/bb"}, 102, Rule::Text},
    {{"/nlb", "/ㅟㅠ"}, 91, Rule::Text},
    {{"/지역파란말", "/mb"}, 103, Rule::Text},
    {{"/kill"}, 4, Rule::Text},
    {{"/v", "/ㅍ"}, 12, Rule::SoundVolume},
    {{"/bv", "/ㅠㅍ"}, 13, Rule::BgmVolume},
    {{"/gc", "/guildchat"}, 57, Rule::LineArg},
    {{"/ex", "/차단"}, 18, Rule::LineArg},
    {{"/in", "/해제"}, 19, Rule::LineArg},
    {{"/red"}, 20, Rule::RestTokens},
    {{"/거래", "/rjfo", "/교환", "/ryghks", "/deal", "/ㅇㄷ미"}, 25, Rule::Token2},
    {{"/길드", "/rlfem", "/guild"}, 55, Rule::Token2},
    {{"/해체", "/gocp", "/breakguild"}, 56, Rule::Token2},
    {{"/결성", "/ruftjd", "/organize"}, 26, Rule::Token2},
    {{"/몬스터", "/아이템", "/item", "/monster"}, 48, Rule::Token2},
    {{"/맵이동", "/mapmove", "/mm"}, 49, Rule::MapMove},
    {{"/제명", "/wpaud", "/expel"}, 28, Rule::Token2},
    {{"/sm"}, 58, Rule::Token2},
    {{"/resetstate"}, 61, Rule::Bare},
    {{"/resetskill"}, 62, Rule::Bare},
    {{"/changemaptype", "/cmt"}, 63, Rule::Tokens4},
    {{"/emblem", "/엠블렘", "/앰블렘", "/dpaqmffpa", "/doaqmffpa"}, 64, Rule::Bare},
    {{"/hide"}, 88, Rule::Bare},
    {{"/폰트", "/font"}, 92, Rule::Bare},
    {{"/mineffect"}, 20, Rule::MinEffect},
    {{"/remove"}, 95, Rule::Token2},
    {{"/summon"}, 98, Rule::Token2},
    {{"/shift"}, 96, Rule::Shift},
    {{"/recall"}, 97, Rule::Token2},
    {{"/check"}, 142, Rule::Token2},
    {{"/rc"}, 143, Rule::Token2},
    {{"/요금"}, 101, Rule::Bare},
    {{"/이름표시", "/showname"}, 107, Rule::ShowName},
    {{"/str+"}, 136, Rule::StatPoint, 0},
    {{"/agi+"}, 136, Rule::StatPoint, 1},
    {{"/luk+"}, 136, Rule::StatPoint, 2},
    {{"/int+"}, 136, Rule::StatPoint, 3},
    {{"/vit+"}, 136, Rule::StatPoint, 4},
    {{"/dex+"}, 136, Rule::StatPoint, 5},
    {{"/hi"}, 150, Rule::Hi},
    {{"/초대", "/cheo", "/invite"}, 183, Rule::Token2},
};

// The fixed words in the service's code page, converted once.
struct CompiledWord {
  std::string word;
  const FixedWord* row;
};

const std::vector<CompiledWord>& CompiledWords() {
  static const std::vector<CompiledWord> words = [] {
    std::vector<CompiledWord> out;
    for (const FixedWord& row : kFixedWords)
      for (const char* w : row.words)
        if (w) out.push_back({plat::Cp949(w), &row});
    return out;
  }();
  return words;
}

// The words after the first, each followed by one space.
std::string JoinFrom(const CTokenizer& tokens, int first) {
  std::string out;
  for (int i = first; i < tokens.GetCount(); ++i) {
    out += tokens[i];
    out += ' ';
  }
  return out;
}

// The reduced effects in force flip, and the map packets start from the player's new choice.
void FlipMinEffect() {
  g_session.m_isReducedEffect = g_session.m_isReducedEffect ? 0 : 1;
  g_mapRules.reducedEffectOption = g_session.m_isReducedEffect;
  CGameMode::ShowChatLine(MsgStr(g_session.m_isReducedEffect ? 687 : 688), CGameMode::kNoticeColor);
}

// Applies one fixed word; false when its condition does not hold and the
// next rows are tried.
bool ApplyFixed(const FixedWord& row, const std::string& word, const char* line, size_t lineLength,
                const CTokenizer& tokens, CGameMode* mode, int& kind, ChatArgs& args, int& result) {
  const int count = tokens.GetCount();
  const size_t after = word.size() + 1 < lineLength ? word.size() + 1 : lineLength;
  result = -1;
  switch (row.rule) {
    case Rule::Text:
      result = static_cast<int>(word.size());
      break;
    case Rule::SoundVolume:
    case Rule::BgmVolume:
      if (count >= 2)
        args.arg[0] = tokens[1];
      else
        // The music's own volume may be part-way through a fade: the option is the player's choice.
        args.arg[0] =
            std::to_string(row.rule == Rule::SoundVolume ? GetSoundVolume() : g_session.m_streamVolume);
      break;
    case Rule::LineArg:
      if (count < 2) return false;
      args.arg[0].assign(line + after, lineLength - after);
      break;
    case Rule::RestTokens:
      args.arg[0] = JoinFrom(tokens, 1);
      break;
    case Rule::Token2:
      if (count != 2) return false;
      args.arg[0] = tokens[1];
      break;
    case Rule::MapMove:
      if (count < 2) return false;
      args.arg[0] = tokens[1];
      args.arg[1] = count == 4 ? tokens[2] : "0";
      args.arg[2] = count == 4 ? tokens[3] : "0";
      break;
    case Rule::Bare:
      break;
    case Rule::Tokens4:
      if (count != 4) return false;
      for (int i = 0; i < 3; ++i) args.arg[i] = tokens[i + 1];
      break;
    case Rule::MinEffect:
      FlipMinEffect();
      result = 0;
      break;
    case Rule::Shift:
      for (int i = 0; i < 3 && i + 1 < count; ++i) args.arg[i] = tokens[i + 1];
      break;
    case Rule::ShowName:
      result = 0;
      break;
    case Rule::StatPoint:
      if (count < 2) return false;
      if (mode) mode->SetStatusPoints(row.stat, static_cast<uint8_t>(ChatArgToInt(tokens[1])));
      result = 0;
      break;
    case Rule::Hi:
      if (count >= 2) {
        args.arg[0] = tokens[1];
        g_windowMgr.SetOutgoingChat(JoinFrom(tokens, 1).c_str());
      }
      break;
  }
  kind = row.kind;
  return true;
}

}  // namespace

int ChatArgToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int value = 0;
  std::from_chars(text.data() + i, text.data() + text.size(), value);
  return value;
}

int ParseChatLine(const char* line, int& kind, ChatArgs& args, CGameMode* mode) {
  for (std::string& a : args.arg) a.clear();
  kind = CHAT_CMD_UNKNOWN;
  if (!line) return -1;
  const size_t lineLength = std::strlen(line);
  CTokenizer tokens;
  SplitTokens(tokens, std::string_view(line, lineLength));
  if (tokens.GetCount() == 0) return -1;
  if (line[0] != '/') {
    kind = CHAT_CMD_CHAT;
    return 0;
  }
  if (!mode) mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
  const std::string& first = tokens[0];
  int result = -1;
  bool matched = false;
  // The simple-effect word of the message table is tested with "/mineffect".
  if (first == MsgStr(698)) {
    FlipMinEffect();
    kind = 20;
    result = 0;
    matched = true;
  }
  for (const CompiledWord& w : CompiledWords()) {
    if (matched) break;
    if (w.word == first)
      matched = ApplyFixed(*w.row, w.word, line, lineLength, tokens, mode, kind, args, result);
  }
  if (!matched) {
    kind = g_session.GetChatCommandId(first.c_str());
    result = -1;
  }
  if (kind != CHAT_CMD_CHAT && result != -1) {
    size_t offset = static_cast<size_t>(result);
    if (offset > lineLength) offset = lineLength;
    while (offset < lineLength && line[offset] == ' ') ++offset;
    result = static_cast<int>(offset);
  }
  return result;
}
