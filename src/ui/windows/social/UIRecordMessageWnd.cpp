// The graffiti box: the text a ground-writing skill leaves on the cell the player chose, sent with the skill.
#include "ui/windows/social/UIRecordMessageWnd.h"

#include "app/MsgStr.h"

namespace {

constexpr int kMsgPrompt = 436;

}  // namespace

void UIRecordMessageWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int top = DrawTitleBar(0, "");
  DrawBgBitmap(top, "");
  DrawButtonBar(0);
  DrawText(17, 23, MsgStr(kMsgPrompt), 0, 0, 12, 0xFFFFFF);
  DrawText(16, 22, MsgStr(kMsgPrompt), 0, 0, 12, 0);
}
