/*
 * Puts into words what the tool windows' controls and the score say to the user. ToolWindowTexts
 * picks one of three list builders by window, and the builders make each entry with Control, for
 * something that can be pressed, or Field, for a display. Key names take one path: KeysOf looks a
 * command number up in the tables and passes the key found through KeyForPeople. The score
 * functions turn numbers into sentences and share no state with the lists. Every function builds
 * its result anew on each call, so no order of calls is needed.
 */
#include "app/features/control_texts.h"

#include <algorithm>

#include "app/commands/command_ids.h"
#include "app/commands/command_table.h"
#include "core/own_texts.h"
#include "core/song_types.h"
#include "dialog_models/instruments_model.h"
#include "ui/edit_toolbar_ids.h"
#include "ui/player_bar_ids.h"
#include "ui/track_bar_ids.h"

namespace zym::app {

namespace {

std::string Own(OwnText text) {
  return std::string(OwnTextOf(text));
}

// The comma appears only between two texts that are both there, so a command without a key leaves
// no stray separator: "F5" with an empty second part stays "F5".
std::string Joined(std::string a, const std::string& b) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  return a + ", " + b;
}

// The table's key of one number: a menu item's (by its own or its key's number) or a key's.
std::string TableKey(int number) {
  // Menu items come first and the first match wins, so a key of its own counts only when no item
  // with a key text has that number. Items without a key text are passed over, which lets the
  // search go on to the second table.
  for (const MenuEntry& e : MenuTable())
    if (e.kind == EntryKind::Item && !e.key.empty() &&
        (e.command == number || e.accelerator == number))
      return std::string(e.key);
  for (const KeyCommand& k : KeyCommandTable())
    if (k.command == number) return k.key;
  return {};
}

ControlText Control(int id, std::string name, const std::string& keys) {
  // The tooltip has to be built before the return line moves `name` away. Without keys it is the
  // bare name, so a control's tooltip is left empty only if its name is.
  std::string tooltip = keys.empty() ? name : FillOwnText(OwnText::kWithKeys, {name, keys});
  return {id, std::move(name), std::move(tooltip)};
}

ControlText Field(int id, OwnText name) {
  return {id, Own(name), {}};
}

std::string TrackNameText(int track) {
  return std::string(1, TrackName(track));
}

// These two keys come from the header's constants and not from the command table, so a change in
// the table does not reach them.
std::string PlayToggleKeys() {
  return Joined(KeyForPeople(kPlayToggleKey), KeyForPeople(kPlayToggleKeypadKey));
}

// Play names the toggle's keys and also the key of its own command, while Stop has the toggle's
// keys alone. Controls given empty keys show just their name as tooltip.
std::vector<ControlText> PlayerBarTexts() {
  return {
      Control(ui::kPlayerStart, Own(OwnText::kPlayerStart),
              Joined(KeysOf(cmd::kToHead), KeysOf(cmd::kToHeadCtrl))),
      Control(ui::kPlayerMeasureBack, Own(OwnText::kPlayerMeasureBack), {}),
      Control(ui::kPlayerStepBack, Own(OwnText::kPlayerStepBack), {}),
      Control(ui::kPlayerStepForward, Own(OwnText::kPlayerStepForward), {}),
      Control(ui::kPlayerMeasureForward, Own(OwnText::kPlayerMeasureForward), {}),
      Control(ui::kPlayerPlay, Own(OwnText::kPlayerPlay),
              Joined(PlayToggleKeys(), KeysOf(cmd::kPlay))),
      Control(ui::kPlayerStop, Own(OwnText::kPlayerStop), PlayToggleKeys()),
      Field(ui::kPlayerMeasureField, OwnText::kPlayerMeasureField),
      Field(ui::kPlayerStepField, OwnText::kPlayerStepField),
  };
}

std::vector<ControlText> TrackBarTexts() {
  std::vector<ControlText> texts;
  // Button ids, box ids and both runs of command numbers are indexed by the same track number, so
  // they must stay in the same track order or a tooltip would name another track's key.
  for (int t = 0; t < kTrackCount; ++t) {
    const std::string name = TrackNameText(t);
    texts.push_back(Control(ui::kTrackEditButtons[t], FillOwnText(OwnText::kTrackEdit, {name}),
                            KeysOf(kFirstTrackCommand + t)));
    texts.push_back(Control(ui::kTrackMuteBoxes[t], FillOwnText(OwnText::kTrackMute, {name}),
                            KeysOf(kFirstMuteCommand + t)));
  }
  texts.push_back(Control(ui::kTrackMuteMelody, Own(OwnText::kTrackMuteMelody), {}));
  texts.push_back(Control(ui::kTrackMuteDrums, Own(OwnText::kTrackMuteDrums), {}));
  texts.push_back(Control(ui::kTrackMuteAll, Own(OwnText::kTrackMuteAll), {}));
  texts.push_back(Control(ui::kTrackSolo, Own(OwnText::kTrackSolo), {}));
  texts.push_back(Control(ui::kTrackZoomIn, Own(OwnText::kTrackZoomIn), KeysOf(cmd::kZoomIn)));
  texts.push_back(Control(ui::kTrackZoomOut, Own(OwnText::kTrackZoomOut), KeysOf(cmd::kZoomOut)));
  texts.push_back(Control(ui::kTrackInstruments, Own(OwnText::kTrackInstruments),
                          KeysOf(cmd::kInstrumentsDialog)));
  texts.push_back(Control(ui::kTrackSongProperties, Own(OwnText::kTrackSongProperties),
                          KeysOf(cmd::kSongPropertiesDialog)));
  texts.push_back(Field(ui::kTrackNameField, OwnText::kTrackNameField));
  texts.push_back(Field(ui::kTrackWaitField, OwnText::kTrackWaitField));
  return texts;
}

// One measure has a text of its own; other counts, such as 4, are filled into the shared text as
// digits.
std::string MeasuresText(int count) {
  return count == 1 ? Own(OwnText::kOneMeasure)
                    : FillOwnText(OwnText::kMeasures, {std::to_string(count)});
}

std::vector<ControlText> EditToolbarTexts() {
  std::vector<ControlText> texts;
  for (int i = 0; i < ui::kEditMeasureButtonCount; ++i) {
    const std::string measures = MeasuresText(ui::kEditMeasureCounts[i]);
    // Command numbers of neighbouring measure buttons lie one stride apart, so button 0 adds
    // nothing and button 2 adds two strides. EditToolbarModel::Register uses the same sum to bind
    // the keys; the two must agree for a tooltip to name the key that presses its button.
    const int stride = cmd::kKeypadMeasureStride * i;
    texts.push_back(Control(ui::kEditCurrentTrackButtons[i],
                            FillOwnText(OwnText::kSelectCurrentTrack, {measures}),
                            KeysOf(cmd::kFirstKeypadMeasure + stride)));
    texts.push_back(Control(ui::kEditAllTracksButtons[i],
                            FillOwnText(OwnText::kSelectAllTracks, {measures}),
                            KeysOf(cmd::kFirstCtrlKeypadMeasure + stride)));
  }
  for (int i = 0; i < ui::kEditDuplicateCount; ++i) {
    // Button i makes i + 1 copies, as the toolbar model counts them: i = 0 takes the text for one
    // copy, i = 2 is filled with "3".
    const std::string copies =
        i == 0 ? Own(OwnText::kOneCopy) : FillOwnText(OwnText::kCopies, {std::to_string(i + 1)});
    texts.push_back(Control(ui::kEditDuplicateButtons[i],
                            FillOwnText(OwnText::kDuplicate, {copies}),
                            KeysOf(cmd::kFirstKeypadDuplicate + i)));
  }
  texts.push_back(Control(ui::kEditInsert, Own(OwnText::kInsertTime), KeysOf(cmd::kInsertKey)));
  texts.push_back(Control(ui::kEditDelete, Own(OwnText::kDeleteNotes), KeysOf(cmd::kDeleteKey)));
  texts.push_back(
      Control(ui::kEditDeleteAndClose, Own(OwnText::kRemoveTime), KeysOf(cmd::kBackspaceKey)));
  texts.push_back(
      Control(ui::kEditHide, Own(OwnText::kHideEditToolbar), KeysOf(cmd::kToggleEditToolbar)));
  texts.push_back(Field(ui::kEditMessageLine, OwnText::kMessageLineField));
  texts.push_back(Field(ui::kEditInfoLine, OwnText::kInfoLineField));
  return texts;
}

}  // namespace

// What stands before "Num+" is kept, so "Ctrl+Num+2" becomes "Ctrl+" followed by the keypad text
// for "2". "Del" and "Ins" are replaced only when they are the whole key.
std::string KeyForPeople(std::string_view key) {
  constexpr std::string_view kKeypad = "Num+";
  const size_t at = key.find(kKeypad);
  if (at != std::string_view::npos) {
    const std::string_view rest = key.substr(at + kKeypad.size());
    return std::string(key.substr(0, at)) + FillOwnText(OwnText::kKeypadKey, {rest});
  }
  if (key == "Del") return "Delete";
  if (key == "Ins") return "Insert";
  return std::string(key);
}

std::string KeysOf(int command) {
  const std::string key = TableKey(command);
  return key.empty() ? std::string() : KeyForPeople(key);
}

std::vector<ControlText> ToolWindowTexts(ToolWindowKind window) {
  switch (window) {
    case ToolWindowKind::kPlayerBar:
      return PlayerBarTexts();
    case ToolWindowKind::kTrackBar:
      return TrackBarTexts();
    case ToolWindowKind::kEditToolbar:
      return EditToolbarTexts();
  }
  // Reached only with a value that is none of the three enumerators.
  return {};
}

std::string ToolWindowName(ToolWindowKind window) {
  switch (window) {
    case ToolWindowKind::kPlayerBar:
      return Own(OwnText::kPlayerBarName);
    case ToolWindowKind::kTrackBar:
      return Own(OwnText::kTrackBarName);
    case ToolWindowKind::kEditToolbar:
      return Own(OwnText::kEditToolbarName);
  }
  return {};
}

std::string ScoreName() {
  return Own(OwnText::kScoreName);
}

std::string DescribeScore(const ScoreState& state) {
  // A measure length of zero or less counts as 1, which keeps the division and remainder below
  // defined. A track out of range is told as track 0.
  const int measure_steps = state.measure_steps > 0 ? state.measure_steps : 1;
  const int track = state.track >= 0 && state.track < kTrackCount ? state.track : 0;
  // Measure and step both count from 0 here: left step 40 with 16 steps to a measure gives measure
  // 2, step 8.
  std::string text = FillOwnText(
      OwnText::kScoreState,
      {TrackNameText(track), std::to_string(state.left_step / measure_steps),
       std::to_string(state.left_step % measure_steps), std::to_string(state.note_width)});
  if (state.playing)
    text += ", " + FillOwnText(OwnText::kScorePlaying, {std::to_string(state.played_measure)});
  // The cursor's text arrives already worded and goes last, after the playing part if there is
  // one.
  if (!state.step_cursor.empty()) text += ", " + state.step_cursor;
  return text;
}

// A track out of range gives an empty text, unlike in DescribeScore, which falls back to track 0.
std::string TrackAnnouncement(int track) {
  if (track < 0 || track >= kTrackCount) return {};
  return FillOwnText(OwnText::kScoreTrack, {TrackNameText(track)});
}

std::string PianoKeyAnnouncement(int key, int track) {
  if (track < 0 || track >= kTrackCount || key < 0) return {};
  return FillOwnText(OwnText::kScorePianoKey, {KeyName(key), TrackNameText(track)});
}

// Keys 36 to 47 share octave 4 and key 48 begins octave 5. Negative keys are turned away first,
// because division rounds toward zero and would put key -1 in octave 1.
std::string KeyName(int key) {
  if (key < 0) return {};
  // Key 45 is the A of MIDI note 69, A4: the octave number changes at each C.
  return std::string(NoteName(key)) + std::to_string(key / 12 + 1);
}

// With 4 beats of 4 steps, step 54 is in measure 54 / 16 = 3; the remainder 6 gives beat 6 / 4 + 1
// = 2, and 54 % 4 + 1 gives step 3. The step can be taken from the whole position because a
// measure is a whole number of beats. Beats and steps below 1 count as 1, so nothing divides by
// zero, and a negative step counts as 0.
std::string PointerPlace(int key, int32_t step, int beats_per_measure, int steps_per_beat) {
  const int32_t beat_steps = std::max(1, steps_per_beat);
  const int32_t measure_steps = std::max(1, beats_per_measure) * beat_steps;
  const int32_t at = std::max<int32_t>(0, step);
  return FillOwnText(OwnText::kPointerPlace, {KeyName(key), std::to_string(at / measure_steps),
                                              std::to_string(at % measure_steps / beat_steps + 1),
                                              std::to_string(at % beat_steps + 1)});
}

}  // namespace zym::app
