// Test fixture of the chat windows: a running mode with a small stand-in of the game's chat-line parser, the
// main chat window made by id, and readers of what its tabs show.
#pragma once

#include "../../UIArtFixture.h"
#include "app/ChatArgs.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "ui/UITextList.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIChatWnd.h"

#include <cstring>
#include <string>
#include <vector>

// Classifies typed lines as the game's parser does for the words the chat windows care about: plain chat
// (kind 0) with its text from the start, "/q" 24, "/savechat" 51, "/report" 115, any other word unlisted (3).
class ChatParsingMode : public RecordingMode {
 public:
  int ParseChatLine(const char* line, int& kind, ChatArgs& args) override {
    const std::string text = line ? line : "";
    if (text.empty() || text[0] != '/') {
      kind = text.empty() ? 3 : 0;
      return text.empty() ? -1 : 0;
    }
    const std::string word = text.substr(0, text.find(' '));
    kind = word == "/q" ? 24 : word == "/savechat" ? 51 : word == "/report" ? 115 : 3;
    if (word.size() < text.size()) args.arg[0] = text.substr(word.size() + 1);
    return -1;
  }
  // The whisper partners are copied: the windows hand them over for the call only.
  intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == MM_SEND_WHISPER && a) s_partners.emplace_back(reinterpret_cast<const char*>(a));
    if (message == MM_REQ_007E && a) {
      const auto* record = reinterpret_cast<const SkillTextRecord*>(a);
      s_skillText = {record->skillId, record->x, record->y, record->level};
      s_text = record->text ? record->text : "";
    }
    return RecordingMode::SendMsg(message, a, b, c);
  }
  static inline std::vector<std::string> s_partners;
  static inline std::vector<int32_t> s_skillText;  // skill id, x, y, level of the last graffiti request
  static inline std::string s_text;
};

class ChatWndTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    InitMsgStringTable();
    ChatParsingMode::s_partners.clear();
    CResMgr::GetInstance().RegisterType("tga", "texture\\", new CBitmapRes());
  }
  // A skin colour chip whose columns from x 4 on differ from those before: the body chip (2, 2) and the
  // highlight chip (6, 2) can be told apart.
  void ColorChip() {
    std::vector<uint32_t> px(16 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) px[static_cast<size_t>(y * 16 + x)] = x < 4 ? 0xE0E0E0 : 0x3060A0;
    m_dir.Write("data/texture/유저인터페이스/colorchip.bmp", imgtest::Bmp24(16, 16, px));
  }
  // Runs the body inside a chat-parsing mode's frame; the mode's messages are returned.
  std::vector<std::array<intptr_t, 4>> InChatMode(std::function<void(RecordingMode&)> body) {
    std::vector<std::array<intptr_t, 4>> sent;
    RecordingMode::s_body = [&](RecordingMode& mode) {
      body(mode);
      sent = mode.sent;
    };
    g_modeMgr.SetModeFactory(
        [](int) -> std::unique_ptr<CMode> { return std::make_unique<ChatParsingMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    return sent;
  }
  UIChatWnd* OpenChat() {
    g_windowMgr.ToggleWindow(WID_CHAT, 1);
    return dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
  }
  static std::vector<std::string> Rows(const UITextList* list) {
    return list ? list->m_rows : std::vector<std::string>{};
  }
  static void Line(const char* text, uint32_t color = 0xFFFFFF, int kind = 0, const char* name = nullptr) {
    g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text), color, kind,
                        reinterpret_cast<intptr_t>(name));
  }
  // Types a line into the chat window's line and presses Enter on it.
  static void Type(UIChatWnd* chat, const char* text) {
    chat->GetInput()->SetText(text);
    g_windowMgr.SetFocus(chat->GetInput());
    g_windowMgr.OnEnterKey();
  }
};
