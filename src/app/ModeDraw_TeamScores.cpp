// The battlefield overlay: the two team emblems with their scores in the rank font.
#include "app/ModeDraw_TeamScores.h"

#include "app/ModeDraw.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "res/SprRes.h"

// Lays out the two scores from the right screen edge and draws them under DrawTeamScores, which
// passes each digit to DrawActFrame as the action index. For width 800 and scores 12 and 3 the
// shift is 32 and units is 625: 2 at (625, 50), 1 at (593, 50) and 3 at (625, 108).
std::vector<ScoreDigit> TeamScoreDigits(int width, int scoreA, int scoreB) {
  std::vector<ScoreDigit> digits;
  const int shift = scoreA > 9 || scoreB > 9 ? 32 : 0;
  const int units = width - 207 + shift;
  const int scores[2][2] = {{scoreA, 50}, {scoreB, 108}};
  for (const auto& [score, y] : scores) {
    digits.push_back({units, y, score % 10});
    if (score > 9) digits.push_back({units - 32, y, (score / 10) % 10});
  }
  return digits;
}

void DrawTeamScores(int width, int scoreA, int scoreB) {
  const struct {
    const char* name;
    int top;
  } emblems[2] = {{"effect\\사자(A).bmp", 26}, {"effect\\독수리(B).bmp", 84}};
  for (const auto& emblem : emblems) {
    CTexture* tex = g_textureMgr.GetTexture(plat::Cp949(emblem.name), false);
    DrawImage({width - 280, emblem.top, width - 232, emblem.top + 48}, 0, 0.0999f, 0xCDFFFFFFu, tex, 0, 0, 1,
              1);
  }
  CResMgr& res = CResMgr::GetInstance();
  const CActRes* act = dynamic_cast<CActRes*>(res.Get(plat::Cp949("이팩트\\RankFont.act")));
  const CSprRes* spr = dynamic_cast<CSprRes*>(res.Get(plat::Cp949("이팩트\\RankFont.spr")));
  // The emblems are already drawn by now, so a font that fails to load costs only the digits.
  if (!act || !spr) return;
  for (const ScoreDigit& d : TeamScoreDigits(width, scoreA, scoreB))
    DrawActFrame(static_cast<float>(d.x), static_cast<float>(d.y), act, spr, d.digit, 0, 1.0f, 0,
                 0xFFFFFFFFu);
}
