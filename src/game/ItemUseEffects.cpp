// What the use of an item shows: the effect on the user, the sounds before it and the extra effects.
#include "game/ItemUseEffects.h"

#include <iterator>

namespace {

// One entry of the table that FindItemUseEffect scans from the top: a closed range of item ids and
// what using one of them shows and plays. An item that needs more than one effect and one sound
// does not fit in a row; the function adds the rest by id after the scan.
struct Row {
  // Both ends belong to the range, so a single item has first equal to last, and 555 to 557 covers
  // three ids.
  int32_t first, last;
  // -1 in the rows that name no effect of their own, such as 522, which has only a sound.
  int32_t effect;  // for a range with step, the effect of the first id
  // Without it the whole range shares one effect: 12041 to 12045 all give 593.
  bool step;       // one effect up per id
  // Null when the row has no sound.
  const char* sound;
};

// Named because several rows share it; sounds used once or twice are written out in their rows.
constexpr const char* kHeal = "_heal_effect.wav";
constexpr const char* kBudi = "budi_gavav_tafomi_attack.wav";

// clang-format off
constexpr Row kRows[] = {
  {501, 501, 204, false, nullptr}, {507, 507, 204, false, nullptr}, {545, 545, 204, false, nullptr},
  {569, 569, 204, false, nullptr}, {578, 578, 204, false, nullptr}, {598, 598, 204, false, nullptr},
  {502, 502, 205, false, nullptr}, {579, 579, 205, false, nullptr}, {599, 599, 205, false, nullptr},
  {503, 503, 206, false, nullptr}, {508, 508, 206, false, nullptr}, {546, 546, 206, false, nullptr},
  {11500, 11500, 206, false, nullptr},
  {504, 504, 207, false, nullptr}, {509, 509, 207, false, nullptr}, {547, 547, 207, false, nullptr},
  {555, 557, 207, false, nullptr}, {11501, 11501, 207, false, nullptr}, {11503, 11503, 207, false, nullptr},
  {505, 505, 208, false, nullptr}, {510, 510, 208, false, nullptr}, {11502, 11502, 208, false, nullptr},
  {11504, 11504, 208, false, nullptr},
  {506, 506, 209, false, nullptr}, {511, 511, 209, false, nullptr},
  {512, 513, 210, false, nullptr}, {515, 516, 210, false, nullptr}, {531, 532, 210, false, nullptr},
  {534, 535, 210, false, nullptr}, {548, 550, 210, false, nullptr}, {574, 574, 210, false, nullptr},
  {582, 582, 210, false, nullptr}, {682, 682, 210, false, nullptr}, {12342, 12342, 210, false, nullptr},
  {12344, 12344, 210, false, nullptr},
  {514, 514, 211, false, nullptr}, {533, 533, 211, false, nullptr}, {568, 568, 211, false, nullptr},
  {607, 607, 211, false, nullptr}, {680, 680, 211, false, nullptr}, {683, 683, 211, false, nullptr},
  {12333, 12333, 211, false, nullptr}, {12343, 12343, 211, false, nullptr}, {12345, 12345, 211, false, nullptr},
  {12353, 12353, 211, false, nullptr},
  {517, 521, 7, false, nullptr}, {526, 526, 7, false, nullptr}, {528, 530, 7, false, nullptr},
  {536, 544, 7, false, nullptr}, {551, 553, 7, false, nullptr}, {562, 567, 7, false, nullptr},
  {570, 572, 7, false, nullptr}, {575, 577, 7, false, nullptr}, {580, 581, 7, false, nullptr},
  {583, 586, 7, false, nullptr}, {663, 663, 7, false, nullptr},
  {522, 522, -1, false, kHeal}, {523, 523, -1, false, "effect\\EF_Blessing.wav"},
  {554, 554, 491, false, kHeal}, {12122, 12124, 491, false, kHeal}, {12195, 12198, 491, false, kHeal},
  {12238, 12239, 491, false, kHeal},
  {558, 558, 364, false, nullptr}, {561, 561, 364, false, nullptr}, {12237, 12237, 364, false, nullptr},
  {559, 560, 363, false, nullptr}, {11701, 11701, 363, false, nullptr},
  {573, 573, 509, false, nullptr}, {596, 597, 509, false, nullptr}, {12234, 12234, 509, false, nullptr},
  {645, 645, 218, false, nullptr}, {14509, 14509, 218, false, nullptr},
  {656, 656, 219, false, nullptr}, {14510, 14510, 219, false, nullptr},
  {657, 657, 220, false, nullptr}, {14511, 14511, 220, false, nullptr},
  {662, 662, 507, false, "effect\\mapae.wav"}, {12262, 12262, 507, false, "effect\\mapae.wav"},
  {684, 684, 220, false, nullptr},
  {685, 685, 492, false, nullptr},
  {12016, 12016, 519, false, "effect\\fast.wav"},
  {12017, 12017, 38, false, nullptr},
  {12018, 12018, 508, false, "effect\\itempokjuk.wav"},
  {12023, 12023, 545, false, "effect\\qm2effect.wav"},
  {12027, 12027, -1, false, "wraith_die.wav"},
  {12028, 12033, 576, true, nullptr},
  {12034, 12034, -1, false, "pim_ikibarp_breath.wav"},
  {12041, 12045, 593, false, nullptr}, {12071, 12075, 593, false, nullptr}, {12202, 12202, 593, false, nullptr},
  {12250, 12250, 593, false, nullptr},
  {12046, 12050, 594, false, nullptr}, {12076, 12080, 594, false, nullptr}, {12204, 12204, 594, false, nullptr},
  {12252, 12252, 594, false, nullptr},
  {12051, 12055, 595, false, nullptr}, {12081, 12085, 595, false, nullptr}, {12207, 12207, 595, false, nullptr},
  {12255, 12255, 595, false, nullptr},
  {12056, 12060, 596, false, nullptr}, {12086, 12090, 596, false, nullptr}, {12203, 12203, 596, false, nullptr},
  {12251, 12251, 596, false, nullptr},
  {12061, 12065, 597, false, nullptr}, {12091, 12095, 597, false, nullptr}, {12205, 12205, 597, false, nullptr},
  {12253, 12253, 597, false, nullptr},
  {12066, 12070, 598, false, nullptr}, {12096, 12100, 598, false, nullptr}, {12206, 12206, 598, false, nullptr},
  {12254, 12254, 598, false, nullptr},
  {12118, 12118, 603, false, kBudi}, {12119, 12119, 51, false, kBudi}, {12120, 12120, 147, false, kBudi},
  {12121, 12121, 52, false, kBudi},
  {12131, 12131, 612, false, nullptr},
  {12218, 12218, -1, false, nullptr},
  {12310, 12311, 699, false, nullptr},
  {12315, 12315, 338, false, nullptr},
  {12316, 12316, 705, false, nullptr},
  {12317, 12317, 706, false, "effect\\storm.wav"},
  {12318, 12318, 707, false, nullptr},
  {12326, 12326, 709, false, "effect\\pokjuk_jap.wav"},
  {12928, 12928, 86, false, nullptr},
  {14546, 14550, 682, true, nullptr},
};
// clang-format on

}  // namespace

// Takes the first row whose range holds the id, then adds what a row cannot express. An id in no
// row, such as 524, falls through the loop and returns the defaults of ItemUseEffect.
ItemUseEffect FindItemUseEffect(int32_t itemId) {
  ItemUseEffect out;
  // The rows are grouped mostly by effect and not sorted by id, so a binary search would miss
  // entries.
  for (const Row& row : kRows) {
    if (itemId < row.first || itemId > row.last) continue;
    // With step, the distance from the start of the range is added: 12030 in the row 12028 to
    // 12033 gives 576 + 2 = 578, and 12033 gives 581. The range check above keeps that distance
    // from being negative.
    out.effect = row.step ? row.effect + (itemId - row.first) : row.effect;
    out.sound = row.sound;
    // The first match wins, so if a new range overlaps an older one, the row placed higher
    // decides.
    break;
  }
  // Comes on top of the row for 684, which has already set effect 220.
  if (itemId == 684) out.firstEffect = 261;
  // The row for 12218 has neither effect nor sound; what it shows comes from these two entries.
  if (itemId == 12218) {
    out.extra[0] = 375;
    out.extra[1] = 440;
  }
  return out;
}

// Separate from the effect table: none of these four ids has a row there. The numbers do not rise
// with the ids (12312 gives 1386, 14532 gives 1384), so each is listed by hand.
int32_t ItemUseMessageId(int32_t itemId) {
  switch (itemId) {
    case 12208:
      return 1249;
    case 12312:
      return 1386;
    case 14532:
      return 1384;
    case 14533:
      return 1385;
    default:
      // 0 stands for an item without a message, so a caller has to test for it before looking up a
      // text.
      return 0;
  }
}
