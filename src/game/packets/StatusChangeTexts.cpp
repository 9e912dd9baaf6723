// What a status change tells the player: the message of its begin and end, and the statuses that only
// show an icon.
#include "game/packets/StatusChangeTexts.h"

#include <iterator>

namespace {

// Answers from fixed tables which messages a status has and whether it shows nothing but an icon.
// The two lookups share no state and can be called in any order. ChangeStatus asks the icon
// question first and stops on a yes, so a text row takes effect only for a status and direction
// that the icon test lets through.
constexpr int32_t kLastTextStatus = 473;  // later statuses only show an icon

struct TextRow {
  int32_t status;
  int32_t begins, ends;
};

// Each status stands here once, so the order of the rows is free. Statuses may share a pair, and
// 13 has that of 12 turned round: 210 at its begin, 209 at its end.
constexpr TextRow kTexts[] = {
    {2, 463, 464},     {37, 463, 464},    {38, 463, 464},    {39, 463, 464},    {68, 463, 464},
    {161, 463, 464},   {6, 469, 471},     {7, 620, 621},     {8, 622, 623},     {9, 624, 625},
    {10, 626, 627},    {12, 209, 210},    {41, 209, 210},    {42, 209, 210},    {13, 210, 209},
    {14, 630, 631},    {15, 465, 466},    {16, 467, 468},    {17, 470, 471},    {64, 470, 471},
    {18, 472, 473},    {19, 474, 475},    {20, 632, 633},    {21, 634, 635},    {22, 636, 637},
    {23, 638, 639},    {147, 638, 639},   {24, 476, 477},    {25, 478, 479},    {188, 478, 479},
    {26, 480, 481},    {30, 646, 647},    {31, 648, 649},    {32, 650, 0},      {33, 652, 0},
    {40, 463, 210},    {241, 1231, 1232}, {271, 1231, 1232}, {242, 1233, 1234}, {272, 1233, 1234},
    {243, 1235, 1236}, {273, 1235, 1236}, {244, 1239, 1240}, {274, 1239, 1240}, {245, 1237, 1238},
    {275, 1237, 1238}, {246, 1241, 1242}, {276, 1241, 1242}, {247, 1243, 1244}, {248, 1245, 1246},
    {249, 1247, 1248}, {251, 1250, 0},    {252, 1251, 0},    {253, 1252, 0},    {312, 1383, 0},
};

// Runs of statuses that only show an icon, in both directions.
constexpr int32_t kIconOnly[][2] = {
    {35, 36},   {43, 53},   {58, 60},   {62, 63},   {65, 67},   {69, 85},   {88, 94},   {96, 96},
    {99, 102},  {106, 106}, {108, 109}, {111, 111}, {119, 119}, {126, 129}, {131, 131}, {136, 136},
    {138, 138}, {140, 140}, {142, 142}, {144, 144}, {146, 146}, {148, 148}, {150, 151}, {154, 155},
    {162, 164}, {168, 168}, {172, 180}, {183, 183}, {185, 185}, {187, 187}, {189, 190}, {192, 196},
    {202, 202}, {237, 237}, {277, 281}, {283, 285}, {287, 288}, {297, 297}, {299, 299}, {303, 311},
    {315, 315}, {317, 317}, {324, 327}, {329, 329}, {331, 332}, {335, 335}, {338, 338}, {340, 340},
    {356, 356}, {359, 359}, {368, 372}, {376, 376}, {378, 378}, {380, 380}, {390, 392}, {395, 398},
    {400, 400}, {402, 402}, {405, 407}, {409, 413}, {415, 420}, {424, 428}, {431, 432}, {440, 440},
    {445, 446}, {449, 449}, {455, 471},
};

}  // namespace

StatusChangeText FindStatusChangeText(int32_t statusId) {
  for (const TextRow& row : kTexts)
    if (row.status == statusId) return {row.begins, row.ends};
  // A status without a row gets two zeros, which the caller takes as no line to show.
  return {};
}

bool IsIconOnlyStatus(int32_t statusId, bool begins, bool timed) {
  // The upper bound itself is still looked up: 473 goes on to the tables, 474 does not.
  if (statusId < 0 || statusId > kLastTextStatus) return true;
  // This test and the next depend on direction or layout, so they answer before the runs, which
  // know neither.
  if (statusId == 61) return !begins;
  if (statusId == 358) return begins && !timed;
  // Both ends of a run belong to it; a single status is written as a run with equal ends, such as
  // 96 to 96.
  for (const auto& run : kIconOnly)
    if (statusId >= run[0] && statusId <= run[1]) return true;
  return false;
}
