// Editing while the loop plays: the sequencer takes over published copies of the song between
// two steps. A render with an edit injected at a chosen sample must match the render of the
// edited song from the first step after the edit, apart from the fade of a note the edit ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "core/list_check.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;

constexpr int kWait = 50;  // 2400 frames a step
constexpr int kSteps = 24;

size_t Step(double s) {
  return static_cast<size_t>(s * kWait * kRate / 1000);
}

void Configure(SongData& song) {
  song.info.wait = kWait;
  song.info.loop_start = 0;
  song.info.loop_end = 16;
}

// The song played as the editor plays it with editing on; `edit` changes the song once
// `edit_frame` frames have been rendered and the change is published.
std::vector<float> PlayEdited(SongData& song, size_t edit_frame,
                              const std::function<void(SongData&)>& edit) {
  auto engine = EngineFor(song);
  engine->StartSequencer(song, song.info.wait, true);
  std::vector<float> out = RenderFrames(*engine, static_cast<int>(edit_frame));
  edit(song);
  EXPECT_EQ(CheckSongLists(song), "");
  EXPECT_TRUE(engine->PublishSongIfChanged(song));
  const std::vector<float> rest =
      RenderFrames(*engine, static_cast<int>(Step(kSteps) - edit_frame));
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// The song as playback without editing plays it.
std::vector<float> Play(const SongData& song) {
  auto engine = EngineFor(song);
  engine->StartSequencer(song, song.info.wait);
  return RenderFrames(*engine, static_cast<int>(Step(kSteps)));
}

// Frames [first, last) where the two renders differ; first == last when they never do.
struct Difference {
  size_t first = 0, last = 0;
};
Difference Compare(const std::vector<float>& a, const std::vector<float>& b) {
  Difference d{Frames(a), 0};
  for (size_t i = 0; i < std::min(Frames(a), Frames(b)); ++i)
    if (Channel(a, i, 0) != Channel(b, i, 0) || Channel(a, i, 1) != Channel(b, i, 1)) {
      d.first = std::min(d.first, i);
      d.last = i + 1;
    }
  if (d.last == 0) d.first = 0;
  return d;
}

float LargestJump(const std::vector<float>& s, size_t from, size_t to) {
  float jump = 0;
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, Frames(s)); ++i)
    for (int ch = 0; ch < 2; ++ch)
      jump = std::max(jump, std::abs(Channel(s, i, ch) - Channel(s, i - 1, ch)));
  return jump;
}

NoteIndex Find(const SongData& song, int track, int32_t pos) {
  return EventAt(song, track, pos);
}

struct EditCase {
  std::string name;
  double edit_step;                       // where the edit lands, in steps
  std::function<void(SongData&)> before;  // the song as playback starts
  std::function<void(SongData&)> edit;    // the change made while it plays
  std::function<void(SongData&)> heard;   // the song whose render it must match
  bool ends_a_note;                       // a note that sounds at the edit is cut
  // Where the match ends: a note laid under the play position is heard whole on the next
  // pass, where the reference has it shortened.
  int until_step = kSteps;
};

class EditWhilePlaying : public ::testing::TestWithParam<EditCase> {};

// A bass line on track 1 keeps sounding through every edit; track 0 is the one edited.
void Bass(SongData& song) {
  AppendEvent(song, 1, 0, 24, 8, 120);
  AppendEvent(song, 1, 8, 27, 8, 120);
}

TEST_P(EditWhilePlaying, MatchesTheEditedSongFromTheNextStep) {
  const EditCase& c = GetParam();
  auto live = NewSong();
  Configure(*live);
  c.before(*live);
  auto reference = NewSong();
  Configure(*reference);
  c.heard(*reference);
  auto unedited = NewSong();
  Configure(*unedited);
  c.before(*unedited);

  const size_t edit = Step(c.edit_step);
  const auto got = PlayEdited(*live, edit, c.edit);
  const auto want = Play(*reference);
  const auto original = Play(*unedited);
  const size_t delay = static_cast<size_t>(EngineFor(*live)->OutputDelay());
  const size_t next_step = Step(std::floor(c.edit_step) + 1);

  const size_t until = std::min(Step(c.until_step) + delay, std::min(Frames(got), Frames(want)));
  const Difference d = Compare(std::vector<float>(got.begin(), got.begin() + 2 * until),
                               std::vector<float>(want.begin(), want.begin() + 2 * until));
  if (!c.ends_a_note) {
    EXPECT_EQ(d.last, 0u) << "differs from frame " << d.first << " to " << d.last;
    return;
  }
  // Up to the edit it is the song as it was, and the cut is heard before the next step;
  // from that step on it is the edited song (the ended note has faded well within a step).
  const Difference cut = Compare(got, original);
  EXPECT_GE(cut.first, edit + delay);
  EXPECT_LT(cut.first, next_step + delay);
  EXPECT_LE(d.last, next_step + delay) << "differs from frame " << d.first << " to " << d.last;
  // The cut adds no edge of its own: no step between samples beyond those the notes make.
  EXPECT_LE(LargestJump(got, edit + delay, next_step + delay),
            LargestJump(original, 0, Frames(original)));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditWhilePlaying,
    ::testing::Values(
        EditCase{"AddedAheadOfThePlayPosition", 5.5, Bass,
                 [](SongData& s) { AppendEvent(s, 0, 8, 45, 3); },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 8, 45, 3);
                 },
                 false},
        // Laid over the play position at step 5.5: it joins at step 6 for its last 3 steps.
        EditCase{"AddedUnderThePlayPosition", 5.5, Bass,
                 [](SongData& s) { AppendEvent(s, 0, 3, 45, 6); },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 6, 45, 3);
                 },
                 false, 16},
        EditCase{"SoundingNoteLengthened", 3.5,
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 2, 40, 4);
                 },
                 [](SongData& s) { s.At(0, Find(s, 0, 2)).length = 9; },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 2, 40, 9);
                 },
                 false},
        EditCase{"SoundingNoteShortenedAheadOfThePlayPosition", 3.5,
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 2, 40, 8);
                 },
                 [](SongData& s) { s.At(0, Find(s, 0, 2)).length = 3; },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 2, 40, 3);
                 },
                 false},
        EditCase{"LoopShortenedAheadOfThePlayPosition", 5.5,
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 1, 40, 2);
                   AppendEvent(s, 0, 10, 43, 2);
                 },
                 [](SongData& s) { s.info.loop_end = 8; },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 1, 40, 2);
                   AppendEvent(s, 0, 10, 43, 2);
                   s.info.loop_end = 8;
                 },
                 false},
        EditCase{"SoundingNoteRemoved", 6.3,
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 4, 40, 8);
                   AppendEvent(s, 0, 14, 47, 2);
                 },
                 [](SongData& s) { Unlink(s, 0, Find(s, 0, 4), true); },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 14, 47, 2);
                 },
                 true},
        EditCase{"SoundingNoteShortenedBehindThePlayPosition", 6.3,
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 4, 40, 8);
                 },
                 [](SongData& s) { s.At(0, Find(s, 0, 4)).length = 1; },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 4, 40, 1);
                 },
                 true},
        EditCase{"SoundingNoteMovedToAnotherKey", 6.3,
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 4, 40, 2);
                   AppendEvent(s, 0, 6, 41, 3);
                 },
                 [](SongData& s) { s.At(0, Find(s, 0, 6)).key = 52; },
                 [](SongData& s) {
                   Bass(s);
                   AppendEvent(s, 0, 4, 40, 2);
                   AppendEvent(s, 0, 7, 52, 2);
                 },
                 true, 16}),
    [](const auto& p) { return p.param.name; });

// A note that changes key while it sounds ends, and the changed one joins at the next step.
TEST(EditWhilePlayingSequencer, MovedNoteJoinsAtTheNextStep) {
  auto song = NewSong();
  Configure(*song);
  AppendEvent(*song, 0, 6, 41, 3);
  auto engine = EngineFor(*song);
  Sequencer seq;
  seq.SetPlayPosition(*song, 6);
  Voices& voices = engine->LiveVoices();
  seq.Tick(*song, voices, false);
  EXPECT_EQ(voices.State(0).sounding_key, 41);
  song->At(0, Find(*song, 0, 6)).key = 52;
  seq.Adopt(PlayedNotes::Of(*song), voices, nullptr);
  EXPECT_EQ(voices.State(0).sounding_key, 255) << "the old key ends at once";
  seq.Tick(*song, voices, false);
  EXPECT_EQ(voices.State(0).sounding_key, 52);
  seq.Tick(*song, voices, false);
  EXPECT_EQ(voices.State(0).sounding_key, 52);
  seq.Tick(*song, voices, false);
  EXPECT_EQ(voices.State(0).sounding_key, 255) << "it ends where the note ends";
}

TEST(EditWhilePlayingSequencer, LoopEndMovedBehindThePlayPositionGoesRoundAtTheNextStep) {
  auto song = NewSong();
  Configure(*song);
  AppendEvent(*song, 8, 0, 36, 1);
  AppendEvent(*song, 8, 11, 38, 1);
  auto engine = EngineFor(*song);
  Sequencer seq;
  seq.SetPlayPosition(*song, 10);
  Voices& voices = engine->LiveVoices();
  EXPECT_EQ(seq.Tick(*song, voices, false).step, 10);
  song->info.loop_start = 0;
  song->info.loop_end = 8;
  seq.Adopt(PlayedNotes::Of(*song), voices, nullptr);
  std::vector<int> steps;
  for (int i = 0; i < 10; ++i) steps.push_back(seq.Tick(*song, voices, false).step);
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST(EditWhilePlayingSequencer, NoteAcrossTheLoopEndKeepsSoundingThroughAnEditAfterTheJump) {
  auto song = NewSong();
  Configure(*song);
  AppendEvent(*song, 0, 14, 40, 6);  // steps 14, 15 and then 0 .. 3 after the jump
  auto engine = EngineFor(*song);
  Sequencer seq;
  seq.SetPlayPosition(*song, 14);
  Voices& voices = engine->LiveVoices();
  for (int i = 0; i < 3; ++i) seq.Tick(*song, voices, false);  // 14, 15, 0
  AppendEvent(*song, 2, 4, 50, 1);                             // an edit elsewhere
  seq.Adopt(PlayedNotes::Of(*song), voices, nullptr);
  std::vector<int> keys;
  for (int i = 0; i < 4; ++i) {
    seq.Tick(*song, voices, false);  // 1, 2, 3, 4
    keys.push_back(voices.State(0).sounding_key);
  }
  EXPECT_EQ(keys, (std::vector<int>{40, 40, 40, 255}));
}

// Playback that starts inside a note leaves it silent; an edit elsewhere must not wake it,
// while one laid over the play position by the edit joins.
TEST(EditWhilePlayingSequencer, OnlyANoteTheEditLaysUnderThePlayPositionJoins) {
  auto before = NewSong();
  Configure(*before);
  AppendEvent(*before, 0, 0, 40, 12);
  auto engine = EngineFor(*before);
  for (const bool lay_one : {false, true}) {
    auto after = NewSong();
    Configure(*after);
    AppendEvent(*after, 0, 0, 40, 12);
    AppendEvent(*after, 2, 9, 50, 1);
    if (lay_one) AppendEvent(*after, 1, 3, 45, 4);
    Sequencer seq;
    seq.SetPlayPosition(*before, 4);
    Voices& voices = engine->LiveVoices();
    voices.StopAllNotes();
    seq.Tick(*before, voices, false);
    const PlayedNotes was = PlayedNotes::Of(*before);
    seq.Adopt(PlayedNotes::Of(*after), voices, nullptr, &was);
    seq.Tick(*after, voices, false);
    EXPECT_EQ(voices.State(0).sounding_key, 255) << "the note that lay there stays silent";
    EXPECT_EQ(voices.State(1).sounding_key, lay_one ? 45 : 255);
  }
}

// Edits come faster than steps (a drag publishes on every move): a note laid under the play
// position still joins when a second edit is taken over before the next step.
TEST(EditWhilePlayingSequencer, ALaidNoteStillJoinsAfterASecondEditBeforeTheNextStep) {
  auto first = NewSong();
  Configure(*first);
  auto engine = EngineFor(*first);
  Sequencer seq;
  seq.SetPlayPosition(*first, 4);
  Voices& voices = engine->LiveVoices();
  seq.Tick(*first, voices, false);
  auto laid = NewSong();
  Configure(*laid);
  AppendEvent(*laid, 0, 3, 45, 4);
  auto second = NewSong();
  Configure(*second);
  AppendEvent(*second, 0, 3, 45, 4);
  AppendEvent(*second, 2, 12, 50, 1);
  const PlayedNotes was = PlayedNotes::Of(*first);
  seq.Adopt(PlayedNotes::Of(*laid), voices, nullptr, &was);
  const PlayedNotes then = PlayedNotes::Of(*laid);
  seq.Adopt(PlayedNotes::Of(*second), voices, nullptr, &then);
  seq.Tick(*second, voices, false);
  EXPECT_EQ(voices.State(0).sounding_key, 45);
}

TEST(EditWhilePlayingSequencer, MutedTrackStartsNothingUnderThePlayPosition) {
  auto song = NewSong();
  Configure(*song);
  auto engine = EngineFor(*song);
  Sequencer seq;
  seq.SetPlayPosition(*song, 2);
  Voices& voices = engine->LiveVoices();
  seq.Tick(*song, voices, false);
  song->muted[0] = 1;
  AppendEvent(*song, 0, 1, 40, 6);
  seq.Adopt(PlayedNotes::Of(*song), voices, nullptr);
  seq.Tick(*song, voices, false);
  EXPECT_EQ(voices.State(0).sounding_key, 255);
}

// Publishing is only for playback started editable; without it the engine plays the song
// itself, as it always has.
TEST(EditWhilePlayingEngine, PublishesOnlyChangesAndOnlyWhilePlayingCopies) {
  auto song = NewSong();
  Configure(*song);
  auto engine = EngineFor(*song);
  engine->StartSequencer(*song, kWait);
  EXPECT_FALSE(engine->PlaysCopies());
  EXPECT_FALSE(engine->PublishSongIfChanged(*song));
  engine->StopSequencer();
  engine->StartSequencer(*song, kWait, true);
  EXPECT_TRUE(engine->PlaysCopies());
  EXPECT_FALSE(engine->PublishSongIfChanged(*song)) << "nothing changed since the start";
  song->info.loop_end = 12;
  EXPECT_TRUE(engine->PublishSongIfChanged(*song));
  AppendEvent(*song, 3, 2, 40, 1);
  EXPECT_TRUE(engine->PublishSongIfChanged(*song));
  EXPECT_FALSE(engine->PublishSongIfChanged(*song));
  engine->StopSequencer();
  EXPECT_FALSE(engine->PlaysCopies());
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

using namespace zym::test;

// The device renders on its own thread while the editor changes the song and publishes each
// change: under ThreadSanitizer nothing may race, and the lists stay sound after every edit.
TEST(PlaybackEditWhilePlaying, ThousandsOfRandomEditsWhileTheDeviceRenders) {
  auto song = NewSong();
  song->info.wait = 20;
  song->info.loop_start = 0;
  song->info.loop_end = 64;
  for (int t = 0; t < kTrackCount; ++t)
    for (int s = 0; s < 64; s += 3) AppendEvent(*song, t, s, 30 + (s + t) % 40, 2);
  auto engine = EngineFor(*song);
  engine->AttachOutput(256);
  std::atomic<bool> done{false};
  std::atomic<uint64_t> renders{0};
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    while (!done.load(std::memory_order_acquire)) {
      engine->Render(block.data(), 256);
      renders.fetch_add(1, std::memory_order_relaxed);
      std::this_thread::yield();
    }
  });
  engine->StartSequencer(*song, song->info.wait, true);

  std::mt19937 random(20261223);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int published = 0;
  for (int i = 0; i < 4000; ++i) {
    song->current_track = static_cast<int8_t>(below(kTrackCount));
    const int32_t pos = below(80);
    switch (below(6)) {
      case 0:
      case 1:
        PutNote(*song, pos, below(kKeyCount));
        break;
      case 2:
        DeleteEventAt(*song, pos);
        break;
      case 3:
        // As the editor lengthens a note: the next one slides out of its way.
        SetNoteLength(*song, pos, 1 + below(12));
        FixOverlaps(*song, song->current_track);
        break;
      case 4:
        PutVolumeEvent(*song, pos, below(kMaxVolume + 1));
        break;
      default: {
        const int32_t start = below(32);
        song->info.loop_start = start;
        song->info.loop_end = start + 1 + below(48);
        break;
      }
    }
    song->muted[static_cast<size_t>(below(kTrackCount))].store(below(4) == 0 ? 1 : 0);
    const std::string problem = CheckSongLists(*song);
    EXPECT_EQ(problem, "") << "after edit " << i;
    if (!problem.empty()) break;
    if (engine->PublishSongIfChanged(*song)) ++published;
    if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(engine->Playing());
  engine->StopSequencer();
  done.store(true, std::memory_order_release);
  device.join();
  engine->DetachOutput();
  EXPECT_GT(published, 1000);
  EXPECT_GT(renders.load(), 10u) << "the device kept rendering throughout";
}

}  // namespace
}  // namespace zym
