// What follows a replaced song, headless: the view and the player bar back at the start, the
// selection gone, the wait shown, the score redrawn, the chosen MIDI programs forgotten.
#include "app/features/song_replacement.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/recording_shell.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

TEST(SongReplacement, RewindsAndThenResetsWhatBelongedToTheOldSong) {
  const std::unique_ptr<SongData> song = test::NewSong();
  ScoreView view(*song);
  SoundEngine engine;
  Selection selection;
  AppState state;
  MidiExportOptions midi;
  RecordingShell shell;
  ScriptedGate gate;
  SongReplacement replacement(*song, view, engine, selection, state, midi, shell, gate);

  view.SetLeftStep(96);
  SelectAll(selection, *song);
  ASSERT_TRUE(selection.Active());
  midi.programs[2] = 40;
  state.midi_programs[2] = 40;
  song->info.wait = 123;

  replacement.Rewind();
  EXPECT_EQ(view.left_step, 0);
  EXPECT_TRUE(shell.Saw("position 0 0"));
  EXPECT_TRUE(selection.Active()) << "the rest waits for Finish";

  replacement.Finish();
  EXPECT_FALSE(selection.Active());
  EXPECT_TRUE(shell.Saw("wait 123"));
  EXPECT_EQ(gate.redraws, 1);
  EXPECT_EQ(midi.programs[2], kNoProgram);
  EXPECT_EQ(state.midi_programs[2], kMidiProgramNotChosen);
}

}  // namespace
}  // namespace zym::app
