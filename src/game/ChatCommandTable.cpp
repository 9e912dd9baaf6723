// The chat command word table.
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "platform/CodePage.h"
#include "session/Session.h"

#include <algorithm>

namespace {

// A word typed after "/" and its command id; a word of 0 takes the message
// table's text of msgId, so the emotion words follow the service's language.
struct WordRow {
  // Includes the leading slash, because ParseChatLine looks up the whole first token. A literal is
  // converted to code page 949 when the table is built, since typed lines are compared in that
  // encoding; a null word must come with a valid msgId.
  const char* word;
  // The value ParseChatLine returns as kind when no fixed word has matched. Several spellings may
  // share one id. Fixed words are tested first, so a row here for "/hide" would have no effect, as
  // its rule accepts every line. "/ex" is different: with an argument it is fixed command 18, but
  // typed alone its rule refuses it and the lookup falls through to the row with 15.
  int id;
  // Read only when word is null; rows with a literal word carry 0 here as a filler. The Korean
  // text beside such a row is just a note, as the word really used is whatever the message table
  // holds under this number.
  int msgId;
};

// In the order they are added: of a word listed twice the first row wins.
constexpr WordRow kWords[] = {
    {"/stat", 2, 0},
    {"/killall", 5, 0},
    {"/wjqthrwk", 6, 0},
    {"/snrn", 6, 0},
    {"/who", 6, 0},
    {"/w", 6, 0},
    {"/접속자", 6, 0},
    {"/누구", 6, 0},
    {"/ㅈ", 6, 0},
    {"/좨", 6, 0},
    {"/dmadkr", 7, 0},
    {"/bgm", 7, 0},
    {"/음악", 7, 0},
    {"/ㅠ흐", 7, 0},
    {"/effect", 8, 0},
    {"/dlvprxm", 8, 0},
    {"/이펙트", 8, 0},
    {"/whkvy", 9, 0},
    {"/wkdth", 9, 0},
    {"/where", 9, 0},
    {"/좌표", 9, 0},
    {"/장소", 9, 0},
    {"/skip", 10, 0},
    {"/나ㅑㅔ", 10, 0},
    {"/sound", 11, 0},
    {"/gyrhkdma", 11, 0},
    {"/효과음", 11, 0},
    {"/help", 14, 0},
    {"/h", 14, 0},
    {"/ㅗ", 14, 0},
    {"/ex", 15, 0},
    {"/차단", 15, 0},
    {"/exall", 16, 0},
    {"/차단전부", 16, 0},
    {"/inall", 17, 0},
    {"/해제전부", 17, 0},
    {"/stand", 21, 0},
    {"/tjrl", 21, 0},
    {"/서기", 21, 0},
    {"/ㄴㅅ뭉", 21, 0},
    {"/sit", 22, 0},
    {"/dkswrl", 22, 0},
    {"/앉기", 22, 0},
    {"/냣", 22, 0},
    {"/coxldqkd", 23, 0},
    {"/chat", 23, 0},
    {"/채팅방", 23, 0},
    {"/촘ㅅ", 23, 0},
    {"/q", 24, 0},
    {"/ㅂ", 24, 0},
    {"/xkfxhl", 27, 0},
    {"/leave", 27, 0},
    {"/탈퇴", 27, 0},
    {nullptr, 29, 544},  // /!
    {nullptr, 30, 545},  // /?
    {"/delight", 31, 0},
    {"/rlQma", 31, 0},
    {nullptr, 31, 546},  // /기쁨
    {"/ㄱ", 31, 0},
    {"/heart", 32, 0},
    {"/gkxm", 32, 0},
    {nullptr, 32, 547},  // /하트
    {"/sweat", 33, 0},
    {"/Eka", 33, 0},
    {nullptr, 33, 549},  // /땀
    {"/aha", 34, 0},
    {"/dkgk", 34, 0},
    {nullptr, 34, 550},  // /아하
    {"/fret", 35, 0},
    {"/Wkwmd", 35, 0},
    {nullptr, 35, 551},  // /짜증
    {"/ghk", 36, 0},
    {"/anger", 36, 0},
    {nullptr, 36, 552},  // /화
    {"/money", 37, 0},
    {"/ehs", 37, 0},
    {nullptr, 37, 553},  // /돈
    {nullptr, 38, 554},  // /...
    {"/rkdnl", 39, 0},
    {"/gawi", 39, 0},
    {"/가위", 39, 0},
    {"/wnajr", 40, 0},
    {"/bawi", 40, 0},
    {"/qkdnl", 40, 0},
    {"/주먹", 40, 0},
    {"/바위", 40, 0},
    {"/qh", 41, 0},
    {"/bo", 41, 0},
    {"/보", 41, 0},
    {"/tip", 42, 0},
    {"/샤ㅔ", 42, 0},
    {"/rldjr", 43, 0},
    {"/memo", 43, 0},
    {"/기억", 43, 0},
    {"/skillsnap", 45, 0},
    {"/tmzlftmsoq", 45, 0},
    {"/나ㅑㅣㅣ누메", 45, 0},
    {"/스킬스냅", 45, 0},
    {"/snap", 46, 0},
    {"/tmsoq", 46, 0},
    {"/누메", 46, 0},
    {"/스냅", 46, 0},
    {"/itemsnap", 47, 0},
    {"/dkdlxpatmsoq", 47, 0},
    {"/ㅑㅅ드누메", 47, 0},
    {"/아이템스냅", 47, 0},
    {"/rkfanfl", 51, 0},
    {"/savechat", 51, 0},
    {"/갈무리", 51, 0},
    {"/miss", 53, 0},
    {"/camera", 54, 0},
    {"/tp", 59, 0},
    {"/fog", 60, 0},
    {"/objlight", 65, 0},
    {nullptr, 66, 555},  // /감사
    {"/ㄳ", 66, 0},
    {nullptr, 67, 556},  // /꽥
    {nullptr, 68, 557},  // /죄송
    {"/sorry", 68, 0},
    {nullptr, 69, 558},  // /웃음
    {"/하하", 69, 0},
    {"/ㅇ", 69, 0},
    {"/smile", 69, 0},
    {nullptr, 70, 559},  // /뻘뻘
    {nullptr, 71, 560},  // /긁적
    {nullptr, 72, 561},  // /최고
    {"/원츄", 72, 0},
    {"/ㅊ", 72, 0},
    {nullptr, 73, 562},  // /두리번
    {nullptr, 74, 563},  // /헉
    {"/ㅎ", 74, 0},
    {nullptr, 75, 564},  // /오
    {"/o", 75, 0},
    {nullptr, 76, 565},  // /엑스
    {"/x", 76, 0},
    {nullptr, 77, 566},  // /헬프
    {"/ㅊㅊ", 77, 0},
    {"/help", 77, 0},
    {nullptr, 78, 567},  // /가
    {nullptr, 79, 548},  // /왕하트
    {nullptr, 80, 568},  // /엉엉
    {nullptr, 81, 569},  // /킥킥
    {"/킥", 81, 0},
    {"/ㅋ", 81, 0},
    {"/케케", 81, 0},
    {nullptr, 82, 570},  // /쪽
    {nullptr, 83, 571},  // /쪽쪽
    {nullptr, 84, 572},  // /흥
    {"/끄덕", 85, 0},
    {nullptr, 85, 573},  // /응
    {"/emotion", 86, 0},
    {"/이모션", 86, 0},
    {"/autosavechat", 104, 0},
    {"/noshift", 105, 0},
    {"/ns", 105, 0},
    {"/aura", 106, 0},
    {"/noctrl", 108, 0},
    {"/nc", 108, 0},
    {"/doridori", 109, 0},
    {"/bingbing", 110, 0},
    {"/bangbang", 111, 0},
    {"/skillfail", 112, 0},
    {"/sf", 112, 0},
    {"/notalkmsg", 113, 0},
    {"/nm", 113, 0},
    {"/set1", 114, 0},
    {"/신고", 115, 0},
    {"/tlsrh", 115, 0},
    {"/report", 115, 0},
    {"/clipmouse", 117, 0},
    {"/lightmap", 118, 0},
    {"/quickspell", 119, 0},
    {"/q1", 119, 0},
    {"/quickspell2", 120, 0},
    {"/q2", 120, 0},
    {"/q3", 121, 0},
    {nullptr, 122, 772},  // /찌릿
    {"/ㅉ", 122, 0},
    {"/e1", 122, 0},
    {nullptr, 123, 773},  // /밥
    {"/e2", 123, 0},
    {nullptr, 124, 774},  // /멋져
    {"/e3", 124, 0},
    {nullptr, 125, 775},  // /메롱
    {"/e4", 125, 0},
    {nullptr, 126, 776},  // /부끄
    {"/부", 126, 0},
    {"/e5", 126, 0},
    {nullptr, 127, 777},  // /쓱쓱
    {"/e6", 127, 0},
    {nullptr, 128, 778},  // /엠탐
    {"/엠", 128, 0},
    {"/e7", 128, 0},
    {nullptr, 129, 779},  // /질질
    {"/e8", 129, 0},
    {nullptr, 130, 780},  // /컴온
    {"/e9", 130, 0},
    {nullptr, 131, 781},  // /하품
    {"/ㅈ", 131, 0},
    {"/e10", 131, 0},
    {nullptr, 132, 782},  // /축하
    {"/ㅊㅋ", 132, 0},
    {"/e11", 132, 0},
    {nullptr, 133, 783},  // /피탐
    {"/피", 133, 0},
    {"/e12", 133, 0},
    {"/battlemode", 134, 0},
    {"/bm", 134, 0},
    {"/notrade", 135, 0},
    {"/nt", 135, 0},
    {"/set2", 137, 0},
    {"/window", 140, 0},
    {"/wi", 140, 0},
    {"/pvpinfo", 141, 0},
    {"/pi", 141, 0},
    {"/loading", 144, 0},
    {"/blacksmith", 145, 0},
    {"/alchemist", 146, 0},
    {"/notalkmsg2", 147, 0},
    {"/nm2", 147, 0},
    {"/lv", 148, 0},
    {"/sp", 149, 0},
    {"/urfufum", 151, 0},
    {"/자동응답", 152, 0},
    {"/automsg", 152, 0},
    {"/am", 152, 0},
    {nullptr, 153, 945},  // /번쩍
    {"/e13", 153, 0},
    {nullptr, 154, 946},  // /빙빙
    {"/e14", 154, 0},
    {nullptr, 155, 947},  // /하아
    {"/한숨", 155, 0},
    {"/e15", 155, 0},
    {nullptr, 156, 948},  // /덤덤
    {"/e16", 156, 0},
    {nullptr, 157, 949},  // /시끌
    {"/시끌시끌", 157, 0},
    {"/e17", 157, 0},
    {nullptr, 158, 950},  // /좌절
    {"/e18", 158, 0},
    {"/otl", 158, 0},
    {nullptr, 159, 951},  // /주사위
    {"/dice", 159, 0},
    {"/e19", 159, 0},
    {"/pk", 160, 0},
    {"/traceai", 161, 0},
    {"/hw", 162, 0},
    {"/ㅗㅈ", 162, 0},
    {"/호문지능", 163, 0},
    {"/hoai", 163, 0},
    {"/loginout", 164, 0},
    {"/li", 164, 0},
    {"/set3", 165, 0},
    {"/shopping", 166, 0},
    {"/sh", 166, 0},
    {"/러브", 170, 0},
    {"/e20", 170, 0},
    {"/minigame", 172, 0},
    {"/용병지능", 173, 0},
    {"/merai", 173, 0},
    {"/cn", 180, 0},
    {"/초대수락", 181, 0},
    {"/accept", 181, 0},
    {"/초대거부", 182, 0},
    {"/refuse", 182, 0},
    {"/장비공개", 184, 0},
    {"/wkdqlrhdro", 184, 0},
    {"/eqopen", 184, 0},
    {"/battlechat", 185, 0},
    {"/전장", 185, 0},
    {"/e27", 186, 0},
    {"/흠", 186, 0},
    {"/hum", 186, 0},
    {"/e28", 187, 0},
    {"/멍", 187, 0},
    {"/abs", 187, 0},
    {"/e29", 188, 0},
    {"/웁", 188, 0},
    {"/oops", 188, 0},
    {"/e30", 189, 0},
    {"/웩", 189, 0},
    {"/spit", 189, 0},
    {"/e31", 190, 0},
    {"/탈력", 190, 0},
    {"/ene", 190, 0},
    {"/e32", 191, 0},
    {"/공황", 191, 0},
    {"/panic", 191, 0},
    {"/e33", 192, 0},
    {"/위스퍼", 192, 0},
    {"/whisp", 192, 0},
    {"/tingonly", 194, 0},
};

}  // namespace

// Rebuilds the session's table in three steps: empty it, add one entry per row with its text
// resolved, then sort by the bytes of the word. The message table has to be loaded before this
// call, because emotion words are fetched here and not when a line is parsed. After a change of
// message texts the call must be repeated. Until it has run, ParseChatLine can still recognise
// plain chat and the fixed words, but the words listed here are not in the session's table.
void InitChatCommandTable() {
  // A reference, so the steps below work directly on the table that the session's lookup belongs
  // to, and no copy has to be stored back at the end.
  auto& table = g_session.g_chatCommandTable;
  // Makes a second call replace the entries; without it each call would add the whole list again.
  table.clear();
  // Each row yields exactly one entry, so the row count is the final size and the vector need not
  // grow while it is filled.
  table.reserve(std::size(kWords));
  // Entries must be added in row order, since the stable sort preserves that order among equal
  // words. "/help" is listed with 14 and later with 77, so the two end up side by side with 14 in
  // front. The same holds when a message text happens to equal a literal word: the earlier row
  // stays ahead.
  for (const WordRow& row : kWords)
    table.emplace_back(row.word ? plat::Cp949(row.word) : MsgStr(row.msgId), row.id);
  // Byte order, shorter first on a common prefix; stable so that the first
  // of two equal words stays first.
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
    // Plain char may be signed, which would make the lead bytes of Korean characters negative and
    // sort them before ASCII letters. Compared as unsigned, "/h" comes before "/help" because it
    // is a prefix, and both come before "/ㅗ", whose second byte is above 0x7F. Any search that
    // relies on this order has to compare bytes the same way, or it can miss words that are
    // present. Equal words compare as not less in either direction, as the sort requires.
    return std::lexicographical_compare(
        a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  });
}
