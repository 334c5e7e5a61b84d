#include "core/edit_history.h"

namespace zym {

namespace {

std::unique_ptr<SongSnapshot>& Slot(SongData& song, int32_t index) {
  return song.history.slots[static_cast<size_t>(index % HISTORY_SLOTS)];
}

void SaveTo(SongData& song, int32_t index) {
  std::unique_ptr<SongSnapshot>& held = Slot(song, index);
  if (!held) held = std::make_unique<SongSnapshot>();
  SongSnapshot& slot = *held;
  slot.info = song.info;
  slot.pools = *song.pools;
}

// Only indices that were saved are restored, so the slot is there.
void RestoreFrom(SongData& song, int32_t index) {
  const SongSnapshot& slot = *Slot(song, index);
  song.info = slot.info;
  *song.pools = slot.pools;
  RebuildAllVoices(song);
}

}  // namespace

int TakeSnapshot(SongData& song) {
  EditHistory& h = song.history;
  SaveTo(song, h.current);
  ++h.current;
  h.top = h.current;
  if (h.current - 31 > h.oldest) h.oldest = h.current - 31;
  // The redo branch is gone in every case, also when undo only now becomes available again:
  // a redo left armed would restore an older state over this change.
  const bool dropped_redo = h.can_redo == 1;
  h.can_redo = 0;
  if (h.can_undo == 0) {
    h.can_undo = 1;
    return 1;
  }
  return dropped_redo ? 2 : 0;
}

int Undo(SongData& song) {
  EditHistory& h = song.history;
  if (h.can_undo == 0) return 1;
  if (h.current == h.top) {
    // The live state is not in the ring yet: keep it so that redo can come back to it.
    SaveTo(song, h.current);
    h.top = h.current + 1;
    if (h.current - 30 > h.oldest) h.oldest = h.current - 30;
  }
  --h.current;
  h.can_redo = 1;
  int result = 0;
  if (h.current <= h.oldest) {
    h.current = h.oldest;
    h.can_undo = 0;
    result = 2;
  }
  RestoreFrom(song, h.current);
  return result;
}

int Redo(SongData& song) {
  EditHistory& h = song.history;
  if (h.can_redo == 0) return 1;
  ++h.current;
  h.can_undo = 1;
  int result = 0;
  if (h.current >= h.top - 1) {
    h.current = h.top - 1;
    h.can_redo = 0;
    result = 2;
  }
  RestoreFrom(song, h.current);
  return result;
}

int CancelSnapshot(SongData& song) {
  EditHistory& h = song.history;
  --h.current;
  h.top = h.current;
  if (h.current <= h.oldest) {
    h.current = h.oldest;
    h.can_undo = 0;
    return 2;
  }
  return 0;
}

void ClearHistory(SongData& song) {
  EditHistory& h = song.history;
  h.current = h.oldest = h.top = 0;
  h.can_undo = h.can_redo = 0;
}

}  // namespace zym
