// Fixture of the skill windows: the skill and item tables of a few skills and one potion, their icons and the
// windows' pictures (each in its own colour), the session's skill lists, and a recording mode standing for
// the game mode.
#pragma once

#include "../../UIArtFixture.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/SkillIdNames.h"
#include "session/SkillInfo.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <array>
#include <string>
#include <vector>

namespace skillart {
// Colours of the pictures (0xRRGGBB) the pixel checks look for.
constexpr uint32_t kBarBg = 0x405060, kBolt = 0xE03020, kHeal = 0x30C040, kBuff = 0x2040E0,
                   kPassive = 0x909000, kHomun = 0xC020C0, kMerc = 0x20C0C0, kPotion = 0xD0D020,
                   kDelay = 0x101010, kNoSkill = 0x707070, kFallback = 0x603000;
}  // namespace skillart

// The skills of the fixture: id, target kind, level, SP cost, upgradable, maximum level, tree cell, colour.
struct TableSkill {
  int id;
  uint32_t target;
  int level, sp, upgradable, maxLevel, cell;
  uint32_t color;
};
inline const std::vector<TableSkill>& TableSkills() {
  static const std::vector<TableSkill> skills = {
      {5, 1, 3, 12, 1, 10, 0, skillart::kBolt},      // an attack skill with SP by level
      {28, 16, 2, 10, 1, 10, 1, skillart::kHeal},    // aimed at players
      {29, 4, 1, 18, 0, 10, 9, skillart::kBuff},     // used at once on its user
      {2, 0, 4, 0, 1, 10, 2, skillart::kPassive},    // passive
      {8001, 4, 2, 15, 1, 5, -1, skillart::kHomun},  // the homunculus's
      {8201, 1, 1, 20, 0, 5, -1, skillart::kMerc},   // the mercenary's
  };
  return skills;
}

// The recording mode that also keeps a copy of every skill record it is handed (the sender's record lives
// only for the call).
class SkillRecordingMode : public RecordingMode {
 public:
  intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
    if ((message == MM_SKILL_FROM_SLOT || message == MM_SELECT_SKILL) && a)
      s_skills.push_back(*reinterpret_cast<const SkillInfo*>(message == MM_SELECT_SKILL ? b : a));
    if ((message == MM_DRAG_SKILL || message == MM_DRAG_SKILL2 || message == MM_DRAG_SKILL3) && b)
      s_names.emplace_back(reinterpret_cast<const char*>(b));
    return RecordingMode::SendMsg(message, a, b, c);
  }
  static inline std::vector<SkillInfo> s_skills;
  static inline std::vector<std::string> s_names;
};

class SkillWndTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    InitMsgStringTable();
    ConnectSessionServices();
    LoadSkillTables();  // the id names of every range, for the files below
    std::string names, amounts, desc;
    for (const TableSkill& t : TableSkills()) {
      const std::string id = GetSkillIdName(t.id);
      names += id + "#Skill_" + std::to_string(t.id) + "#\r\n";
      Picture("유저인터페이스/item/" + id + ".bmp", 24, 24, t.color);
    }
    amounts =
        std::string(GetSkillIdName(5)) + "#8#10#12#14#@#\r\n" + GetSkillIdName(8001) + "#15#20#25#@#\r\n";
    Table("skillnametable.txt", names);
    Table("leveluseskillspamount.txt", amounts);
    Table("skilldesctable2.txt", std::string(GetSkillIdName(5)) + "#\r\nHurls a bolt.#\r\n");
    LoadSkillTables();
    Table("item.txt", "501#Ember_Potion#\r\nA potion.#\r\nUnknown_Potion#\r\nNot identified.#\r\n");
    Table("IdNum2ItemResNameTable.txt", "501#ember_potion#\r\n");
    Table("Num2ItemResNameTable.txt", "501#ember_potion#\r\n");
    LoadItemTables();
    Picture("유저인터페이스/item/ember_potion.bmp", 24, 24, skillart::kPotion);
    Picture("유저인터페이스/item/앙햐샬귭머리핀.bmp", 24, 24, skillart::kDelay);
    Picture("유저인터페이스/item/qj_totutonulasofe.bmp", 24, 24, skillart::kFallback);
    Picture("유저인터페이스/basic_interface/shortitem_bg.bmp", 280, 34, skillart::kBarBg);
    Picture("유저인터페이스/basic_interface/no_skill.bmp", 24, 24, skillart::kNoSkill);
    for (const char* name :
         {"sys_close_off", "sys_close_on", "sys_mini_off", "sys_mini_on", "sys_base_off", "sys_base_on"})
      Picture(std::string("유저인터페이스/basic_interface/") + name + ".bmp", 11, 11, 0x808080);
    for (const char* name : {"skill_up_a", "skill_up_b", "skill_up_c", "arw_left", "arw_right"})
      Picture(std::string("유저인터페이스/basic_interface/") + name + ".bmp", 12, 12, 0xA0A0A0);
    for (const char* name :
         {"btn_apply", "btn_apply_a", "btn_apply_b", "btn_reset", "btn_reset_a", "btn_reset_b", "btn_use",
          "btn_use_a", "btn_use_b", "btn_close", "btn_close_a", "btn_close_b"})
      Picture(std::string("유저인터페이스/") + name + ".bmp", 42, 20, 0xB0B0B0);
    g_windowMgr.SetDefaultWndInfo();
    ClearSession();
  }
  void TearDown() override {
    ClearSession();
    g_sessionServices = SessionServices();
    UIArtTest::TearDown();
  }
  void Table(const std::string& name, const std::string& text) { m_dir.Write("data/" + name, text); }

  static SkillInfo Skill(const TableSkill& t) {
    SkillInfo s;
    s.m_isValid = 1;
    s.m_skillId = t.id;
    s.m_targetKind = t.target;
    s.m_level = t.level;
    s.m_spCost = t.sp;
    s.m_upgradable = t.upgradable;
    s.m_maxLevel = t.maxLevel;
    s.m_treePosition = t.cell;
    s.m_idName = GetSkillIdName(t.id);
    return s;
  }
  // The fixture's skills in the session: the player's in the lists and on tab 0 of the tree.
  static void LearnSkills() {
    for (const TableSkill& t : TableSkills()) {
      const SkillInfo s = Skill(t);
      if (t.id >= 8200) {
        g_session.m_mercSkills.push_back(s);
      } else if (t.id >= 8000) {
        g_session.m_homunSkills.push_back(s);
      } else {
        g_session.m_skills.push_back(s);
        g_session.m_skillTreeSkills[0].push_back(s);
        g_session.m_skillTreePositions[0].push_back(t.cell);
      }
    }
  }
  static void ClearSession() {
    g_session.ClearInventory();
    g_session.m_skills.clear();
    g_session.m_homunSkills.clear();
    g_session.m_mercSkills.clear();
    for (int g = 0; g < 2; ++g)
      g_session.m_skillTreeSkills[g].clear(), g_session.m_skillTreePositions[g].clear();
    g_session.ClearShortcutRecords();
    g_session.m_shortcutPage = 0;
    g_session.m_skillDelays.clear();
    g_session.m_isBattleMode = 0;
    g_session.m_skillPoints = 0;
    g_session.m_homunSkillPoints = 0;
    g_session.m_mannerValue = 0;
    for (auto& v : g_session.m_skillUseLevels) v = 0;
    for (auto& v : g_session.m_homunSkillUseLevels) v = 0;
    for (auto& v : g_session.m_mercSkillUseLevels) v = 0;
  }
  static ItemInfo Potion(int index, int count) {
    ItemInfo item;
    item.SetItemId(501);
    item.m_itemIndex = index;
    item.m_num = count;
    item.m_itemType = 0;
    item.m_isIdentified = 1;
    return item;
  }
  // Runs the body in a recording game mode; the skill records handed over are kept in skills.
  std::vector<std::array<intptr_t, 4>> InGame(std::function<void(RecordingMode&)> body) {
    SkillRecordingMode::s_skills.clear();
    SkillRecordingMode::s_names.clear();
    std::vector<std::array<intptr_t, 4>> sent;
    RecordingMode::s_body = [&](RecordingMode& mode) {
      body(mode);
      sent = mode.sent;
    };
    g_modeMgr.SetModeFactory(
        [](int) -> std::unique_ptr<CMode> { return std::make_unique<SkillRecordingMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    skills = SkillRecordingMode::s_skills;
    names = SkillRecordingMode::s_names;
    return sent;
  }
  std::vector<SkillInfo> skills;
  std::vector<std::string> names;
};
