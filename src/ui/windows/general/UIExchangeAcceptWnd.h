// The yes/no request boxes: a trade request, and on its layout the party, marriage, adoption, guild,
// typed and bind-on-equip questions, each answered with its own mode message or request.
#pragma once

#include "ui/windows/general/UIBuySellSelectWnd.h"

#include <cstdint>
#include <string>

struct UIWndInfo;

// The partner id of a trade written as letters, one per decimal digit (at most nine, leading zeros
// dropped); the request box and the trade window show the same code.
std::string PartnerIdCode(uint32_t id);

class UIExchangeAcceptWnd : public UIBuySellSelectWnd {
 public:
  // The request messages of the family.
  enum : int {
    UM_SET_EXCHANGE_REQUEST = 50,
    UM_SET_PARTY_INVITE = 56,
    UM_SET_GUILD_INVITE = 73,
    UM_SET_PROPOSAL = 90,
    UM_SET_CONFIRM = 91,
  };

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 protected:
  // "(" name ")" followed by the message, and the id the answer carries.
  void ShowRequest(intptr_t id, intptr_t name, int msgId);
  // The game mode's answer, then the box closes.
  void Answer(int message, intptr_t v1, intptr_t v2);
  void Close();

  UIWndInfo* m_wndInfo = nullptr;  // borrowed from the window manager (window 32 only)
};

// A request from another player answered yes (1) or no (0) with the asker's id: the party, marriage and
// guild invitations differ only in their message, their text and their answer.
class UIInviteAcceptWnd : public UIExchangeAcceptWnd {
 public:
  UIInviteAcceptWnd(int setMessage, int textMsgId, int answerMessage)
      : m_setMessage(setMessage), m_textMsgId(textMsgId), m_answerMessage(answerMessage) {}
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  int m_setMessage, m_textMsgId, m_answerMessage;
};

class UIJoinPartyAcceptWnd : public UIInviteAcceptWnd {
 public:
  UIJoinPartyAcceptWnd();
};

class UIProposalAcceptWnd : public UIInviteAcceptWnd {
 public:
  UIProposalAcceptWnd();
};

class UITypedConfirmWnd : public UIExchangeAcceptWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int8_t GetConfirmType() const { return m_confirmType; }

 private:
  int8_t m_confirmType = 0;
};

class UIBindOnEquipConfirmWnd : public UIExchangeAcceptWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  int32_t m_itemIndex = 0;
  int32_t m_wearLocation = 0;
};

class UIAdoptAcceptWnd : public UIExchangeAcceptWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
};

class UIAdoptConfirmWnd : public UIExchangeAcceptWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
};

class UIGuildJoinAcceptWnd : public UIInviteAcceptWnd {
 public:
  UIGuildJoinAcceptWnd();
};

// Another guild asks for an alliance: the requester's id is answered yes or no.
class UIGuildAllyAcceptWnd : public UIInviteAcceptWnd {
 public:
  enum : int { UM_SET_REQUEST = 74 };
  UIGuildAllyAcceptWnd();
};

// Another character asks to be friends: both of its ids are answered yes or no.
class UIFriendAcceptWnd : public UIExchangeAcceptWnd {
 public:
  enum : int { UM_SET_FRIEND_REQUEST = 95 };
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  uint32_t GetAccountId() const { return m_accountId; }
  uint32_t GetCharId() const { return m_charId; }

 private:
  uint32_t m_accountId = 0, m_charId = 0;
};
