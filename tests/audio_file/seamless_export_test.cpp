// Seamless loops: the file holds the intro and one loop, and replaying that loop gives a long
// render's second and later loops sample for sample, with what rings across the loop end;
// the loop is marked in each file type's convention.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "audio_file/audio_export.h"
#include "audio_file/audio_tags.h"
#include "audio_file/sound_file_reader.h"
#include "core/le_bytes.h"
#include "core/song_file.h"
#include "sound/offline_render.h"
#include "sound/seamless_loop.h"
#include "sound/song_player.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

constexpr int kRate = 48000;

struct RingingSong {
  const char* name;
  void (*add)(SongData& song);
};

// An intro of 8 steps, then a loop of 32; each song has a sound that rings across the end.
std::unique_ptr<SongData> Looping(const RingingSong& c) {
  auto song = test::NewSong();
  song->info.wait = 60;
  song->info.loop_start = 8;
  song->info.loop_end = 40;
  song->Track(0).instrument = 3;
  test::AppendEvent(*song, 0, 0, 40, 4, 120, 6);  // the intro's own note
  test::AppendEvent(*song, 0, 8, 45, 2, 120, 3);  // the loop's first step
  c.add(*song);
  return song;
}

const RingingSong kRinging[] = {
    {"a long note across the loop end",
     [](SongData& s) {
       s.Track(1).instrument = 12;
       test::AppendEvent(s, 1, 34, 52, 20, 160, 9);
     }},
    {"a pipi one-shot on the last step",
     [](SongData& s) {
       s.Track(2).instrument = 20;
       s.Track(2).pipi = 1;
       test::AppendEvent(s, 2, 39, 60, 1, 200, 6);
     }},
    {"a crash just before the end",
     [](SongData& s) {
       s.Track(8).instrument = 7;
       test::AppendEvent(s, 8, 38, 27, 1, 220, 6);
     }},
};

std::unique_ptr<SongData> Demo() {
  auto song = test::NewSong();
  EXPECT_TRUE(LoadSong(*song, test::DemoSongPath()));
  return song;
}

std::vector<float> LongRender(const SongData& song, int loops) {
  std::vector<float> out;
  RenderSongFloat(song, {.loops = loops, .rate = kRate},
                  [&](std::span<const float> b) { out.insert(out.end(), b.begin(), b.end()); });
  return out;
}

uint64_t LoopBegins(const SongData& song, int loop) {
  const SongInfo& i = song.info;
  return FrameOfTick(
      i, kRate, static_cast<uint64_t>(i.loop_start + (loop - 1) * (i.loop_end - i.loop_start)));
}

// The frames [from, from + count) of interleaved stereo `s`.
std::vector<float> Part(const std::vector<float>& s, uint64_t from, uint64_t count) {
  if (2 * (from + count) > s.size()) return {};
  return {s.begin() + static_cast<long>(2 * from),
          s.begin() + static_cast<long>(2 * (from + count))};
}

// As a 16-bit file reads back: the engine's rounding, over 32768.
std::vector<float> Rounded(std::vector<float> s) {
  std::vector<int16_t> ints(s.size());
  ToS16(s.data(), ints.data(), s.size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(ints[i]) / 32768.0f;
  return s;
}

ExportResult Export(SongData& song, Container c, SampleType t, const std::string& path) {
  ExportSettings s;
  s.container = c;
  s.sample = t;
  s.rate = kRate;
  s.seamless = true;
  s.title = "theme";
  return ExportSong(song, s, path, {});
}

// The file's intro is the render's; its loop, replayed, is each of the render's loops 2 to 4.
void ExpectLoopsLikeTheRender(SongData& song, const std::vector<float>& file, bool rounded) {
  const std::vector<float> render = LongRender(song, 5);
  auto like = [&](std::vector<float> v) { return rounded ? Rounded(std::move(v)) : v; };
  const uint64_t intro = LoopBegins(song, 1);
  const uint64_t loop = LoopBegins(song, 3) - LoopBegins(song, 2);
  ASSERT_EQ(file.size(), 2 * (intro + loop)) << "the intro and one loop, no tail";
  EXPECT_EQ(Part(file, 0, intro), like(Part(render, 0, intro)));
  for (int k = 2; k <= 4; ++k) {
    SCOPED_TRACE("loop " + std::to_string(k));
    ASSERT_EQ(LoopBegins(song, k + 1) - LoopBegins(song, k), loop);
    EXPECT_TRUE(Part(file, intro, loop) == like(Part(render, LoopBegins(song, k), loop)));
  }
}

TEST(SeamlessExport, TheLoopReplayedEqualsALongRendersLaterLoops) {
  test::TempDir dir;
  std::vector<std::pair<std::string, std::unique_ptr<SongData>>> songs;
  for (const RingingSong& c : kRinging) songs.emplace_back(c.name, Looping(c));
  songs.emplace_back("the demo", Demo());
  for (auto& [name, song] : songs) {
    SCOPED_TRACE(name);
    const LoopPlan plan = PlanSeamlessLoop(*song, kRate);
    EXPECT_TRUE(plan.steady);
    EXPECT_EQ(plan.loop, 2);
    const std::string wav = dir.File("loop.wav"), flac = dir.File("loop.flac");
    ASSERT_EQ(Export(*song, Container::kWav, SampleType::kFloat32, wav).status,
              ExportStatus::kDone);
    ExpectLoopsLikeTheRender(*song, test::ReadSoundFile(wav).samples, false);
    ASSERT_EQ(Export(*song, Container::kFlac, SampleType::kInt16, flac).status,
              ExportStatus::kDone);
    ExpectLoopsLikeTheRender(*song, test::ReadSoundFile(flac).samples, true);
  }
}

TEST(SeamlessExport, ALoopOfAFractionalNumberOfFramesCannotRepeatExactly) {
  // 17 steps of 125 ms at 44,100 Hz are 93,712.5 frames: the loops take turns at 93,712 and
  // 93,713, so no one loop replayed equals them all. At 48,000 Hz every step is whole.
  auto song = Looping(kRinging[0]);
  song->info.wait = 125;
  song->info.loop_start = 0;
  song->info.loop_end = 17;
  EXPECT_FALSE(PlanSeamlessLoop(*song, 44100).steady);
  EXPECT_TRUE(PlanSeamlessLoop(*song, 48000).steady);
}

// The one forward loop of a WAV's smpl chunk: its first and last frame.
std::pair<uint32_t, uint32_t> SmplLoop(const std::vector<uint8_t>& b) {
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | uint32_t{b[at + 7]} << 24;
    if (std::memcmp(&b[at], "smpl", 4) == 0 && size >= 60) {
      auto word = [&](size_t i) {
        const size_t p = at + 8 + 4 * i;
        return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | uint32_t{b[p + 3]} << 24;
      };
      EXPECT_EQ(word(7), 1u) << "one loop";
      EXPECT_EQ(word(10), 0u) << "a forward loop";
      return {word(11), word(12)};
    }
    at += 8 + size + (size & 1);
  }
  return {0, 0};
}

TEST(SeamlessExport, EveryTypeMarksItsLoopInItsOwnConvention) {
  test::TempDir dir;
  auto song = Looping(kRinging[0]);
  const LoopPlan plan = PlanSeamlessLoop(*song, kRate);
  const std::string wav = dir.File("t.wav");
  ASSERT_EQ(Export(*song, Container::kWav, SampleType::kInt16, wav).status, ExportStatus::kDone);
  EXPECT_EQ(SmplLoop(test::ReadBytes(wav)),
            std::make_pair(static_cast<uint32_t>(plan.intro_frames),
                           static_cast<uint32_t>(plan.intro_frames + plan.loop_frames - 1)));
  for (const Container c : {Container::kFlac, Container::kOgg, Container::kOpus, Container::kMp3}) {
    SCOPED_TRACE(std::string(Info(c).label));
    const std::string path = dir.File("t" + std::string(Info(c).extension));
    ASSERT_EQ(Export(*song, c, DefaultSample(c), path).status, ExportStatus::kDone);
    const AudioTags tags = ReadTags(test::ReadBytes(path), c);
    EXPECT_EQ(tags.title, "theme");
    EXPECT_EQ(tags.loop_start, plan.intro_frames);
    EXPECT_EQ(tags.loop_length, plan.loop_frames);
    if (c != Container::kMp3) {
      // The codecs that keep the exact length decode to the intro and the loop.
      EXPECT_EQ(test::ReadSoundFile(path).Frames(), plan.intro_frames + plan.loop_frames);
    }
  }
}

#ifdef ZYM_SDL_MIXER_PLAYER
TEST(SeamlessExport, SdlMixerLoopsTheFlacWithNoSeam) {
  test::TempDir dir;
  auto song = Looping(kRinging[1]);
  const std::string flac = dir.File("theme.flac"), played = dir.File("played.raw");
  ASSERT_EQ(Export(*song, Container::kFlac, SampleType::kInt16, flac).status, ExportStatus::kDone);
  const std::vector<float> file = test::ReadSoundFile(flac).samples;
  const uint64_t intro = LoopBegins(*song, 1), loop = file.size() / 2 - intro;
  // What a game should hear: the intro, then the loop over and over.
  std::vector<int16_t> expected;
  for (size_t i = 0; i < 2 * (intro + 3 * loop); ++i) {
    const size_t at = i < 2 * intro ? i : 2 * intro + (i - 2 * intro) % (2 * loop);
    expected.push_back(static_cast<int16_t>(std::lround(file[at] * 32768.0f)));
  }
  const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE='" +
                              played + "' '" + ZYM_SDL_MIXER_PLAYER + "' '" + flac + "' " +
                              std::to_string(expected.size() / 2 + 48000);
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<uint8_t> bytes = test::ReadBytes(played);
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  // The device may play silence before the music starts: find where it does.
  auto first_sound = [](const std::vector<int16_t>& s) {
    return std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; }) - s.begin();
  };
  const long start = first_sound(out) - first_sound(expected);
  ASSERT_GE(start, 0);
  ASSERT_GE(out.size(), static_cast<size_t>(start) + expected.size());
  const std::vector<int16_t> heard(out.begin() + start,
                                   out.begin() + start + static_cast<long>(expected.size()));
  size_t differ = 0;
  for (size_t i = 0; i < heard.size(); ++i) differ += heard[i] != expected[i];
  EXPECT_EQ(differ, 0u) << "of " << heard.size() << " samples";
}
#endif

}  // namespace
}  // namespace zym
