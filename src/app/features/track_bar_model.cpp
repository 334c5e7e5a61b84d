/*
 * Turns button ids, key commands and box clicks into changes of the current track and of the mute
 * flags, and tells the host what to show. A box changes only in SetBox, which writes boxes_ and
 * the song's flag together; ShowBoxes then hands the host the whole array, so a method makes all
 * its changes first and shows them once. Track choices meet in SelectTrack, whether they come from
 * a key, a step or an edit button.
 */
#include "app/features/track_bar_model.h"

namespace zym::app {

namespace {

bool ValidTrack(int track) {
  return track >= 0 && track < kTrackCount;
}

}  // namespace

// The melody and drum buttons form two runs of consecutive ids that need not adjoin, so each run
// is tested against its own first id. The third drum button gives kMelodyTracks + 2.
int EditButtonTrack(int id) {
  if (id >= ui::kTrackEditButtons[0] && id < ui::kTrackEditButtons[0] + kMelodyTracks)
    return id - ui::kTrackEditButtons[0];
  const int drums = kTrackCount - kMelodyTracks;
  if (id >= ui::kTrackEditButtons[kMelodyTracks] &&
      id < ui::kTrackEditButtons[kMelodyTracks] + drums)
    return kMelodyTracks + id - ui::kTrackEditButtons[kMelodyTracks];
  return -1;
}

TrackBarModel::TrackBarModel(SongData& song, Selection& selection, TrackBarHost& host)
    : song_(song), selection_(selection), host_(host) {}

// Both handlers capture this, so the model must still exist whenever the dispatch calls them.
void TrackBarModel::Register(CommandDispatch& dispatch) {
  dispatch.RegisterRange(kFirstTrackCommand, kTrackKeyCount, [this](int t) { SelectTrack(t); });
  dispatch.RegisterRange(kFirstMuteCommand, kTrackKeyCount, [this](int t) { ToggleMute(t); });
}

void TrackBarModel::Start() {
  for (int t = 0; t < kTrackCount; ++t) SetBox(t, false);
  ShowBoxes();
  SongReplaced();
}

void TrackBarModel::SongReplaced() {
  // The reset changed the current track without the score hearing of it.
  host_.BringTrackToFront(song_.current_track);
  host_.ShowTrackName(TrackName(song_.current_track));
  host_.ShowWait(song_.info.wait);
}

void TrackBarModel::SelectTrack(int track) {
  if (!ValidTrack(track)) return;
  song_.current_track = static_cast<int8_t>(track);
  host_.BringTrackToFront(track);
  // During playback the preview would share the track's voice with the song.
  if (!host_.IsPlaying())
    host_.PreviewNote(track, kTrackPreviewKey, kTrackPreviewFreq, kTrackPreviewMilliseconds);
  FollowCurrentTrack(selection_, track);
  host_.ShowTrackName(TrackName(track));
  // Comes after the track and the selection have both changed, so that one redraw shows both.
  host_.RedrawScore();
  host_.FocusMainWindow();
}

// With 16 tracks, -1 from track 0 gives -1 % 16 = -1, then -1 + 16 = 15; +1 from track 15 gives 0.
void TrackBarModel::StepTrack(int delta) {
  // A true modulo, so that any step lands on a track.
  const int track = ((song_.current_track + delta) % kTrackCount + kTrackCount) % kTrackCount;
  SelectTrack(track);
}

// A bad track changes no box, but the focus still goes back.
void TrackBarModel::SetMuteBox(int track, bool ticked) {
  if (ValidTrack(track)) {
    SetBox(track, ticked);
    ShowBoxes();
  }
  host_.FocusMainWindow();
}

void TrackBarModel::ToggleMute(int track) {
  if (!ValidTrack(track)) return;
  SetMuteBox(track, !boxes_[static_cast<size_t>(track)]);
}

void TrackBarModel::Solo() {
  const int current = song_.current_track;
  // The solo counts as shown only when every box but the current track's is ticked. With track 2
  // current, any other pattern is overwritten by that one, and the pattern itself is cleared to no
  // mutes.
  bool solo_shown = true;
  for (int t = 0; t < kTrackCount; ++t)
    if (boxes_[static_cast<size_t>(t)] != (t != current)) solo_shown = false;
  for (int t = 0; t < kTrackCount; ++t) SetBox(t, !solo_shown && t != current);
  ShowBoxes();
  host_.FocusMainWindow();
}

// Both ends are inclusive and index boxes_ unchecked, so they must be valid tracks.
void TrackBarModel::ToggleGroup(int first, int last) {
  bool any = false;
  for (int t = first; t <= last; ++t) any = any || boxes_[static_cast<size_t>(t)];
  for (int t = first; t <= last; ++t) SetBox(t, !any);
  ShowBoxes();
}

int TrackBarModel::ClickButton(int id) {
  const int track = EditButtonTrack(id);
  if (track >= 0) {
    SelectTrack(track);  // gives the focus back itself
    return 1;
  }
  if (id == ui::kTrackSolo) {
    Solo();
    return 1;
  }
  int done = 1;
  switch (id) {
    case ui::kTrackMuteMelody:
      ToggleGroup(0, kMelodyTracks - 1);
      break;
    case ui::kTrackMuteDrums:
      ToggleGroup(kMelodyTracks, kTrackCount - 1);
      break;
    case ui::kTrackMuteAll:
      ToggleGroup(0, kTrackCount - 1);
      break;
    case ui::kTrackZoomIn:
      host_.ZoomIn();
      break;
    case ui::kTrackZoomOut:
      host_.ZoomOut();
      break;
    // The dialogs rebuild voices and change the header that the sequencer reads.
    case ui::kTrackInstruments:
      if (host_.IsPlaying())
        done = 0;
      else
        host_.OpenInstrumentsDialog();
      break;
    case ui::kTrackSongProperties:
      if (host_.IsPlaying())
        done = 0;
      else
        host_.OpenSongPropertiesDialog();
      break;
    default:
      done = 0;
      break;
  }
  // Refused and unknown ids come through here too, so the focus goes back whatever the result.
  host_.FocusMainWindow();
  return done;
}

void TrackBarModel::SetBox(int track, bool ticked) {
  boxes_[static_cast<size_t>(track)] = ticked;
  // One byte, written whole; the sequencer needs no ordering with anything else.
  song_.muted[static_cast<size_t>(track)].store(ticked ? 1 : 0, std::memory_order_relaxed);
}

void TrackBarModel::ShowBoxes() {
  host_.ShowMuteBoxes(boxes_);
}

}  // namespace zym::app
