// Which refused commands "Edit While Playing" lets run during playback.
#include <gtest/gtest.h>

#include "app/commands/command_table.h"

namespace zym::app {
namespace {

TEST(EditWhilePlayingCommands, NoteEditsRunAndWhatRebuildsVoicesOrTheTempoDoesNot) {
  struct Case {
    int number;
    bool runs;
  };
  const Case cases[] = {
      {40106, true},                   // Undo
      {40107, true},                   // its key
      {40110, true},                   // Select All
      {40012, true},                   // Copy dialog
      {40014, true},                   // Transpose dialog
      {40053, true},                   // Transpose Up
      {40213, true},                   // a volume curve
      {40025, true},                   // P, a left press
      {40177, true},                   // Del, the edit toolbar's button
      {40257, false},                  // Swap Tracks rebuilds voices
      {40260, false},                  // its key
      {40091, false},                  // Change Resolution changes the tempo
      {40094, false}, {40011, false},  // New
      {40007, false},                  // Open
      {40292, false},                  // Import MIDI
      {40293, false},                  // audio export
      {40044, false},                  // song properties (F2)
      {40027, false},                  // instruments (F1)
      {40045, false},                  // default pan and volume (F3)
      {40103, false},                  // Rebuild Note Memory
      {40101, false},                  // Alt+Right, the play position
  };
  for (const Case& c : cases) {
    const auto info = Lookup(c.number);
    ASSERT_TRUE(info) << c.number;
    EXPECT_EQ(EditsDuringPlayback(*info), c.runs) << c.number;
  }
}

}  // namespace
}  // namespace zym::app
