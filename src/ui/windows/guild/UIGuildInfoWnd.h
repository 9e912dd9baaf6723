// The guild window's information page: the guild's figures, its tendency chart, its emblem with the
// master's upload from the "emblem" folder, and the allied and hostile guilds.
#pragma once

#include "ui/windows/guild/UIGuildTabWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;

// One popup menu entry of the guild pages: its text and what a choice does.
struct GuildMenuEntry {
  std::string text;
  int32_t kind = 0;
};

class UIGuildInfoWnd : public UIGuildTabWnd {
 public:
  enum : int { kEditButton = 212, UM_GUILD_OPENPOPUP = 49, kMenuRemoveRelation = 27 };
  static constexpr int kEmblemSide = 24;
  // The largest emblem file read: a 24 x 24 picture of any depth fits well within it.
  static constexpr uint32_t kMaxEmblemFile = 8192;

  ~UIGuildInfoWnd() override;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 0; }

  const std::vector<std::string>& GetEmblemFiles() const { return m_emblemFiles; }
  const std::vector<GuildMenuEntry>& GetMenuEntries() const { return m_menuEntries; }
  int GetSelectedAlly() const { return m_selectedAlly; }
  int GetSelectedHostile() const { return m_selectedHostile; }
  const std::string& GetEmblemName() const { return m_emblemName; }
  // Reads, checks and compresses an emblem file of the "emblem" folder into the upload buffer; false (and
  // an empty buffer) when it is missing, too large, not a picture, not 24 x 24 or does not compress into
  // its own size.
  bool PrepareEmblemUpload(const std::string& fileName);
  const std::vector<uint8_t>& GetUploadData() const { return m_upload; }

 private:
  void UpdateEmblemName();
  void ListEmblemFiles();
  void PlaceEditButton();
  void OpenEmblemList();
  void UploadEmblem(int row);
  void OpenMenu();
  void MenuChosen(int index);
  // The guild id of the n-th relation of a kind among the first three; 0 when none.
  static int32_t RelationAt(int kind, int n);
  void SelectRelation(int kind, int y, int top);

  UIBitmapButton* m_editButton = nullptr;  // child
  std::vector<std::string> m_emblemFiles;
  std::vector<GuildMenuEntry> m_menuEntries;
  std::string m_emblemName;
  std::vector<uint8_t> m_upload;  // the compressed emblem of the last upload
  int32_t m_shownGuildId = 0, m_shownEmblemVersion = 0;
  int32_t m_selectedAlly = -1, m_selectedHostile = -1;
};
