// Skill units: fire walls, portals, traps and song areas a skill leaves on the map, and written ground text.
#pragma once

#include "world/GameActor.h"

#include <cstdint>
#include <memory>
#include <string>

class C3dModelInstance;
class CEffect;
class CTexture;

// What the zone handler hands a skill unit with AM_UNIT_ENTRY.
struct SkillUnitEntry {
  uint32_t unitId = 0;
  uint32_t creatorAid = 0;
  int32_t kind = 0;  // the unit's job
  int32_t cellX = 0, cellY = 0;
  uint8_t visible = 1;
};

class CSkillUnit : public CGameActor {
 public:
  // The first tick of a unit always launches its repeating effect.
  static constexpr uint32_t kEffectTickStart = 36000;
  // How much longer a kept effect lives each tick, so that it lasts as long as the unit.
  static constexpr uint32_t kKeptGrowth = 21;

  CSkillUnit();
  ~CSkillUnit() override;

  // The balloon and queued hits, then the effect rule of the kind; never removes itself.
  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  // Draws only the trap model; the unit itself is shown by its effects.
  void Render(const C3dMatrix& view) override;
  void UpdatePickBox(const ScreenBox& box, float screenX, float screenY) override;

  void Place(const SkillUnitEntry& entry);
  void ChangeKind(int kind);
  // A skill hit this unit deals: passed to its target as queued hits.
  void PassHit(const int32_t* record);
  // Replaces the trap model by the ".rsm" of name; nothing without a name or while hidden.
  void AttachTrapModel(const char* name);
  // The trap model file of a kind, or null.
  static const char* TrapModelName(int kind);

  uint32_t m_effectTick = kEffectTickStart;
  uint32_t m_unitId = 0;
  uint32_t m_creatorAid = 0;  // who cast it, as its entry tells (0: not told)
  std::unique_ptr<C3dModelInstance> m_trapModel;
  CEffect* m_keptEffect = nullptr;  // not owned: the world's object list owns effects
  int32_t m_pendingEffect = -1;

 private:
  void ApplyEffectRule();
  void ShowUnitBalloon(const char* text);
  void DropTrapModel();
};

// Text written on an 18 x 18 cell area of the ground.
class CSkillUnit2 : public CSkillUnit {
 public:
  static constexpr int kTextureSize = 384;
  static constexpr int kAreaCells = 18;

  CSkillUnit2();
  ~CSkillUnit2() override;

  bool OnProcess() override { return true; }
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix& view) override;

  // Where one glyph of the text lands on the texture.
  struct GlyphPlace {
    int glyph;  // -1 draws nothing
    int x, y, width;
  };
  // Lays the text out on the texture as BuildTextTexture draws it.
  static std::vector<GlyphPlace> LayoutText(const std::string& text);
  virtual void BuildTextTexture();
  virtual void ReleaseTexture();
  CTexture* GetTexture() const { return m_textTexture.get(); }

  int32_t m_textCellX = 0, m_textCellY = 0;
  std::unique_ptr<CTexture> m_textTexture;
  std::string m_text;
  float m_textAngle = 0;
};
