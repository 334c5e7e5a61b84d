// The wiring between the editor's parts: one small object per listener interface that the
// song document, the view, the selection, the editor state, the mouse editing, the track bar,
// the keyboard piano and the edit toolbar call, each answered by the parts that do the work.
// EditorLinks owns them and the few settings they share. UI thread.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/features/edit_gate.h"
#include "app/features/edit_toolbar_model.h"
#include "app/features/history.h"
#include "app/features/keyboard_piano.h"
#include "app/features/shell.h"
#include "app/features/track_bar_model.h"
#include "core/selection.h"
#include "core/song_listener.h"
#include "sound/sound_engine.h"
#include "view/mouse_editing.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::app {

// The parts made after the links, which the links reach (null until connected), and what the
// links remember between calls.
struct LinkedParts {
  TrackBarModel* track_bar = nullptr;
  EditToolbarModel* edit_toolbar = nullptr;
  MouseEditingPrefs* mouse_prefs = nullptr;
  const KeyboardPiano* piano = nullptr;
  // The keys a MIDI keyboard holds, lit beside the computer keyboard's (null: none).
  const std::array<uint8_t, KEY_COUNT>* midi_lit = nullptr;
  // While set, a placed note sounds no preview.
  bool previews_muted = false;
  // Start-up is over: preference changes redraw from now on.
  bool started = false;
  // What the track bar's "Tr" and "Wait" buttons open.
  std::function<void()> open_instruments;
  std::function<void()> open_properties;
};

// The song document's calls: the view, the grid pictures, the voices, the previews and the
// player bar.
class SongLinks final : public SongListener {
 public:
  SongLinks(SongData& song, ScoreView& view, ScoreRenderer& renderer, SoundEngine& engine,
            Shell& shell, const LinkedParts& linked)
      : song_(song),
        view_(view),
        renderer_(renderer),
        engine_(engine),
        shell_(shell),
        linked_(linked) {}
  void SetScoreExtent(int32_t steps) override { view_.SetStepLimit(steps); }
  void RebuildGridPictures(int beats_per_measure, int steps_per_beat) override;
  void ScrollViewTo(int32_t step) override { view_.SetLeftStep(step); }
  void RebuildMelodyVoice(int track, int instrument, int pipi) override;
  void RebuildDrumVoice(int drum, int instrument) override;
  void PreviewNote(int track, int key, int freq, int milliseconds) override;
  void SetPlayPosition(int32_t pos) override;
  void ShowWait(int wait) override { shell_.ShowWait(wait); }
  void ShowPlayerPosition(int32_t measure, int32_t step) override;

 private:
  SongData& song_;
  ScoreView& view_;
  ScoreRenderer& renderer_;
  SoundEngine& engine_;
  Shell& shell_;
  const LinkedParts& linked_;
};

// The view's calls: the scroll bars, the player bar's fields, the repaint and the zoom.
class ViewLinks final : public ScoreViewListener {
 public:
  ViewLinks(Shell& shell, EditGate& gate, SongListener& song)
      : shell_(shell), gate_(gate), song_(song) {}
  void SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) override;
  void SetScrollPosition(ScrollBarKind bar, int32_t pos) override;
  void ShowViewPosition(int32_t measure, int32_t step) override;
  void InvalidateScore(int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool IsPlaying() const override { return gate_.Playing(); }
  void SetPlayPosition(int32_t step) override { song_.SetPlayPosition(step); }
  void ShowZoom(std::string_view text) override { shell_.ShowInfo(std::string(text)); }
  void EnableZoomCommands(bool zoom_in, bool zoom_out) override;

 private:
  Shell& shell_;
  EditGate& gate_;
  SongListener& song_;
};

// The selection's calls: the score and its selection row redrawn, the edit toolbar's line.
class SelectionLinks final : public SelectionListener {
 public:
  SelectionLinks(ScoreRenderer& renderer, const ScoreView& view, Shell& shell, EditGate& gate,
                 const LinkedParts& linked)
      : renderer_(renderer), view_(view), shell_(shell), gate_(gate), linked_(linked) {}
  void RedrawScore() override { gate_.Redraw(); }
  void RedrawSelectionRow() override;
  void SetMessageLine(const std::string& text) override;
  void ShowModeIndicators() override;

 private:
  ScoreRenderer& renderer_;
  const ScoreView& view_;
  Shell& shell_;
  EditGate& gate_;
  const LinkedParts& linked_;
};

// The editor state's calls: a preference reaches the part that reads it; the title.
class StateLinks final : public AppStateListener {
 public:
  StateLinks(SongData& song, ScoreRenderer& renderer, Selection& selection, SoundEngine& engine,
             Shell& shell, const LinkedParts& linked, SelectionListener& selection_links)
      : song_(song),
        renderer_(renderer),
        selection_(selection),
        engine_(engine),
        shell_(shell),
        linked_(linked),
        selection_links_(selection_links) {}
  void PreferenceChanged(Pref pref, int32_t value) override;
  void TitleChanged(const std::string& title) override { shell_.ShowTitle(title); }
  void EditToolbarShown(bool shown) override { shell_.ShowEditToolbar(shown); }

 private:
  SongData& song_;
  ScoreRenderer& renderer_;
  Selection& selection_;
  SoundEngine& engine_;
  Shell& shell_;
  const LinkedParts& linked_;
  SelectionListener& selection_links_;
};

// The mouse editing's calls.
class MouseLinks final : public MouseEditingHost {
 public:
  MouseLinks(AppState& state, Shell& shell, EditGate& gate, History& history,
             const LinkedParts& linked, SelectionListener& selection_links)
      : state_(state),
        shell_(shell),
        gate_(gate),
        history_(history),
        linked_(linked),
        selection_links_(selection_links) {}
  bool IsPlaying() const override { return gate_.Playing(); }
  // Stopped, or playing with "Edit While Playing".
  bool MayEdit() const override { return gate_.MayEditNow(); }
  PointerState ReadPointer() const override { return shell_.ReadPointer(); }
  void TakeSnapshot() override { history_.Snapshot(); }
  void CancelSnapshot() override { history_.CancelSnapshot(); }
  void SelectTrack(int track) override;
  void ToggleAlwaysCurrent() override;
  void Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void ShowModeIndicators() override { selection_links_.ShowModeIndicators(); }

 private:
  AppState& state_;
  Shell& shell_;
  EditGate& gate_;
  History& history_;
  const LinkedParts& linked_;
  SelectionListener& selection_links_;
};

// The track bar's calls.
class TrackBarLinks final : public TrackBarHost {
 public:
  TrackBarLinks(ScoreView& view, ScoreRenderer& renderer, Shell& shell, EditGate& gate,
                const LinkedParts& linked, SongListener& song)
      : view_(view),
        renderer_(renderer),
        shell_(shell),
        gate_(gate),
        linked_(linked),
        song_(song) {}
  bool IsPlaying() const override { return gate_.Playing(); }
  void PreviewNote(int track, int key, int freq, int milliseconds) override {
    song_.PreviewNote(track, key, freq, milliseconds);
  }
  void BringTrackToFront(int track) override { renderer_.BringTrackToFront(track); }
  void RedrawScore() override { gate_.Redraw(); }
  void FocusMainWindow() override { shell_.FocusScore(); }
  void ZoomIn() override { view_.ZoomIn(); }
  void ZoomOut() override { view_.ZoomOut(); }
  void ShowTrackName(char name) override { shell_.ShowTrackName(name); }
  void ShowWait(int wait) override { shell_.ShowWait(wait); }
  void ShowMuteBoxes(const MuteBoxes& ticked) override { shell_.ShowMuteBoxes(ticked); }
  void OpenInstrumentsDialog() override;
  void OpenSongPropertiesDialog() override;

 private:
  ScoreView& view_;
  ScoreRenderer& renderer_;
  Shell& shell_;
  EditGate& gate_;
  const LinkedParts& linked_;
  SongListener& song_;
};

// The keyboard piano's calls, also the MIDI keyboard's.
class PianoLinks final : public PianoHost {
 public:
  PianoLinks(const SongData& song, SoundEngine& engine, ScoreRenderer& renderer,
             const AppState& state, EditGate& gate, const LinkedParts& linked)
      : song_(song),
        engine_(engine),
        renderer_(renderer),
        state_(state),
        gate_(gate),
        linked_(linked) {}
  // Not playing, or "Allow Keyboard During Playback" on.
  bool KeysAllowed() const override;
  int CurrentTrack() const override { return song_.current_track; }
  void PianoNoteOn(int key, int track, int freq, int pair) override;
  void PianoNoteOff(int key, int track, int pair) override;
  void StopAllNotes() override { engine_.StopAllNotes(); }
  void LitKeysChanged() override;

 private:
  const SongData& song_;
  SoundEngine& engine_;
  ScoreRenderer& renderer_;
  const AppState& state_;
  EditGate& gate_;
  const LinkedParts& linked_;
};

// The edit toolbar's calls.
class EditToolbarLinks final : public EditToolbarHost {
 public:
  EditToolbarLinks(Shell& shell, EditGate& gate, History& history)
      : shell_(shell), gate_(gate), history_(history) {}
  bool IsPlaying() const override { return gate_.Playing(); }
  bool MayEdit() const override { return gate_.MayEditNow(); }
  void TakeSnapshot() override { history_.Snapshot(); }
  void RedrawScore() override { gate_.Redraw(); }
  void FocusMainWindow() override { shell_.FocusScore(); }
  void ShowMessageLine(const std::string& text) override { shell_.ShowMessageLine(text); }
  void ShowIndicators(std::string_view current, std::string_view grid,
                      std::string_view drag) override {
    shell_.ShowIndicators(current, grid, drag);
  }
  void ShowToolbar(bool shown) override { shell_.ShowEditToolbar(shown); }

 private:
  Shell& shell_;
  EditGate& gate_;
  History& history_;
};

class EditorLinks {
 public:
  // The parts whose listeners these are, and those the listeners call on.
  struct Refs {
    SongData& song;
    ScoreView& view;
    ScoreRenderer& renderer;
    Selection& selection;
    SoundEngine& engine;
    AppState& state;
    Shell& shell;
  };
  EditorLinks(const Refs& p, EditGate& gate, History& history)
      : song(p.song, p.view, p.renderer, p.engine, p.shell, linked_),
        view(p.shell, gate, song),
        selection(p.renderer, p.view, p.shell, gate, linked_),
        state(p.song, p.renderer, p.selection, p.engine, p.shell, linked_, selection),
        mouse(p.state, p.shell, gate, history, linked_, selection),
        track_bar(p.view, p.renderer, p.shell, gate, linked_, song),
        piano(p.song, p.engine, p.renderer, p.state, gate, linked_),
        edit_toolbar(p.shell, gate, history) {}
  EditorLinks(const EditorLinks&) = delete;
  EditorLinks& operator=(const EditorLinks&) = delete;

  // The parts made after the links, which the links reach.
  void Connect(TrackBarModel* track_bar_model, MouseEditingPrefs* mouse_prefs,
               const KeyboardPiano* keyboard_piano, EditToolbarModel* edit_toolbar_model) {
    linked_.track_bar = track_bar_model;
    linked_.mouse_prefs = mouse_prefs;
    linked_.piano = keyboard_piano;
    linked_.edit_toolbar = edit_toolbar_model;
  }
  void SetMidiLitKeys(const std::array<uint8_t, KEY_COUNT>* keys) { linked_.midi_lit = keys; }
  // While set, a placed note sounds no preview (a note step-entered from a MIDI keyboard
  // already sounds from the keyboard).
  void MutePreviews(bool muted) { linked_.previews_muted = muted; }
  void SetDialogOpeners(std::function<void()> instruments, std::function<void()> properties) {
    linked_.open_instruments = std::move(instruments);
    linked_.open_properties = std::move(properties);
  }
  void SetStarted() { linked_.started = true; }

  // What the MIDI keyboard and the tests reach directly.
  bool KeysAllowed() const { return piano.KeysAllowed(); }
  int CurrentTrack() const { return piano.CurrentTrack(); }
  void LitKeysChanged() { piano.LitKeysChanged(); }
  void ShowPlayerPosition(int32_t measure, int32_t step) { song.ShowPlayerPosition(measure, step); }

 private:
  LinkedParts linked_;  // before the listeners, which keep a reference to it

 public:
  SongLinks song;
  ViewLinks view;
  SelectionLinks selection;
  StateLinks state;
  MouseLinks mouse;
  TrackBarLinks track_bar;
  PianoLinks piano;
  EditToolbarLinks edit_toolbar;
};

}  // namespace zym::app
