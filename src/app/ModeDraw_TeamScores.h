// The battlefield overlay: the two team emblems with their scores in the rank font.
#pragma once

#include <vector>

// One digit of a team score: the rank font's action index at (x, y).
struct ScoreDigit {
  int x, y, digit;
};

// Where the digits of both scores go on a screen of the width: units, then
// tens when the score is above 9; all move 32 pixels right once either
// score has two digits.
std::vector<ScoreDigit> TeamScoreDigits(int width, int scoreA, int scoreB);
// Queues both emblems and the digits for the next frame's 2D list.
void DrawTeamScores(int width, int scoreA, int scoreB);
