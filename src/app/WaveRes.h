// Wave resources: sound effects decoded once and kept ready for the voices.
#pragma once

#include "platform/Audio.h"
#include "res/Res.h"

#include <cstdint>

// A "wav" file from the folder "wav\", decoded to 16-bit samples at load.
// The samples are handed to the sound output when first played.
class CWaveRes : public CRes {
 public:
  CWaveRes() = default;
  ~CWaveRes() override;

  CRes* Clone() const override { return new CWaveRes(); }
  bool Load(const char* path) override;
  void Reset() override;
  // Load has said why the file failed in its own box: one missing sound (a name a server may choose at every
  // notice) stops the game once, and the manager's report only goes to the debug trace.
  bool OnLoadError(const char* name) override;

  // Decodes a file image; false with a report naming the file when the
  // image is not a sound the output can play.
  bool LoadFromImage(const char* name, const uint8_t* data, uint32_t size);

  const plat::PcmSound& GetSound() const { return m_sound; }
  bool HasSound() const { return !m_sound.samples.empty(); }
  // The samples uploaded to the current output (uploaded on first use and
  // again after the output was reopened); null when that fails.
  const plat::AudioBuffer* GetBuffer();

 private:
  plat::PcmSound m_sound;
  plat::AudioBuffer m_buffer;
};
