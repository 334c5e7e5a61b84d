// The one-line hint a new, empty, untitled song shows in the status line: how to put a note,
// play, and open the instruments and the help. It goes with the song's first note and stays
// away, even when the note is taken back, until the next fresh song. Plain data; UI thread.
#pragma once

#include <string>

#include "core/song_data.h"

namespace zym::app {

class FirstHint {
 public:
  // Follows the song after anything that may have changed it or its name; true when the
  // hint came or went.
  bool Update(const SongData& song, bool untitled, bool modified);
  bool Shown() const { return shown_; }

  // The hint, with the keys the command table gives.
  static std::string Text();

 private:
  bool placed_ = false;  // a note has been in this song
  bool shown_ = false;
};

// True while no track of the song has an event.
bool SongIsEmpty(const SongData& song);

}  // namespace zym::app
