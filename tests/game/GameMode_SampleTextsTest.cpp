// Every window of the sample run, drawn on its 640 x 480 screen with the longest texts its controls take
// (names at their byte limits, the sample's longest item names, long messages): no drawn text leaves the
// rectangle its control clips it to, and no wrap breaks a line inside a word where a blank was within reach.
#include "SampleScreenFixture.h"
#include "ZoneChat.h"
#include "ZoneCompanions.h"
#include "ZoneDeals.h"
#include "ZoneGround.h"
#include "ZoneItems.h"
#include "ZoneMail.h"
#include "ZoneNpc.h"
#include "ZoneSocial.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "game/GameMode.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/ItemInfo.h"
#include "session/SessionServices.h"
#include "ui/TextWatch.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace ts = testserver;
namespace reply = testserver::reply;

// Names at their byte limit (24 with the ending zero), with blanks where a wrap may break them.
constexpr const char* kLongNames[] = {"Maximilian Wolfgang Wuu", "Wandering Moonlit Wardu",
                                      "Mmmmmmmmmmmmmmmmmmmmmmm"};
constexpr const char* kLongMap = "harbour_marshes";  // 15 bytes and its end: a map name at its limit
constexpr const char* kLongText =
    "The ferryman of the northern harbour waits beside the old lighthouse until the tide turns; bring him "
    "three sunberries and some money for the road.";

struct Box {
  int x, y, w, h;
  Box Cut(const Box& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
    return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
  }
  bool Holds(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

std::string Shown(const char* text, size_t n) { return plat::ToUtf8(std::string(text, n), g_codePage); }

std::string NameOf(const UIWindow& w) {
  // The class name as the compiler mangles it, without its length prefix.
  std::string name = typeid(w).name();
  const size_t letters = name.find_first_not_of("0123456789");
  if (letters != std::string::npos && letters > 0 && name[0] != 'N') name.erase(0, letters);
  return name + " (id " + std::to_string(w.GetId()) + ")";
}

// The offset of a window in the coordinates of an ancestor (the window itself for none).
void OffsetIn(const UIWindow* w, const UIWindow* ancestor, int* ox, int* oy) {
  *ox = *oy = 0;
  for (const UIWindow* c = w; c && c != ancestor; c = c->GetParent()) *ox += c->GetX(), *oy += c->GetY();
}

// Whether the control draws anything of its own over the box of its parent's coordinates (a transparent
// click area, or a picture's see-through key, does not).
bool DrawsOver(const UIWindow& c, const Box& box) {
  const Box own = Box{c.GetX(), c.GetY(), c.GetWidth(), c.GetHeight()}.Cut(box);
  for (int y = own.y; y < own.y + own.h; ++y)
    for (int x = own.x; x < own.x + own.w; ++x)
      if (c.GetPixelRef(x - c.GetX(), y - c.GetY()) != 0xFF00FF) return true;
  return false;
}

// Collects the findings while windows draw: a text whose box leaves its room (the control's surface, or the
// part of it the drawing names) as the windows it lies in and the screen cut it, or that a control drawn
// later covers; and a wrap that breaks a line inside a word while the line holds a blank.
class TextCheck : public UITextWatch {
 public:
  TextCheck() { SetUITextWatch(this); }
  ~TextCheck() override { SetUITextWatch(nullptr); }
  TextCheck(const TextCheck&) = delete;
  TextCheck& operator=(const TextCheck&) = delete;

  void OnDrawnText(const UIWindow& w, const UITextBox& drawn, const UITextBox& room, const char* text,
                   size_t n) override {
    if (m_drawing && drawn.width > 0 && drawn.height > 0 && ++m_texts)
      m_drawn.push_back({&w,
                         {drawn.x, drawn.y, drawn.width, drawn.height},
                         {room.x, room.y, room.width, room.height},
                         std::string(text, n)});
  }
  void OnLineBreak(const char* text, size_t n, size_t lineStart, size_t at) override {
    if (at == 0 || at >= n) return;
    ++m_breaks;
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    if (blank(text[at - 1]) || blank(text[at])) return;
    if (std::find(text + lineStart, text + at, ' ') == text + at) return;  // no blank within reach
    Add("a line broken inside a word: \"" + Shown(text + lineStart, at - lineStart) + "|" +
        Shown(text + at, n - at) + "\"");
  }
  // What it saw: the texts drawn and the breaks made, to tell that the windows reach it.
  size_t GetTexts() const { return m_texts; }
  size_t GetBreaks() const { return m_breaks; }
  // The findings of a window drawn whole (with the breaks of the texts it was given before), emptied.
  std::vector<std::string> Draw(UIWindow* w) {
    m_drawing = true;
    w->InvalidateAll();
    w->DoDraw(1);
    m_drawing = false;
    for (const Drawn& d : m_drawn) Judge(d);
    JudgeOverlaps();
    m_drawn.clear();
    return std::move(m_findings);
  }

 private:
  struct Drawn {
    const UIWindow* window;
    Box box, room;
    std::string text;
  };
  void Judge(const Drawn& d) {
    const UIWindow& w = *d.window;
    Box clip = d.room.Cut({0, 0, w.GetWidth(), w.GetHeight()});
    int ox = 0, oy = 0;
    for (const UIWindow* c = &w; c->GetParent(); c = c->GetParent()) {
      ox += c->GetX(), oy += c->GetY();
      clip = clip.Cut({-ox, -oy, c->GetParent()->GetWidth(), c->GetParent()->GetHeight()});
    }
    const UIWindow* root = w.GetRoot();
    clip = clip.Cut({-ox - root->GetX(), -oy - root->GetY(), 640, 480});
    Box box = d.box;
    // An edit box shows the part of a long text around its caret: only its height is checked.
    if (dynamic_cast<const UIEditCtrl*>(&w)) box.x = clip.x, box.w = std::min(box.w, clip.w);
    if (clip.w <= 0 || clip.h <= 0) return;  // a control parked off its window shows nothing
    std::ostringstream s;
    s << NameOf(w) << ": \"" << Shown(d.text.data(), d.text.size()) << "\" takes " << box.x << "," << box.y
      << " " << box.w << "x" << box.h;
    if (!clip.Holds(box)) {
      s << ", its room is " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h;
      Add(s.str());
      return;
    }
    // A control drawn after the window that holds the text, on top of it, must not stand on it.
    for (const UIWindow* c = &w; c->GetParent(); c = c->GetParent()) {
      const UIWindow* parent = c->GetParent();
      int tx = 0, ty = 0;
      OffsetIn(&w, parent, &tx, &ty);
      const Box inParent{box.x + tx, box.y + ty, box.w, box.h};
      const auto& siblings = parent->GetChildren();
      for (auto it = std::find(siblings.begin(), siblings.end(), c) + 1; it < siblings.end(); ++it)
        if ((*it)->GetShow() && DrawsOver(**it, inParent)) {
          s << ", under " << NameOf(**it) << " at " << (*it)->GetX() << "," << (*it)->GetY() << " of "
            << NameOf(*parent);
          Add(s.str());
          return;
        }
    }
  }
  // Two texts of one surface must not stand on each other: more than a few columns of one on half the
  // height of the other (lines of a list a row apart, and the pieces of a name side by side, touch with
  // their cells' edges and shadows only). A shadow, an outline or a second colour is the same text (or the
  // start of it) a pixel or two away.
  void JudgeOverlaps() {
    for (size_t i = 0; i < m_drawn.size(); ++i)
      for (size_t k = i + 1; k < m_drawn.size(); ++k) {
        const Drawn& a = m_drawn[i];
        const Drawn& b = m_drawn[k];
        const Box both = a.box.Cut(b.box);
        if (a.window != b.window || both.w < 3 || both.h < std::min(a.box.h, b.box.h) / 2) continue;
        const bool copy = std::abs(a.box.x - b.box.x) <= 2 && std::abs(a.box.y - b.box.y) <= 2 &&
                          (a.text.rfind(b.text, 0) == 0 || b.text.rfind(a.text, 0) == 0);
        if (copy) continue;
        Add(NameOf(*a.window) + ": \"" + Shown(a.text.data(), a.text.size()) + "\" at " +
            std::to_string(a.box.x) + "," + std::to_string(a.box.y) + " and \"" +
            Shown(b.text.data(), b.text.size()) + "\" at " + std::to_string(b.box.x) + "," +
            std::to_string(b.box.y) + " stand on each other");
      }
  }
  void Add(const std::string& finding) {
    if (std::find(m_findings.begin(), m_findings.end(), finding) == m_findings.end())
      m_findings.push_back(finding);
  }
  std::vector<Drawn> m_drawn;
  std::vector<std::string> m_findings;
  bool m_drawing = false;  // the texts other windows draw meanwhile (the frames between) are not checked
  size_t m_texts = 0, m_breaks = 0;
};

class SampleTextsTest : public SampleScreenTest {
 protected:
  // The session's texts (card and map names among them) come from the message table, as the run connects it.
  void SetUp() override {
    SampleScreenTest::SetUp();
    ConnectSessionServices();
  }
  void TearDown() override {
    g_sessionServices = SessionServices();
    SampleScreenTest::TearDown();
  }
  // Packets through the zone packet loop's dispatch, as the server's arrive, and a frame for the windows.
  void Play(CGameMode& mode, const std::vector<std::vector<uint8_t>>& packets) {
    for (const auto& p : packets) mode.DispatchPacket(p.data(), p.size());
    Frames(mode, 1);
  }
  // The window drawn whole, its findings added to the report under what it shows.
  void Check(const std::string& what, UIWindow* w) {
    if (!w) {
      ADD_FAILURE() << what << ": no window";
      return;
    }
    const std::vector<std::string> found = m_check.Draw(w);
    if (found.empty()) return;
    m_report += what + ", " + NameOf(*w) + ":\n";
    for (const std::string& f : found) m_report += "  " + f + "\n";
  }
  void CheckId(const std::string& what, int id) { Check(what, g_windowMgr.FindWindow(id)); }
  // Every window of the table made by its id (those open drawn as they are), and the findings.
  void CheckEveryWindow(CGameMode& mode) {
#define QEL_WINDOW_ID_ROW(name, id, className) {#name, id},
    static const std::pair<const char*, int> kIds[] = {QEL_WINDOW_IDS(QEL_WINDOW_ID_ROW)};
#undef QEL_WINDOW_ID_ROW
    for (const auto& [name, id] : kIds) {
      const bool open = g_windowMgr.FindWindow(id) != nullptr;
      if (!open && !g_windowMgr.MakeWindow(id)) continue;
      if (UIWindow* w = g_windowMgr.FindWindow(id)) Check(name, w);
      if (!open) g_windowMgr.DeleteWindow(id);
    }
    Frames(mode, 1);
  }
  void ExpectNoFindings() {
    EXPECT_TRUE(m_report.empty()) << m_report;
    // The long texts were drawn and broken into lines where the watcher sees them.
    EXPECT_GT(m_check.GetTexts(), 500u);
    EXPECT_GT(m_check.GetBreaks(), 0u);
  }

  TextCheck m_check;
  std::string m_report;
};

std::string LongMenu() {
  std::string rows;
  for (const char* row : {"Ask the ferryman about the crossing to the northern harbour",
                          "Show him the three sunberries you were given for the road", "Leave"})
    rows += std::string(row) + ":";
  return rows;
}

// The party of three with the longest names and maps, the friends, a whisper, a chat room full of long
// names, and the guild: each window that shows them.
TEST_F(SampleTextsTest, TheSocialWindowsKeepLongNamesWhole) {
  Stay([&](CGameMode& mode) {
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", kLongNames[2]);
    std::vector<ts::PartyMember> members;
    members.push_back({ts::kSampleAccountId, g_session.GetCharName(), kLongMap, 0, 0});
    for (uint32_t i = 0; i < 3; ++i) members.push_back({2100000 + i, kLongNames[i], kLongMap, 1, 0});
    std::vector<reply::Friend> friends;
    for (uint32_t i = 0; i < 3; ++i) friends.push_back({2100000 + i, 160000 + i, kLongNames[i]});
    Play(mode, {reply::PartyMemberList("Lanterns of the Far Sea", members), reply::FriendList(friends)});
    g_windowMgr.MakeWindow(WID_MESSENGER_GROUP);
    Frames(mode, 1);
    CheckId("the party", WID_MESSENGER_GROUP);
    g_windowMgr.FindWindow(WID_MESSENGER_GROUP)->SendMsg(nullptr, UM_COMMAND, 149, 1, 0, 0);
    Frames(mode, 1);
    CheckId("the friends", WID_MESSENGER_GROUP);
    g_windowMgr.DeleteWindow(WID_MESSENGER_GROUP);

    ChatRoomInfo room;
    room.title = "The quiet corner of the harbour inn by the sea";
    room.password = "";
    room.publicFlag = 1;
    room.memberLimit = 20;
    room.roomId = -1;
    mode.SendMsg(MM_REQ_CREATE_CHATROOM, reinterpret_cast<intptr_t>(&room), 0, 0);
    Play(mode, {reply::AckCreateChatroom(0)});
    for (uint16_t i = 0; i < 3; ++i)
      Play(mode, {reply::ChatroomMemberEnter(static_cast<uint16_t>(2 + i), kLongNames[i])});
    CheckId("a chat room", WID_CHAT_ROOM);

    g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>(kLongNames[0]),
                        reinterpret_cast<intptr_t>("Friend"), 0, 0);
    Play(mode, {reply::Whisper(kLongNames[0], kLongText)});
    Check("a whisper", g_windowMgr.GetWhisperWindow(kLongNames[0]));
    CheckEveryWindow(mode);
  });
  ExpectNoFindings();
}

// A listed item: a storage, cart, trade or shop row.
ts::ListedItem Listed(int16_t index, uint16_t id, uint8_t type, int32_t count, uint16_t location = 0,
                      uint8_t refine = 0, uint16_t card = 0) {
  ts::ListedItem item;
  item.index = index, item.itemId = id, item.type = type, item.count = count, item.location = location;
  item.refine = refine, item.cards[0] = item.cards[1] = card;
  return item;
}

// The sample's items with the longest names they make: refined, with cards in their slots.
std::vector<ts::ListedItem> LongNamedItems() {
  return {Listed(2, 1101, 4, 1, 2, 10, 4010), Listed(3, 2305, 5, 1, 16, 7, 4010), Listed(4, 713, 3, 30000),
          Listed(5, 2220, 5, 1, 256, 9), Listed(6, 545, 0, 25)};
}

// The character's things with the longest names the sample's items make (refined, with a card), worn, in
// storage, in a trade with a partner of the longest name and in the shop's stock; the NPC's long talk and
// menu; a long mail.
TEST_F(SampleTextsTest, TheItemAndTalkWindowsKeepLongTextsWhole) {
  Stay([&](CGameMode& mode) {
    std::vector<ts::ZoneItem> worn;
    for (const ts::ListedItem& l : LongNamedItems()) {
      if (l.location == 0) continue;
      ts::ZoneItem z;
      z.index = static_cast<uint16_t>(l.index + 100), z.itemId = l.itemId, z.type = l.type;
      z.wearMask = z.worn = l.location, z.refine = l.refine, z.cards[0] = z.cards[1] = l.cards[0];
      worn.push_back(z);
    }
    Play(mode, {reply::EquipmentList(0x00a4, worn), reply::ItemPickup(0x00a0, worn[0], 0)});
    g_windowMgr.MakeWindow(WID_EQUIP);
    Frames(mode, 1);
    CheckId("the worn things", WID_EQUIP);
    CheckId("a thing picked up", WID_ACQUIRE_ITEM);
    g_windowMgr.MakeWindow(WID_ITEM);
    Frames(mode, 1);
    CheckId("the inventory", WID_ITEM);
    // The details of each thing carried, as a right click on it shows them.
    for (int i = 0; i < g_session.GetInventoryItemCount(); ++i) {
      const ItemInfo item = g_session.GetInventoryItemAt(i);
      UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
      ASSERT_NE(detail, nullptr);
      detail->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
      Check("the details of " + item.GetDisplayName(), detail);
    }
    g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);

    Play(mode,
         {reply::StackList(0x01f0, {Listed(2, 713, 3, 30000), Listed(3, 545, 0, 25)}),
          reply::EquipList(0x00a6, {Listed(4, 1101, 4, 1, 2, 10, 4010), Listed(5, 2305, 5, 1, 16, 7, 4010)}),
          reply::StorageCount(4, 300)});
    CheckId("the storage", WID_ITEM_STORE);
    Play(mode, {reply::StorageClosed()});

    Play(mode, {reply::ExchangeRequest2(kLongNames[0], 150777, 99)});
    CheckId("a trade offered", WID_EXCHANGE_ACCEPT);
    Play(mode, {reply::ExchangeStartResult2(3, 150777, 99)});
    for (const ts::ListedItem& item : LongNamedItems())
      Play(mode, {reply::ExchangePartnerItem(item.count, item)});
    CheckId("a trade", WID_EXCHANGE);
    Play(mode, {reply::ExchangeCancelled()});

    Play(mode, {reply::VendingSignShow(ts::kDealVendor, "Swords, suits and the best potions of the harbour"),
                reply::VendorItemList(ts::kDealVendor, LongNamedItems())});
    CheckId("a vending shop", WID_MERCHANT_ITEM_SHOP);
    CheckId("a vending shop's basket", WID_MERCHANT_ITEM_PURCHASE);
    Play(mode, {reply::OpenVendingSetup(5)});
    CheckId("a vending shop made", WID_MERCHANT_SHOP_MAKE);
    Play(mode, {reply::QuestList(ts::SampleQuests()), reply::QuestDetails(ts::SampleQuests())});

    std::vector<ts::StockRow> stock;
    for (const ts::ListedItem& item : LongNamedItems())
      stock.push_back({1000000, 999999, item.type, item.itemId});
    Play(mode, {reply::ShopStock(stock)});
    CheckId("the shop", WID_ITEM_SHOP);
    CheckId("the shop's basket", WID_ITEM_PURCHASE);
    Play(mode, {reply::NpcSay(ts::kDealInnkeeper, kLongText), reply::NpcSay(ts::kDealInnkeeper, kLongText),
                reply::NpcSay(ts::kDealInnkeeper, kLongText), reply::NpcNext(ts::kDealInnkeeper)});
    CheckId("the NPC's talk", WID_SAY_DIALOG);
    Play(mode, {reply::NpcMenu(ts::kDealInnkeeper, LongMenu())});
    CheckId("the NPC's menu", WID_CHOOSE);

    ts::SampleMail mail;
    mail.mailId = 601, mail.title = "Three sunberries for the ferryman's road", mail.sender = kLongNames[1];
    mail.body = std::string(1, static_cast<char>(std::strlen(kLongText))) + kLongText;  // its length first
    g_windowMgr.MakeWindow(WID_MAIL_WRITE);
    Play(mode, {reply::MailList({mail, mail, mail})});
    CheckId("the mails", WID_MAIL_WRITE);
    Play(mode, {reply::MailContent(mail)});
    CheckId("a mail read", WID_MAIL_READ);
    CheckEveryWindow(mode);
  });
  ExpectNoFindings();
}

// The guild of the longest name with members, positions and a notice of the longest texts.
TEST_F(SampleTextsTest, TheGuildWindowsKeepLongTextsWhole) {
  Stay([&](CGameMode& mode) {
    reply::GuildSummary g;
    g.guildId = 77, g.members = 3, g.maxMembers = 56, g.level = 50, g.averageLevel = 99;
    g.name = "Lanterns of the Far Seaa", g.master = kLongNames[0], g.territory = "The Northern Harbour Fo";
    const std::vector<ts::GuildPosition> positions = {{0, 0x11, 0, 50, "Keeper of the Lanterns"},
                                                      {1, 0x01, 1, 5, "Mmmmmmmmmmmmmmmmmmmmmmm"}};
    std::vector<ts::GuildMember> members;
    for (uint32_t i = 0; i < 3; ++i) {
      ts::GuildMember m;
      m.aid = 2100000 + i, m.gid = 160000 + i, m.level = 99, m.job = 4, m.positionId = i % 2;
      m.memo = "Meets the ferryman at dusk", m.name = kLongNames[i];
      members.push_back(m);
    }
    Play(mode, {reply::MyGuildInfo(77, 1, 0x11, 1), reply::GuildInfo(g, true),
                reply::GuildPositionTitles(positions), reply::GuildPositionList(positions),
                reply::GuildMemberList(members),
                reply::GuildNotice("The lanterns are lit at dusk by the harbour wall", kLongText)});
    for (int id : {WID_GUILD_INFO, WID_GUILD_MEMBER, WID_GUILD_POSITION, WID_GUILD_NOTICE}) {
      g_windowMgr.MakeWindow(id);
      Frames(mode, 2);
      CheckId("the guild", id);
      g_windowMgr.DeleteWindow(id);
    }
    CheckEveryWindow(mode);
  });
  ExpectNoFindings();
}

}  // namespace
