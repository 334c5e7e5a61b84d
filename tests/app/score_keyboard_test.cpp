// The keys the score takes, headless: a piano key sounds (and with Step Input on writes), a
// step key moves the step cursor, a scroll key moves the view, any other key is not taken.
#include "app/features/score_keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/features/history.h"
#include "support/recording_shell.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

// In the tests below this key code sounds as key 33, so the recorded on and off lists are compared
// with 33, not 90.
constexpr int kVkZ = 90;  // the piano's lowest key, A

// Stands in for the editor side of the piano: it keeps only the key number of each note on and
// off, in order, and never refuses a key.
struct SoundingKeys : PianoHost {
  std::vector<int> on, off;
  bool KeysAllowed() const override { return true; }
  int CurrentTrack() const override { return 0; }
  void PianoNoteOn(int key, int, int, int) override { on.push_back(key); }
  void PianoNoteOff(int key, int, int) override { off.push_back(key); }
  void StopAllNotes() override {}
  void LitKeysChanged() override {}
};

class ScoreKeyboardTest : public ::testing::Test {
 protected:
  ScoreKeyboardTest() { view.row_limit = 64; }

  // Members are built in this order and destroyed in reverse. The song must stay first and `keys`
  // last, because the later ones hold on to the earlier ones and the callbacks write to `edits`
  // and `news`.
  std::unique_ptr<SongData> song = test::NewSong();
  ScoreView view{*song};
  ScoreRenderer renderer{*song, view};
  SoundEngine engine;
  AppState state;
  RecordingShell shell;
  ScriptedGate gate;
  History history{*song, state, shell, renderer, view, gate};
  StepInput steps{*song, view, engine, gate, history, [](bool) {}};
  SoundingKeys sounding;
  KeyboardPiano piano{sounding};
  int edits = 0;
  std::vector<std::string> news;
  ScoreKeyboard keys{piano,
                     steps,
                     *song,
                     view,
                     [this] { ++edits; },
                     [this](const std::string& n) { news.push_back(n); }};
};

TEST_F(ScoreKeyboardTest, APianoKeySoundsAndIsToldButWritesOnlyWithStepInput) {
  EXPECT_TRUE(keys.Press({.piano = kVkZ}));
  EXPECT_EQ(sounding.on, (std::vector<int>{33}));
  EXPECT_EQ(news.size(), 1u);
  EXPECT_EQ(edits, 0) << "nothing written";
  keys.Release({.piano = kVkZ});
  EXPECT_EQ(sounding.off, (std::vector<int>{33}));

  // The first press already sounded without an edit, so the count of 1 below comes from this
  // second press alone.
  steps.SetOn(true);
  EXPECT_TRUE(keys.Press({.piano = kVkZ}));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(steps.Cursor(), 1) << "the note is written and the cursor moves on";
  EXPECT_NE(news.back().find("step"), std::string::npos) << news.back();
}

TEST_F(ScoreKeyboardTest, StepKeysMoveTheCursorAndAHeldRemoveKeyRemovesOnce) {
  steps.SetOn(true);
  EXPECT_TRUE(keys.Press({.step = StepKey::kForward}));
  EXPECT_TRUE(keys.Press({.step = StepKey::kForward, .repeat = true}));
  EXPECT_EQ(steps.Cursor(), 2);
  EXPECT_TRUE(keys.Press({.step = StepKey::kBack}));
  EXPECT_EQ(steps.Cursor(), 1);
  // Moving the cursor reports through the same callback as writing: two steps forward and one back
  // give 3, with no note in the song yet.
  EXPECT_EQ(edits, 3);

  EXPECT_TRUE(keys.Press({.piano = kVkZ}));  // a note at step 1
  // Writing the note at step 1 moved the cursor on to 2; stepping back puts it on the note, where
  // the remove key acts.
  EXPECT_TRUE(keys.Press({.step = StepKey::kBack}));
  ASSERT_EQ(test::Events(*song, 0).size(), 1u);
  EXPECT_TRUE(keys.Press({.step = StepKey::kRemove, .repeat = true}));
  EXPECT_FALSE(test::Events(*song, 0).empty()) << "a repeat of the remove key removes nothing";
  EXPECT_TRUE(keys.Press({.step = StepKey::kRemove}));
  EXPECT_TRUE(test::Events(*song, 0).empty());
}

TEST_F(ScoreKeyboardTest, ScrollKeysMoveTheViewAndOtherKeysAreNotTaken) {
  view.row_offset = 30;
  EXPECT_TRUE(keys.Press({.scroll = ScrollKey::kPageDown}));
  EXPECT_EQ(view.row_offset, 42);
  // An event with no piano, step or scroll key set must return false and leave the view, the edit
  // count and the piano untouched.
  EXPECT_FALSE(keys.Press({}));
  EXPECT_EQ(view.row_offset, 42);
  EXPECT_EQ(edits, 0);
  EXPECT_TRUE(sounding.on.empty());
}

}  // namespace
}  // namespace zym::app
