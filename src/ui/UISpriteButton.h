// A button drawn as an animated sprite action; presses and moves also reach its top-level window.
#pragma once

#include "ui/UIButtons.h"

#include <cstdint>
#include <string>

class CActRes;
class CDibSurface;
class CSprRes;

// Draws a frame of an action with all its layers on a surface of the size, the first layer's picture centred;
// false when a layer without a picture ended the frame early.
bool DrawActionFrame(CDibSurface* surface, int width, int height, const CActRes& act, const CSprRes& spr,
                     int action, int frame);

class UISpriteButton : public UITextButton {
 public:
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override { OnLBtnDown(x, y); }
  void OnMouseMove(int x, int y) override;
  void OnLBtnUp(int x, int y) override;

  // The sprite file and the action file of the same name (the last three characters replaced).
  void SetSpriteName(const char* name);
  void SetActionName(const char* name);
  const std::string& GetSpriteName() const { return m_sprName; }
  const std::string& GetActionName() const { return m_actName; }
  // Size of the first layer's picture of a frame; 0 when it cannot be had.
  int GetFrameWidth(int action, int frame) const;
  int GetFrameHeight(int action, int frame) const;

  int32_t m_action = 0;
  int32_t m_frame = 0;
  int32_t m_animate = 0;  // 1 = the next frame at every drawing

 private:
  // Runs f with the capture lent to the top-level window while this button holds it and the window began a
  // drag, then takes it back unless f gave it to another window.
  template <typename F>
  void WithRootHolding(UIWindow* root, F&& f);
  CActRes* Action() const;
  CSprRes* Sprite() const;
  const struct SprImage* FirstPicture(int action, int frame) const;

  std::string m_sprName;
  std::string m_actName;
  // The top-level window took the capture from the press (it began a drag): only then does it move with
  // the mouse while the button holds the press.
  bool m_rootDrags = false;
};
