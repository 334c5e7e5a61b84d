/*
 * Decides from the song's events and its untitled and modified flags whether the first-note hint
 * is shown, and builds its text. Update has to be called after each change, because it remembers
 * between calls whether the song has held an event.
 */
#include "app/features/first_hint.h"

#include "app/commands/command_ids.h"
#include "app/features/control_texts.h"
#include "core/own_texts.h"

namespace zym::app {

bool SongIsEmpty(const SongData& song) {
  // One track with a first record is enough to end the search; kNone marks a track without any.
  for (const TrackInfo& track : song.info.tracks)
    if (track.first != kNone) return false;
  return true;
}

bool FirstHint::Update(const SongData& song, bool untitled, bool modified) {
  // An empty but modified song matches neither branch below and leaves placed_ alone. That is how
  // a note placed and then taken back keeps the hint away: placed_ went true with the note and
  // stays true.
  const bool empty = SongIsEmpty(song);
  if (!empty) {
    placed_ = true;
  } else if (!modified) {
    placed_ = false;  // a fresh song: the start, New, or an empty song opened
  }
  // A song that has a name gets no hint, even when it is fresh and empty.
  const bool shown = untitled && empty && !placed_;
  // Compared with the previous answer before that is overwritten, so two calls with the same song
  // report a change at most once.
  const bool changed = shown != shown_;
  shown_ = shown;
  return changed;
}

std::string FirstHint::Text() {
  // The three keys fill the text's places in this order: play, instruments, help. A changed order
  // here would put them beside the wrong words.
  return FillOwnText(
      OwnText::kFirstHint,
      {KeyForPeople(kPlayToggleKey), KeysOf(cmd::kInstrumentsDialog), KeysOf(cmd::kHelpWindow)});
}

}  // namespace zym::app
