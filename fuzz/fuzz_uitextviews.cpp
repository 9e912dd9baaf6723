// Fuzzes colour-tagged texts from outside through the list, chat log, viewer and edit views: adding,
// wrapping, cutting, drawing and saving never read past a text or split a character.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "app/ClientInfo.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const int kCodePages[] = {949, 932, 936, 950, 1252, 874};
  if (size == 0) return 0;
  g_codePage = kCodePages[data[0] % 6];
  g_languageFlag = (data[0] >> 3) & 1;
  // A chat-like seed with colour tags, an item link, a charset tag and double-byte text, varied by the input,
  // then the input itself; each line its own zero-terminated text as a packet reader hands it over.
  static const std::string kSeed =
      "^ff0000Alice^000000 : hello \xB0\xA1\xB3\xAA there\n|81^00ff00green \xC7\xD1\xB1\xDB\r\nnext\n"
      "buy ^nItemID^1201 now ^0000ffblue^ffffff\n^12345 broken tag\xB0";
  std::string input = MutateSeed(kSeed, data + 1, size - 1);
  input.push_back('\n');
  input.append(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> lines;
  std::string current;
  for (char c : input) {
    if (c == '\n' || c == 0) {
      lines.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  lines.push_back(current);

  UIWindow panel;
  panel.Create(320, 200);
  auto* list = new UIListBox;
  list->Init(0, 0, 150, 100, data[0] & 1);
  panel.AddChild(list);
  auto* chat = new UITextList;
  chat->Init(150, 0, 160, 90, 0);
  panel.AddChild(chat);
  auto* viewer = new UITextViewer;
  viewer->Init(0, 100, 150, 90, 0);
  panel.AddChild(viewer);
  auto* edit = new UIEditCtrl;
  edit->Create(150, 18);
  edit->Move(160, 120);
  edit->m_maxLength = 24;
  panel.AddChild(edit);
  for (const std::string& line : lines) {
    list->AddRow(line.c_str());
    chat->AddLine(line.c_str(), 0x00FFFFFF, line.c_str());
    chat->AddWrappedText(line.c_str(), 0x0000FF00, nullptr);
    viewer->SendMsg(nullptr, UM_SETTEXT, reinterpret_cast<intptr_t>(line.c_str()), line.size() % 3 ? 20 : 138,
                    line.size() & 1, line.size() % 5 == 0);
    edit->SetText(line.c_str());
    if (std::strlen(edit->GetText()) > 24) __builtin_trap();
  }
  list->SendMsg(nullptr, UM_SCROLL, static_cast<int>(lines.size() / 2), 0, 0, 0);
  list->SendMsg(nullptr, UM_HSCROLL, 40, 0, 0, 0);
  viewer->SendMsg(nullptr, UM_SCROLL, 1, 0, 0, 0);
  panel.DoDraw(1);
  g_windowMgr.Reset();
  return 0;
}
