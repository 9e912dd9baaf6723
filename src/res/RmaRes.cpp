// Model descriptions "rma": named vertex-animated models, numbered actions and interior and shadow values.
#include "res/RmaRes.h"

#include "app/ErrorMsg.h"
#include "platform/CodePage.h"
#include "res/File.h"
#include "res/Tokenizer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Turns the text of a model description into lists of names and actions and a few display values.
// Load hands the whole file to Parse, which takes one tokenized line at a time and picks a branch
// by its first word. Order ties the lists together: an action belongs to the last name line above
// it, or to -1 when there is none. Reset empties the three lists; zooms, offsets and interior
// frames keep their values through it.
int32_t TextToInt(const std::string& text) {
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

float TextToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

bool CRmaRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  std::string_view text(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
  Parse(text);
  return true;
}

void CRmaRes::Reset() {
  m_actions.clear();
  m_modelNames.clear();
  m_actionModels.clear();
}

void CRmaRes::Parse(std::string_view text) {
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  LineStream stream(text);
  CTokenizer tokens;
  int32_t model = -1;
  while (stream.Ok()) {
    ReadTokenLine(stream, tokens);
    if (tokens.GetCount() == 0) continue;
    const std::string& key = tokens[0];
    if (key.empty()) continue;
    if (key == "#rsxname") {
      ++model;
      m_modelNames.resize(static_cast<size_t>(model) + 1);
      m_modelNames[static_cast<size_t>(model)] = tokens[1];
    } else if (key == "#action") {
      const int32_t a = TextToInt(tokens[1]);
      if (a < 0 || a >= kMaxActions) {
        DebugTrace("rma: action number %d refused", a);
        continue;
      }
      const size_t index = static_cast<size_t>(a);
      // Both lists grow together, so one index serves both. Action 5 in empty lists makes six
      // records, and 0 to 4 keep first at -1.
      if (index >= m_actions.size()) {
        m_actions.resize(index + 1);
        m_actionModels.resize(index + 1, 0);
      }
      // A first other than -1 shows that an earlier line filled the record; the later line still
      // replaces its numbers.
      RmaAction& action = m_actions[index];
      // The boxes of this reader name no file nor line: once in the run, not at each faulty line.
      if (action.first != -1) ErrorMsgOnce(plat::Cp949("중복되는 액션이 있음"));
      action.third = TextToInt(tokens[2]);
      action.first = TextToInt(tokens[3]);
      action.second = TextToInt(tokens[4]);
      // Without extra words the frame list stays as it was, even when the action is repeated.
      if (tokens.GetCount() > 5) {
        action.frames.clear();
        for (int i = 5; i < tokens.GetCount(); ++i) action.frames.push_back(TextToInt(tokens[i]));
      }
      m_actionModels[index] = model;
    } else if (key == "#interiorzoom") {
      m_interiorZoom = TextToFloat(tokens[1]);
    } else if (key == "#interioroffsetx") {
      m_interiorOffsetX = TextToInt(tokens[1]);
    } else if (key == "#interioroffsety") {
      m_interiorOffsetY = TextToInt(tokens[1]);
    } else if (key == "#interiorframes") {
      m_interiorFrames[0] = TextToInt(tokens[1]);
      m_interiorFrames[1] = TextToInt(tokens[2]);
    } else if (key == "#shadowzoom") {
      m_shadowZoom = TextToFloat(tokens[1]);
    } else {
      ErrorMsgOnce("Syntax Error in Rma");
    }
  }
}
