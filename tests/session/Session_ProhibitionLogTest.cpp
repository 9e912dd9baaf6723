// Tests of the chat-prohibition records and the "ProhibitionLog.pq" file.
#include "DataFolder.h"
#include "platform/MessageBox.h"
#include "session/ProhibitionLog.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The callbacks record here what a session sends out: the first argument of each mode message 180,
// which asks for an account name, and the texts of the game's own box. The tests add, lift and
// count bans and compare three things: the session's record list, these records and the bytes of
// the log file. System message boxes are recorded separately in m_boxes, because the two kinds of
// box report different events.
std::vector<intptr_t> g_requests;
std::vector<std::string> g_modal;  // texts of the game's own modal box

class ProhibitionLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    g_requests.clear();
    g_modal.clear();
    g_sessionServices.showModalMsg = [](const char* text) { g_modal.emplace_back(text); };
    // Actors 1 to 100 exist; 0 and higher ids do not. That makes 7 a valid target in the tests and
    // 500 an absent one.
    g_sessionServices.findActor = [](uint32_t aid, WorldActorInfo& out) {
      if (aid == 0 || aid > 100) return false;
      out.aid = aid;
      return true;
    };
    g_sessionServices.lookupName = [](uint32_t) { return std::string("Villain"); };
    g_sessionServices.sendModeMsg = [](int32_t msg, intptr_t a, intptr_t, intptr_t) -> int32_t {
      if (msg == 180) g_requests.push_back(a);
      return 0;
    };
    m_session = std::make_unique<CSession>();
    // Each ban record stores the server name, so it is set before any record is added.
    m_session->m_serverName = "Alpha";
  }
  void TearDown() override {
    plat::SetMessageBoxBackend(nullptr);
    g_sessionServices = SessionServices();
  }
  // Reads the whole file and parses it as the session would on a later run. A parse failure is
  // reported by the expectation, but the helper still returns, so the calling test goes on to its
  // own checks.
  std::vector<ProhibitionLogRecord> ReadBack() {
    std::string bytes = m_data.Read("ProhibitionLog.pq");
    std::vector<ProhibitionLogRecord> records;
    EXPECT_TRUE(ParseProhibitionLog(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records));
    return records;
  }
  std::string LastBox() const { return m_boxes.shown.empty() ? std::string() : m_boxes.shown.back().text; }

  struct Folder : DataFolder {
    // A file that does not exist reads as an empty string, so a missing log and an empty one look
    // the same to the caller.
    std::string Read(const std::string& rel) const {
      TempDirReader r;
      return r.Read(Path() + "/" + rel);
    }
    struct TempDirReader {
      std::string Read(const std::string& path) const {
        std::string out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
          char buf[512];
          size_t n;
          while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
          std::fclose(f);
        }
        return out;
      }
    };
    // Binary mode and the explicit size matter: the test data holds zero bytes and must reach the
    // disk unchanged. An existing file is replaced.
    void WriteRaw(const std::string& rel, const std::string& bytes) const {
      if (FILE* f = std::fopen((Path() + "/" + rel).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
  } m_data;
  plat::ScriptedMessageBoxes m_boxes;
  std::unique_ptr<CSession> m_session;
};

TEST_F(ProhibitionLogTest, BansAreAppendedAndReadBack) {
  m_session->AddProhibitionRecord(7, 30);
  m_session->AddProhibitionRecord(7, 60);
  m_session->AddProhibitionRecord(500, 60);  // no such actor: nothing
  std::vector<ProhibitionLogRecord> records = ReadBack();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].m_minutes, 60);
  // The account name is not known when the ban is made, so a placeholder is stored until the name
  // arrives.
  EXPECT_STREQ(records[0].m_accountName, "not Assigned AccountName");
  EXPECT_STREQ(records[0].m_characterName, "Villain");
  EXPECT_STREQ(records[0].m_serverName, "Alpha");
  std::string bytes = m_data.Read("ProhibitionLog.pq");
  // The file starts with a four-byte record count, lowest byte first. The first record follows at
  // offset 4 with the length of its account name: 24 characters and the zero byte make 25.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 2);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 25);  // the name length counts its zero byte

  m_session->DeleteProhibitionRecord(7, 10);  // shorter than the last ban: kept
  EXPECT_EQ(m_session->m_prohibitionRecords.size(), 2u);
  // The duration equals that of the last ban, which is enough to lift it. One record goes, the
  // latest, and the 30-minute one stays.
  m_session->DeleteProhibitionRecord(7, 60);
  ASSERT_EQ(m_session->m_prohibitionRecords.size(), 1u);
  EXPECT_EQ(m_session->m_prohibitionRecords[0].m_minutes, 30);
  // Actor 9 has no record. This outcome is reported too, which makes three boxes for three delete
  // calls.
  m_session->DeleteProhibitionRecord(9, 60);
  // The outcomes show in the game's own box, never in the system's.
  EXPECT_EQ(g_modal.size(), 3u);
  EXPECT_TRUE(m_boxes.shown.empty());
  EXPECT_EQ(ReadBack().size(), 2u);  // lifting never changes the file
}

TEST_F(ProhibitionLogTest, DamagedLogIsKeptAsideAndAFreshLogStarts) {
  // The lengths are given explicitly because a string built from the literal alone would end at
  // its first zero byte. In the third entry the count is 1 and the text length is 0x7fffffff, far
  // more than the file holds.
  const std::string damaged[] = {
      std::string("\x05\x00\x00\x00", 4),                  // counts records it lacks
      std::string("\x01\x00", 2),                          // cut inside the count
      std::string("\x01\x00\x00\x00\xff\xff\xff\x7f", 8),  // a text length past its record
      std::string("\xff\xff\xff\xff", 4),                  // a negative count
  };
  const char* aside[] = {"ProhibitionLog.pq.damaged", "ProhibitionLog.pq.damaged1",
                         "ProhibitionLog.pq.damaged2", "ProhibitionLog.pq.damaged3"};
  // The rounds share one folder, so the files set aside earlier are still there and each new one
  // needs the next free number. The session is shared as well: from the second round on it already
  // holds earlier bans, yet the fresh log gets just the new one, since a ban is appended and the
  // list is not written out again.
  for (size_t i = 0; i < 4; ++i) {
    m_data.WriteRaw("ProhibitionLog.pq", damaged[i]);
    // Taken before the ban, so each round checks for exactly one new box, and for none when the
    // second ban meets a healthy log.
    size_t boxes = m_boxes.shown.size();
    m_session->AddProhibitionRecord(7, 30);
    EXPECT_EQ(m_data.Read(aside[i]), damaged[i]) << i;  // nothing of the old file is lost
    EXPECT_EQ(ReadBack().size(), 1u) << i;              // the new ban starts a fresh log
    EXPECT_EQ(m_boxes.shown.size(), boxes + 1) << i;    // reported once
    m_session->AddProhibitionRecord(7, 45);
    EXPECT_EQ(ReadBack().size(), 2u) << i;  // and logging goes on
    EXPECT_EQ(m_boxes.shown.size(), boxes + 1) << i;
  }
}

TEST_F(ProhibitionLogTest, CountingAsksForTheAccountNameOnce) {
  m_session->AddProhibitionRecord(7, 30);
  // An actor that cannot be found gives -1, which differs from a count of 0, and no name is
  // requested for it.
  EXPECT_EQ(m_session->CountProhibitionRecords(500), -1);
  EXPECT_TRUE(g_requests.empty());
  // The first count sends a request because the record still holds the placeholder. The second
  // finds that request pending and sends no other.
  EXPECT_EQ(m_session->CountProhibitionRecords(7), 1);
  EXPECT_EQ(m_session->CountProhibitionRecords(7), 1);
  EXPECT_EQ(g_requests.size(), 1u);
  m_session->RemoveAccountNameRequest(7);
  EXPECT_TRUE(m_session->m_pendingAccountNameRequests.empty());
  // With the pending entry removed, it is now the known account name that keeps a further count
  // from sending a new request.
  CSession::SetText(m_session->m_prohibitionRecords[0].m_accountName, "acct");
  EXPECT_EQ(m_session->CountProhibitionRecords(7), 1);
  EXPECT_EQ(g_requests.size(), 1u);
}

}  // namespace
