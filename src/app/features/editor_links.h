// The wiring between the editor's parts: the listener interfaces that the song document, the
// view, the selection, the editor state, the mouse editing and the track bar call, each
// answered by the part that does the work. Nothing here holds state of its own. UI thread.
#pragma once

#include <array>

#include <functional>

#include "app/app_state.h"
#include "app/features/edit_toolbar_model.h"
#include "app/features/editor_parts.h"
#include "app/features/history.h"
#include "app/features/keyboard_piano.h"
#include "app/features/track_bar_model.h"
#include "core/selection.h"
#include "core/song_listener.h"
#include "view/mouse_editing.h"
#include "view/score_view.h"

namespace zym::app {

class EditorLinks final : public SongListener,
                          public ScoreViewListener,
                          public SelectionListener,
                          public AppStateListener,
                          public MouseEditingHost,
                          public TrackBarHost,
                          public PianoHost,
                          public EditToolbarHost {
 public:
  EditorLinks(EditorParts& parts, History& history) : parts_(parts), history_(history) {}
  // The parts made after the links, which the links reach.
  void Connect(TrackBarModel* track_bar, MouseEditingPrefs* mouse_prefs, const KeyboardPiano* piano,
               EditToolbarModel* edit_toolbar) {
    edit_toolbar_ = edit_toolbar;
    track_bar_ = track_bar;
    mouse_prefs_ = mouse_prefs;
    piano_ = piano;
  }
  // The keys a MIDI keyboard holds, lit beside the computer keyboard's (null: none).
  void SetMidiLitKeys(const std::array<uint8_t, KEY_COUNT>* keys) { midi_lit_ = keys; }
  // While set, a placed note sounds no preview (a note step-entered from a MIDI keyboard
  // already sounds from the keyboard).
  void MutePreviews(bool muted) { previews_muted_ = muted; }
  // What the track bar's "Tr" and "Wait" buttons open.
  void SetDialogOpeners(std::function<void()> instruments, std::function<void()> properties) {
    open_instruments_ = std::move(instruments);
    open_properties_ = std::move(properties);
  }
  // Start-up is over: preference changes redraw from now on.
  void SetStarted() { started_ = true; }

  // SongListener
  void SetScoreExtent(int32_t steps) override;
  void RebuildGridPictures(int beats_per_measure, int steps_per_beat) override;
  void ScrollViewTo(int32_t step) override;
  void RebuildMelodyVoice(int track, int instrument, int pipi) override;
  void RebuildDrumVoice(int drum, int instrument) override;
  void PreviewNote(int track, int key, int freq, int milliseconds) override;
  void SetPlayPosition(int32_t pos) override;
  void ShowWait(int wait) override;
  void ShowPlayerPosition(int32_t measure, int32_t step) override;

  // ScoreViewListener
  void SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) override;
  void SetScrollPosition(ScrollBarKind bar, int32_t pos) override;
  void ShowViewPosition(int32_t measure, int32_t step) override;
  void InvalidateScore(int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool IsPlaying() const override { return parts_.Playing(); }
  // MouseEditingHost and EditToolbarHost: stopped, or playing with "Edit While Playing".
  bool MayEdit() const override { return parts_.MayEditNow(); }
  void ShowZoom(std::string_view text) override;
  void EnableZoomCommands(bool zoom_in, bool zoom_out) override;

  // SelectionListener
  void RedrawScore() override { parts_.Redraw(); }
  void RedrawSelectionRow() override;
  void SetMessageLine(const std::string& text) override;
  void ShowModeIndicators() override;

  // AppStateListener
  void PreferenceChanged(Pref pref, int32_t value) override;
  void TitleChanged(const std::string& title) override;
  void EditToolbarShown(bool shown) override { parts_.shell.ShowEditToolbar(shown); }

  // MouseEditingHost
  PointerState ReadPointer() const override { return parts_.shell.ReadPointer(); }
  void TakeSnapshot() override { history_.Snapshot(); }
  void CancelSnapshot() override { history_.CancelSnapshot(); }
  void SelectTrack(int track) override;
  void ToggleAlwaysCurrent() override;
  void Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) override;

  // TrackBarHost
  void BringTrackToFront(int track) override { parts_.renderer.BringTrackToFront(track); }
  void FocusMainWindow() override { parts_.shell.FocusScore(); }
  void ZoomIn() override { parts_.view.ZoomIn(); }
  void ZoomOut() override { parts_.view.ZoomOut(); }
  void ShowTrackName(char name) override { parts_.shell.ShowTrackName(name); }
  void ShowMuteBoxes(const MuteBoxes& ticked) override { parts_.shell.ShowMuteBoxes(ticked); }
  void OpenInstrumentsDialog() override {
    if (open_instruments_) open_instruments_();
  }
  void OpenSongPropertiesDialog() override {
    if (open_properties_) open_properties_();
  }

  // PianoHost
  bool KeysAllowed() const override;
  int CurrentTrack() const override { return parts_.song.current_track; }
  void PianoNoteOn(int key, int track, int freq, int pair) override;
  void PianoNoteOff(int key, int track, int pair) override;
  void StopAllNotes() override { parts_.engine.StopAllNotes(); }
  void LitKeysChanged() override;

  // EditToolbarHost
  void ShowMessageLine(const std::string& text) override { parts_.shell.ShowMessageLine(text); }
  void ShowIndicators(std::string_view current, std::string_view grid,
                      std::string_view drag) override {
    parts_.shell.ShowIndicators(current, grid, drag);
  }
  void ShowToolbar(bool shown) override { parts_.shell.ShowEditToolbar(shown); }

 private:
  EditorParts& parts_;
  History& history_;
  TrackBarModel* track_bar_ = nullptr;
  EditToolbarModel* edit_toolbar_ = nullptr;
  MouseEditingPrefs* mouse_prefs_ = nullptr;
  const KeyboardPiano* piano_ = nullptr;
  const std::array<uint8_t, KEY_COUNT>* midi_lit_ = nullptr;
  bool previews_muted_ = false;
  std::function<void()> open_instruments_;
  std::function<void()> open_properties_;
  bool started_ = false;
};

}  // namespace zym::app
