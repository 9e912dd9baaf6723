// Scripted account, character and zone server on loopback for tests and the sample run.
#pragma once

#include "ZoneChat.h"
#include "ZoneDealer.h"
#include "ZoneItems.h"
#include "ZoneMail.h"
#include "ZoneNames.h"
#include "ZonePlayer.h"
#include "ZoneResidents.h"
#include "ZoneSocial.h"
#include "ZoneVisitor.h"
#include "platform/Socket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testserver {

// The server's own little-endian byte writer, kept apart from the client's
// packet code so that a layout mistake on one side cannot hide.
class Wire {
 public:
  Wire& U8(uint32_t v);
  Wire& U16(uint32_t v);
  Wire& U32(uint32_t v);
  Wire& U32BE(uint32_t v);
  // Text zero-padded (or cut) to width bytes.
  Wire& Text(const std::string& text, size_t width);
  Wire& Raw(const std::vector<uint8_t>& bytes);
  Wire& Zeros(size_t n);
  // Writes the total size into bytes 2-3 (variable-length packets).
  Wire& PatchLength();
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<uint8_t> m_bytes;
};

// Little-endian field reads from a client packet; out-of-range reads give 0.
struct ClientPacket {
  uint16_t id = 0;
  std::vector<uint8_t> bytes;
  uint32_t U8(size_t o) const;
  uint32_t U16(size_t o) const;
  uint32_t U32(size_t o) const;
  // The field's bytes up to its first zero.
  std::string Text(size_t o, size_t width) const;
  std::vector<uint8_t> Raw(size_t o, size_t n) const;
};

// Length of each request the login flow sends (0 = not a login request).
int RequestLength(uint16_t id);
// Length of the game mode's item, NPC, trade, social, mail and menu requests: -1 for one that carries its
// length in bytes 2-3, 0 for an id outside these families.
int ZoneRequestLength(uint16_t id);

struct Server {
  uint8_t ip[4] = {127, 0, 0, 1};
  uint16_t port = 0;
  std::string name = "Sample";
  uint16_t users = 0;
  uint16_t state = 0;
  uint16_t isNew = 0;
};

struct Character {
  uint32_t charId = 0;
  uint32_t baseExp = 0, money = 0, jobExp = 0, jobLevel = 1;
  uint32_t bodyState = 0, healthState = 0, option = 0;
  int32_t manner = 0;
  uint16_t statusPoints = 0, hp = 40, maxHp = 40, sp = 11, maxSp = 11, speed = 150, job = 0;
  uint16_t hairStyle = 1, weapon = 0, baseLevel = 1, skillPoints = 0, head1 = 0, shield = 0, head2 = 0,
           head3 = 0;
  uint16_t hairColor = 0, bodyColor = 0;
  std::string name = "Novice";
  uint8_t stats[6] = {5, 5, 5, 5, 5, 5};
  uint8_t slot = 0;
  uint16_t renamed = 0;
};

// Reply packets, encoded from the protocol's layout tables.
namespace reply {
std::vector<uint8_t> LoginAccepted(uint32_t loginId1, uint32_t accountId, uint32_t loginId2, uint8_t sex,
                                   const std::vector<Server>& servers, uint32_t lastIp = 0,
                                   const std::string& lastTime = "");
std::vector<uint8_t> LoginRefused(uint8_t code, const std::string& text = "");
std::vector<uint8_t> Character108(const Character& c);
// id 0x006b, 0x028b (with the payment header) or 0x0448; junk bytes are
// put between the header and the records.
std::vector<uint8_t> CharList(uint16_t id, const std::vector<Character>& chars, size_t junk = 0,
                              uint32_t payKind = 0, uint32_t payT1 = 0, uint32_t payT2 = 0);
std::vector<uint8_t> Code8(uint16_t id, uint8_t code);    // 3-byte replies
std::vector<uint8_t> Code16(uint16_t id, uint16_t code);  // 4-byte replies
std::vector<uint8_t> IdOnly(uint16_t id, size_t length);  // zero-filled
std::vector<uint8_t> CharMade(const Character& c);
std::vector<uint8_t> ZoneServer(uint32_t charId, const std::string& map, const uint8_t ip[4], uint16_t port);
std::vector<uint8_t> ZoneAccepted(uint32_t serverTime, int x, int y, int dir);
std::vector<uint8_t> ZoneAccepted2(uint32_t serverTime, int x, int y, int dir, uint8_t flag);
std::vector<uint8_t> ServerTick(uint32_t serverTime);                // 0x007f
std::vector<uint8_t> MapMove(const std::string& map, int x, int y);  // 0x0091
std::vector<uint8_t> MapKind(uint16_t id, uint16_t kind);            // 0x0199 or 0x01d6
// 0x0092: the map on another zone server at ip:port.
std::vector<uint8_t> ServerMove(const std::string& map, int x, int y, const uint8_t ip[4], uint16_t port);
std::vector<uint8_t> TimeLeft(uint32_t a, uint32_t b);
std::vector<uint8_t> Salt(const std::vector<uint8_t>& salt);
std::vector<uint8_t> TextBox(const std::string& text);  // 0x01f1
std::vector<uint8_t> Blocked(const std::vector<std::pair<uint32_t, std::string>>& list);
}  // namespace reply

// What the sample behaviour's account server hands out; its character and
// zone servers refuse requests that do not bring these back.
constexpr uint32_t kSampleLoginId1 = 0x1111;
constexpr uint32_t kSampleAccountId = 2000001;
constexpr uint32_t kSampleLoginId2 = 0x2222;
constexpr uint8_t kSampleSex = 1;
// Where the sample character enters: the town the sample data generates, on the square beside the fountain's
// pool (the pool's bottom around cell (40, 40) is not walkable).
constexpr const char* kSampleMap = "sample_town";
constexpr int kSampleStartX = 40, kSampleStartY = 45;
// The name of the sample account's first character, the one the run plays.
constexpr const char* kSampleCharName = "Sample1";

// The characters of the sample account, shared by the servers of one deployment (each runs its own thread).
struct CharacterStore {
  std::mutex lock;
  std::vector<Character> chars;
};

// Answers the sample behaviour replaces by a refusal, a close or silence; -1 (or 0 for ids) = none.
struct Faults {
  int loginRefusal = -1;   // 0x006a with this code to any login request
  int loginNotice = -1;    // 0x0081 with this code to any login request
  int charRefusal = -1;    // 0x006c with this code to the character-server login
  int makeRefusal = -1;    // 0x006e with this code to a make request
  int deleteRefusal = -1;  // 0x0070 with this code to a delete request
  int zoneRefusal = 0;     // 1: 0x0074 to the zone entry
  uint16_t closeOn = 0;    // closes the connection instead of answering this request
  uint16_t silentOn = 0;   // never answers this request
};

class TestServer {
 public:
  TestServer() = default;
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one.
  bool Listen(uint16_t port = 0);
  uint16_t Port() const { return m_listener.Port(); }
  // Takes the next client (replacing the current one) within timeoutMs.
  bool Accept(int timeoutMs = 30000);
  bool HasClient() const { return m_client.IsOpen(); }
  // A short bounded wait on the listening socket, for loops that poll the client.
  void Wait(int ms) const { m_listener.Wait(ms); }

  bool Send(const std::vector<uint8_t>& bytes);
  // The bytes in pieces cut at the given offsets, each piece its own write.
  bool SendSplit(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts);
  void CloseClient();
  // Drops the client with a reset, without a packet: to the client the connection dies unannounced.
  void ResetClient();

  // The next whole request, cut by the server's own length table, within
  // timeoutMs; recorded in Received().
  bool ReadPacket(ClientPacket& out, int timeoutMs = 30000);
  // Every byte that arrives within timeoutMs (stops early at count bytes).
  std::vector<uint8_t> ReadBytes(size_t count, int timeoutMs = 30000);
  const std::vector<ClientPacket>& Received() const { return m_received; }

  // The sample behaviour: accept any login, one server pointing at this
  // server, a small character list, select answers naming this server as the
  // zone server, and zone entry accepted (character-server login and zone
  // entry only with the account id, login keys and sex handed out). Runs on its own thread until Stop.
  void StartSample(uint8_t charCount = 1);
  void SetSampleCharacters(uint8_t count);
  void Stop();
  // One step of the sample behaviour (accept or answer); for the command.
  void SampleStep(int timeoutMs);
  // Where the answers send the client next: the server list of the account server and the zone address of the
  // character server. Without it they name this server itself.
  void SetNextHop(const uint8_t ip[4], uint16_t port);
  // Set before StartSample.
  void SetFaults(const Faults& faults) { m_faults = faults; }
  void ShareCharacters(std::shared_ptr<CharacterStore> store) { m_store = std::move(store); }
  // A copy of the requests received so far (safe while the sample thread runs).
  std::vector<ClientPacket> ReceivedCopy();
  // The zone side's scripted command: moves the character to the map (name
  // with its ".gat") at the cell; the sample thread sends it at its next step.
  void MoveCharacter(const std::string& map, int x, int y);
  // Any zone packets, sent by the sample thread at its next step.
  void Script(std::vector<uint8_t> bytes);
  // The same to a map on the zone server at ip:port.
  void MoveCharacterToServer(const std::string& map, int x, int y, const uint8_t ip[4], uint16_t port);
  // Sends the zone's client the packets of a scripted dealing play (ZoneDealer::Play); false with why in
  // *error for an unknown play.
  bool PlayDeal(const std::vector<std::string>& words, std::string* error, size_t* packets = nullptr);
  // An item on the ground of the sample character's map: the sample thread
  // announces it at its next step and gives it to the first pick-up request.
  void PlaceGroundItem(const ZoneGroundItem& item);
  // The cell where the zone side has the sample character now.
  std::pair<int, int> ZonePlayerCell();
  // A copy of the walk, attack and pick-up requests the zone side answered so far.
  std::vector<ZoneEvent> ZoneEvents();
  // Prints each answered walk, attack and pick-up as "testserver: " and its event line (the command).
  void SetLogEvents(bool on) { m_logEvents = on; }
  // The names the zone side answers name requests with (shared with the sample thread).
  NameBook& Names() { return *m_names; }
  // The map-type packets the zone side sends after the entry.
  void SetSampleMapTypes(uint16_t kind, uint16_t type) {
    m_mapKind = kind;
    m_mapType = type;
  }
  // The zone's residents (an NPC, monsters, the player's homunculus) enter with the player; set before
  // StartSample.
  void EnableResidents(bool on);
  // The sample zone's dealings: the innkeeper, the vendor, the chat room and the answers of their families.
  void EnableDealer(bool on);
  ZoneDealer* Dealer() const { return m_dealer.get(); }
  // The town's talk: the player's chat echoed, whispers answered, and a second player's greeting once the
  // map is loaded; set before StartSample.
  void EnableChat(bool on);
  // The town's greeting starts again at the sample thread's next step.
  void StartGreeting();
  // The second player's party, guild and friend dealings: the zone answers the player's replies and
  // requests of those families; set before StartSample.
  void EnableSocial(bool on);
  // The sample character carries its items and numbers: the zone sends them when the map is loaded (the
  // lists in layout 0 to 2, oldest first) and answers item use, wear, take-off, drop and parameter raises.
  // Set before StartSample.
  void EnableInventory(bool on, int layout = 0);
  // Scripted: a base and job level gained, sent at the next step.
  void LevelUp();
  // The sample zone drops its client with a reset, without a packet, at the client's next public chat line
  // (a request only the player sends; the client sends others by itself).
  void ResetAtNextRequest() { m_resetArmed = true; }
  // How many times the zone has dropped its client at an armed reset.
  size_t ResetsDone() const { return m_resetsDone; }
  // Scripted: every status, inventory and later item-list packet once, the later lists in the layout.
  void PlayItemPackets(ListLayout layout);
  // The second player of the town starts its walk at the sample thread's next step.
  void StartVisitor();
  // The map the zone side has the sample character on (without extension).
  std::string ZoneMap();

 private:
  bool FillBuffer(int timeoutMs);
  // Prints the zone events not yet printed when the control channel asked for them; m_commandLock held.
  void LogZoneEvents();
  void AnswerSample(const ClientPacket& p);

  plat::TcpListener m_listener;
  plat::TcpSocket m_client;
  std::vector<uint8_t> m_inbox;
  std::vector<ClientPacket> m_received;  // guarded by m_receivedLock
  std::mutex m_receivedLock;
  std::shared_ptr<CharacterStore> m_store = std::make_shared<CharacterStore>();
  uint8_t m_nextIp[4] = {127, 0, 0, 1};
  uint16_t m_nextPort = 0;
  Faults m_faults;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_commandLock;
  std::vector<std::vector<uint8_t>> m_commands;  // scripted packets, sent by the sample step
  uint16_t m_mapKind = 0, m_mapType = 0;
  std::unique_ptr<ZoneResidents> m_residents;  // used by the sample thread only
  std::unique_ptr<ZoneDealer> m_dealer;        // used by the sample thread only
  std::unique_ptr<ZoneMailbox> m_mailbox;      // with the dealer; used by the sample thread only
  std::unique_ptr<ZoneChat> m_chat;            // used by the sample thread only
  std::unique_ptr<ZoneSocialDesk> m_social;    // used by the sample thread only
  bool m_greetingAsked = false;                // guarded by m_commandLock
  std::unique_ptr<ZoneInventory> m_inventory;  // guarded by m_commandLock
  int m_inventoryLayout = 0;
  ZonePlayer m_zonePlayer;    // guarded by m_commandLock
  size_t m_eventsLogged = 0;  // guarded by m_commandLock
  std::atomic<bool> m_logEvents{false};
  std::atomic<bool> m_resetArmed{false};
  std::atomic<size_t> m_resetsDone{0};
  std::string m_zoneMap = kSampleMap;  // guarded by m_commandLock
  bool m_visitorAsked = false;         // guarded by m_commandLock
  ZoneVisitor m_visitor;               // used by the sample thread only
  // A portal the character walks onto takes it to its map once the walk is over (sample thread only).
  struct PendingWarp {
    uint32_t due = 0;
    std::string map;
    int x = 0, y = 0;
  };
  std::optional<PendingWarp> m_pendingWarp;
  // Moves the character to the map at the cell: the map move and the zone side's record.
  void Warp(const std::string& map, int x, int y);
  // The warps of a walk request and of a contact with a portal.
  void AnswerWarps(const ClientPacket& p);
  std::unique_ptr<NameBook> m_names = std::make_unique<NameBook>();
};

// The account, character and zone servers of a deployment, each on its own loopback port: the account
// server's list names the character server, the character server's answer names the zone server. Ports 0 pick
// free ones.
class Deployment {
 public:
  bool Start(uint16_t accountPort, uint16_t charPort, uint16_t zonePort, uint8_t charCount,
             const Faults& faults = {});
  void Stop();
  TestServer account, character, zone;
  std::shared_ptr<CharacterStore> store = std::make_shared<CharacterStore>();
};

}  // namespace testserver
