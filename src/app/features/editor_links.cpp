/*
 * Turns the listener calls of the editor's parts into calls on the sound engine, the renderer, the
 * shell and the editor state. Little is kept here: the parts made later and the shared flags are
 * read from LinkedParts at the moment of each call, so Connect and the setters take effect at
 * once. A call that needs a part not yet connected does nothing. A changed preference is copied to
 * the part that reads it before the score or the indicators are redrawn, and lit keys are merged
 * from both keyboards before the redraw.
 */
#include "app/features/editor_links.h"

#include "app/commands/command_ids.h"

namespace zym::app {

// --- the song document ---

void SongLinks::RebuildGridPictures(int beats_per_measure, int steps_per_beat) {
  renderer_.RebuildGridPictures(beats_per_measure, steps_per_beat);
}
void SongLinks::RebuildMelodyVoice(int track, int instrument, int pipi) {
  engine_.MakeMelodyVoice(track, instrument, pipi);
}
void SongLinks::RebuildDrumVoice(int drum, int instrument) {
  engine_.RebuildDrumVoice(drum, instrument);
}
void SongLinks::PreviewNote(int track, int key, int freq, int milliseconds) {
  // Tested before the engine is reached, so the track bar's previews, which also come through
  // here, are muted too.
  if (linked_.previews_muted) return;
  // The engine takes the key before the track, the reverse of the listener's order. Both are ints,
  // so a swap would compile and sound the wrong key on the wrong track.
  engine_.PreviewNote(key, track, freq, milliseconds);
}
// A position given while the song plays is dropped, not kept for when it stops. The view's own
// SetPlayPosition ends here too, so scrolling during playback leaves the cursors alone.
void SongLinks::SetPlayPosition(int32_t pos) {
  // The sequencer's cursors only move while it is stopped.
  if (!engine_.Playing()) engine_.SetPlayPosition(song_, pos);
}
void SongLinks::ShowPlayerPosition(int32_t measure, int32_t step) {
  shell_.ShowPlayerPosition(measure, step);
}

// --- the view ---

void ViewLinks::SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) {
  shell_.SetScrollRange(bar, max, page);
}
void ViewLinks::SetScrollPosition(ScrollBarKind bar, int32_t pos) {
  shell_.SetScrollPosition(bar, pos);
}
// Uses the same shell call as SongLinks::ShowPlayerPosition, so the view's position and the
// player's share one display and the later call wins.
void ViewLinks::ShowViewPosition(int32_t measure, int32_t step) {
  shell_.ShowPlayerPosition(measure, step);
}
void ViewLinks::InvalidateScore(int32_t x, int32_t y, int32_t w, int32_t h) {
  shell_.RepaintScore(x, y, w, h);
}
void ViewLinks::EnableZoomCommands(bool zoom_in, bool zoom_out) {
  // The shell is told what to gray, the view says what to enable, hence the negation.
  shell_.SetGrayed(cmd::kZoomIn, !zoom_in);
  shell_.SetGrayed(cmd::kZoomOut, !zoom_out);
}

// --- the selection ---

void SelectionLinks::RedrawSelectionRow() {
  // The row is drawn first, so that the repaint asked for below has the new picture to show.
  // kSelectionRowTop counts up from the bottom edge and serves as both offset and height: if it
  // were 20 in a view 600 high, the repaint would cover y 580 to 600.
  renderer_.DrawSelectionRow();
  // The selection row, right of the key column.
  shell_.RepaintScore(KEY_COLUMN_WIDTH, view_.client_height - kSelectionRowTop,
                      view_.client_width - KEY_COLUMN_WIDTH, kSelectionRowTop);
}
// Without a connected toolbar the text is dropped, not stored for later.
void SelectionLinks::SetMessageLine(const std::string& text) {
  if (linked_.edit_toolbar) linked_.edit_toolbar->SetMessageLine(text);
}
void SelectionLinks::ShowModeIndicators() {
  if (linked_.edit_toolbar) linked_.edit_toolbar->ShowModeIndicators();
}

// --- the editor state ---

void StateLinks::PreferenceChanged(Pref pref, int32_t value) {
  // Any nonzero value counts as on, for the menu's check mark as well as for the flags below.
  const bool on = value != 0;
  // Done ahead of the switch, so preferences that fall to the default case get their check mark
  // too.
  shell_.SetChecked(InfoOf(pref).menu_command, on);
  ScoreRenderer& renderer = renderer_;
  switch (pref) {
    case Pref::GridMode:
      selection_.prefs.snap_to_beat_grid = on;
      break;
    case Pref::AlwaysCurrent:
      // Selection and renderer each hold a copy of this flag. Setting one alone would let the
      // drawing and the selection disagree about the current track.
      selection_.prefs.always_current_track = on;
      renderer.prefs.always_select_current = on;
      break;
    case Pref::DrawDouble:
      renderer.prefs.show_all_tracks = on;
      break;
    case Pref::SlideOverlapNoteMode:
      renderer.prefs.slide_overlapping_notes = on;
      break;
    case Pref::NoteEnlarge:
      renderer.prefs.extend_note_heads = on;
      break;
    case Pref::EnablePressNoteStretch:
      song_.edit.click_to_extend = on;
      break;
    case Pref::DragMode:
      // The mouse preferences arrive with Connect; a change before that reaches no drag flag.
      if (linked_.mouse_prefs) linked_.mouse_prefs->drag_mode = on;
      break;
    case Pref::Metronome:
      engine_.SetMetronome(on);
      break;
    default:
      break;  // read where they are used (EnablePlaying, QuitMessage, SmoothScroll, Autosave)
  }
  // Comes after the switch so that the score is drawn with the new value. Until SetStarted the
  // flags are set without drawing.
  if (InfoOf(pref).redraws_score && linked_.started) renderer.DrawScore();
  // Not held back by the started flag; ShowModeIndicators itself checks that there is a toolbar.
  if (InfoOf(pref).shows_indicators) selection_links_.ShowModeIndicators();
}

// --- the mouse editing ---

void MouseLinks::SelectTrack(int track) {
  if (linked_.track_bar) linked_.track_bar->SelectTrack(track);
}
void MouseLinks::ToggleAlwaysCurrent() {
  // Asks the editor state to flip the preference instead of touching the flags, since the
  // selection and the renderer hold copies that StateLinks::PreferenceChanged writes.
  state_.SetPreference(Pref::AlwaysCurrent, kToggle);
}
void MouseLinks::Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) {
  shell_.RepaintScore(x, y, w, h);
}

// --- the track bar ---

void TrackBarLinks::OpenInstrumentsDialog() {
  // Calling an empty std::function throws std::bad_function_call, so a click before
  // SetDialogOpeners has to be filtered out here.
  if (linked_.open_instruments) linked_.open_instruments();
}
void TrackBarLinks::OpenSongPropertiesDialog() {
  if (linked_.open_properties) linked_.open_properties();
}

// --- the keyboard piano ---

bool PianoLinks::KeysAllowed() const {
  return !gate_.Playing() || state_.IsOn(Pref::EnablePlaying);
}
void PianoLinks::PianoNoteOn(int key, int track, int freq, int pair) {
  engine_.PianoNoteOn(key, track, freq, pair);
}
void PianoLinks::PianoNoteOff(int key, int track, int pair) {
  engine_.PianoNoteOff(key, track, pair);
}
void PianoLinks::LitKeysChanged() {
  // The score shows keys 0 to 95; a shifted key beyond them only sounds (or not at all).
  // Both keyboards' keys are lit: one changing its keys must not put out the other's.
  auto& lit = renderer_.lit_keys;
  // Every entry is written anew on each call, so a released key goes dark without a separate
  // clearing step.
  for (size_t k = 0; k < lit.size(); ++k) {
    // A keyboard that is not connected counts as having no key down.
    const bool from_piano = linked_.piano && linked_.piano->LitKeys()[k] != 0;
    // The size is checked before the index is used, and the null test before both.
    const bool from_midi =
        linked_.midi_lit && k < linked_.midi_lit->size() && (*linked_.midi_lit)[k] != 0;
    // A key held on both keyboards stays lit until both let go: piano 0 and MIDI 1 still give 1.
    lit[k] = from_piano || from_midi ? 1 : 0;
  }
  // One redraw after the whole loop, not one for each key.
  gate_.Redraw();
}

}  // namespace zym::app
