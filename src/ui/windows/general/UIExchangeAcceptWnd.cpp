// The yes/no request boxes: a trade request, and on its layout the party, marriage, adoption, guild,
// typed and bind-on-equip questions, each answered with its own mode message or request.
#include "ui/windows/general/UIExchangeAcceptWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"

#include <string>

namespace {

// Asks the player a yes/no question and turns the button pressed into an answer message to the
// game mode or, for bind-on-equip, a packet. Each box first gets a set message that fills in the
// text and stores whatever ids or type the answer needs; the later UM_COMMAND reads those stored
// values, so the set message has to arrive first. The derived SendMsg methods take their own set
// message and the OK and Cancel commands before passing the rest to a base class. Adoption runs
// through two boxes, the second opened by OK in the first.
constexpr int kLineBytes = 38, kOutlinedLines = 138;
constexpr int kTradeMsg = 93, kPartyMsg = 94, kProposalMsg = 737, kGuildMsg = 377, kAdoptMsg = 794,
              kAdoptConfirmMsg = 888, kBindMsg = 1327, kAllyMsg = 393, kFriendMsg = 818, kTypedMsg = 1028,
              kTypedSpecialMsg = 1263;
constexpr int kTypedSpecial = 10;
// The letters that stand for the digits 0 to 9 of a partner id.
constexpr char kIdLetters[] = "BDFHJLNPRT";

// The name travels as a pointer inside an intptr_t and is copied here, so it need only live for
// the call. A null name gives empty brackets before the message.
std::string Bracketed(intptr_t name, int msgId) {
  return "(" + std::string(name ? reinterpret_cast<const char*>(name) : "") + ")" + MsgStr(msgId);
}

}  // namespace

// Letters are picked by decimal digit from the highest place down, so 2051 becomes "FBLD". An id
// of 0 gives an empty string, and digits above the ninth do not appear.
std::string PartnerIdCode(uint32_t id) {
  std::string code;
  for (uint32_t place = 100000000; place > 0; place /= 10) {
    const uint32_t digit = id / place % 10;
    // An empty code means no digit has been written yet, so only leading zeros are dropped; a zero
    // further in is written as B.
    if (code.empty() && digit == 0) continue;
    code += kIdLetters[digit];
  }
  return code;
}

void UIExchangeAcceptWnd::OnCreate(int w, int h) {
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", 189, 96, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", 234, 96, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  MakeViewer(w, h);
  // A placeholder text until the set message brings the real question.
  ShowText("deal", kLineBytes);
  // Enter answers OK, also when the player was in the chat line; the focus goes back there after.
  g_windowMgr.LendFocus(this);
}

// Without a record from UM_SETWNDINFO there is nowhere to save the place, so nothing is written.
void UIExchangeAcceptWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

// The id is kept for the answer, since the button command that comes later does not carry it.
void UIExchangeAcceptWnd::ShowRequest(intptr_t id, intptr_t name, int msgId) {
  m_requesterId = static_cast<int32_t>(id);
  ShowText(Bracketed(name, msgId).c_str(), kLineBytes);
}

void UIExchangeAcceptWnd::Close() { g_windowMgr.DeleteWindow(m_id); }

// Without a game mode the answer is dropped, but the box still closes. Callers return right after
// this, so they touch no member once the window has been deleted.
void UIExchangeAcceptWnd::Answer(int message, intptr_t v1, intptr_t v2) {
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(message, v1, v2, 0);
  Close();
}

intptr_t UIExchangeAcceptWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                      intptr_t v4) {
  switch (message) {
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      ApplyWndInfo(WI_EXCHANGEACCEPT, m_wndInfo, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_SET_EXCHANGE_REQUEST: {
      // Clearing first removes the placeholder, or an earlier request's lines, before the new ones
      // are appended.
      m_textViewer->Clear();
      const std::string first = Bracketed(v1, kTradeMsg);
      m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(first.c_str()), kOutlinedLines, 0,
                            0);
      const auto id = static_cast<int32_t>(v2);
      const auto level = static_cast<int32_t>(v3);
      // The second line appears only for a positive id and a level from 1 to 99; otherwise the box
      // shows just the name and question. Id 2051 at level 45 gives "PN : FBLD     Lv.45". Service
      // type 6 leaves out the code, and type 12 writes "Nv." for "Lv.".
      if (id >= 1 && level >= 1 && level <= 99) {
        std::string second =
            g_serviceType == 6 ? std::string() : "PN : " + PartnerIdCode(static_cast<uint32_t>(id));
        second += g_serviceType == 12 ? "     Nv." : "     Lv.";
        second += std::to_string(level);
        m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(second.c_str()), kOutlinedLines, 0,
                              0);
      }
      Invalidate();
      return 0;
    }
    case UM_COMMAND:
      if (v1 == ID_OK || v1 == ID_CANCEL) {
        // A trade is answered with 3 for yes and 4 for no, unlike the 1 and 0 of the invitations.
        Answer(MM_ACK_EXCHANGE_REQUEST, v1 == ID_OK ? 3 : 4, 0);
        return 0;
      }
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
    default:
      // Past the buy/sell box: its answers are not this family's.
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}

intptr_t UIInviteAcceptWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  // The message number is a member set by the constructor, so it is compared with an if; a case
  // label would need a constant.
  if (message == m_setMessage) {
    ShowRequest(v1, v2, m_textMsgId);
    return 0;
  }
  // Must be handled before the base class sees it, which would answer the same buttons as a trade.
  if (message == UM_COMMAND && (v1 == ID_OK || v1 == ID_CANCEL)) {
    Answer(m_answerMessage, m_requesterId, v1 == ID_OK ? 1 : 0);
    return 0;
  }
  return UIExchangeAcceptWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

// The three arguments are, in order, the message that fills the box, the text shown after the
// name, and the message that carries the answer.
UIJoinPartyAcceptWnd::UIJoinPartyAcceptWnd()
    : UIInviteAcceptWnd(UM_SET_PARTY_INVITE, kPartyMsg, MM_REPLY_PARTY_INVITE) {}

UIProposalAcceptWnd::UIProposalAcceptWnd() : UIInviteAcceptWnd(UM_SET_PROPOSAL, kProposalMsg, MM_REQ_01E3) {}

UIGuildJoinAcceptWnd::UIGuildJoinAcceptWnd()
    : UIInviteAcceptWnd(UM_SET_GUILD_INVITE, kGuildMsg, MM_REQ_016B) {}

UIGuildAllyAcceptWnd::UIGuildAllyAcceptWnd() : UIInviteAcceptWnd(UM_SET_REQUEST, kAllyMsg, MM_REQ_0172) {}

intptr_t UIFriendAcceptWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  if (message == UM_SET_FRIEND_REQUEST) {
    m_accountId = static_cast<uint32_t>(v1);
    m_charId = static_cast<uint32_t>(v2);
    const std::string text = FormatMsg(MsgStr(kFriendMsg), {reinterpret_cast<const char*>(v3)});
    ShowText(text.c_str(), kLineBytes);
    return 0;
  }
  if (message == UM_COMMAND && (v1 == ID_OK || v1 == ID_CANCEL)) {
    // The box closes before the answer goes out, so both ids are copied from the members first.
    // The message is sent directly because it carries three values, and Answer passes on only two.
    const uint32_t aid = m_accountId, gid = m_charId;
    Close();
    if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REQ_0208, aid, gid, v1 == ID_OK ? 1 : 0);
    return 0;
  }
  // Goes straight to the frame class, so the trade box's handling of UM_SETWNDINFO and of its own
  // request does not run here.
  return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

intptr_t UITypedConfirmWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  if (message == UM_SET_CONFIRM) {
    // Only the low byte of the value is the type, so 0x10A counts as 10 and selects the special
    // text.
    m_confirmType = static_cast<int8_t>(v1 & 0xFF);
    ShowText(MsgStr((v1 & 0xFF) == kTypedSpecial ? kTypedSpecialMsg : kTypedMsg), kLineBytes);
    return 0;
  }
  if (message == UM_COMMAND && v1 == ID_OK) {
    Answer(MM_REQ_0254, m_confirmType, 0);
    return 0;
  }
  // Cancelling sends nothing; only OK reports the type.
  if (message == UM_COMMAND && v1 == ID_CANCEL) {
    Close();
    return 0;
  }
  return UIExchangeAcceptWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

intptr_t UIBindOnEquipConfirmWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2,
                                          intptr_t v3, intptr_t v4) {
  if (message == UM_SET_CONFIRM) {
    m_itemIndex = static_cast<int32_t>(v1);
    m_wearLocation = static_cast<int32_t>(v2);
    ShowText(MsgStr(kBindMsg), kLineBytes);
    return 0;
  }
  if (message == UM_COMMAND && v1 == ID_OK) {
    // The same request the game mode sends for an ordinary equip, sent by the box itself.
    PacketWriter p(PACKET_CZ_REQ_WEAR_EQUIP, static_cast<size_t>(GetPacketSize(PACKET_CZ_REQ_WEAR_EQUIP)));
    // The item index and wear location follow the two-byte packet id, each cut to 16 bits.
    p.U16(2, static_cast<uint16_t>(m_itemIndex));
    p.U16(4, static_cast<uint16_t>(m_wearLocation));
    CConnection::GetInstance()->Send(static_cast<int>(p.Size()), p.Data());
    Close();
    return 0;
  }
  // Declining only closes the box; no packet is sent.
  if (message == UM_COMMAND && v1 == ID_CANCEL) {
    Close();
    return 0;
  }
  return UIExchangeAcceptWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

intptr_t UIAdoptAcceptWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                   intptr_t v4) {
  if (message == UM_SET_CONFIRM) {
    ShowRequest(v1, v2, kAdoptMsg);
    return 0;
  }
  if (message == UM_COMMAND && v1 == ID_OK) {
    // The child's second thoughts come first; only that box answers yes.
    const int32_t requester = m_requesterId;
    // The id was copied beforehand because the next box needs it after this one has been closed.
    // If that box cannot be made, no answer is sent.
    Close();
    if (UIWindow* confirm = g_windowMgr.MakeWindow(WID_ADOPT_CONFIRM))
      confirm->SendMsg(this, UM_SET_CONFIRM, requester, 0, 0, 0);
    return 0;
  }
  if (message == UM_COMMAND && v1 == ID_CANCEL) {
    // A refusal needs no second question and is answered at once with 0.
    Answer(MM_REQ_01F7, m_requesterId, 0);
    return 0;
  }
  return UIExchangeAcceptWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

intptr_t UIAdoptConfirmWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  if (message == UM_SET_CONFIRM) {
    // Here the id comes from the first adoption box. Both buttons answer with it, 1 for yes and 0
    // for no, through the same message as the first box's refusal.
    m_requesterId = static_cast<int32_t>(v1);
    ShowText(MsgStr(kAdoptConfirmMsg), kLineBytes);
    return 0;
  }
  if (message == UM_COMMAND && (v1 == ID_OK || v1 == ID_CANCEL)) {
    Answer(MM_REQ_01F7, m_requesterId, v1 == ID_OK ? 1 : 0);
    return 0;
  }
  return UIExchangeAcceptWnd::SendMsg(sender, message, v1, v2, v3, v4);
}
