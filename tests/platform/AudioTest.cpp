// Sound output: what a voice holds on to.
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A sound's buffer cannot be deleted while a voice holds it, stopped or not: a stopped voice lets go of it,
// so that the sound of a wave unloaded after it played leaves the output.
TEST(AudioVoiceTest, AStoppedVoiceLetsGoOfItsSound) {
  plat::AudioFormat format;
  format.loopback = true;
  std::string error;
  auto output = plat::AudioOutput::Open(format, &error);
  ASSERT_NE(output, nullptr) << error;
  plat::PcmSound sound;
  sound.channels = 1;
  sound.rate = 22050;
  sound.samples.assign(2205, 4000);
  plat::AudioBuffer buffer;
  ASSERT_TRUE(buffer.Upload(sound));
  plat::AudioVoice voice;
  ASSERT_TRUE(voice.Create());
  ASSERT_TRUE(voice.Start(buffer, false));
  EXPECT_NE(voice.BufferId(), 0u);
  voice.Stop();
  EXPECT_EQ(voice.BufferId(), 0u);
  EXPECT_TRUE(voice.IsDone());
  // The voice plays the sound again when asked.
  EXPECT_TRUE(voice.Start(buffer, false));
  EXPECT_TRUE(voice.IsPlaying());
}

}  // namespace
