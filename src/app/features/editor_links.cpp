#include "app/features/editor_links.h"

#include "app/commands/command_ids.h"

namespace zym::app {

// --- SongListener ---

void EditorLinks::SetScoreExtent(int32_t steps) {
  parts_.view.SetStepLimit(steps);
}
void EditorLinks::RebuildGridPictures(int beats_per_measure, int steps_per_beat) {
  parts_.renderer.RebuildGridPictures(beats_per_measure, steps_per_beat);
}
void EditorLinks::ScrollViewTo(int32_t step) {
  parts_.view.SetLeftStep(step);
}
void EditorLinks::RebuildMelodyVoice(int track, int instrument, int pipi) {
  parts_.engine.MakeMelodyVoice(track, instrument, pipi);
}
void EditorLinks::RebuildDrumVoice(int drum, int instrument) {
  parts_.engine.RebuildDrumVoice(drum, instrument);
}
void EditorLinks::PreviewNote(int track, int key, int freq, int milliseconds) {
  if (previews_muted_) return;
  parts_.engine.PreviewNote(key, track, freq, milliseconds);
}
void EditorLinks::SetPlayPosition(int32_t pos) {
  // The sequencer's cursors only move while it is stopped.
  if (!parts_.Playing()) parts_.engine.SetPlayPosition(parts_.song, pos);
}
void EditorLinks::ShowWait(int wait) {
  parts_.shell.ShowWait(wait);
}
void EditorLinks::ShowPlayerPosition(int32_t measure, int32_t step) {
  parts_.shell.ShowPlayerPosition(measure, step);
}

// --- ScoreViewListener ---

void EditorLinks::SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) {
  parts_.shell.SetScrollRange(bar, max, page);
}
void EditorLinks::SetScrollPosition(ScrollBarKind bar, int32_t pos) {
  parts_.shell.SetScrollPosition(bar, pos);
}
void EditorLinks::ShowViewPosition(int32_t measure, int32_t step) {
  parts_.shell.ShowPlayerPosition(measure, step);
}
void EditorLinks::InvalidateScore(int32_t x, int32_t y, int32_t w, int32_t h) {
  parts_.shell.RepaintScore(x, y, w, h);
}
void EditorLinks::ShowZoom(std::string_view text) {
  parts_.shell.ShowInfo(std::string(text));
}
void EditorLinks::EnableZoomCommands(bool zoom_in, bool zoom_out) {
  parts_.shell.SetGrayed(cmd::kZoomIn, !zoom_in);
  parts_.shell.SetGrayed(cmd::kZoomOut, !zoom_out);
}

// --- SelectionListener ---

void EditorLinks::RedrawSelectionRow() {
  parts_.renderer.DrawSelectionRow();
  const ScoreView& v = parts_.view;
  // The selection row: the bottom 16 rows right of the key column.
  parts_.shell.RepaintScore(KEY_COLUMN_WIDTH, v.client_height - 16,
                            v.client_width - KEY_COLUMN_WIDTH, 16);
}
void EditorLinks::SetMessageLine(const std::string& text) {
  if (edit_toolbar_) edit_toolbar_->SetMessageLine(text);
}
void EditorLinks::ShowModeIndicators() {
  if (edit_toolbar_) edit_toolbar_->ShowModeIndicators();
}

// --- AppStateListener ---

void EditorLinks::PreferenceChanged(Pref pref, int32_t value) {
  const bool on = value != 0;
  parts_.shell.SetChecked(InfoOf(pref).menu_command, on);
  ScoreRenderer& renderer = parts_.renderer;
  switch (pref) {
    case Pref::GridMode:
      parts_.selection.prefs.snap_to_beat_grid = on;
      break;
    case Pref::AlwaysCurrent:
      parts_.selection.prefs.always_current_track = on;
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
      parts_.song.edit.click_to_extend = on;
      break;
    case Pref::DragMode:
      if (mouse_prefs_) mouse_prefs_->drag_mode = on;
      break;
    case Pref::Metronome:
      parts_.engine.SetMetronome(on);
      break;
    default:
      break;  // read where they are used (EnablePlaying, QuitMessage, SmoothScroll, Autosave)
  }
  if (InfoOf(pref).redraws_score && started_) renderer.DrawScore();
  if (InfoOf(pref).shows_indicators) ShowModeIndicators();
}

void EditorLinks::TitleChanged(const std::string& title) {
  parts_.shell.ShowTitle(title);
}

// --- MouseEditingHost ---

void EditorLinks::SelectTrack(int track) {
  if (track_bar_) track_bar_->SelectTrack(track);
}
void EditorLinks::ToggleAlwaysCurrent() {
  parts_.state.SetPreference(Pref::AlwaysCurrent, kToggle);
}
void EditorLinks::Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) {
  parts_.shell.RepaintScore(x, y, w, h);
}

// --- PianoHost ---

bool EditorLinks::KeysAllowed() const {
  return !parts_.Playing() || parts_.state.IsOn(Pref::EnablePlaying);
}
void EditorLinks::PianoNoteOn(int key, int track, int freq, int pair) {
  parts_.engine.PianoNoteOn(key, track, freq, pair);
}
void EditorLinks::PianoNoteOff(int key, int track, int pair) {
  parts_.engine.PianoNoteOff(key, track, pair);
}
void EditorLinks::LitKeysChanged() {
  // The score shows keys 0 to 95; a shifted key beyond them only sounds (or not at all).
  // Both keyboards' keys are lit: one changing its keys must not put out the other's.
  auto& lit = parts_.renderer.lit_keys;
  for (size_t k = 0; k < lit.size(); ++k) {
    const bool from_piano = piano_ && piano_->LitKeys()[k] != 0;
    const bool from_midi = midi_lit_ && k < midi_lit_->size() && (*midi_lit_)[k] != 0;
    lit[k] = from_piano || from_midi ? 1 : 0;
  }
  parts_.Redraw();
}

}  // namespace zym::app
