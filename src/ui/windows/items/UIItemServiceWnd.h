// The item-service dialogs: the repair, refine and making lists (windows 107, 111, 79) with one row per
// item the server offers, the making materials (window 80) and the making result (window 81).
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIListBox;

// A list of the items the server offers for a service; OK answers with the chosen row, Cancel with none.
class UIItemServiceListWnd : public UIFrameWnd {
 public:
  // The message that adds a row.
  static constexpr int UM_SERVICE_ADDROW = 31;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIListBox* GetList() const { return m_list; }

 protected:
  explicit UIItemServiceListWnd(int titleMsg) : m_titleMsg(titleMsg) {}
  // Adds the row of a service entry.
  virtual void AddEntry(intptr_t val1, intptr_t val2) = 0;
  // The answer to OK with the chosen row, and to Cancel or an empty list; true: the window closes.
  virtual bool AnswerRow(int row) = 0;
  virtual void AnswerNone() = 0;
  void AddRowOf(int32_t itemId);

 private:
  int m_titleMsg;
  UIListBox* m_list = nullptr;
};

class UIRepairItemListWnd : public UIItemServiceListWnd {
 public:
  // A repair entry as the server sends it and takes it back: index, item id, then 9 bytes of its own.
  static constexpr size_t kEntrySize = 13;
  using Entry = std::array<uint8_t, kEntrySize>;
  UIRepairItemListWnd();

 private:
  void AddEntry(intptr_t val1, intptr_t val2) override;
  bool AnswerRow(int row) override;
  void AnswerNone() override;
  std::vector<Entry> m_entries;
};

class UIRefineItemListWnd : public UIItemServiceListWnd {
 public:
  UIRefineItemListWnd();

 private:
  void AddEntry(intptr_t val1, intptr_t val2) override;
  bool AnswerRow(int row) override;
  void AnswerNone() override;
  std::vector<int32_t> m_values;
};

class UIMakeItemListWnd : public UIItemServiceListWnd {
 public:
  UIMakeItemListWnd();

 private:
  void AddEntry(intptr_t val1, intptr_t val2) override;
  bool AnswerRow(int row) override;
  void AnswerNone() override;
  std::vector<int32_t> m_itemIds;
};

// The materials of the item to make: up to three extra materials dragged from the inventory.
class UIMakeItemMaterialWnd : public UIFrameWnd {
 public:
  enum : int { UM_MAKE_SETITEM = 40, UM_MAKE_TAKEBACK = 75 };
  static constexpr int kSlots = 3;

  // Materials still held go back to the inventory, whichever way the window goes (a map change deletes
  // every window): only OK hands them to the server.
  ~UIMakeItemMaterialWnd() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int32_t GetMakeItemId() const { return m_makeItemId; }
  const ItemInfo& GetSlot(int i) const { return m_slots[static_cast<size_t>(i)]; }
  // The slot under a window point, -1 for none.
  int SlotAt(int x, int y) const;

 private:
  bool TakesNoMaterials() const { return m_makeItemId >= 994 && m_makeItemId <= 1000; }
  void Send(int32_t itemId);
  void ReturnSlots();

  int32_t m_makeItemId = 0;
  std::array<ItemInfo, kSlots> m_slots{};
};

// The outcome of making an item.
class UIMakeItemResultWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int32_t GetItemId() const { return m_itemId; }
  int GetSuccess() const { return m_success; }

 private:
  int32_t m_itemId = 0;
  int m_success = 0;
};
