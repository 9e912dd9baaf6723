// Effect voices, distance rule, voice pool, positional fallback, music and fades.
#include "app/Mode.h"
#include "app/Sound.h"
#include "app/WavFixture.h"
#include "app/WaveRes.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/RealTimeWait.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using wavfixture::MakePcmWav;
using wavfixture::MakeWav;
using wavfixture::WavHeader;

// Plays small generated waves through the sound code with a loopback output, so a test pulls the
// mixed samples itself with RenderSound and measures them. SetUp writes the waves into a temporary
// directory that is also the working directory, but it does not start sound: a test calls Init
// with the mode it needs, again for each setup it compares. TearDown shuts sound down before the
// waves are unloaded and sets the volumes back to 100, on which many expected numbers rest.
// FadeTest adds a clock whose sleeps return at once, while the WaveDecode tests call the decoder
// directly.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    // The arguments are channels, rate, frames and level, so this wave lasts 22050 / 22050 = 1
    // second.
    m_dir.Write("data/wav/beep.wav", MakePcmWav(1, 22050, 22050, 8000));
    m_dir.Write("data/wav/stereo.wav", MakePcmWav(2, 22050, 22050, 8000));
    g_soundOptions.soundOn = 1;
    g_soundOptions.chatRoomEntryOnly = 0;
    g_soundOptions.bgmVolume = 100;
  }
  void TearDown() override {
    ShutdownSound();
    CResMgr::GetInstance().UnloadAll();
    SetSoundVolume(100);
    Set3dSoundVolume(100);
    SetBgmVolume(100);
    plat::SetMessageBoxBackend(nullptr);
  }
  void Init(uint32_t mode, bool provider = true, uint32_t numSampleType = 0, uint32_t speakerType = 0) {
    SoundConfig c;
    c.soundMode = mode;
    c.speakerType = speakerType;
    c.numSampleType = numSampleType;
    c.loopbackOutput = true;
    c.positionalProvider = provider;
    // A failed ASSERT leaves only this helper, so the calling test would go on without sound.
    ASSERT_TRUE(InitSoundWith(c));
  }
  // Peak of the rendered output over a few blocks.
  int RenderPeak(int frames = 4096) {
    // The buffer has room for two channels. A four-speaker setup needs ChannelLevels, which asks
    // for the channel count.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    int peak = 0;
    EXPECT_TRUE(RenderSound(out.data(), frames));
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }

  TempDir m_dir;
  // Must be declared after m_dir: members are built in order, so the directory exists before it is
  // entered, and this one is destroyed before the directory is.
  ScopedChdir m_chdir{m_dir.Path()};
  plat::ScriptedMessageBoxes m_boxes;
};

TEST_F(SoundTest, DistanceRuleSetsTheVoiceVolume) {
  // The volume is 100 up to the full distance and then falls as full / distance: at 80 it is 100 ×
  // 40 / 80 = 50, and the point (30, 0, 40) lies 50 away, which gives 80. The factor is applied to
  // that result. A distance equal to max is already out of range.
  struct Case {
    float x, y, z;
    int max, full;
    float factor;
    int volume;  // -1: not played
  } cases[] = {
      {20, 0, 0, 250, 40, 1.0f, 100},  // within full-volume distance
      {0, 80, 0, 250, 40, 1.0f, 50},   // twice the full distance: half
      {30, 0, 40, 250, 40, 1.0f, 80},  // distance 50 from x and z
      {20, 0, 0, 250, 40, 0.5f, 50},   // factor scales the result
      {0, 0, 250, 250, 40, 1.0f, -1},  // at the maximum: out of range
      {0, 300, 0, 250, 40, 1.0f, -1},
  };
  Init(1);
  for (const Case& c : cases) {
    // Clears the voice of the case before, so that the count and index 0 below belong to this
    // case.
    StopAllSounds();
    bool played = PlayWave("beep.wav", c.x, c.y, c.z, c.max, c.full, c.factor);
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    ASSERT_EQ(played, c.volume >= 0);
    auto voices = GetPlayingVoices();
    if (c.volume < 0) {
      EXPECT_TRUE(voices.empty());
      continue;
    }
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].volume, c.volume);
    EXPECT_FALSE(voices[0].positional);
  }
}

TEST_F(SoundTest, RenderedLoudnessFollowsTheVolume) {
  Init(1);
  ASSERT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
  SetSoundVolume(127);
  StopAllSounds();
  // Started anew after the volume change, so the peak belongs to a voice that began at 127.
  ASSERT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
  int full = RenderPeak();
  StopAllSounds();
  // Renders the end of the stopped voice and throws it away, or it could raise the next peak.
  RenderPeak();
  ASSERT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 0.5f));  // volume 63
  int half = RenderPeak();
  ASSERT_GT(full, 4000);
  // 127 × 0.5 is 63.5, cut to 63, so the ratio should be about 0.496. The tolerance allows for
  // mixing and dither.
  EXPECT_NEAR(static_cast<double>(half) / full, 63.0 / 127.0, 0.03);
}

TEST_F(SoundTest, VolumeSettersClamp) {
  // Function pointers let one loop try the three setter and getter pairs. The range is 0 to 127
  // with both ends included, so 128 becomes 127 and -5 becomes 0.
  struct Case {
    void (*set)(int);
    int (*get)();
    int in, out;
  } cases[] = {
      {SetBgmVolume, GetBgmVolume, 200, 127},       {SetBgmVolume, GetBgmVolume, 128, 127},
      {SetBgmVolume, GetBgmVolume, 127, 127},       {SetSoundVolume, GetSoundVolume, -5, 0},
      {SetSoundVolume, GetSoundVolume, 0, 0},       {Set3dSoundVolume, Get3dSoundVolume, 300, 127},
      {Set3dSoundVolume, Get3dSoundVolume, 64, 64},
  };
  for (const Case& c : cases) {
    c.set(c.in);
    EXPECT_EQ(c.get(), c.out) << c.in;
  }
}

TEST_F(SoundTest, FullVoicePoolDropsTheNewSound) {
  Init(1, true, 2);  // 16 voices
  ASSERT_EQ(GetVoiceCount(), 16);
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f)) << i;
  EXPECT_FALSE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_EQ(GetPlayingVoices().size(), 16u);
  // The voices are free again at once: the play below succeeds with no render in between.
  StopAllSounds();
  EXPECT_TRUE(GetPlayingVoices().empty());
  EXPECT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
}

TEST_F(SoundTest, PoolSizeFollowsTheSampleSetting) {
  // A type past the known ones, such as 7, gets the smallest pool.
  const std::pair<uint32_t, int> cases[] = {{0, 48}, {1, 32}, {2, 16}, {7, 16}};
  for (auto [type, count] : cases) {
    // Sound is still running from the case before, so starting it again has to replace the old
    // pool.
    Init(1, true, type);
    EXPECT_EQ(GetVoiceCount(), count);
  }
}

TEST_F(SoundTest, PositionalVoicesAndTheirFallback) {
  Init(2, true);
  ASSERT_TRUE(HasPositionalProvider());
  // The point lies about 32 from the origin, far inside the full-volume distance of 500, so the
  // factor alone sets the volume: 100 × 0.5 = 50.
  ASSERT_TRUE(PlayWave("beep.wav", 10, 2, -30, 1000, 500, 0.5f));
  auto voices = GetPlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].positional);
  EXPECT_EQ(voices[0].volume, 50);
  EXPECT_FLOAT_EQ(voices[0].position[0], 10);
  EXPECT_FLOAT_EQ(voices[0].position[2], -30);

  // No provider of the fixed name: flat playback with 250, 40 and factor 1.
  Init(2, false);
  ASSERT_FALSE(HasPositionalProvider());
  ASSERT_TRUE(PlayWave("beep.wav", 0, 80, 0, 1000, 500, 0.5f));
  voices = GetPlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FALSE(voices[0].positional);
  EXPECT_EQ(voices[0].volume, 50);  // 100 × 40 / 80, factor ignored
  StopAllSounds();
  // 260 is well within the 1000 asked for, so the refusal comes from the fixed limit of 250.
  EXPECT_FALSE(PlayWave("beep.wav", 0, 260, 0, 1000, 500, 1.0f));  // beyond 250
  // Without a provider there is no room to set, which the call reports with 0.
  EXPECT_EQ(Set3dRoomType(1), 0);
}

// Mean level of each channel over rendered frames.
std::vector<double> ChannelLevels(int frames) {
  const int channels = GetSoundChannels();
  std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
  EXPECT_TRUE(RenderSound(out.data(), frames));
  std::vector<double> level(static_cast<size_t>(channels));
  // The samples are interleaved, so i % channels is the channel. Dividing each by the frame count
  // makes the sum a mean.
  for (size_t i = 0; i < out.size(); ++i)
    level[i % channels] += std::abs(static_cast<double>(out[i])) / frames;
  return level;
}

TEST_F(SoundTest, PositionalSoundComesFromItsSideOfTheListener) {
  // The game's frame is left-handed: facing +z, +x is to the right.
  struct Case {
    // For heading 0, a is 180 and the facing is (0, 0, 1). For heading 90, a is 90 and the facing
    // is (1, 0, 0).
    float heading;  // a = 180 - heading; facing (sin a, 0, -cos a)
    float x, z;
    bool left;
  } cases[] = {
      {0, 10, 0, false},    // facing +z: +x is right
      {0, -10, 0, true},    //
      {180, 10, 0, true},   // facing -z: +x is left
      {90, 0, 10, true},    // facing +x: +z is left
      {90, 0, -10, false},  //
      {270, 0, 10, false},  // facing -x: +z is right
  };
  Init(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << " at " << c.x << "," << c.z);
    StopAllSounds();
    // Lets the stopped voice of the case before fade out, so that it is not measured on the wrong
    // side.
    ChannelLevels(1024);
    SetListenerHeading(c.heading);
    ASSERT_TRUE(PlayWave("beep.wav", c.x, 0, c.z, 1000, 40, 1.0f));
    const std::vector<double> level = ChannelLevels(2048);
    ASSERT_EQ(level.size(), 2u);
    // Checked first because two nearly silent channels could pass the comparison below on dither
    // alone.
    EXPECT_GT(level[0] + level[1], 1000);
    if (c.left) {
      EXPECT_GT(level[0], 2 * level[1]);
    } else {
      EXPECT_GT(level[1], 2 * level[0]);
    }
  }
}

TEST_F(SoundTest, RoomTypesAddReverbToPositionalVoices) {
  m_dir.Write("data/wav/click.wav", MakePcmWav(1, 22050, 1100, 8000));  // 50 ms
  // Level of the tail after the click has ended.
  auto tail = [this](int roomType) {
    // Sound starts afresh for each measurement, so that a room still ringing from the one before
    // is not heard in this one.
    Init(2);
    if (roomType >= 0) {
      // The call returns 1 even for a type outside the list. That such a type adds no reverb can
      // be told only from the rendered sound.
      EXPECT_EQ(Set3dRoomType(roomType), 1);
    }
    EXPECT_TRUE(PlayWave("click.wav", 5, 0, 5, 1000, 40, 1.0f));
    // This block contains the click itself and is thrown away. Only the next one is measured.
    ChannelLevels(4410);
    const std::vector<double> level = ChannelLevels(4410);
    return level[0] + level[1];  // below 1: dither only
  };
  EXPECT_LT(tail(-1), 1) << "no room type set: dry";
  EXPECT_GT(tail(8), 10) << "a cave rings on";
  EXPECT_GT(tail(7), 10) << "a concert hall rings on";
  EXPECT_LT(tail(plat::kRoomTypeCount), 1) << "a type outside the list: no room";
}

TEST_F(SoundTest, SpeakerTypeChoosesTheOutputLayout) {
  Init(2, true, 0, 0);
  EXPECT_EQ(GetSoundChannels(), 2);
  EXPECT_FALSE(HasHeadphoneFilters());
  // Type 1 also has two channels, so the filters are the only thing that tells it from type 0.
  Init(2, true, 0, 1);
  EXPECT_EQ(GetSoundChannels(), 2);
  EXPECT_TRUE(HasHeadphoneFilters());
  // Four speakers: a sound behind the listener comes from the rear pair.
  Init(2, true, 0, 3);
  ASSERT_EQ(GetSoundChannels(), 4);
  SetListenerHeading(0);  // facing +z
  ASSERT_TRUE(PlayWave("beep.wav", 0, 0, -10, 1000, 40, 1.0f));
  const std::vector<double> level = ChannelLevels(2048);
  // Channels 0 and 1 are the front pair, 2 and 3 the rear pair.
  EXPECT_GT(level[2] + level[3], 2 * (level[0] + level[1]));
  // The speaker type is the positional provider's: flat sound stays mono.
  Init(1, true, 0, 3);
  EXPECT_EQ(GetSoundChannels(), 1);
}

TEST_F(SoundTest, SwitchesThatSilenceEffects) {
  // The code page is global and TearDown does not reset it, so the old one is kept here and put
  // back at the end.
  int oldCodePage = plat::GetCodePage();
  plat::SetCodePage(949);
  m_dir.Write("data/wav/\xEB\xB2\x84\xED\x8A\xBC\xEC\x86\x8C\xEB\xA6\xAC.wav",
              MakePcmWav(1, 22050, 2205, 8000));
  EXPECT_FALSE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));  // sound not started
  Init(1);
  g_soundOptions.chatRoomEntryOnly = 1;
  EXPECT_FALSE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_TRUE(PlayWave(kChatRoomEntrySound, 0, 0, 0, 250, 40, 1.0f));
  g_soundOptions.chatRoomEntryOnly = 0;
  EXPECT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
  // With chatRoomEntryOnly back at 0, soundOn alone decides, and it stops even the one sound that
  // the other switch lets through.
  g_soundOptions.soundOn = 0;
  EXPECT_FALSE(PlayWave(kChatRoomEntrySound, 0, 0, 0, 250, 40, 1.0f));
  plat::SetCodePage(oldCodePage);
}

TEST_F(SoundTest, UnloadingAPlayingWaveStopsItsVoice) {
  Init(1);
  ASSERT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
  ASSERT_EQ(GetPlayingVoices().size(), 1u);
  // Unloading frees the samples that the voice is reading, so the voice has to end with them.
  CResMgr::GetInstance().UnloadAll();
  EXPECT_TRUE(GetPlayingVoices().empty());
  RenderPeak();  // the output must not touch the freed samples
  // The wave is read from its file again, so unloading does not make the name unusable.
  EXPECT_TRUE(PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f));
}

TEST_F(SoundTest, MissingOrBrokenWaveIsReportedAndSkipped) {
  Init(1);
  std::string pcm(400, '\0');
  WavHeader absurdChannels;
  // This file has a proper header with one impossible field, while garbage.wav has no header at
  // all, so the two fail at different points of the reading.
  absurdChannels.channels = 200;
  m_dir.Write("data/wav/channels.wav", MakeWav(absurdChannels, pcm));
  m_dir.Write("data/wav/garbage.wav", std::string(300, '\x5A'));
  EXPECT_FALSE(PlayWave("missing.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_FALSE(PlayWave("channels.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_FALSE(PlayWave("garbage.wav", 0, 0, 0, 250, 40, 1.0f));
  ASSERT_GE(m_boxes.shown.size(), 3u);
  // The missing wave was played first, so its box is the first one shown.
  EXPECT_EQ(m_boxes.shown[0].text, "Wave :: Cannot find File : wav\\missing.wav");
  bool sawChannels = false;
  // rfind with position 0 can match only at the start, so this is a prefix test and further text
  // after the path is allowed.
  for (const auto& b : m_boxes.shown)
    sawChannels |= b.text.rfind("Wave :: Cannot read File : wav\\channels.wav", 0) == 0;
  EXPECT_TRUE(sawChannels);
}

TEST_F(SoundTest, AMissingWaveStopsThePlayerOnceAndLoadsWhenItsFileComes) {
  Init(1);
  qeltest::LogCapture log;
  const char* kSound = "effect\\tally_shift.wav";
  for (int play = 0; play < 3; ++play) {
    EXPECT_FALSE(PlayWave(kSound, 0, 0, 0, 250, 40, 1.0f));
    // The program writes a file between the plays (a chat log, an emblem), so the sound is looked for again.
    CFile written;
    ASSERT_TRUE(written.Open("written.txt", 1));
    written.Close();
  }
  std::vector<std::string> texts;
  for (const auto& box : m_boxes.shown) texts.push_back(box.text);
  // One missing file, one box: the wave reader's; the resource manager's report goes to the trace.
  EXPECT_EQ(texts, (std::vector<std::string>{"Wave :: Cannot find File : wav\\effect\\tally_shift.wav"}));
  std::vector<std::string> traced;
  for (const std::string& line : log.lines())
    if (line.find("(shown before)") != std::string::npos) traced.push_back(line);
  // Of the three failed plays the first shows the box and the other two leave one trace line each,
  // hence two equal lines.
  EXPECT_EQ(traced, std::vector<std::string>(
                        2, "Wave :: Cannot find File : wav\\effect\\tally_shift.wav (shown before)"))
      << "each later failure goes to the debug trace";

  // The file comes later (a patch put it there): the next play finds it, without a box.
  m_dir.Write("data/wav/effect/tally_shift.wav", MakePcmWav(1, 22050, 2205, 8000));
  EXPECT_TRUE(PlayWave(kSound, 0, 0, 0, 250, 40, 1.0f));
  EXPECT_EQ(m_boxes.shown.size(), 1u);
}

TEST(WaveDecode, RefusesBadImages) {
  std::string pcm(400, '\x10');
  // Starts from a default header and changes one part of the image, so that each case is refused
  // for the reason in its name.
  auto with = [&](auto edit, const std::string& data) {
    WavHeader s;
    edit(s);
    return MakeWav(s, data);
  };
  std::string mp3Garbage = with(
      [](WavHeader& s) {
        // In a wave file 0x55 marks MP3 data, which has no fixed number of bits per sample, hence
        // the 0 below.
        s.formatTag = 0x55;
        s.bits = 0;
      },
      std::string(500, '\x77'));
  // The cut image ends at byte 30, inside the format chunk, which in a plain PCM file runs to byte
  // 36.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not riff", std::string(64, 'x')},
      {"channels", with([](WavHeader& s) { s.channels = 9; }, pcm)},
      {"zero channels", with([](WavHeader& s) { s.channels = 0; }, pcm)},
      {"rate too low", with([](WavHeader& s) { s.rate = 1; }, pcm)},
      {"rate too high", with([](WavHeader& s) { s.rate = 4000000; }, pcm)},
      {"no data", with([](WavHeader&) {}, "")},
      {"fmt size absurd", with([](WavHeader& s) { s.claimedFmtSize = 0x7FFFFFF0; }, pcm)},
      {"mp3 garbage", mp3Garbage},
      {"header cut", MakePcmWav(1, 22050, 10, 1).substr(0, 30)},
  };
  for (const auto& [name, image] : cases) {
    plat::PcmSound out;
    std::string why;
    EXPECT_FALSE(plat::DecodeWave(reinterpret_cast<const uint8_t*>(image.data()), image.size(), out, &why))
        << name;
    // A refusal must also give a reason and leave no partly decoded samples for a caller to play.
    EXPECT_FALSE(why.empty()) << name;
    EXPECT_TRUE(out.samples.empty()) << name;
  }
}

TEST(WaveDecode, OversizedOrTruncatedDataKeepsWhatIsThere) {
  std::string data;
  for (int i = 0; i < 100; ++i) wavfixture::Put16(data, 1234);
  // The header promises 100000 bytes but only 200 follow. The decoder takes what is there: 200 / 2
  // = 100 mono frames.
  WavHeader claimsMore;
  claimsMore.claimedDataSize = 100000;
  std::string image = MakeWav(claimsMore, data);
  plat::PcmSound out;
  // Passing null for the reason is allowed when the caller does not want it.
  ASSERT_TRUE(plat::DecodeWave(reinterpret_cast<const uint8_t*>(image.data()), image.size(), out, nullptr));
  EXPECT_EQ(out.Frames(), 100u);
  EXPECT_EQ(out.samples.back(), 1234);
}

TEST(WaveDecode, CompressedWavesMadeByFfmpeg) {
  if (!wavfixture::HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  TempDir dir;
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"ima.wav", {"-c:a", "adpcm_ima_wav"}},
      {"ms.wav", {"-c:a", "adpcm_ms"}},
      {"mp3.wav", {"-c:a", "libmp3lame", "-f", "wav"}},
      {"u8.wav", {"-c:a", "pcm_u8"}},
  };
  for (const auto& [name, codec] : cases) {
    std::string path = dir.Path() + "/" + name;
    std::vector<std::string> args = {
        "ffmpeg", "-nostdin", "-loglevel", "error",
        "-f",     "lavfi",    "-i",        "sine=frequency=440:duration=0.3:sample_rate=22050",
        "-ac",    "1"};
    args.insert(args.end(), codec.begin(), codec.end());
    args.push_back(path);
    ASSERT_TRUE(wavfixture::RunTool(args)) << name;
    std::string bytes = dir.Read(name);
    plat::PcmSound out;
    std::string why;
    ASSERT_TRUE(plat::DecodeWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, &why))
        << name << ": " << why;
    EXPECT_EQ(out.channels, 1) << name;
    EXPECT_EQ(out.rate, 22050) << name;
    // 0.3 seconds at 22050 are 6615 frames. The lower bound leaves room for codecs that work in
    // blocks and do not keep the exact length.
    EXPECT_GT(out.Frames(), 5000u) << name;
    int16_t peak = 0;
    for (int16_t v : out.samples) peak = std::max<int16_t>(peak, v);
    EXPECT_GT(peak, 1000) << name;
  }
}

TEST_F(SoundTest, MusicStartsOnceAndPauses) {
  m_dir.Write("bgm/01.wav", MakePcmWav(2, 22050, 22050, 6000));
  m_dir.Write("bgm/bad.mp3", std::string(2000, '\x33'));
  EXPECT_EQ(PlayBgm("bgm\\01.wav"), 0);  // sound not started
  EXPECT_EQ(PauseBgm(1), 0);             // no stream
  Init(1);
  // A value other than the usual 100, so that the 90 returned by PauseBgm below can only be the
  // current music volume.
  SetBgmVolume(90);
  ASSERT_EQ(PlayBgm("bgm\\01.wav"), 1);
  EXPECT_EQ(GetBgmName(), "bgm\\01.wav");
  EXPECT_TRUE(IsBgmPlaying());
  PumpBgm();
  EXPECT_GT(RenderPeak(), 1000);

  EXPECT_EQ(PauseBgm(1), 90);
  EXPECT_TRUE(IsBgmPaused());
  EXPECT_EQ(PlayBgm("bgm\\01.wav"), 0);  // same name: nothing restarts
  EXPECT_TRUE(IsBgmPaused());
  RenderPeak();                 // the output fades the voice out over its first block
  EXPECT_LT(RenderPeak(), 50);  // silence, give or take dither
  EXPECT_EQ(PauseBgm(0), 90);
  EXPECT_FALSE(IsBgmPaused());

  // Asking for another name ends the piece that was playing, even if the new file cannot be
  // played.
  EXPECT_EQ(PlayBgm("bgm\\bad.mp3"), 0);  // garbage: nothing plays
  EXPECT_FALSE(IsBgmPlaying());
  EXPECT_EQ(PlayBgm("bgm\\none.mp3"), 0);
  // The name asked for is kept although nothing plays. StopBgm clears it, and after that the first
  // piece can be started again.
  EXPECT_EQ(GetBgmName(), "bgm\\none.mp3");
  StopBgm();
  EXPECT_EQ(GetBgmName(), "");
  EXPECT_EQ(PlayBgm("bgm\\01.wav"), 1);
}

TEST_F(SoundTest, MusicFromAnMp3File) {
  if (!wavfixture::HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  std::string path = m_dir.Path() + "/bgm/01.mp3";
  // Writing an empty file creates the bgm directory, which ffmpeg would not make for its output.
  m_dir.Write("bgm/keep", "");
  ASSERT_TRUE(
      wavfixture::RunTool({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                           "sine=frequency=330:duration=0.5:sample_rate=22050", "-c:a", "libmp3lame", path}));
  Init(1);
  ASSERT_EQ(PlayBgm("bgm\\01.mp3"), 1);
  PumpBgm();
  EXPECT_GT(RenderPeak(), 1000);
}

// A clock whose sleeps return at once and can run a hook; safe across threads.
class HookClock final : public plat::Clock {
 public:
  uint32_t NowMs() override { return m_ms.load(); }
  void SleepMs(uint32_t ms) override {
    m_ms += ms;
    // The hook runs on whichever thread is sleeping, after the time has moved on, so a hook that
    // should act for one fade only has to check the thread.
    if (hook) hook();
    // The sleep takes no real time, so this gives the other fades a chance to run.
    std::this_thread::yield();
  }
  std::time_t NowSeconds() override { return 0; }
  // Not guarded against other threads: the tests set it before the first fade starts and clear it
  // once the fades have ended.
  std::function<void()> hook;

 private:
  std::atomic<uint32_t> m_ms{0};
};

// Starts each test with music already playing and with fades that run through their sleeps without
// waiting.
class FadeTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    plat::SetClock(&m_clock);
    m_dir.Write("bgm/01.wav", MakePcmWav(2, 22050, 22050, 6000));
    Init(1);
    ASSERT_EQ(PlayBgm("bgm\\01.wav"), 1);
  }
  void TearDown() override {
    // Sound is shut down while the clock is still installed. The clock is a member, so it must be
    // uninstalled before the fixture is destroyed.
    SoundTest::TearDown();
    plat::SetClock(nullptr);
  }
  HookClock m_clock;
};

TEST_F(FadeTest, FadeInAndOutReachTheirEnds) {
  PauseBgm(1);
  // Called directly, the fade runs on this thread and is over when it returns. It stops one short
  // of its target, at 99 for 100 and at 1 for 0. Fading in lifts the pause and fading out sets it.
  EXPECT_EQ(FadeBgmThread(100), 0u);
  EXPECT_EQ(GetBgmVolume(), 99);
  EXPECT_FALSE(IsBgmPaused());
  EXPECT_EQ(FadeBgmThread(0), 0u);
  EXPECT_EQ(GetBgmVolume(), 1);
  EXPECT_TRUE(IsBgmPaused());
  EXPECT_EQ(GetFadeCount(), 0);
}

TEST_F(FadeTest, ModeFadeInBringsTheMusicUpToTheOption) {
  const int32_t saved = g_session.m_streamVolume;
  g_session.SetStreamVolume(60);
  SetBgmVolume(0);
  CMode mode;
  mode.RequestFadeIn();
  mode.DrawFade();
  // The fade runs on a thread of its own; wait for it.
  EXPECT_TRUE(qeltest::StepUntil([] {}, [] { return GetBgmVolume() >= 59 && GetFadeCount() == 0; }));
  // One short of the option's 60, just as a fade to 100 ends at 99.
  EXPECT_EQ(GetBgmVolume(), 59);
  EXPECT_EQ(GetFadeCount(), 0);
  g_session.SetStreamVolume(saved);
}

TEST_F(FadeTest, MusicVolumeOptionZeroChangesNothing) {
  g_soundOptions.bgmVolume = 0;
  SetBgmVolume(70);
  // With the option at 0 both directions refuse with -1 before touching the volume, the pause or
  // the fade count.
  EXPECT_EQ(FadeBgmThread(100), static_cast<unsigned>(-1));
  EXPECT_EQ(FadeBgmThread(0), static_cast<unsigned>(-1));
  EXPECT_EQ(GetBgmVolume(), 70);
  EXPECT_FALSE(IsBgmPaused());
  EXPECT_EQ(GetFadeCount(), 0);
}

TEST_F(FadeTest, NewerFadeStopsTheOlderOne) {
  std::atomic<bool> launched{false};
  std::atomic<int> highestAfterLaunch{0};
  std::thread fadeOut;
  std::thread::id mainThread = std::this_thread::get_id();
  // Runs at each sleep of either fade. When the fade in on the main thread reaches 50, it starts
  // the fade out on another thread and holds the first one until both are counted, so the overlap
  // does not depend on thread timing.
  m_clock.hook = [&] {
    int v = GetBgmVolume();
    // From the launch on the volume may only fall. A 51 here would mean that the older fade took
    // another step.
    if (launched) highestAfterLaunch = std::max(highestAfterLaunch.load(), v);
    if (!launched && std::this_thread::get_id() == mainThread && v == 50) {
      launched = true;
      fadeOut = std::thread([] { FadeBgmThread(0); });
      while (GetFadeCount() != 2) std::this_thread::yield();
    }
  };
  SetBgmVolume(0);
  FadeBgmThread(100);
  // Must hold before the join, because joining a thread object that was never started throws.
  ASSERT_TRUE(launched);
  fadeOut.join();
  m_clock.hook = nullptr;
  EXPECT_LE(highestAfterLaunch.load(), 50);
  EXPECT_EQ(GetBgmVolume(), 1);
  EXPECT_TRUE(IsBgmPaused());
  EXPECT_EQ(GetFadeCount(), 0);
}

TEST_F(FadeTest, AFadeAskedForIsOlderThanOneAskedLaterWhenItsThreadStartsLate) {
  // A middle value leaves room for either fade to move the volume, so the end value shows which
  // one won.
  SetBgmVolume(50);
  StartBgmFade(100);
  FadeBgmThread(0);  // asked later: the newest, whenever the other thread starts
  EXPECT_TRUE(qeltest::StepUntil([] {}, [] { return GetFadeCount() == 0; }));
  // Faded out (from wherever the older fade had got to), not back in.
  EXPECT_LE(GetBgmVolume(), 1);
  EXPECT_TRUE(IsBgmPaused());
}

TEST_F(FadeTest, ThreeOverlappingFadesAllEnd) {
  std::atomic<bool> launched{false};
  std::vector<std::future<unsigned>> later;
  std::thread::id mainThread = std::this_thread::get_id();
  m_clock.hook = [&] {
    // The later fades sleep through this same hook, so without the check they would launch more
    // fades.
    if (launched || std::this_thread::get_id() != mainThread) return;
    launched = true;
    later.push_back(std::async(std::launch::async, [] { return FadeBgmThread(0); }));
    while (GetFadeCount() != 2) std::this_thread::yield();
    // Launched only after the fade out has been counted, which makes this fade in the newest of
    // the three.
    later.push_back(std::async(std::launch::async, [] { return FadeBgmThread(100); }));
  };
  FadeBgmThread(100);
  // The time limit turns a fade that does not end into a failed assertion here.
  for (auto& f : later) ASSERT_EQ(f.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  m_clock.hook = nullptr;
  EXPECT_EQ(GetFadeCount(), 0);
  EXPECT_EQ(GetBgmVolume(), 99);  // the newest fade (in) ran to its end
}

}  // namespace
