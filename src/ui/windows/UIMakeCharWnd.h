// The character make window: the new character's name, six stats in opposite pairs, hair style and colour,
// with a turning preview.
#pragma once

#include "net/LoginRecords.h"
#include "ui/UIFrameWnd.h"
#include "ui/windows/UICharPreview.h"

#include <string>

class UIEditCtrl;
class UIStaticText;

// A new name the game keeps for itself, refused without a message: the maker's name as the window compares it
// (typedWord), the maker's name in any case, or a game master's "[GM" tag within the first three bytes.
bool IsReservedCharName(const std::string& name, const char* typedWord);

class UIMakeCharWnd : public UIFrameWnd {
 public:
  UIMakeCharWnd();
  ~UIMakeCharWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const CharacterInfo& GetRecord() const { return m_record; }
  const CharSlotView& GetView() const { return m_view; }
  UIEditCtrl* GetNameEdit() const { return m_name; }

 private:
  void FillLabels();
  void Make();
  void Remember();
  void MoveStat(int stat);
  void FillHead();

  UIEditCtrl* m_name = nullptr;  // children, owned by the window tree
  UIStaticText* m_labels[6] = {};
  int m_counter = 0;
  CharacterInfo m_record;
  CharSlotView m_view;
};
