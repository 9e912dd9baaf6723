// The sample character's skills and its companions' skills: names, descriptions, SP costs and places in
// the novice's skill tree for the tables, and the pictures of the skill windows and the skill packets.
#pragma once

#include "SessionTables.h"

#include <filesystem>
#include <vector>

// The skills the sample server gives: the basic skill, an attack skill aimed at a monster, a ground skill,
// a buff on the user, a skill it adds later, one of the homunculus and of the mercenary, and the guild's two.
std::vector<NamedSkill> SampleSkillTexts();

// The skills' icons, the fallback icon and the delay mark; the pictures of the shortcut bar, the skill
// tree, the companion skill list; the ground target circle and the ground text's letters.
void WriteSampleSkillPictures(const std::filesystem::path& dir);
