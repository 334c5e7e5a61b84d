// Undo and redo by whole-song snapshots in a ring of HISTORY_SLOTS slots. UI thread only.
#pragma once

#include "core/song_data.h"

namespace zym {

// 1 when undo just became available, 2 when a redo branch was dropped, else 0.
int TakeSnapshot(SongData& song);
// 1 when nothing could be undone, 2 when the oldest state was reached, else 0.
int Undo(SongData& song);
// 1 when nothing could be redone, 2 when the newest state was reached, else 0.
int Redo(SongData& song);
// 2 when no undo step is left, else 0.
int CancelSnapshot(SongData& song);
void ClearHistory(SongData& song);
// After an undo: true when the song is back at the state the history began with.
inline bool HistoryAtStart(const EditHistory& h) {
  return h.oldest == 0 && h.current == 0;
}

}  // namespace zym
