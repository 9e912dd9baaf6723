// Root of every window and control: surface, children, retained drawing, input slots and messages.
#pragma once

#include "app/MsgIds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDibSurface;
class CBitmapRes;

// Shared control ids.
enum : int { ID_DEFAULT = 117, ID_OK = 118, ID_CANCEL = 119, ID_YES = 121, ID_NO = 122, ID_CLOSE = 135 };

// The transparent key of window surfaces (COLORREF and pixel alike).
constexpr uint32_t kUIColorKey = 0xFFFF00FFu;

// The box a window may ask the manager to draw under it.
struct UIBoxRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t reserved1 = 0;
  uint32_t color = 0;  // 0xAARRGGBB
  int32_t reserved2 = 0;
};

class UIWindow {
 public:
  UIWindow();
  virtual ~UIWindow();
  UIWindow(const UIWindow&) = delete;
  UIWindow& operator=(const UIWindow&) = delete;

  // The virtual interface, in slot order.
  virtual void Invalidate() { m_dirty = 1; }
  virtual void OnInvalidateAll() {}
  virtual void Resize(int width, int height);
  virtual bool IsFrameWnd() const { return false; }
  virtual bool RefreshOnDataChange() const { return false; }
  virtual void Move(int x, int y) { m_x = x, m_y = y; }
  virtual bool CanGetFocus() const { return false; }
  virtual bool GetBoxRect(UIBoxRect* box) const { return false; }
  virtual bool IsScrollTarget() const { return false; }
  virtual bool IsHitTestable() const { return true; }
  virtual void OnDropItem(int x, int y, const void* dragInfo);
  virtual void StoreInfo() {}
  virtual void SaveDragOrigin() {}
  virtual void MoveByDelta(int dx, int dy) {}
  virtual uint32_t GetColor();
  virtual void SetShow(int flag) { m_show = flag; }
  virtual void OnCreate(int width, int height) {}
  virtual void OnDestroy() {}
  virtual void OnProcess() {}
  virtual void OnDraw() {}
  virtual void OnChildRedraw() {}
  virtual void Reserved() {}
  virtual void OnCreated(int width, int height) {}
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnLBtnDown(int x, int y) {}
  virtual void OnLBtnDblClk(int x, int y) {}
  virtual void OnMouseMove(int x, int y) {}
  virtual void OnMouseHover(int x, int y) {}
  virtual void OnMouseShape(int x, int y);
  virtual void OnLBtnUp(int x, int y) {}
  virtual void OnRBtnDown(int x, int y) {}
  virtual void OnRBtnUp(int x, int y) {}
  virtual void OnRBtnDblClk(int x, int y) {}
  virtual void OnWheel(int delta) {}
  virtual void OnMoved() {}
  virtual intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                           intptr_t val4);
  virtual bool IsDirectDraw(UIBoxRect* box) { return false; }
  virtual void DirectDraw() {}
  // Whether a point of the window's own area (x, y local; not on a child) takes the mouse: a part that
  // draws nothing lets a click through to what shows there.
  virtual bool TakesPoint(int x, int y) const { return true; }

  // Construction and tree.
  void Create(int width, int height);
  void AddChild(UIWindow* child);
  UIWindow* GetRoot();
  const UIWindow* GetRoot() const { return const_cast<UIWindow*>(this)->GetRoot(); }
  void DeleteChildren();
  bool IsChildOf(const UIWindow* window) const;
  UIWindow* NextFocusChild(const UIWindow* current) const;
  UIWindow* PrevFocusChild(const UIWindow* current) const;
  void GetAbsPos(int& x, int& y) const;
  UIWindow* HitTest(int x, int y);
  void InvalidateAll();
  void DoDraw(int force);

  // Drawing into the window's own surface (COLORREF colours).
  void ClearSurface(uint32_t color);
  void FillRectRaw(uint32_t color, int left, int top, int right, int bottom);
  void FillRect(int x, int y, int width, int height, uint32_t color);
  void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t color);
  void DrawBox(int x, int y, int width, int height, uint32_t color);
  void DrawBitmap(int x, int y, const CBitmapRes* bitmap, bool transparent);
  void DrawBitmapGray(int x, int y, CBitmapRes* bitmap, bool transparent);
  void DrawText(int x, int y, const char* text, int length, int fontKind, int fontHeight, uint32_t color);
  void DrawTextRight(int x, int y, const char* text, int length, int fontKind, int fontHeight,
                     uint32_t color);
  void DrawTextShadow(int x, int y, const char* text, int length, uint32_t color, uint32_t shadow,
                      int fontKind, int fontHeight);
  void DrawTextOutline(int x, int y, const char* text, int length, uint32_t color, uint32_t outline,
                       int fontKind, int fontHeight, int bold);
  void DrawTextOutlineShifted(int x, int y, const char* text, int length, uint32_t color, uint32_t outline,
                              int fontKind, int fontHeight, int bold);
  void DrawTextDouble(int x, int y, const char* text, uint32_t color, uint32_t second, int length,
                      int fontKind, int fontHeight);
  void DrawTextVertical(int x, int y, const char* text, int length, int fontKind, int fontHeight,
                        uint32_t color);
  int GetTextWidth(const char* text, int length, int fontKind, int fontHeight, int bold) const;
  int GetTextHeight(const char* text, int length, int fontKind, int fontHeight, int bold) const;
  int GetVerticalTextHeight(const char* text, int length, int fontKind, int fontHeight, int bold) const;
  // The height a line of the text takes in the font (a letter's when the text is empty): the room a control
  // keeps for it. The service's font may have a taller cell than the size asked for.
  int GetLineHeight(const char* text, int fontKind, int fontHeight) const;
  // Grows the window, never shrinking it, to at least the width and height.
  void GrowTo(int width, int height);

  // Colour tags, fitting and wrapping (UITextTags.cpp).
  static const char* FindColorTag(const char* pos, const char* end);
  static const char* ParseColorTag(const char* text, uint32_t* color);
  void DrawTextTagged(int x, int y, const char* text, int length, uint32_t* color, int fontKind,
                      int fontHeight);
  int GetTaggedTextWidth(const char* text, int length, int fontKind, int fontHeight, int bold) const;
  // The text itself when it fits, else a shortened copy ending in "...".
  std::string FitText(const char* text, int width, int fontKind, int fontHeight, int bold) const;
  // The text at (x, y) in font kind 0, height 12, cut with "..." to the width: it keeps to that column.
  void DrawTextFitted(int x, int y, int width, const char* text, uint32_t color);
  static std::string CutText(const char* text, int bytes);
  // The pixel wraps end a line that must break after the last blanks it holds (they stay at its end), so
  // that no word is cut; a word wider than the width alone still is.
  void WrapTextLines(const char* text, std::vector<std::string>* lines, std::vector<uint8_t>* flags,
                     int width) const;
  void WrapText(const char* text, std::vector<std::string>* lines, int width) const;
  // The same written over the list's strings from index first on (their buffers reused, the list grown when
  // needed, never shrunk); the index after the last line.
  size_t WrapTextInto(const char* text, std::vector<std::string>* lines, size_t first, int width) const;

  // Fields.
  UIWindow* GetParent() const { return m_parent; }
  const std::vector<UIWindow*>& GetChildren() const { return m_children; }
  int GetX() const { return m_x; }
  int GetY() const { return m_y; }
  int GetWidth() const { return m_w; }
  int GetHeight() const { return m_h; }
  int IsDirty() const { return m_dirty; }
  int GetId() const { return m_id; }
  void SetId(int id) { m_id = id; }
  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  int GetShow() const { return m_show; }
  uint32_t GetAlpha() const { return m_alpha; }
  uint32_t GetTargetAlpha() const { return m_targetAlpha; }
  // Starts a fade toward the alpha from now.
  void SetTargetAlpha(uint32_t alpha);
  CDibSurface* GetSurface() const { return m_surface.get(); }
  // Pixels of the own surface in COLORREF order, 0 outside or without one.
  uint32_t GetPixelRef(int x, int y) const;

 protected:
  UIWindow* m_parent = nullptr;
  std::vector<UIWindow*> m_children;  // owned
  int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
  int m_dirty = 1;
  std::unique_ptr<CDibSurface> m_surface;
  int m_id = ID_DEFAULT;
  int m_state = 0;
  int m_show = 1;
  uint32_t m_alpha = 255;
  uint32_t m_targetAlpha = 255;
  uint32_t m_fadeStart = 0;
};

// Colour tag helpers and byte-count line splitting.
int IsColorTag(const char* pos, const char* end);
int ParseItemLink(const char* pos, const char* end, int* length, int* itemId);
void SplitTextLines(const char* text, std::vector<std::string>* lines, int bytes);
// The same written over the list's strings from index first on (their buffers reused, the list grown when
// needed, never shrunk); the index after the last piece.
size_t SplitTextLinesInto(const char* text, std::vector<std::string>* lines, size_t first, int bytes);
// The same for texts with colour tags, item links (their names become lines of their own) and carriage
// returns.
void SplitTextLinesTagged(const char* text, std::vector<std::string>* lines, int bytes, int crBreaks);
