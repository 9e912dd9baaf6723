// The choice lists on the item list dialog: a pet egg to hatch (window 90), an item of a list the server
// sent (window 94) and a skill of such a list (window 99).
#pragma once

#include "ui/windows/general/UIItemIdentifyWnd.h"

#include <cstdint>
#include <vector>

// The messages the three lists take beyond the base's: the rows and their refresh.
class UIChoiceListBase : public UIItemIdentifyWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 protected:
  int RecordId() const override { return -1; }
  // A row from the values of UM_MENU_ADDITEM.
  virtual void AddRow(intptr_t val1, intptr_t val2) = 0;
  // The list kind message of the window (0 for none).
  virtual int KindMessage() const { return 0; }
  int16_t m_kind = 0;
};

class UIPetListWnd : public UIChoiceListBase {
 public:
  void OnCreate(int width, int height) override;

 protected:
  void AddRow(intptr_t val1, intptr_t val2) override;
  void AnswerOk(bool found, const ItemInfo& item) override;
  void AnswerCancel() override {}
};

class UIListSelectWnd : public UIChoiceListBase {
 public:
  void OnCreate(int width, int height) override;
  int16_t GetKind() const { return m_kind; }

 protected:
  void AddRow(intptr_t val1, intptr_t val2) override;
  int KindMessage() const override { return 34; }
  void AnswerOk(bool found, const ItemInfo& item) override;
  void AnswerCancel() override;

 private:
  void Answer(int32_t itemId);
};

class UISpellListWnd : public UIChoiceListBase {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  const std::vector<int32_t>& GetSkills() const { return m_skills; }
  int16_t GetKind() const { return m_kind; }

 protected:
  void AddRow(intptr_t val1, intptr_t val2) override;
  int KindMessage() const override { return 27; }
  void AnswerOk(bool found, const ItemInfo& item) override;
  void AnswerCancel() override;

 private:
  void Answer(int32_t skillId);
  std::vector<int32_t> m_skills;
};
