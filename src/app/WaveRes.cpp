// Wave resources: sound effects decoded once and kept ready for the voices.
#include "app/WaveRes.h"

#include "app/ErrorMsg.h"
#include "app/Sound.h"
#include "res/File.h"

#include <string>

CWaveRes::~CWaveRes() { CWaveRes::Reset(); }

bool CWaveRes::Load(const char* path) {
  CFile file;
  if (!path || !file.Open(path, 0)) {
    // A server names the sounds: a few boxes a session, whatever names it sends.
    std::string text = "Wave :: Cannot find File : ";
    text += path ? path : "";
    ErrorMsgFew(text, text);
    return false;
  }
  Reset();
  bool ok = LoadFromImage(path, file.GetBuffer(), file.GetLength());
  file.Close();
  return ok;
}

bool CWaveRes::LoadFromImage(const char* name, const uint8_t* data, uint32_t size) {
  Reset();
  std::string why;
  if (!plat::DecodeWave(data, size, m_sound, &why)) {
    std::string text = "Wave :: Cannot read File : ";
    text += name ? name : "";
    text += " (" + why + ")";
    ErrorMsgFew(text, text);
    return false;
  }
  return true;
}

bool CWaveRes::OnLoadError(const char* name) {
  DebugTrace("ResourceError : Can't find file %s (the wave reader has said why)", name ? name : "");
  return true;
}

void CWaveRes::Reset() {
  // A voice still playing these samples is stopped before they go away.
  StopVoicesUsing(this);
  m_buffer.Release();
  m_sound = plat::PcmSound{};
}

const plat::AudioBuffer* CWaveRes::GetBuffer() {
  if (m_buffer.Valid()) return &m_buffer;
  if (!HasSound() || !m_buffer.Upload(m_sound)) return nullptr;
  return &m_buffer;
}
