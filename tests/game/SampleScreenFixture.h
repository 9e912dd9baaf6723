// Stays on the sample town as the sample run has it on its 640 x 480 screen: the sample's service (its
// language, message texts and fonts), a scripted mouse, the zone's residents, the character's things and
// the second player's dealings; the test body runs as the game mode's loop.
#pragma once

#include "GameFixture.h"
#include "ZoneResidents.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "game/GameMode.h"
#include "platform/MouseDevice.h"
#include "session/GuildInfo.h"
#include "session/SessionServices.h"
#include "ui/UIWindowMgr.h"
#include "world/World.h"

#include <functional>
#include <memory>
#include <string>

class SampleScreenTest : public SampleStayTest {
 protected:
  SampleScreenTest() { m_windowWidth = 640, m_windowHeight = 480; }
  void SetUp() override {
    SampleStayTest::SetUp();
    if (HasFatalFailure()) return;
    // The sample's service, as the run starts it: its language, its message texts and its fonts.
    LoadClientInfo("sclientinfo.xml");
    // Connected first, as the run connects them: the session's tables take their texts (the chat macros, the
    // card and map names) from the sample's message table, not from the built-in Korean one.
    ConnectSessionServices();
    g_session.InitTables();
    InitMsgStringTable();
    // The character the run chooses at character select: the session's name before one is chosen is a
    // placeholder of the Korean code page, which no window of a stay shows.
    g_session.SetCharName(testserver::kSampleCharName);
    g_session.m_accountId = testserver::kSampleAccountId;
    g_session.SetStartPos(testserver::kSampleStartX, testserver::kSampleStartY, 0);
    auto device = std::make_unique<plat::ScriptedMouse>();
    m_mouse = device.get();
    g_mouse.Init(std::move(device));
    g_mouse.SetScreenSize(640, 480);
    g_windowMgr.SetDefaultWndInfo();
  }
  void TearDown() override {
    g_windowMgr.SetModifiers(0);
    g_windowMgr.RemoveAllWindows();
    g_session.ClearPartyList();
    g_guildInfo.Reset();
    g_session.m_isPartyLeader = 0;
    g_session.m_homunId = 0;
    ResetClientInfo();
    g_sessionServices = SessionServices();
    g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
    SampleStayTest::TearDown();
  }
  // A stay on the sample town, as the mode manager's current mode (so the windows reach it), with the zone's
  // residents (the homunculus among them), the character's numbers (and levels gained on command) and the
  // second player's party and guild dealings; the body runs once the residents are there (first, when
  // given, before they come).
  void Stay(const std::function<void(CGameMode&)>& body, const std::function<void(CGameMode&)>& first = {}) {
    Connect();
    server.EnableResidents(true);
    server.EnableSocial(true);
    server.EnableInventory(true);
    server.StartSample();
    BodyStayMode::RunOn((std::string(testserver::kSampleMap) + ".rsw").c_str(), [&](CGameMode& mode) {
      ASSERT_NE(mode.GetWorld(), nullptr);
      if (first) first(mode);
      ASSERT_TRUE(PumpUntil(
          mode, [&] { return mode.GetWorld()->GetActorByAid(testserver::kResidentHomun) != nullptr; }));
      Frames(mode, 10);
      body(mode);
    });
  }
  void Frames(CGameMode& mode, int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(16);
      mode.OnUpdate();
    }
  }

  plat::ScriptedMouse* m_mouse = nullptr;  // owned by g_mouse
};
