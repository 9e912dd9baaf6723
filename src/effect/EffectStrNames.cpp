// The ".str" animation that each effect id plays, with its reduced variant and its numbered variants.
#include "effect/Effect.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Maps an effect id to the ".str" animation file it plays. The rows form a constant table that is
// searched by id for a single lookup and walked in full when the names are listed. Both ways out
// convert the UTF-8 text of a row through plat::Cp949, so callers never see the stored form. The
// lookup leaves a "%d" in the name for the caller to fill in, while the listing spells out each
// numbered variant itself. Nothing here changes after start-up, so the two entry points can be
// called in either order.
struct StrRow {
  // The search key: rows must stay in ascending order of id with no id twice, because FindRow does
  // a binary search. A row put in out of order can make itself or its neighbours impossible to
  // find.
  int effectId;
  // Several ids may share one file, as 130, 250 and 369 do with "LezEzib.str".
  const char* name;     // UTF-8; "%d" where a variant number goes
  // Used as it stands, with no number filled in, so it must not contain "%d".
  const char* reduced;  // the reduced-effects variant, or null
  // Must agree with the name: above 0 exactly when the name holds a "%d". With 0 the listing would
  // report the "%d" literally.
  int variants;         // variants 1 to this number; 0 for none
};

// clang-format off
constexpr StrRow kStrRows[] = {
    {10, "Abetis.str", "burmo_min.str", 0},
    {13, "AgilabElit.str", nullptr, 0},
    {23, "DeganBafaf.str", nullptr, 0},
    {25, "Firewall%d.str", nullptr, 2},
    {29, "Lightning.str", nullptr, 0},
    {30, "ThunderStorm.str", nullptr, 0},
    {40, "Cross.str", nullptr, 0},
    {41, "Omervin.str", "jong_mini.str", 0},
    {49, "FireHit%d.str", nullptr, 3},
    {52, "WindHit%d.str", nullptr, 3},
    {64, "ArrowShot.str", nullptr, 0},
    {65, "Tozelmi.str", nullptr, 0},
    {66, "Cure.str", "cure_min.str", 0},
    {67, "Provoke.str", nullptr, 0},
    {68, "Mvp.str", nullptr, 0},
    {69, "ZubuZafo.str", nullptr, 0},
    {70, "Brandish.str", nullptr, 0},
    {75, "Gosifa.str", "gosifa_min.str", 0},
    {76, "Zinukonnus.str", "zinukonnus_min.str", 0},
    {77, "Resurrection.str", "resurrection_min.str", 0},
    {78, "Recovery.str", nullptr, 0},
    {83, "Sanctuary.str", nullptr, 0},
    {84, "Dufarvunr.str", nullptr, 0},
    {85, "OdaRbuzuzi.str", "odarbuzuzi_min.str", 0},
    {86, "Sorekomo.str", nullptr, 0},
    {87, "RunEkokil.str", nullptr, 0},
    {88, "Pokigililu.str", "pokigililu_min.str", 0},
    {89, "KililBono.str", nullptr, 0},
    {90, "Lord.str", nullptr, 0},
    {91, "Nurememeso.str", nullptr, 0},
    {92, "Meteor%d.str", nullptr, 3},
    {95, "Quagmire.str", nullptr, 0},
    {96, "AsivAmuzek.str", nullptr, 0},
    {97, "AsivAmuzekBomb.str", nullptr, 0},
    {101, "RepairWeapon.str", nullptr, 0},
    {102, "IbeniZiral.str", nullptr, 0},
    {103, "WeaponEfulemveli.str", "WeaponEfulemveli_min.str", 0},
    {104, "IlavirdaBukur.str", "ilavirda_min.str", 0},
    {106, "TilizEvol.str", nullptr, 0},
    {107, "Claymore.str", nullptr, 0},
    {108, "Freezing.str", nullptr, 0},
    {109, "Bubble%d.str", nullptr, 4},
    {110, "GasPush.str", nullptr, 0},
    {111, "Spring.str", nullptr, 0},
    {112, "Uteki.str", "uteki_min.str", 0},
    {113, "Topoze.str", nullptr, 0},
    {124, "UpenaBepu.str", nullptr, 0},
    {126, "SabevaSolaf_1st.str", nullptr, 0},
    {127, "SabevaSolaf.str", nullptr, 0},
    {129, "NamzuDenzolfe.str", nullptr, 0},
    {130, "LezEzib.str", nullptr, 0},
    {131, "DisaBirofov.str", nullptr, 0},
    {133, "Freeze.str", nullptr, 0},
    {134, "Freezed.str", nullptr, 0},
    {135, "IceCrash.str", nullptr, 0},
    {136, "slowp.str", nullptr, 0},
    {139, "SandMan.str", nullptr, 0},
    {141, "Dotilo%d.str", nullptr, 3},
    {143, "UbisiSere.str", nullptr, 0},
    {144, "Brandish2.str", nullptr, 0},
    {145, "ShockWave.str", nullptr, 0},
    {146, "ShockWaveHit.str", nullptr, 0},
    {147, "EarthHit.str", nullptr, 0},
    {148, "Pierce.str", nullptr, 0},
    {149, "Bowling.str", nullptr, 0},
    {150, "DozonEniz.str", nullptr, 0},
    {151, "AdoduZegimupin.str", nullptr, 0},
    {152, "HolyHit.str", nullptr, 0},
    {153, "Concentration.str", nullptr, 0},
    {154, "bs_RefineSuccess.str", nullptr, 0},
    {155, "bs_RefineFailed.str", nullptr, 0},
    {156, "JobChange.str", nullptr, 0},
    {157, "LevelUP.str", nullptr, 0},
    {158, "JobLvUP.str", nullptr, 0},
    {167, "TamingSuccess.str", nullptr, 0},
    {168, "TamingFailed.str", nullptr, 0},
    {169, "EmunikUmol.str", nullptr, 0},
    {170, "ImerAgikibolob.str", nullptr, 0},
    {181, "MentalBreak.str", nullptr, 0},
    {182, "magical.str", nullptr, 0},
    {183, "sui_explosion.str", nullptr, 0},
    {185, "suicide.str", nullptr, 0},
    {186, "lepil_1.str", nullptr, 0},
    {187, "lepil_2.str", nullptr, 0},
    {188, "lepil_3.str", nullptr, 0},
    {189, "lepil_4.str", nullptr, 0},
    {190, "lepil_5.str", nullptr, 0},
    {191, "homing.str", nullptr, 0},
    {192, "poison.str", nullptr, 0},
    {193, "silence.str", nullptr, 0},
    {194, "stun.str", nullptr, 0},
    {195, "DeganBafaf.str", nullptr, 0},
    {197, "sleep.str", nullptr, 0},
    {199, "Pong%d.str", nullptr, 3},
    {204, "누잰포션.str", nullptr, 0},
    {205, "유솜포션.str", nullptr, 0},
    {206, "미송포션.str", nullptr, 0},
    {207, "걸내포션.str", nullptr, 0},
    {208, "픙소포션.str", nullptr, 0},
    {209, "듀루포션.str", nullptr, 0},
    {210, "fruit.str", nullptr, 0},
    {211, "fruit_.str", nullptr, 0},
    {213, "Aneerekus.str", nullptr, 0},
    {214, "Keeping.str", nullptr, 0},
    {218, "집중.str", nullptr, 0},
    {219, "각성.str", nullptr, 0},
    {220, "흐듕녀.str", nullptr, 0},
    {234, "spell.str", nullptr, 0},
    {235, "디스펠.str", nullptr, 0},
    {244, "담패키죰.str", nullptr, 0},
    {245, "holy_cross.str", nullptr, 0},
    {246, "shield_charge.str", nullptr, 0},
    {248, "providence.str", nullptr, 0},
    {250, "LezEzib.str", nullptr, 0},
    {251, "devotion.str", nullptr, 0},
    {255, "enc_fire.str", nullptr, 0},
    {256, "enc_ice.str", nullptr, 0},
    {257, "enc_wind.str", nullptr, 0},
    {258, "enc_earth.str", nullptr, 0},
    {268, "steal_coin.str", nullptr, 0},
    {269, "strip_weapon.str", nullptr, 0},
    {270, "strip_shield.str", nullptr, 0},
    {271, "strip_armor.str", nullptr, 0},
    {272, "strip_helm.str", nullptr, 0},
    {273, "첨소.str", nullptr, 0},
    {305, "p_success.str", nullptr, 0},
    {306, "p_failed.str", nullptr, 0},
    {311, "loud.str", nullptr, 0},
    {315, "AgilabElit.str", nullptr, 0},
    {337, "JobLvUP.str", nullptr, 0},
    {369, "LezEzib.str", nullptr, 0},
    {371, "angel.str", nullptr, 0},
    {372, "devil.str", nullptr, 0},
    {390, "melt.str", nullptr, 0},
    {391, "cart.str", nullptr, 0},
    {392, "sword.str", nullptr, 0},
    {406, "카든렌.str", nullptr, 0},
    {407, "사람효과.str", nullptr, 0},
    {440, "gaku.str", nullptr, 0},
    {491, "찹쌀떡.str", nullptr, 0},
    {492, "ramadan.str", nullptr, 0},
    {507, "mapae.str", nullptr, 0},
    {508, "itempokjuk.str", nullptr, 0},
    {565, "moonlight_1.str", nullptr, 0},
    {566, "moonlight_2.str", nullptr, 0},
    {567, "moonlight_3.str", nullptr, 0},
    {568, "h_levelup.str", nullptr, 0},
    {569, "defense.str", nullptr, 0},
    {593, "food_str.str", nullptr, 0},
    {594, "food_int.str", nullptr, 0},
    {595, "food_vit.str", nullptr, 0},
    {596, "food_agi.str", nullptr, 0},
    {597, "food_dex.str", nullptr, 0},
    {598, "food_luk.str", nullptr, 0},
    {603, "FireHit%d.str", nullptr, 3},
    {608, "cook_suc.str", nullptr, 0},
    {609, "cook_fail.str", nullptr, 0},
    {612, "itempokjuk.str", nullptr, 0},
    {635, "fire dragon.str", nullptr, 0},
    {636, "icy.str", nullptr, 0},
    {646, "트랙킹.str", nullptr, 0},
    {649, "불스아이.str", nullptr, 0},
    {668, "dfear.str", nullptr, 0},
    {669, "wideb.str", nullptr, 0},
    {670, "dfear.str", nullptr, 0},
    {677, "cwound.str", nullptr, 0},
    {699, "flower_leaf.str", nullptr, 0},
    {704, "mobile_ef02.str", nullptr, 0},
    {705, "mobile_ef01.str", nullptr, 0},
    {706, "mobile_ef03.str", nullptr, 0},
    {708, "storm_min.str", nullptr, 0},
    {709, "pokjuk_jap.str", nullptr, 0},
    {717, "Omervin.str", "jong_mini.str", 0},
    {721, "ado.str", nullptr, 0},
    {722, "샌쥬욘트해뉴인웅.str", nullptr, 0},
    {727, "crimson_r.str", nullptr, 0},
    {728, "hell_in.str", nullptr, 0},
    {731, "dragon_h.str", nullptr, 0},
    {734, "chainlight.str", nullptr, 0},
    {745, "aimed.str", nullptr, 0},
    {746, "arrowstorm.str", nullptr, 0},
    {747, "fuzekbir.str", nullptr, 0},
    {748, "torrodok.str", nullptr, 0},
    {749, "mil_shield.str", nullptr, 0},
    {750, "Concentration.str", nullptr, 0},
    {756, "흐듕녀.str", nullptr, 0},
    {795, "powerswing.str", nullptr, 0},
};
// clang-format on

const StrRow* FindRow(int effectId) {
  // Finds the first row whose id is not below the one asked for. That row may belong to a larger
  // id: asking for 11 lands on the row of 13.
  auto it = std::lower_bound(std::begin(kStrRows), std::end(kStrRows), effectId,
                             [](const StrRow& row, int id) { return row.effectId < id; });
  // The end test has to come first, since an id above the last row (795) gives the end iterator,
  // which must not be read. The id test then turns a landing on a larger id into null.
  return it != std::end(kStrRows) && it->effectId == effectId ? it : nullptr;
}

}  // namespace

// Looks the id up once and reports the variant count beside the name. Id 25 gives "Firewall%d.str"
// with a count of 2, so the caller puts in 1 or 2; id 41 with reduced set gives "jong_mini.str"
// and a count of 0.
const char* GetEffectStrName(int effectId, bool reduced, int* variants) {
  const StrRow* row = FindRow(effectId);
  // Written before the early return, so an id without a row still sets the count to 0 rather than
  // leaving the caller's old value. The pointer may be null when the count is not wanted.
  if (variants) *variants = row ? row->variants : 0;
  if (!row) return "";
  // Asking for the reduced variant is only a preference: a row without one, such as 13, still
  // gives its full name.
  return plat::Cp949(reduced && row->reduced ? row->reduced : row->name);
}

// Collects the names first and calls back only once the list is complete, so the callback sees
// them in byte order of the converted names, not in order of id. The context pointer is handed
// through untouched.
void ForEachEffectStrName(void (*callback)(const char* name, void* context), void* context) {
  std::vector<std::string> names;
  for (const StrRow& row : kStrRows) {
    if (row.variants == 0) {
      // The string keeps its own copy of the converted name, which the sorting below then works
      // on.
      names.emplace_back(plat::Cp949(row.name));
    } else {
      // Variant numbers start at 1 and include the last: a count of 2 gives "Firewall1.str" and
      // "Firewall2.str".
      for (int v = 1; v <= row.variants; ++v) {
        // Ample for the present rows, the longest variant name being 13 characters; snprintf would
        // cut a longer one short, giving a wrong file name without an error.
        char name[64];
        // The table name itself is the format string, so it may hold one "%d" and no other percent
        // sign.
        std::snprintf(name, sizeof name, plat::Cp949(row.name), v);
        names.emplace_back(name);
      }
    }
    // Added beside the full name, not in place of it, because the flag may ask for either.
    if (row.reduced) names.emplace_back(plat::Cp949(row.reduced));
  }
  std::sort(names.begin(), names.end());
  // Removes neighbouring repeats only, hence the sort before it. Ids 49 and 603 both spell out
  // "FireHit1.str" to "FireHit3.str", and three names remain of the six.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // The pointer lives in the local list, so a callback that wants the name after this function
  // returns must copy it.
  for (const std::string& name : names) callback(name.c_str(), context);
}
