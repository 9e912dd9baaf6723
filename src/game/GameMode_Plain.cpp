// Game mode: mail, auction, pet, homunculus and mercenary requests, and the other plain requests.
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "session/MailAuction.h"
#include "session/Session.h"

#include <cstring>

namespace {

// Emotions from this value up need m_petIntimacy / 10 to reach 90, or IsSpecialAccount(3). The
// division drops the remainder, so a stored intimacy of 899 gives 89 and is refused, while 900
// gives 90 and passes.
constexpr int32_t kPetEmotionLimit = 50000;
// Search kinds that carry an operand: kind 4 reads val2 as a text pointer, kind 5 as a number.
// Other kinds send neither.
constexpr int32_t kAuctionSearchText = 4;
constexpr int32_t kAuctionSearchNumber = 5;

}  // namespace

// Turns one interface message into one server request, mostly by handing its arguments to
// SendFields, which lays them out from offset 2 with the byte widths given. The return value is 0
// whether a request was sent, refused or not handled here, so a caller learns nothing from it.
// Texts arrive as pointers in val1 to val3 and must be taken from there, because the 32-bit copies
// below can cut a pointer short.
intptr_t CGameMode::OnPlainMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  const auto u1 = static_cast<uint32_t>(val1), u2 = static_cast<uint32_t>(val2),
             u3 = static_cast<uint32_t>(val3);
  // The signed view is for the tests against -1 and for the range check of the shortcut slot.
  const auto v1 = static_cast<int32_t>(val1);
  switch (message) {
    case MM_REQ_012A:
    case MM_REQ_012A_B:
    case MM_REQ_012A_C:
      SendFields(PACKET_CZ_REQ_012A, {});
      return 0;
    case MM_REQ_0140: {
      PacketWriter p = MakeRequest(PACKET_CZ_MOVETO_MAP);
      // The text field takes 16 bytes from offset 2, so the two 16-bit values start right behind
      // it at 18.
      PutRequestText(p, 2, 16, TextArg(val1));
      p.U16(18, static_cast<uint16_t>(u2));
      p.U16(20, static_cast<uint16_t>(u3));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_017A:
      m_kept017aValue = v1;
      SendFields(PACKET_CZ_REQ_017A, {{2, u1}});
      return 0;
    case MM_REQ_0180:
      SendFields(PACKET_CZ_REQ_HOSTILE_GUILD, {{4, u1}});
      return 0;
    case MM_REQ_0197:
      // Exactly 1 sends 1; another non-zero value, such as 2, sends 0.
      SendFields(PACKET_CZ_REQ_0197, {{2, v1 == 1 ? 1u : 0u}});
      return 0;
    case MM_REQ_0198:
      // Unlike MM_REQ_0197 above, a non-zero third value of whatever size becomes 1.
      SendFields(PACKET_CZ_REQ_0198, {{2, u1}, {2, u2}, {2, u3 != 0 ? 1u : 0u}});
      return 0;
    case MM_REQ_019D:
      SendFields(PACKET_CZ_REQ_019D, {{4, u1}});
      return 0;
    case MM_REQ_01A5:
      SendNameRequest(PACKET_CZ_RENAME_PET, TextArg(val1));
      return 0;
    case MM_CASE_199:
      SendNameRequest(PACKET_CZ_RENAME_HOMUN, TextArg(val1));
      return 0;
    case MM_REQ_01A7:
      SendFields(PACKET_CZ_REQ_01A7, {{2, u1}});
      return 0;
    case MM_REQ_01A8:
      SendFields(PACKET_CZ_REQ_01A8, {{2, u1}});
      return 0;
    case MM_REQ_01A9:
      // -1 stands for no emotion, so nothing is sent.
      if (v1 == -1) return 0;
      // The special emotions need a close pet or the account's feature switch.
      if (v1 >= kPetEmotionLimit && g_session.m_petIntimacy / 10 < 90 && !g_session.IsSpecialAccount(3))
        return 0;
      SendFields(PACKET_CZ_PET_ACT, {{4, u1}});
      return 0;
    case MM_REQ_019F:
      SendFields(PACKET_CZ_SLOT_MACHINE, {{4, u1}});
      return 0;
    case MM_REQ_01A1:
      // The field is one byte wide, so the low 8 bits of the value go out.
      SendFields(PACKET_CZ_COMMAND_PET, {{1, u1}});
      return 0;
    case MM_REQ_01AE:
      SendFields(PACKET_CZ_LIST_SELECT_01AE, {{2, u1}});
      return 0;
    case MM_REQ_01BA:
    case MM_REQ_01BB:
    case MM_REQ_01BC:
    case MM_REQ_01BD: {
      // Indexed by the distance from MM_REQ_01BA, so the four message ids must stay consecutive
      // and in the same order as this table.
      static constexpr uint16_t kIds[] = {PACKET_CZ_REQ_01BA, PACKET_CZ_REQ_01BB, PACKET_CZ_REQ_01BC,
                                          PACKET_CZ_REQ_01BD};
      SendNameRequest(kIds[message - MM_REQ_01BA], TextArg(val1));
      return 0;
    }
    case MM_REQ_01CE:
      SendFields(PACKET_CZ_SPELL_SELECT_01CE, {{4, u1}});
      return 0;
    case MM_REQ_0217:
      SendFields(PACKET_CZ_REQ_0217, {});
      return 0;
    case MM_REQ_0218:
      SendFields(PACKET_CZ_REQ_0218, {});
      return 0;
    case MM_REQ_0225:
      SendFields(PACKET_CZ_REQ_0225, {});
      return 0;
    case MM_REQ_0237:
      SendFields(PACKET_CZ_REQ_0237, {});
      return 0;
    case MM_REQ_022D:
      // A 16-bit zero fills offset 2, which puts the command byte at offset 4.
      SendFields(PACKET_CZ_COMMAND_HOMUN, {{2, 0}, {1, u1}});
      return 0;
    case MM_REQ_029F:
      SendFields(PACKET_CZ_MER_COMMAND, {{1, u1}});
      return 0;
    case MM_CASE_204:
      // The chat command sends no value (the homunculus); Ctrl+T names the mercenary.
      SendCompanionStandby(val1 == kCompanionMercenary ? kCompanionMercenary : kCompanionHomunculus);
      return 0;
    case MM_REQ_MAIL_LIST:
      SendFields(PACKET_CZ_MAIL_GET_LIST, {});
      return 0;
    case MM_CASE_207: {
      const char* body = TextArg(val3);
      // The length field is 16 bits: a longer body is cut where it still fits.
      const size_t n = CutToCharBoundary(body, 0xFFFF - 69).size();
      // The body starts at 68 and one byte stays behind it. The cut above allows at most 65535 -
      // 69 = 65466 body bytes, so the largest packet is 68 + 65466 + 1 = 65535, the highest value
      // the length field can hold.
      PacketWriter p = MakeVariableRequest(PACKET_CZ_MAIL_SEND, 68 + n + 1);
      PutRequestText(p, 4, kNameField, TextArg(val1));
      // At most 39 bytes from offset 28 end at 66, which leaves byte 67 free before the body at
      // 68.
      PutRequestText(p, 28, 39, TextArg(val2));
      p.Bytes(68, body, n);
      SendRequest(p);
      return 0;
    }
    case MM_REQ_MAIL_0246:
      SendFields(PACKET_CZ_MAIL_RESET_ITEM, {{2, u1}});
      return 0;
    case MM_REQ_MAIL_0241:
      SendFields(PACKET_CZ_MAIL_OPEN, {{4, u1}});
      return 0;
    case MM_REQ_MAIL_0247:
      // Stored before the server has answered, so the session holds the amount asked for, not an
      // amount confirmed.
      g_session.m_mailAttachedAmount = static_cast<int32_t>(u2);
      SendFields(PACKET_CZ_MAIL_ADD_ITEM, {{2, u1}, {4, u2}});
      return 0;
    case MM_REQ_MAIL_0243:
      SendFields(PACKET_CZ_MAIL_DELETE, {{4, u1}});
      return 0;
    case MM_REQ_MAIL_0273: {
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_MAIL_RETURN);
      p.U32(2, u1);
      PutRequestText(p, 6, kNameField, TextArg(val2));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_MAIL_0244:
      SendFields(PACKET_CZ_MAIL_GET_ITEM, {{4, u1}});
      return 0;
    case MM_REQ_AUCTION_024B:
      SendFields(PACKET_CZ_AUCTION_CREATE, {{2, u1}});
      return 0;
    case MM_REQ_AUCTION_024C:
      SendFields(PACKET_CZ_AUCTION_ADD_ITEM, {{2, u1}, {4, u2}});
      return 0;
    case MM_REQ_AUCTION_024D:
      SendFields(PACKET_CZ_AUCTION_ADD, {{4, u1}, {4, u2}, {2, u3}});
      return 0;
    case MM_REQ_AUCTION_024E:
      SendFields(PACKET_CZ_AUCTION_ADD_CANCEL, {{4, u1}});
      return 0;
    case MM_REQ_AUCTION_024F:
      SendFields(PACKET_CZ_AUCTION_BUY, {{4, u1}, {4, u2}});
      return 0;
    case MM_REQ_AUCTION_0251: {
      // The last search, which a successful bid repeats.
      MailAuctionState& mail = g_mailAuction;
      // val2 may be read as a text for kind 4 alone; for kind 5 it is a plain number, and
      // following it as a pointer would read a wild address.
      const std::string text = v1 == kAuctionSearchText ? TextArg(val2) : "";
      mail.auctionSearchKind = v1;
      mail.auctionSearchText = text;
      // Other kinds store 0, so the number of an earlier search does not linger in the saved one.
      mail.auctionSearchNumber = v1 == kAuctionSearchNumber ? u2 : 0;
      PacketWriter p = MakeRequest(PACKET_CZ_AUCTION_ITEM_SEARCH);
      // The layout is the same for every kind: kind at 2, number at 4, text at 8, last value at
      // 32. An operand that does not belong to the kind is skipped, and the later offsets do not
      // move.
      p.U16(2, static_cast<uint16_t>(u1));
      if (v1 == kAuctionSearchNumber) p.U32(4, u2);
      if (v1 == kAuctionSearchText) PutRequestText(p, 8, kNameField, TextArg(val2));
      // This value is sent but not kept with the saved search, so a repeat has to supply its own.
      p.U16(32, static_cast<uint16_t>(u3));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_AUCTION_025C:
      SendFields(PACKET_CZ_AUCTION_REQ_MY_INFO, {{2, u1}});
      return 0;
    case MM_REQ_025D:
      SendFields(PACKET_ZC_AUCTION_CLOSE_RESULT, {{4, u1}});
      return 0;
    case MM_REQ_025B:
      // The arguments go out in reverse: val2 first, then val1.
      SendFields(PACKET_CZ_LIST_SELECT_025B, {{2, u2}, {2, u1}});
      return 0;
    case MM_REQ_0443:
      // Reversed here too, with val2 as the 32-bit field at offset 2 and val1 behind it at 6.
      SendFields(PACKET_CZ_SPELL_SELECT_0443, {{4, u2}, {2, u1}});
      return 0;
    case MM_REQ_02BA: {
      // The slot's record as the shortcut list carries it: kind byte, id, value.
      if (v1 < 0 || v1 >= 27) return 0;
      const ShortcutRecord& slot = g_session.m_shortcutRecords[v1];
      // The record is read from the session at this moment, so a caller must change the slot first
      // and send the message afterwards. The fields land at offsets 2, 4, 5 and 9.
      SendFields(PACKET_CZ_SHORTCUT_KEY_CHANGE, {{2, u1},
                                                 {1, slot.m_kind},
                                                 {4, static_cast<uint32_t>(slot.m_id)},
                                                 {2, static_cast<uint16_t>(slot.m_count)}});
      return 0;
    }
    default:
      return 0;
  }
}
