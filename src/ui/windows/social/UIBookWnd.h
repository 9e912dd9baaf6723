// The book reader: a book item's text page by page with one bookmark per book for each account and
// character, or read aloud a line every four seconds into the chat and a balloon at the top of the screen.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBalloonText;
class UISpriteButton;
class UITextViewer;

class UIBookWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 600, kHeight = 420;
  static constexpr int kLinesPerPage = 19;
  static constexpr uint32_t kReadAloudMs = 4000;
  // The window's messages.
  enum : int { kShowPage = 92, kToggleReadAloud = 93, kOpen = 94, kStopAndClose = 114 };
  enum : int { kPrev = 288, kNext = 289, kBookmark = 290, kClose = 135, kReadCommand = 221 };

  UIBookWnd() = default;
  ~UIBookWnd() override;

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // "book\<id>.txt", on service type 10 with the language folder in front.
  static std::string BookFileName(const char* itemIdText);
  // The text without its colour codes; a charset tag it holds goes in front of every remaining piece.
  static std::string StripColorCodes(const std::string& text);

  const std::string& GetTitle() const { return m_title; }
  int GetPage() const { return m_page; }
  int GetPageCount() const { return m_pageCount; }
  int GetLineCount() const { return m_lineCount; }
  bool IsReadingAloud() const { return m_readingAloud; }
  int GetNextLine() const { return m_nextLine; }
  uint32_t GetPageColor() const { return m_pageColor; }
  const std::vector<std::string>& GetLines() const { return m_lines; }
  UITextViewer* GetTextViewer() const { return m_textViewer; }
  UIBalloonText* GetBalloon() const { return m_balloon; }
  // The bookmarked page of the open book for the logged-in account and character (1 when none).
  int ReadBookmark() const;
  void WriteBookmark() const;

 private:
  void Open(const char* itemIdText, int command, int page);
  bool Load(const char* itemIdText);
  void ShowPage(int page);
  void ToggleReadAloud(int startPage);
  void StopReadAloud();
  void ReadNextLine();
  void RemoveBalloon();
  void CloseBook();
  std::string BookmarkKey() const;

  UITextViewer* m_textViewer = nullptr;  // a child
  UIBalloonText* m_balloon = nullptr;    // the window manager's
  std::string m_title;
  int m_lineCount = 0;
  int m_pageCount = 0;
  int m_page = 1;
  int m_nextLine = -1;
  uint32_t m_lastLineTime = 0;
  bool m_readingAloud = false;
  uint32_t m_pageColor = 0;  // COLORREF
  bool m_hasPageColor = false;
  std::vector<std::string> m_lines;
};
