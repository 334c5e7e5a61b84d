/*
 * Holds the melody, drum and one-shot buffers, starts and stops them, and mixes them. Each melody
 * octave has a pair of buffers, and one bit per track says which is current; a note that follows a
 * sounding one takes the other buffer, so the old one can run out. Melody pan and volume act on
 * the buffer of the track's sounding key, so they must come after the note's start. UseBank has to
 * come first, since notes on empty buffers are ignored.
 */
#include "sound/voice_control.h"

namespace zym {

namespace {

bool ValidKey(int key) {
  return key >= 0 && key < 96;
}
bool ValidMelody(int track) {
  return track >= 0 && track < 8;
}
bool ValidDrum(int drum) {
  return drum >= 0 && drum < kDrumVoices;
}

}  // namespace

// Data is compared by pointer, so a rebuilt voice counts as changed even when its samples are
// equal. The buffers get bare pointers: the bank's data must outlive their use.
void Voices::UseBank(const VoiceBankData& bank) {
  for (int t = 0; t < 8; ++t) {
    for (int o = 0; o < kOctaves; ++o) {
      const SampleData* data = bank.melody[static_cast<size_t>(t)][static_cast<size_t>(o)].get();
      for (int p = 0; p < kPairSize; ++p)
        if (Melody(t, o, p).Data() != data) Melody(t, o, p).Attach(data);
    }
  }
  for (int d = 0; d < kDrumVoices; ++d) {
    const SampleData* data = bank.drums[static_cast<size_t>(d)].get();
    if (Drum(d).Data() != data) Drum(d).Attach(data);
  }
}

// Each octave needs its own rate: semitone 9 at freq 1000 gives 14080 Hz in octave 0, which is 55
// cycles of 256 samples a second, and 28160 Hz in octave 1. A buffer still finishing an old note
// is retuned too.
void Voices::TuneMelodyVoice(int track, int semitone, int freq) {
  if (!ValidMelody(track)) return;
  for (int o = 0; o < kOctaves; ++o) {
    const int32_t hz = MelodyFrequency(o, semitone, freq);
    for (int p = 0; p < kPairSize; ++p) {
      SoundBuffer& b = Melody(track, o, p);
      if (!b.Empty()) b.SetFrequency(hz);
    }
  }
}

void Voices::StartNormalNote(int key, int track, int freq) {
  if (!ValidKey(key) || !ValidMelody(track) || Current(track, key).Empty()) return;
  VoiceState& s = state_[static_cast<size_t>(track)];
  if (s.sounding_key == kNoKey) {
    TuneMelodyVoice(track, key % 12, freq);
    Current(track, key).Play(PlayMode::kLooping);
  } else if (s.sounding_key == key) {
    // Switching the loop to a single pass lets it finish its cycle instead of being cut. The same
    // key is not retuned, so `freq` has no effect here.
    Current(track, key).Play(PlayMode::kOnce);
    Flip(track);
    Current(track, key).Play(PlayMode::kLooping);
  } else {
    // Must precede Flip, because Current picks the buffer by the bit that Flip changes.
    Current(track, s.sounding_key).Play(PlayMode::kOnce);
    Flip(track);
    TuneMelodyVoice(track, key % 12, freq);
    Current(track, key).Play(PlayMode::kLooping);
  }
  s.sounding_key = static_cast<uint8_t>(key);
}

void Voices::EndNormalNote(int track) {
  // Octave 0 stands for the whole track, as the bank fills all eight octaves together.
  if (!ValidMelody(track) || Current(track, 0).Empty()) return;
  VoiceState& s = state_[static_cast<size_t>(track)];
  if (s.sounding_key == kNoKey) return;
  Current(track, s.sounding_key).Play(PlayMode::kOnce);
  s.sounding_key = kNoKey;
}

void Voices::StartPipiNote(int key, int track, int freq) {
  if (!ValidKey(key) || !ValidMelody(track) || Current(track, key).Empty()) return;
  VoiceState& s = state_[static_cast<size_t>(track)];
  if (s.sounding_key == kNoKey) {
    TuneMelodyVoice(track, key % 12, freq);
  } else if (s.sounding_key == key) {
    // The former one-shot ends by itself, so it is left to ring in the other buffer.
    Flip(track);
  } else {
    Flip(track);
    TuneMelodyVoice(track, key % 12, freq);
  }
  Current(track, key).Play(PlayMode::kOnce);
  s.sounding_key = static_cast<uint8_t>(key);
}

void Voices::EndPipiNote(int track) {
  if (!ValidMelody(track) || Current(track, 0).Empty()) return;
  // Only the key is forgotten; the buffer plays on to its end.
  state_[static_cast<size_t>(track)].sounding_key = kNoKey;
}

void Voices::DrumShot(int key, int drum, bool preview, int32_t volume) {
  if (!ValidDrum(drum)) return;
  SoundBuffer& b = Drum(drum);
  if (b.Empty()) return;
  // Stop and Rewind make a repeated strike begin at the first sample again.
  b.Stop();
  b.Rewind();
  b.SetFrequency(DrumFrequency(key));
  if (preview) b.SetVolume(volume);
  b.Play(PlayMode::kOnce);
}

void Voices::StrikeDrum(int key, int drum) {
  DrumShot(key, drum, false);
}

void Voices::SetDrumPan(int pan, int drum) {
  // Pan 0 becomes -2560, 6 becomes 0 and 12 becomes 2560. No sounding note is needed, unlike for a
  // melody track.
  if (ValidDrum(drum) && !Drum(drum).Empty()) Drum(drum).SetPan(DevicePan(pan));
}

void Voices::SetDrumVolume(int volume, int drum) {
  if (ValidDrum(drum) && !Drum(drum).Empty()) Drum(drum).SetVolume(DeviceVolume(volume));
}

void Voices::SetMelodyPan(int pan, int track) {
  if (!ValidMelody(track)) return;
  const VoiceState& s = state_[static_cast<size_t>(track)];
  if (s.sounding_key == kNoKey) return;
  SoundBuffer& b = Current(track, s.sounding_key);
  if (!b.Empty()) b.SetPan(DevicePan(pan));
}

void Voices::SetMelodyVolume(int volume, int track) {
  if (!ValidMelody(track)) return;
  const VoiceState& s = state_[static_cast<size_t>(track)];
  if (s.sounding_key == kNoKey) return;
  SoundBuffer& b = Current(track, s.sounding_key);
  // The tail of the previous note, in the other buffer, keeps its own volume. Song volume 254
  // becomes -8.
  if (!b.Empty()) b.SetVolume(DeviceVolume(volume));
}

void Voices::PreviewOn(int key, int track, int freq) {
  PianoNoteOn(key, track, freq, 0);
}

void Voices::PreviewOff(int key, int track) {
  // A drum preview is a one-shot that is left to ring.
  if (ValidMelody(track)) PianoNoteOff(key, track, 0);
}

// The caller picks the buffer of the pair, and the track's sounding key and current buffer stay as
// they are. Key 61 is octave 5, semitone 1; track 10 is drum 2.
void Voices::PianoNoteOn(int key, int track, int freq, int pair, int32_t device_volume) {
  if (!ValidKey(key)) return;
  if (ValidMelody(track)) {
    SoundBuffer& b = Melody(track, key / 12, pair & 1);
    if (b.Empty()) return;
    TuneMelodyVoice(track, key % 12, freq);
    b.SetVolume(device_volume);
    b.Play(PlayMode::kLooping);
  } else {
    DrumShot(key, track - 8, true, device_volume);
  }
}

void Voices::PianoNoteOff(int key, int track, int pair) {
  if (!ValidKey(key)) return;
  if (ValidMelody(track)) {
    Melody(track, key / 12, pair & 1).Stop();
  } else if (ValidDrum(track - 8)) {
    Drum(track - 8).Stop();
    Drum(track - 8).Rewind();
  }
}

void Voices::StopAllNotes() {
  for (auto& track : melody_)
    for (auto& octave : track)
      for (SoundBuffer& b : octave) b.Stop();
  for (SoundBuffer& b : drums_) b.Stop();
  // The one-shot players are left alone, so a metronome click still rings out.
  for (VoiceState& s : state_) s.sounding_key = kNoKey;
}

void Voices::ReleaseAllNotes() {
  for (auto& track : melody_)
    for (auto& octave : track)
      for (SoundBuffer& b : octave)
        if (b.Playing() && b.Looping()) b.Play(PlayMode::kOnce);
  for (VoiceState& s : state_) s.sounding_key = kNoKey;
}

void Voices::PlaySound(const SampleData* sound) {
  players_[player_].Stop();
  player_ ^= 1;
  SoundBuffer& b = players_[player_];
  if (b.Data() != sound) b.Attach(sound);
  // This buffer may still be playing the sound before last.
  b.Stop();
  b.Rewind();
  b.Play(PlayMode::kOnce);
}

// The buffers add to `out`, so the caller must clear it first. Stopped buffers are called as well,
// since they may still have a fade to deliver.
void Voices::Mix(float* out, int frames, int output_rate) {
  for (auto& track : melody_)
    for (auto& octave : track)
      for (SoundBuffer& b : octave) b.Mix(out, frames, output_rate);
  for (SoundBuffer& b : drums_) b.Mix(out, frames, output_rate);
  for (SoundBuffer& b : players_) b.Mix(out, frames, output_rate);
}

bool Voices::AnyPlaying() const {
  for (const auto& track : melody_)
    for (const auto& octave : track)
      for (const SoundBuffer& b : octave)
        if (b.Sounding()) return true;
  for (const SoundBuffer& b : drums_)
    if (b.Sounding()) return true;
  return players_[0].Sounding() || players_[1].Sounding();
}

}  // namespace zym
