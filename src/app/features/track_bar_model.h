// The track bar's behaviour without its window: the current track choice, the sixteen mute
// boxes and what its buttons do. The boxes are the truth for `SongData::muted`: every change of
// a box writes its flag at once, so the sequencer hears it at the track's next note start.
// UI thread only (the audio thread only reads the flags).
#pragma once

#include <array>
#include <cstdint>

#include "app/commands/command_dispatch.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "core/song_types.h"
#include "ui/track_bar_ids.h"

namespace zym::app {

// The key and length of the note that lets the user hear a newly chosen track.
inline constexpr int kTrackPreviewKey = 36;
inline constexpr int kTrackPreviewMilliseconds = 80;
inline constexpr int kTrackPreviewFreq = 1000;

using MuteBoxes = std::array<bool, kTrackCount>;

// The edit button's track for a control id, or -1 when `id` is no edit button.
int EditButtonTrack(int id);

// What the bar needs from the editor. The names match the editor's own listener calls, so one
// object can serve them all. Called on the UI thread.
class TrackBarHost {
 public:
  virtual ~TrackBarHost() = default;
  virtual bool IsPlaying() const = 0;
  // Sound `key` on `track`'s voice for `milliseconds`.
  virtual void PreviewNote(int track, int key, int freq, int milliseconds) = 0;
  // The score draws `track` above the others of its group.
  virtual void BringTrackToFront(int track) = 0;
  // Draw the whole score into the back surface and repaint it.
  virtual void RedrawScore() = 0;
  // Give the keyboard back to the main window, where the shortcuts work.
  virtual void FocusMainWindow() = 0;
  // The main window's Zoom In and Zoom Out commands.
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  // The window's boxes: the current track's name, the song's wait, and the mute boxes (shown
  // without reporting back as clicks).
  virtual void ShowTrackName(char name) = 0;
  virtual void ShowWait(int wait) = 0;
  virtual void ShowMuteBoxes(const MuteBoxes& ticked) = 0;
  // "Tr" and "Wait": only asked for while the song is stopped. Nothing until the dialogs exist.
  virtual void OpenInstrumentsDialog() {}
  virtual void OpenSongPropertiesDialog() {}
};

class TrackBarModel {
 public:
  // The three outlive the model.
  TrackBarModel(SongData& song, Selection& selection, TrackBarHost& host);
  // The track keys 1-8 and Q-I, and Shift with them for the mutes.
  void Register(CommandDispatch& dispatch);

  // The window was created: no box ticked, every flag cleared, the track and wait shown.
  void Start();
  // After New, Open or a drop: the reset made track "1" current again; the boxes stay as the
  // user left them.
  void SongReplaced();

  // Make `track` (0-15) current: the score brings it to front, it is previewed unless the
  // song plays, the selection follows it where the preference asks, its name is shown, the
  // score is redrawn and the keyboard goes back to the main window. Ignores a bad track.
  void SelectTrack(int track);
  // The track `delta` places from the current one, wrapping round, as SelectTrack.
  void StepTrack(int delta);

  // A click on a track's box (the box already shows `ticked`).
  void SetMuteBox(int track, bool ticked);
  // The Shift+track-key shortcuts: as a click on that box.
  void ToggleMute(int track);
  // Only the current track sounds; pressed again while that solo shows, nothing is muted.
  void Solo();
  // A button click by control id: the edit buttons, Solo, the group buttons (any box of the
  // group ticked: clear them all, else tick them all), zoom, "Tr" and "Wait". This and every
  // user action above end by giving the keyboard back to the main window.
  // 1 done, 0 refused ("Tr" and "Wait" while playing) or not a button of the bar.
  int ClickButton(int id);

  const MuteBoxes& Boxes() const { return boxes_; }

 private:
  void ToggleGroup(int first, int last);
  void SetBox(int track, bool ticked);
  void ShowBoxes();

  SongData& song_;
  Selection& selection_;
  TrackBarHost& host_;
  MuteBoxes boxes_{};
};

}  // namespace zym::app
