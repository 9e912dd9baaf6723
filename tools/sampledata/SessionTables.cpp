// Writes the session's game tables (items, cards, skills, maps) into a data folder.
#include "SessionTables.h"

#include "session/SkillIdNames.h"
#include "session/SkillInfo.h"

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the tables as text in memory and writes each one to its own file in a data folder.
// TableText collects the rows; a writer fills several of them in one loop, so an id gets matching
// rows in each table it belongs to, then writes them joined by &&, which stops at the first file
// that fails. Skills named by hand pass through both WriteSkills and WriteSkillTree, and world-map
// places through WriteMaps. WriteSessionTables creates the folder before the writers run;
// WriteQuestTable does not, so its folder has to exist already.
class TableText {
 public:
  // Each field ends with "#", the last one too: {"501", "x"} becomes "501#x#". Nothing escapes a
  // "#" inside a field, so it would split the field in two.
  TableText& Row(std::initializer_list<std::string> fields) {
    for (const std::string& f : fields) m_text += f + "#";
    m_text += "\r\n";
    return *this;
  }
  TableText& Line(const std::string& line) {
    m_text += line + "\r\n";
    return *this;
  }
  // Binary mode keeps "\r\n" as it is; text mode on Windows would write "\r\r\n". If the file
  // cannot be opened, the stream is already in a failed state and the result is false.
  bool WriteTo(const fs::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << m_text;
    return static_cast<bool>(out);
  }

 private:
  std::string m_text;
};

// Item ids: weapons from 1201, armour from 2301, usable items from 501 and
// others from 20000, the kinds cycling; past 400 items, ids from 30000.
int ItemId(int i) {
  // The index itself is added, so item 400 gets 30400. Below that each kind has 100 ids (501 to
  // 600, for example), so the ranges do not meet.
  if (i >= 400) return 30000 + i;
  switch (i % 4) {
    case 0:
      return 1201 + i / 4;
    case 1:
      return 2301 + i / 4;
    case 2:
      return 501 + i / 4;
    default:
      return 20000 + i / 4;
  }
}

}  // namespace

// Built from the running number, not from the item id. It stands outside the unnamed namespace
// because the header offers it to other code, which thus gets the same names as the tables.
std::string ItemResName(int i, bool identified) {
  return (identified ? "item_" : "thing_") + std::to_string(i);
}

namespace {

bool WriteItems(const fs::path& dir, int count) {
  TableText item, slots, wear, params, res, idRes, cards, prefix, postfix, illust, books, metal;
  for (int i = 0; i < count; ++i) {
    int id = ItemId(i);
    std::string n = std::to_string(i);
    // Line adds no "#", so the description field runs over two lines and ends after the weight.
    item.Row({std::to_string(id), "Sample_Item_" + n}).Line("A sample item.").Row({"Weight : 10"});
    // Items 4, 9, 14 and so on carry one marker row in place of an unidentified name and
    // description.
    if (i % 5 == 4) {
      item.Row({"idenitfied equal unidentified"});
    } else {
      item.Row({"Unknown_Thing_" + n}).Row({"Not yet identified."});
    }
    res.Row({std::to_string(id), ItemResName(i, false)});
    idRes.Row({std::to_string(id), ItemResName(i, true)});
    // Remainders 0 and 1 are the weapons and armour of ItemId, and only they get equipment rows.
    // Item 61 is armour 2316 with one slot and the parameters 21 and 5.
    if (i % 4 < 2) {
      slots.Row({std::to_string(id), std::to_string(i % 4)});
      wear.Row({std::to_string(id), i % 4 == 0 ? "2" : "16"});
      params.Row({std::to_string(id), std::to_string(10 + i % 50), std::to_string(i % 7)});
    }
  }
  // There are at least four cards, even for no items; 120 items give 12.
  const int cardCount = count < 40 ? 4 : count / 10;
  for (int c = 0; c < cardCount; ++c) {
    int id = 4001 + c;
    std::string n = std::to_string(c);
    item.Row({std::to_string(id), "Card_" + n}).Row({"A card."}).Row({"idenitfied equal unidentified"});
    cards.Row({std::to_string(id)});
    illust.Row({std::to_string(id), "card_art_" + n});
    prefix.Row({std::to_string(id), c % 2 ? "of Strength" : "Fiery"});
    // The prefix table holds the wording of every card; the odd cards are listed here as well.
    if (c % 2) postfix.Row({std::to_string(id)});
  }
  books.Row({"7001"});
  metal.Line("1").Line("Iron_Ore").Line("2").Line("Steel");
  return item.WriteTo(dir / "item.txt") && slots.WriteTo(dir / "itemSlotCountTable.txt") &&
         wear.WriteTo(dir / "itemSlotTable.txt") && params.WriteTo(dir / "itemParamTable.txt") &&
         res.WriteTo(dir / "Num2ItemResNameTable.txt") && idRes.WriteTo(dir / "IdNum2ItemResNameTable.txt") &&
         cards.WriteTo(dir / "CardItemNameTable.txt") && prefix.WriteTo(dir / "CardPrefixNameTable.txt") &&
         postfix.WriteTo(dir / "CardPostfixNameTable.txt") &&
         illust.WriteTo(dir / "Num2CardIllustNameTable.txt") &&
         books.WriteTo(dir / "BookItemNameTable.txt") && metal.WriteTo(dir / "MetalProcessItemList.txt");
}

// The id names that the skill tables know, general names first.
std::vector<std::string> KnownSkillNames() {
  // The builders run before the loops below read the global name tables.
  BuildSkillIdNames();
  BuildGuildSkillIdNames();
  BuildHomunSkillIdNames();
  BuildMercSkillIdNames();
  std::vector<std::string> names;
  for (size_t i = 1; i < g_skillIdNames.size(); ++i) {
    // The conversion to a string compares the text, not a pointer. Undefined ids are left out, so
    // a position in the result is not a skill id.
    if (std::string(g_skillIdNames[i]) != "Skill not defined !!") names.emplace_back(g_skillIdNames[i]);
  }
  for (const char* n : g_guildSkillIdNames) names.emplace_back(n);
  for (size_t i = 1; i < g_homunSkillIdNames.size(); ++i) names.emplace_back(g_homunSkillIdNames[i]);
  for (size_t i = 1; i < g_mercSkillIdNames.size(); ++i) names.emplace_back(g_mercSkillIdNames[i]);
  return names;
}

// The result points into the caller's vector and holds only while that vector is unchanged;
// nullptr means the skill is not named by hand.
const NamedSkill* FindNamed(const std::vector<NamedSkill>& named, const std::string& idName) {
  for (const NamedSkill& n : named)
    if (n.idName == idName) return &n;
  return nullptr;
}

// One skill's rows: its name, its description and its SP costs (none for an empty list).
void SkillRows(TableText& names, TableText& desc, TableText& sp, const std::string& idName,
               const std::string& name, const std::vector<std::string>& description,
               const std::vector<int>& costs) {
  names.Row({idName, name});
  desc.Row({idName});
  // The description window shows only these lines: the first one names the skill (with its blanks).
  std::string title = name;
  // Only the copy for the description is changed; the name table keeps its "_".
  for (char& c : title)
    if (c == '_') c = ' ';
  desc.Line(title);
  for (const std::string& line : description) desc.Line(line);
  // Costs of 10 and 12 give "ID#10#12#". With no costs the row is still written, as the id alone.
  std::string line = idName + "#";
  for (int cost : costs) line += std::to_string(cost) + "#";
  sp.Line(line);
}

bool WriteSkills(const fs::path& dir, int count, const std::vector<NamedSkill>& named) {
  const std::vector<std::string> names = KnownSkillNames();
  TableText nameTable, desc, sp;
  for (int i = 0; i < count; ++i) {
    // The names are used again from the start when count exceeds their number, so an id name can
    // then occur twice. The remainder needs at least one known name.
    const std::string& idName = names[static_cast<size_t>(i) % names.size()];
    // The skill's own rows follow after the loop. A skipped turn still counts, so fewer generic
    // rows than count can result.
    if (FindNamed(named, idName)) continue;
    std::vector<int> costs;
    // Skills 2, 5, 8 and so on have no costs per level; the others cost 10 at level 1 and 28 at
    // level 10.
    if (i % 3 != 2) {
      for (int level = 1; level <= 10; ++level) costs.push_back(8 + 2 * level);
    }
    SkillRows(nameTable, desc, sp, idName, "Skill_Number_" + std::to_string(i),
              {"Max Level: 10", "A sample skill description."}, costs);
  }
  // Named skills are all written, whatever count is.
  for (const NamedSkill& n : named)
    SkillRows(nameTable, desc, sp, n.idName, n.name, n.description, n.spByLevel);
  return nameTable.WriteTo(dir / "skillnametable.txt") && desc.WriteTo(dir / "skilldesctable2.txt") &&
         sp.WriteTo(dir / "leveluseskillspamount.txt");
}

bool WriteMaps(const fs::path& dir, int count, const std::vector<WorldMapPlace>& places) {
  TableText names, lights, music, indoor, view, fog, pos, info;
  // Fewer than three maps share one group, so no group is left empty.
  const int groups = count < 3 ? 1 : 3;
  // The number of groups heads the file, so the group of the places has to be counted before its
  // rows exist: five maps and some places give "4@".
  pos.Line(std::to_string(groups + (places.empty() ? 0 : 1)) + "@");
  for (int i = 0; i < count; ++i) {
    std::string map = "sample_" + std::to_string(i);
    names.Row({map + ".rsw", "Sample_Field_" + std::to_string(i)});
    lights.Row({map + ".rsw", i % 2 ? "off" : "on"});
    music.Row({map + ".rsw", "bgm\\" + std::to_string(1 + i % 20) + ".mp3"});
    if (i % 4 == 3) indoor.Row({map + ".rsw"});
    view.Row({map + ".rsw", "-45", "300", "0", "-55", "-35", "230", "400", "0", "1"});
    fog.Row({map + ".rsw", "0.1", "0.9", "0xffc0c0c0", "0.3"});
    // Multiplying before dividing spreads the maps evenly: five maps fall into groups 0, 0, 1, 1,
    // 2. Dividing first would put them all into group 0.
    int group = i * groups / count;
    // Squares of 30 on a grid of 40, twenty to a row: map 45 lies at 200, 80. From map 400 on the
    // cells repeat.
    int x = 40 * (i % 20), y = 40 * (i / 20 % 20);
    pos.Row({std::to_string(group), map + ".rsw", std::to_string(x), std::to_string(y),
             std::to_string(x + 30), std::to_string(y + 30)});
  }
  // The places form the last group, after the numbered maps.
  for (const WorldMapPlace& p : places) {
    names.Row({p.map + ".rsw", p.displayName});
    // The numbered groups run from 0 to groups - 1, so groups is the next free number. Places get
    // no rows in the light, music, view or fog tables.
    pos.Row({std::to_string(groups), p.map + ".rsw", std::to_string(p.left), std::to_string(p.top),
             std::to_string(p.right), std::to_string(p.bottom)});
  }
  info.Line("// map property table: 30 rows of 20 values");
  // Every value is 0 except the tenth of the second row.
  for (int row = 0; row < 30; ++row) {
    std::string line;
    for (int col = 0; col < 20; ++col)
      line += (col ? " " : "") + std::to_string(row == 1 && col == 9 ? 1 : 0);
    info.Line(line);
  }
  return names.WriteTo(dir / "mapNameTable.txt") && lights.WriteTo(dir / "mapObjLightTable.txt") &&
         music.WriteTo(dir / "mp3NameTable.txt") && indoor.WriteTo(dir / "indoorRswTable.txt") &&
         view.WriteTo(dir / "ViewPointTable.txt") && fog.WriteTo(dir / "fogParameterTable.txt") &&
         pos.WriteTo(dir / "mapPosTable.txt") && info.WriteTo(dir / "MapInfoTable.scp");
}

}  // namespace

namespace {

// The skill tree of the novice (job 0), a first job (1) and its second job
// (7), and the job inheritance between them.
bool WriteSkillTree(const fs::path& dataDir, const std::vector<NamedSkill>& named) {
  auto name = [](int id) { return std::string(GetSkillIdName(id)); };
  TableText tree;
  tree.Line("0").Line("{");
  // A novice skill named by hand is placed by its own treePosition instead, and with -1 it is not
  // in the tree at all.
  if (!FindNamed(named, name(1))) tree.Line(name(1) + "#0#9@");
  for (const NamedSkill& n : named)
    if (n.treePosition >= 0)
      tree.Line(n.idName + "#" + std::to_string(n.treePosition) + "#" + std::to_string(n.maxLevel) + "@");
  tree.Line("}").Line("1").Line("{");
  // Skills 2 to 7 take cells 1 to 6. These rows hold one number more than those of the other two
  // jobs, between the cell and the final 10.
  for (int i = 0; i < 6; ++i)
    tree.Line(name(2 + i) + "#" + std::to_string(i + 1) + "#" + std::to_string(i) + "#10@");
  tree.Line("}").Line("7").Line("{");
  // Skills 8 to 13 are set seven cells apart, from 0 to 35.
  for (int i = 0; i < 6; ++i) tree.Line(name(8 + i) + "#" + std::to_string(i * 7) + "#5@");
  tree.Line("}");
  TableText inherit;
  inherit.Line("1#0#").Line("7#1#");
  return tree.WriteTo(dataDir / "skilltreeview.txt") && inherit.WriteTo(dataDir / "JobInheritList.txt");
}

// Monster and pet lines and the skill animation of a few monsters (stored
// plain: the sample client is not on the Korean service).
bool WriteTalkTables(const fs::path& dataDir) {
  TableText monsters;
  monsters.Line("<enemy_monster_talk_table>");
  // Both monsters get the same lines, but only the scorpion has an entry in the action table
  // below.
  for (const char* monster : {"scorpion", "bigasa"}) {
    monsters.Line(std::string("<") + monster + ">");
    monsters.Line("<attack>Take that!</attack><attack>Hyah!</attack>");
    monsters.Line("<castskill><28>Feel my power!</28></castskill>");
    monsters.Line("<hp25>Not yet...</hp25><dead>Argh...</dead>");
    monsters.Line(std::string("</") + monster + ">");
  }
  monsters.Line("</enemy_monster_talk_table>");
  TableText pets;
  pets.Line("<monster_talk_table><pitogoma>");
  for (const char* level : {"hungry", "bit_hungry", "noting", "full", "so_full"})
    pets.Line(std::string("<") + level +
              "><feeding>Yum!</feeding><stand>...</stand><connect>Hello!</connect></" + level + ">");
  pets.Line("</pitogoma></monster_talk_table>");
  TableText actions;
  actions.Line(
      "<Monster_Action_Table><scorpion><_28><action>3</action><loopType>0</loopType></_28></scorpion>");
  actions.Line("</Monster_Action_Table>");
  return monsters.WriteTo(dataDir / "MonsterTalkTable.xml") && pets.WriteTo(dataDir / "PetTalkTable.xml") &&
         actions.WriteTo(dataDir / "MonsterSkillInfo.xml");
}

}  // namespace

bool WriteSessionTables(const fs::path& dataDir, const SessionTableSizes& sizes,
                        const std::vector<NamedSkill>& named, const std::vector<WorldMapPlace>& places) {
  // The error code keeps create_directories from throwing. It is not read: without the folder the
  // first file cannot be opened, and the result is false.
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  return WriteItems(dataDir, sizes.items) && WriteSkills(dataDir, sizes.skills, named) &&
         WriteMaps(dataDir, sizes.maps, places) && WriteSkillTree(dataDir, named) && WriteTalkTables(dataDir);
}

bool WriteQuestTable(const fs::path& dataDir, const std::vector<QuestText>& quests) {
  TableText table;
  // A quest is one row of six fields, with the icon's name in both the third and the fourth.
  for (const QuestText& q : quests)
    table.Row({std::to_string(q.id), q.title, q.icon, q.icon, q.description, q.summary});
  return table.WriteTo(dataDir / "questID2display.txt");
}
