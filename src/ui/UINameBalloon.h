// The name balloon over the actor or ground item under the cursor, laid out in rows or in vertical columns.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// An actor's name texts from the server's name reply.
struct ActorNameRecord {
  std::string name;
  std::string second;
  std::string third;
  std::string fourth;
};

class UINameBalloon : public UIWindow {
 public:
  bool IsHitTestable() const override { return false; }
  void OnLBtnDown(int, int) override {}
  void OnDraw() override;

  virtual void SetEmblem(const char* name);
  // Lines from the record; cut keeps the name up to its first '#'.
  virtual void SetNameInfo(const ActorNameRecord& record, int cut);
  // One line (a ground item); nothing when it already shows that text.
  virtual void SetText(const char* text);

  const std::vector<std::string>& GetLines() const { return m_lines; }
  int GetContentWidth() const { return m_contentWidth; }

  uint32_t m_textColor = 0xFFFFFF;
  uint32_t m_outlineColor = 0;

 protected:
  // The lines of a record, with the width of the widest one plus margins (or of the name alone on the
  // name-first layout); measure gives a line's length along its direction.
  template <typename Measure>
  int BuildLines(const ActorNameRecord& record, int cut, Measure measure);
  int TextWidth(const std::string& text) const;
  int TextLength(const std::string& text) const;  // vertical
  // Whether the emblem can be had; its bitmap or null.
  const class CBitmapRes* Emblem() const;

  std::vector<std::string> m_lines;
  std::string m_emblemName;
  int32_t m_contentWidth = 0;
};

// Each line drawn as a column of vertical text.
class UIVerticalNameBalloon : public UINameBalloon {
 public:
  void OnDraw() override;
  void SetEmblem(const char* name) override;
  void SetNameInfo(const ActorNameRecord& record, int cut) override;
  void SetText(const char* text) override;

  int GetContentHeight() const { return m_contentHeight; }

 private:
  int32_t m_contentHeight = 0;
};
