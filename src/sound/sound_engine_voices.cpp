// The engine's voice bank: building the melody and drum voices (at once, or deferred until
// a sound needs them) and handing each new bank to the audio thread. UI thread only, and
// only while playback is stopped.
#include <string>

#include "core/drum_names.h"
#include "sound/sound_engine.h"

namespace zym {

bool SoundEngine::LoadWaveTable() {
  return waves_.LoadWaveTable();
}

bool SoundEngine::MakeMelodyVoice(int track, int waveform, int pipi) {
  if (defer_) {
    // Checked here because the bank's own refusal would come only when the voice is built, too
    // late for this caller.
    if (waveform < 0 || waveform >= kWaveformCount || track < 0 || track >= kMelodyTracks)
      return false;
    pending_[static_cast<size_t>(track)] = {true, waveform, pipi, {}};
    return true;
  }
  if (!bank_.MakeMelodyVoice(waves_, track, waveform, pipi)) return false;
  PublishBank();
  return true;
}

bool SoundEngine::LoadDrumVoice(std::string_view name, int drum) {
  if (defer_ && drum >= 0 && drum < kDrumVoices) {
    // Drum slots follow the melody slots. Instrument -1 tells BuildPendingVoice to load by name; a
    // later request for the same drum simply replaces this one.
    pending_[static_cast<size_t>(kMelodyTracks + drum)] = {true, -1, 0, std::string(name)};
    const auto sample = FindDrumSample(name);
    return sample && sample->byte_count != 0;
  }
  const bool ok = bank_.LoadDrumVoice(name, drum);
  // Published even on failure: an unknown name leaves the drum empty, and the audio thread has to
  // drop the old sound too.
  PublishBank();
  return ok;
}

bool SoundEngine::RebuildDrumVoice(int drum, int instrument) {
  if (defer_ && drum >= 0 && drum < kDrumVoices) {
    pending_[static_cast<size_t>(kMelodyTracks + drum)] = {true, instrument, 0, {}};
    const auto entry = DrumName(instrument);
    const auto sample = entry ? FindDrumSample(entry->resource) : std::nullopt;
    return sample && sample->byte_count != 0;
  }
  const bool ok = bank_.LoadDrumInstrument(instrument, drum);
  PublishBank();
  return ok;
}

void SoundEngine::RebuildAllVoices(const SongData& song) {
  if (defer_) {
    for (int t = 0; t < kMelodyTracks; ++t)
      MakeMelodyVoice(t, song.Track(t).instrument, song.Track(t).pipi);
    for (int t = kMelodyTracks; t < kTrackCount; ++t)
      RebuildDrumVoice(t - kMelodyTracks, song.Track(t).instrument);
    return;
  }
  // The bank is filled directly, not through the single-voice methods, so that all tracks reach
  // the audio thread in one bank.
  for (int t = 0; t < kMelodyTracks; ++t)
    bank_.MakeMelodyVoice(waves_, t, song.Track(t).instrument, song.Track(t).pipi);
  for (int t = kMelodyTracks; t < kTrackCount; ++t)
    bank_.LoadDrumInstrument(song.Track(t).instrument, t - kMelodyTracks);
  PublishBank();
}

// Builds at once whatever defer_ says, and only the levels this song's notes reach. Notes added or
// retuned afterwards may need levels that were not built.
void SoundEngine::RebuildVoicesFor(const SongData& song) {
  for (int t = 0; t < kTrackCount; ++t) {
    const VoiceUse use = UseOfTrack(song, t);
    if (t < kMelodyTracks)
      bank_.MakeMelodyVoice(waves_, t, song.Track(t).instrument, song.Track(t).pipi, &use);
    else
      bank_.LoadDrumInstrument(song.Track(t).instrument, t - kMelodyTracks, &use);
  }
  PublishBank();
}

// True means a request was consumed, not that a sound was found. The caller must publish the bank
// afterwards.
bool SoundEngine::BuildPendingVoice(int track) {
  if (track < 0 || track >= kTrackCount) return false;
  PendingVoice& p = pending_[static_cast<size_t>(track)];
  if (!p.waiting) return false;
  p.waiting = false;
  if (track < kMelodyTracks) {
    bank_.MakeMelodyVoice(waves_, track, p.instrument, p.pipi);
  } else if (p.instrument < 0) {
    bank_.LoadDrumVoice(p.name, track - kMelodyTracks);
  } else {
    bank_.LoadDrumInstrument(p.instrument, track - kMelodyTracks);
  }
  return true;
}

bool SoundEngine::BuildPendingVoices(const SongData* song) {
  bool built = false;
  // Without a song every waiting voice is built; with one, only those of tracks that have notes,
  // and the rest stay waiting. The build call stands left of the || so that it runs for each such
  // track even after one has been built.
  for (int t = 0; t < kTrackCount; ++t)
    if (!song || (song->HasPools() && song->Track(t).first != kNone))
      built = BuildPendingVoice(t) || built;
  if (built) PublishBank();
  return built;
}

void SoundEngine::PublishBank() {
  if (!AwaitRoom(outstanding_banks_, &SoundEngine::CollectOldBanks)) return;
  // The copy duplicates shared pointers, not samples, and lets bank_ change while the audio thread
  // reads its own. It holds the whole bank, so a later publish also carries any change that did
  // not get through.
  auto* bank = new VoiceBankData(bank_.Data());
  ++outstanding_banks_;
  if (!Submit({Op::kBank, 0, 0, 0, 0, bank})) {
    // A refused command never reached the audio thread, so the bank is still owned here.
    delete bank;
    --outstanding_banks_;
  }
}

void SoundEngine::CollectOldBanks() {
  while (auto old = old_banks_.Pop()) {
    delete *old;
    --outstanding_banks_;
  }
}

}  // namespace zym
