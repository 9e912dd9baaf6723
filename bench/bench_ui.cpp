// Window manager frame cost: 40 open windows, 20 of them repainting text every frame, on the headless GL
// device; the controls' own frame costs: a long list scrolling with a growing chat log, and typing into an
// edit box; the character's windows over the sample data: the inventory with 100 items and the item detail
// open while the basic info panel follows a changing HP every frame; an NPC shop of 500 items and a
// storage of 600 scrolled every frame; the quest list of 100 quests and the homunculus window, both
// changing every frame; the guild's member page of 76 members scrolled every frame beside the party window
// of 12 members whose HP changes.
#include "AllocationCounter.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "gfx/3dDevice.h"
#include "gfx/DrawSurface.h"
#include "gfx/FontMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"
#include "platform/MessageBox.h"
#include "res/File.h"
#include "session/GuildInfo.h"
#include "session/ItemInfo.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIFrameWnd.h"
#include "ui/UILinkText.h"
#include "ui/UIListBox.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/UIItemListWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"
#include "ui/windows/social/UIChatWnd.h"
#include "ui/windows/social/UIMessengerGroupWnd.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A panel with a few lines of text; a busy one repaints every frame.
class TextPanel : public UIFrameWnd {
 public:
  explicit TextPanel(bool busy) : m_busy(busy) {}
  void OnProcess() override {
    if (m_busy) {
      ++m_frame;
      Invalidate();
    }
  }
  void OnDraw() override {
    ++draws;
    ClearSurface(0x00302820);
    DrawBox(0, 0, m_w, m_h, 0x00A09080);
    char line[64];
    for (int i = 0; i < 4; ++i) {
      std::snprintf(line, sizeof line, "Line %d of frame %d: some text", i, m_frame);
      DrawText(6, 4 + 16 * i, line, 0, 0, 12, 0x00FFFFFF);
    }
  }
  int draws = 0;

 private:
  bool m_busy;
  int m_frame = 0;
};

struct Scene {
  plat::NativeWindow* window = nullptr;
  TextPanel* idle = nullptr;
  // The device and the renderer without windows.
  bool OpenEmpty() {
    window = plat::CreateHiddenGlWindow(800, 600);
    if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) return false;
    g_renderer = g_3dDevice.CreateRenderer();
    g_windowMgr.SetScreenSize(800, 600);
    return true;
  }
  bool Open() {
    if (!OpenEmpty()) return false;
    for (int i = 0; i < 40; ++i) {
      auto* w = new TextPanel(i % 2 == 0);
      w->Create(200, 80);
      w->UIWindow::Move((i % 4) * 200, (i / 4) * 60);
      g_windowMgr.AddWindow(w);
      if (i == 1) idle = w;
    }
    return true;
  }
  void Close() {
    g_windowMgr.RemoveAllWindows();
    g_fontMgr.Clear();
    g_textureMgr.ReleaseAll();
    g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(window);
  }
};

double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Runs one frame per iteration and reports its CPU time and its heap allocations.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
  uint64_t allocs = 0;
  double cpu = 0;
  int frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    const double start = CpuMs();
    frame();
    cpu += CpuMs() - start;
    allocs += g_allocations.load() - before;
    ++frames;
  }
  state.counters["cpu_ms_per_frame"] = frames ? cpu / frames : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}

void BM_WindowMgrFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no GL window");
    return;
  }
  int frames = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuMs();
    g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    g_renderer->Clear();
    g_windowMgr.Render();
    cpu += CpuMs() - start;
    g_renderer->DrawScene();
    ++frames;
  }
  state.counters["ui_cpu_ms_per_frame"] = frames ? cpu / frames : 0;
  state.counters["idle_window_redraws"] = scene.idle->draws - 1;  // its first paint only
  scene.Close();
}
BENCHMARK(BM_WindowMgrFrame)->Unit(benchmark::kMillisecond);

// A list of 10,000 rows scrolled by one row a frame beside a chat log of colour-tagged lines that gains one
// line a frame; both repaint every frame into their window's surface.
void BM_ListAndChatLogFrame(benchmark::State& state) {
  // Each view in a dialog of its own size, as the game's windows hold them.
  auto* panel = new TextPanel(false);
  panel->Create(320, 420);
  g_windowMgr.AddWindow(panel);
  auto* chatPanel = new TextPanel(false);
  chatPanel->Create(320, 220);
  g_windowMgr.AddWindow(chatPanel);
  auto* list = new UIListBox;
  list->Init(10, 10, 300, 400, 0);
  panel->AddChild(list);
  char row[96];
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(row, sizeof row, "%05d  a row of the long list with some text in it", i);
    list->AddRow(row);
  }
  auto* chat = new UITextList;
  chat->Init(10, 10, 300, 200, 0);
  chatPanel->AddChild(chat);
  auto line = [&](int i) {
    std::snprintf(row, sizeof row, "^ff8800Player%d^000000 : chat line number %d with a colour tag", i % 50,
                  i);
    return row;
  };
  for (int i = 0; i < 1000; ++i) chat->AddLine(line(i), 0x00FFFFFF, "Player");
  panel->DoDraw(1);
  chatPanel->DoDraw(1);
  int frame = 1000;
  // Warm-up past one halving of the chat log, so every buffer the steady state needs exists.
  for (int i = 0; i < 300; ++i, ++frame) {
    if (list->SendMsg(list->GetVBar(), UM_SCROLL, 1, 0, 0, 0) == 0)
      list->SendMsg(nullptr, UM_SCROLL, -100000, 0, 0, 0);
    chat->AddLine(line(frame), 0x00FFFFFF, "Player");
    panel->DoDraw(0);
    chatPanel->DoDraw(0);
  }
  MeasureFrames(state, [&] {
    if (list->SendMsg(list->GetVBar(), UM_SCROLL, 1, 0, 0, 0) == 0)
      list->SendMsg(nullptr, UM_SCROLL, -100000, 0, 0, 0);
    chat->AddLine(line(frame++), 0x00FFFFFF, "Player");
    panel->DoDraw(0);
    chatPanel->DoDraw(0);
  });
  g_windowMgr.RemoveAllWindows();
  g_fontMgr.Clear();
}
BENCHMARK(BM_ListAndChatLogFrame)->Unit(benchmark::kMicrosecond);

// One character typed into a focused edit box that holds 200 characters, with the box's redraw; every other
// iteration deletes it again so the length stays.
void BM_TypeIntoEditBox(benchmark::State& state) {
  g_codePage = 949;
  CLanguage language;
  g_language = &language;
  auto* panel = new TextPanel(false);
  panel->Create(400, 100);
  g_windowMgr.AddWindow(panel);
  auto* edit = new UIEditCtrl;
  edit->Create(300, 18);
  edit->Move(10, 10);
  panel->AddChild(edit);
  g_windowMgr.SetFocus(edit);
  for (int i = 0; i < 200; ++i) language.OnChar('a' + i % 26, 0);
  for (int i = 0; i < 100; ++i) {
    language.OnChar(i % 2 ? 8 : 'x', 0);
    edit->Invalidate();
    panel->DoDraw(0);
  }
  uint64_t allocs = 0;
  int64_t chars = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    language.OnChar(chars % 2 ? 8 : 'x', 0);
    edit->Invalidate();
    panel->DoDraw(0);
    allocs += g_allocations.load() - before;
    ++chars;
  }
  state.SetItemsProcessed(chars);
  state.counters["allocs_per_char"] = chars ? static_cast<double>(allocs) / static_cast<double>(chars) : 0;
  g_windowMgr.SetFocus(nullptr);
  g_windowMgr.RemoveAllWindows();
  g_language = nullptr;
  g_fontMgr.Clear();
}
BENCHMARK(BM_TypeIntoEditBox)->Unit(benchmark::kMicrosecond);

// The main chat window with both tabs full, gaining 20 public chat lines a frame (each copied to the battle
// tab and to both sub windows) while the reader pages up and down in the normal tab: the window's own work
// and its repaint into its surface.
void BM_ChatWindowFrame(benchmark::State& state) {
  g_windowMgr.Reset();
  g_windowMgr.SetScreenSize(800, 600);
  g_windowMgr.m_chatStickOn = 1;
  g_windowMgr.m_chatWndStatus = 7;
  std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
  auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
  if (!chat) {
    state.SkipWithError("no chat window");
    return;
  }
  char text[96];
  int n = 0;
  auto say = [&] {
    std::snprintf(text, sizeof text, "Player%d : public chat line number %d of the benchmark", n % 50, n);
    ++n;
    AddChatLine(text, 0x00FFFFFF, 1);
  };
  auto frame = [&] {
    for (int i = 0; i < 20; ++i) say();
    chat->SendMsg(nullptr, n / 20 % 2 ? UM_PAGEUP : UM_PAGEDOWN, 0, 0, 0, 0);
    chat->DoDraw(0);
  };
  for (int i = 0; i < 1000; ++i) say();
  // Warm-up past several halvings of every list, so every buffer the steady state needs exists.
  for (int i = 0; i < 100; ++i) frame();
  MeasureFrames(state, frame);
  g_windowMgr.Reset();
  g_fontMgr.Clear();
}
BENCHMARK(BM_ChatWindowFrame)->Unit(benchmark::kMicrosecond);
// The sample folder written and made current, its archive read, the GL device up and the game's tables
// and window records loaded, as the game has them when its windows open.
struct SampleUi {
  std::filesystem::path folder, before;
  plat::ScriptedMessageBoxes boxes;
  Scene scene;
  bool open = false;

  bool Open(benchmark::State& state, const char* name) {
    namespace fs = std::filesystem;
    folder = fs::temp_directory_path() / name;
    before = fs::current_path();
    const std::string command =
        std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder.string() + "\" >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the sample data could not be written");
      return false;
    }
    fs::current_path(folder);
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
    open = true;
    if (!g_fileMgr.AddArchive("sdata.kbf") || !scene.OpenEmpty()) {
      state.SkipWithError("no sample archive or no GL window");
      return false;
    }
    g_session.InitTables();
    InitMsgStringTable();
    ConnectWindowRefreshes();
    g_sessionServices.isGameModeRunning = [] { return true; };
    g_windowMgr.SetDefaultWndInfo();
    return true;
  }
  ~SampleUi() {
    if (!open) return;
    g_sessionServices = SessionServices();
    if (g_renderer) scene.Close();
    g_fileMgr.RemoveAllArchives();
    plat::SetMessageBoxBackend(nullptr);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
  }
};

// Runs the windows' frame (input, process, render into the batch) after the warming frames, and reports
// its CPU time and heap allocations; the batch's draw is not counted.
template <typename Frame>
void MeasureUiFrames(benchmark::State& state, Frame&& frame, int& n, int warmFrames = 200) {
  for (; n < warmFrames; ++n) {  // every picture and glyph loaded, every buffer grown
    frame(n);
    g_renderer->DrawScene();
  }
  uint64_t allocs = 0;
  double cpu = 0;
  int frames = 0;
  for (auto _ : state) {
    const uint64_t count = g_allocations.load();
    const double start = CpuMs();
    frame(n++);
    cpu += CpuMs() - start;
    allocs += g_allocations.load() - count;
    g_renderer->DrawScene();
    ++frames;
  }
  state.counters["ui_cpu_ms_per_frame"] = frames ? cpu / frames : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}

void UiFrame() {
  g_windowMgr.ProcessInput();
  g_windowMgr.OnProcess();
  g_renderer->Clear();
  g_windowMgr.Render();
}

// The inventory with 100 items on its open tab (resized to show as many cells as it can), the item detail
// window on the sword, and the full basic info panel, over the sample data; every frame the HP changes and
// the panel repaints as the status packets make it.
void BM_ItemWindowsFrame(benchmark::State& state) {
  SampleUi ui;
  if (!ui.Open(state, "qel_bench_ui_items")) return;
  // A hundred items of the first tab: the sample potions and apples, then other usable ids.
  std::vector<ItemInfo> items;
  for (int i = 0; i < 100; ++i) {
    ItemInfo item;
    item.SetItemId(i % 3 == 0 ? 545 : i % 3 == 1 ? 512 : 20000 + i);  // the last kind unknown to the tables
    item.m_itemIndex = 2 + i;
    item.m_num = 1 + i * 7;
    item.m_itemType = 0;
    item.m_isIdentified = 1;
    items.push_back(item);
  }
  g_session.UpdateInventoryItems(items);
  ItemInfo sword;
  sword.SetItemId(1101);
  sword.m_itemIndex = 200;
  sword.m_num = 1;
  sword.m_itemType = 4;
  sword.m_isIdentified = 1;
  sword.m_slot[0] = 4010;
  g_session.m_hp = 100, g_session.m_maxHp = 3000, g_session.m_sp = 50, g_session.m_maxSp = 400;
  g_session.m_baseLevel = 50, g_session.m_jobLevel = 30, g_session.m_money = 1234567;
  g_session.m_weight = 8000, g_session.m_maxWeight = 24000;
  UIWindow* basic = g_windowMgr.MakeWindow(WID_BASIC_INFO);
  if (basic && basic->GetHeight() != 120) basic->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  UIWindow* inventory = g_windowMgr.MakeWindow(WID_ITEM);
  UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
  if (!basic || !inventory || !detail) {
    state.SkipWithError("a window is missing");
    return;
  }
  inventory->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, 540, 460, 0);
  inventory->Move(0, 130);
  detail->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&sword), 0, 0, 0);
  detail->Move(500, 130);
  auto frame = [&](int n) {
    g_session.m_hp = 100 + n % 2900;
    g_session.m_sp = 50 + n % 350;
    g_session.RefreshBasicInfo();
    UiFrame();
  };
  int n = 0;
  MeasureUiFrames(state, frame, n);
  state.counters["boxes"] = static_cast<double>(ui.boxes.shown.size());
  // Apart: one whole repaint of the inventory and of the detail window (a count or a list changed).
  const uint64_t count = g_allocations.load();
  const double start = CpuMs();
  constexpr int kRepaints = 100;
  for (int i = 0; i < kRepaints; ++i) {
    inventory->InvalidateAll();
    detail->InvalidateAll();
    frame(n++);
  }
  state.counters["repaint_cpu_ms"] = (CpuMs() - start) / kRepaints;
  state.counters["repaint_allocs"] = static_cast<double>(g_allocations.load() - count) / kRepaints;
  g_session.ClearInventory();
}
BENCHMARK(BM_ItemWindowsFrame)->Unit(benchmark::kMillisecond);

// An NPC shop of 500 items and a storage of 600, both open over the sample data and scrolled a row every
// frame (down to the end, then up again): each scroll repaints the shown rows.
void BM_ShopAndStorageFrame(benchmark::State& state) {
  SampleUi ui;
  if (!ui.Open(state, "qel_bench_ui_shop")) return;
  auto listed = [](int i, int index) {
    ItemInfo item;
    item.SetItemId(i % 3 == 0 ? 501 : i % 3 == 1 ? 512 : 20000 + i);  // the last kind unknown to the tables
    item.m_itemIndex = index;
    item.m_num = 1 + i * 7;
    item.m_itemType = 0;
    item.m_isIdentified = 1;
    item.m_price = item.m_realPrice = 10 + i * 13;
    return item;
  };
  for (int i = 0; i < 500; ++i) g_session.m_shopItems.push_back(listed(i, -1));
  for (int i = 0; i < 600; ++i) g_session.m_storageItems.push_back(listed(i, 2 + i));
  UIWindow* shop = g_windowMgr.MakeWindow(WID_ITEM_SHOP);
  UIWindow* storage = g_windowMgr.MakeWindow(WID_ITEM_STORE);
  if (!shop || !storage) {
    state.SkipWithError("a window is missing");
    return;
  }
  shop->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 0, 0, 0);
  shop->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  storage->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  storage->SendMsg(nullptr, UM_ITEMCOUNT, 600, 600, 0, 0);
  int shopStep = -1, storageStep = -1;  // a wheel notch down is negative
  auto scroll = [](UIWindow* w, int& step) {
    auto* list = static_cast<UIItemListWnd*>(w);
    const int first = list->GetFirstRow();
    list->OnWheel(step);
    if (list->GetFirstRow() == first) {
      step = -step;
      list->OnWheel(step);
    }
  };
  auto frame = [&](int) {
    scroll(shop, shopStep);
    scroll(storage, storageStep);
    UiFrame();
  };
  int n = 0;
  MeasureUiFrames(state, frame, n, 500);  // both lists scrolled through: every item's picture loaded
  state.counters["boxes"] = static_cast<double>(ui.boxes.shown.size());
  g_session.ClearShopItems();
  g_session.m_storageItems.clear();
}
BENCHMARK(BM_ShopAndStorageFrame)->Unit(benchmark::kMillisecond);

// The quest list with 100 quests of 5 objectives each (the records keep three targets; the other two are
// what a server may claim) open on its "all" tab and scrolled a row every frame, and the homunculus window
// updating every frame as its HP, SP, experience and fullness change.
void BM_QuestAndHomunFrame(benchmark::State& state) {
  SampleUi ui;
  if (!ui.Open(state, "qel_bench_ui_quests")) return;
  g_session.m_quests.clear();
  for (int i = 0; i < 100; ++i) {
    QuestInfo q;
    q.m_questId = 7000 + i;
    q.m_isActive = static_cast<uint8_t>(i % 2);
    q.m_huntCount = 5;
    for (int m = 0; m < 3; ++m) {
      q.m_huntIds[m] = 1002 + m;
      q.m_huntCounts[m] = static_cast<int16_t>(i + m);
      std::snprintf(q.m_huntNames[m], sizeof q.m_huntNames[m], "Target %d", m);
    }
    g_session.UpdateQuest(q);
  }
  g_session.m_homunId = 120004, g_session.m_homunState = 6001;
  g_session.m_homunMaxHp = 3000, g_session.m_homunMaxSp = 400, g_session.m_homunNextExp = 90000;
  UIWindow* quests = g_windowMgr.MakeWindow(WID_QUEST);
  UIWindow* homun = g_windowMgr.MakeWindow(WID_HOMUN_INFO);
  if (!quests || !homun) {
    state.SkipWithError("a window is missing");
    return;
  }
  quests->SendMsg(nullptr, UM_TAB_SELECTED, 2, 0, 0, 0);
  homun->Move(300, 100);
  int step = 1;
  auto frame = [&](int n) {
    if (quests->SendMsg(nullptr, UM_SCROLL, step, 0, 0, 0) == 0) {
      step = -step;
      quests->SendMsg(nullptr, UM_SCROLL, step, 0, 0, 0);
    }
    g_session.m_homunHp = 100 + n % 2900;
    g_session.m_homunSp = 50 + n % 350;
    g_session.m_homunExp = n % 90000;
    g_session.m_homunHunger = n % 100;
    homun->Invalidate();
    UiFrame();
  };
  int n = 0;
  MeasureUiFrames(state, frame, n);
  state.counters["boxes"] = static_cast<double>(ui.boxes.shown.size());
  g_windowMgr.DeleteWindow(WID_QUEST);
  g_windowMgr.DeleteWindow(WID_HOMUN_INFO);
  g_session.m_quests.clear();
  g_session.m_homunId = 0;
}
BENCHMARK(BM_QuestAndHomunFrame)->Unit(benchmark::kMillisecond);

// The guild window's member page with 76 members (every third logged in), scrolled a row every frame (down to
// the end, then up again), beside the party window's party tab with 12 members whose HP changes every frame.
void BM_GuildMembersAndPartyFrame(benchmark::State& state) {
  SampleUi ui;
  if (!ui.Open(state, "qel_bench_ui_guild")) return;
  g_guildInfo.Reset();
  g_guildInfo.m_guildId = 77;
  g_guildInfo.m_name = "Lanterns";
  g_guildInfo.m_masterName = "Keeper";
  g_guildInfo.m_isMaster = 1;
  g_guildInfo.m_menuFlags = -1;
  for (int i = 0; i < 5; ++i) g_guildInfo.m_positionTitles[i] = "Position " + std::to_string(i);
  for (int i = 0; i < 76; ++i) {
    GuildMemberInfo m;
    m.m_aid = 2000100 + static_cast<uint32_t>(i);
    m.m_gid = 150100 + static_cast<uint32_t>(i);
    m.m_name = i == 0 ? "Keeper" : "Member " + std::to_string(i);
    m.m_job = i % 7;
    m.m_sex = i % 2;
    m.m_hairStyle = 1 + i % 3;
    m.m_positionId = i == 0 ? 0 : 1 + i % 4;
    m.m_positionTitle = g_guildInfo.m_positionTitles[m.m_positionId];
    m.m_level = 10 + i;
    m.m_memo = "memo " + std::to_string(i);
    m.m_contributedExp = 100 * i;
    m.m_online = i % 3 == 0 ? 1 : 0;
    g_guildInfo.m_members.push_back(m);
  }
  g_guildInfo.RecalcMemberShares();
  g_session.m_isPartyLeader = 1;
  for (int i = 0; i < 12; ++i) {
    PartyMemberInfo p;
    p.m_isValid = 1;
    p.m_aid = 2000100 + static_cast<uint32_t>(i);
    p.m_characterName = i == 0 ? "Keeper" : "Member " + std::to_string(i);
    p.m_mapName = "sample_town.gat";
    p.m_role = i == 0 ? 0 : 1;
    g_session.UpdatePartyMember(p);
  }
  UIWindow* members = g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
  UIWindow* party = g_windowMgr.MakeWindow(WID_MESSENGER_GROUP);
  if (!members || !party) {
    state.SkipWithError("a window is missing");
    return;
  }
  party->SendMsg(nullptr, UM_COMMAND, UIMessengerGroupWnd::kTabRadio, 2, 0, 0);
  members->Move(0, 100);
  party->Move(420, 100);
  int step = 1;
  auto frame = [&](int n) {
    if (members->SendMsg(nullptr, UM_SCROLL, step, 0, 0, 0) == 0) {
      step = -step;
      members->SendMsg(nullptr, UM_SCROLL, step, 0, 0, 0);
    }
    for (int i = 0; i < 12; ++i)
      party->SendMsg(nullptr, UM_COMMAND, UIMessengerGroupWnd::kHpUpdate, 2000100 + i, 100 + (n + i) % 900,
                     1000);
    party->Invalidate();  // the HP packets repaint the window (without a world the bars keep their place)
    UiFrame();
  };
  int n = 0;
  MeasureUiFrames(state, frame, n);
  state.counters["boxes"] = static_cast<double>(ui.boxes.shown.size());
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);
  g_windowMgr.DeleteWindow(WID_MESSENGER_TABS);
  for (int i = 0; i < 12; ++i)
    g_session.RemovePartyMemberByName(i == 0 ? "Keeper" : "Member " + std::to_string(i));
  g_session.m_isPartyLeader = 0;
  g_guildInfo.Reset();
}
BENCHMARK(BM_GuildMembersAndPartyFrame)->Unit(benchmark::kMillisecond);

// The mailbox with 100 mails, turned a page (seven rows) every frame, to the last page and back.
void BM_MailboxFrame(benchmark::State& state) {
  SampleUi ui;
  if (!ui.Open(state, "qel_bench_ui_mail")) return;
  g_mailAuction.mails.clear();
  for (int i = 0; i < 100; ++i) {
    MailEntry m;
    m.mailId = 1000 + static_cast<uint32_t>(i);
    m.title = "Mail number " + std::to_string(i);
    m.sender = i % 2 ? "Town Swordsman" : "Smith";
    m.isRead = static_cast<uint8_t>(i % 3 == 0);
    m.sentTime = 1700000000u + static_cast<uint32_t>(i) * 3600u;
    g_mailAuction.mails.push_back(m);
  }
  UIWindow* mail = g_windowMgr.MakeWindow(WID_MAIL_WRITE);
  if (!mail) {
    state.SkipWithError("the mailbox is missing");
    return;
  }
  mail->SendMsg(nullptr, UM_MAIL_SHOW_LIST, 0, 0, 0, 0);
  int link = UIMailWriteWnd::ID_NEXT_PAGE;
  auto frame = [&](int) {
    const int page = static_cast<UIMailWriteWnd*>(mail)->GetListPage();
    mail->SendMsg(nullptr, UM_LINK_LCLICK, link, 0, 0, 0);
    if (static_cast<UIMailWriteWnd*>(mail)->GetListPage() == page) {
      link =
          link == UIMailWriteWnd::ID_NEXT_PAGE ? UIMailWriteWnd::ID_PREV_PAGE : UIMailWriteWnd::ID_NEXT_PAGE;
      mail->SendMsg(nullptr, UM_LINK_LCLICK, link, 0, 0, 0);
    }
    UiFrame();
  };
  int n = 0;
  MeasureUiFrames(state, frame, n);
  state.counters["boxes"] = static_cast<double>(ui.boxes.shown.size());
  g_windowMgr.DeleteWindow(WID_MAIL_WRITE);
  g_mailAuction.mails.clear();
}
BENCHMARK(BM_MailboxFrame)->Unit(benchmark::kMillisecond);

// The auction window's search result with 100 rows of the sample items, a new result arriving every frame
// (the rows shifted by one) as the zone's list packets bring it.
void BM_AuctionListFrame(benchmark::State& state) {
  SampleUi ui;
  if (!ui.Open(state, "qel_bench_ui_auction")) return;
  auto row = [](int i) {
    AuctionEntry e;
    e.auctionId = 5000 + static_cast<uint32_t>(i);
    e.seller = i % 2 ? "Town Swordsman" : "Smith";
    e.itemId = static_cast<uint16_t>(i % 3 == 0 ? 501 : i % 3 == 1 ? 1101 : 20000 + i);
    e.itemType = i % 3 == 1 ? 4 : 0;
    e.count = static_cast<uint16_t>(1 + i % 10);
    e.isIdentified = 1;
    e.price = 100u + static_cast<uint32_t>(i) * 37u;
    e.buyNowPrice = e.price * 3;
    e.buyer = i % 4 ? "" : "Bidder";
    e.endTime = 1700000000u + static_cast<uint32_t>(i) * 600u;
    return e;
  };
  UIWindow* auction = g_windowMgr.MakeWindow(WID_AUCTION);
  if (!auction) {
    state.SkipWithError("the auction window is missing");
    return;
  }
  auto frame = [&](int n) {
    g_mailAuction.auctions.clear();
    for (int i = 0; i < 100; ++i) g_mailAuction.auctions.push_back(row(i + n % 100));
    auction->SendMsg(nullptr, UM_REFRESH, 1, 20, 0, 0);
    UiFrame();
  };
  int n = 0;
  MeasureUiFrames(state, frame, n);
  state.counters["boxes"] = static_cast<double>(ui.boxes.shown.size());
  g_windowMgr.DeleteWindow(WID_AUCTION);
  g_mailAuction.auctions.clear();
}
BENCHMARK(BM_AuctionListFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
