// Chat log views: coloured lines with a line limit and automatic scrolling, saved as plain or keyed text
// files.
#pragma once

#include "ui/UIListBox.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

enum : int {
  UM_TEXTLIST_EXTRA = 281,  // value 2 of UM_COMMAND: the extra text of a double-clicked line
  UM_MEMBER_MENU = 49,      // a chat-room member list asks its owner for the member menu
};

class UITextList : public UIListBox {
 public:
  UITextList();
  ~UITextList() override = default;

  void Resize(int width, int height) override;
  bool IsScrollTarget() const override { return true; }
  void SetShow(int flag) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnLBtnUp(int, int) override {}
  void Init(int x, int y, int width, int height, int transparent) override;
  void Clear() override;
  virtual void AddLine(const char* text, uint32_t color, const char* extra);

  // Splits the text to the list's width and adds each piece with the same colour and extra.
  void AddWrappedText(const char* text, uint32_t color, const char* extra);
  // Adds the first count pieces of one message, each with the same colour and extra; a saved log writes
  // them as the one line they were said as.
  void AddPieces(const std::vector<std::string>& pieces, size_t count, uint32_t color, const char* extra);
  // 1 written, 0 when the file cannot be made. Each message is one line of the file, however the list
  // broke it.
  int SaveText(const char* fileName) const;
  // The same followed by the key line of an MD5 digest over every byte before it.
  int SaveTextWithKey(const char* fileName) const;

  std::vector<std::string> m_extras;
  std::vector<uint32_t> m_colors;
  std::vector<uint8_t> m_continues;  // 1 where a row goes on with the message of the row before it
  static constexpr int m_lineLimit = 240;

 protected:
  bool AtBottom() const;
  void FollowNewest(bool wasAtBottom);
  // Appends a line, dropping the older half at the limit; string buffers are reused so that a running log
  // does not allocate.
  void AppendLine(const char* text, uint32_t color, const char* extra);
  // Text x of a row: the left margin, or right-aligned on a right-to-left service.
  int RowX(const std::string& text) const;
  // Calls f(row, top, text, colour) for every line in view, top being the line's y.
  template <typename F>
  void ForEachShownLine(F&& f) {
    const int last = std::min(GetCount(), m_first + GetVisibleRows() - m_spareRows);
    for (int row = m_first > 0 ? m_first : 0; row < last; ++row) {
      const size_t i = static_cast<size_t>(row);
      f(row, (row - m_first) * 14, m_rows[i], i < m_colors.size() ? m_colors[i] : 0u);
    }
  }
  void DrawLine(int x, int y, const std::string& text, uint32_t color, int fontHeight);
  // How far below a row's top its text begins, for a layout that puts it layoutTop down in that font.
  int RowTextTop(int layoutTop, int fontHeight) const;

 private:
  void Take(std::string& out, const char* text);
  std::vector<std::string> m_pool;     // buffers of dropped lines
  std::vector<std::string> m_wrapped;  // wrapping scratch, kept for its buffers
};

// The message log of chat rooms and whisper windows: an opaque list without shadow or selection.
class UIPlainTextList : public UITextList {
 public:
  bool IsScrollTarget() const override { return false; }
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  void Init(int x, int y, int width, int height, int transparent) override;
};

// The member list of a chat room: selection on both buttons, a balloon for names wider than the list.
class UIChatRoomMemberList : public UITextList {
 public:
  bool IsScrollTarget() const override { return false; }
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void Init(int x, int y, int width, int height, int transparent) override;
};

// The text of the mail reading window: its own font height, no line extras, a switch for following new lines.
class UIMailTextList : public UITextList {
 public:
  bool IsScrollTarget() const override { return false; }
  void Resize(int width, int height) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  void Init(int x, int y, int width, int height, int transparent) override;

  void AddColoredLine(const char* text, uint32_t color);
  void AddWrappedText(const char* text, uint32_t color, const char* prefix);
  void SetScrollPos(int position);

  int m_autoScroll = 1;
  static constexpr int m_fontHeight = 12;

 protected:
};

// A name part from outside (a character's or a room's name) made fit for a file name: the characters a file
// name cannot hold and control bytes become "_", and it is cut at a character boundary to a sane length.
std::string LogFileNamePart(const std::string& name);
// The first free file "<base>\<folder>\<stem><tail>.txt", then "<stem>NNN<tail>.txt" from 001, with the
// folder made when missing; "" when it cannot be made. The stem must already be a clean name part.
std::string PickLogFileName(const std::string& base, const char* folder, const std::string& stem,
                            const char* tail);
// The 28-character key of a digest: four little-endian words in base 36, lowest digit first.
std::string LogKeyText(const uint8_t digest[16]);
