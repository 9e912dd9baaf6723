// Fixture of the mail and auction windows: their backgrounds and buttons (each in its own colour), a small
// item table, and the session's mail and auction state emptied around each test.
#pragma once

#include "../DialogWndFixture.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/UILinkText.h"

#include <string>

namespace mailart {
constexpr uint32_t kListBg = 0xD0E0F0, kComposeBg = 0xD0F0E0, kReadBg = 0xE0D0F0, kEnvelope = 0xF0A030,
                   kButton = 0x407040, kAuctionBg = 0xE8E0D0, kMsgBg = 0xD8D0E8, kPotion = 0xD02020,
                   kKnife = 0x20A0D0;
}  // namespace mailart

class MailWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    using namespace mailart;
    const std::string ui = "유저인터페이스/basic_interface/";
    Picture(ui + "maillist1_bg.bmp", 300, 400, kListBg);
    Picture(ui + "maillist2_bg.bmp", 300, 400, kComposeBg);
    Picture(ui + "maillist3_bg.bmp", 300, 400, kReadBg);
    Picture(ui + "envelop.bmp", 24, 16, kEnvelope);
    for (int i = 0; i < 3; ++i)
      Picture(ui + "auction_bg_" + std::to_string(i) + ".bmp", 550, 300,
              kAuctionBg + static_cast<uint32_t>(i));
    Picture(ui + "auction_msg.bmp", 236, 161, kMsgBg);
    Picture("유저인터페이스/radiobtn_on1.bmp", 11, 11, dialogart::kRadioOn);
    for (const char* name : {"close2", "send", "cancel2", "inputtibi", "settibi", "return", "remail", "del",
                             "close", "auction_view", "auction_add", "auction_sell", "auction_buy", "search",
                             "add", "cancel", "finish", "buy", "ok"})
      for (const char* tail : {"", "_a"}) Picture(ui + name + tail + ".bmp", 20, 14, kButton);
    LoadItems({{501, "Ember_Potion", "ember_potion", kPotion}, {1201, "Brier_Knife", "brier_knife", kKnife}});
    g_mailAuction = MailAuctionState{};
    g_session.m_money = 0;
  }
  void TearDown() override {
    g_mailAuction = MailAuctionState{};
    g_session.m_money = 0;
    DialogWndTest::TearDown();
  }
  // A link label's click as the label reports it: the press and release over it through the mouse.
  void PressLabel(UILinkText* label) {
    int x = label->GetWidth() / 2, y = label->GetHeight() / 2;
    label->GetAbsPos(x, y);
    Click(x, y);
    Frame(x, y);
  }
  static MailEntry Mail(uint32_t id, const char* title, const char* sender, uint8_t read = 0) {
    MailEntry m;
    m.mailId = id;
    m.title = title;
    m.sender = sender;
    m.isRead = read;
    m.sentTime = 1700000000;
    return m;
  }
};
