// What the tool windows' controls are and do, as screen readers say them and tooltips show
// them, with the keys that do the same from the main window; and the score's state told in
// words. The keys come from the command table, so a changed key changes its tooltip too.
// Plain data; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zym::app {

// The play toggle's keys, which work from every window; the editor binds them from here.
inline constexpr std::string_view kPlayToggleKey = "F5";
inline constexpr std::string_view kPlayToggleKeypadKey = "Num+0";

// A key as people read it: the table's "Num+2" is "keypad 2", "Del" is "Delete".
std::string KeyForPeople(std::string_view key);
// The keys the command table gives a command number (a menu item's key, or a key of its
// own), as people read them; empty when it has none.
std::string KeysOf(int command);

struct ControlText {
  int id;               // the control's id (its objectName) within its window
  std::string name;     // what it is or does
  std::string tooltip;  // the name and its keys; empty for a display field
};

enum class ToolWindowKind { kPlayerBar, kTrackBar, kEditToolbar };
// Every button, check box and field of a tool window.
std::vector<ControlText> ToolWindowTexts(ToolWindowKind window);
std::string ToolWindowName(ToolWindowKind window);

// The score as a screen reader tells it.
struct ScoreState {
  int track = 0;
  int left_step = 0;
  int measure_steps = 16;
  int note_width = 16;
  bool playing = false;
  int played_measure = 0;   // while playing
  std::string step_cursor;  // with Step Input on, what lies at the cursor (DescribeStep)
};
std::string ScoreName();
std::string DescribeScore(const ScoreState& state);
// The news of a change of current track, and of a key the keyboard piano sounds ("A4").
std::string TrackAnnouncement(int track);
std::string PianoKeyAnnouncement(int key, int track);
// A key as people name it: key 45 is "A4" (440 Hz), the octave number changing at each C.
std::string KeyName(int key);
// The pointer over the note area: "E4, measure 3 beat 2 step 1" (the measure as the score
// numbers it, beat and step counted from 1 within it).
std::string PointerPlace(int key, int32_t step, int beats_per_measure, int steps_per_beat);

}  // namespace zym::app
