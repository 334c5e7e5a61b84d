// The live voice buffers and the operations that make them sound: melody notes in normal
// (looping one cycle) and pipi (one-shot) mode, drum strikes, pan and volume, previews, the
// keyboard piano and stop-all. Audio thread only (the engine forwards the UI's calls as
// commands); without a running output the one thread that renders calls them directly.
#pragma once

#include <array>
#include <cstdint>

#include "sound/sound_buffer.h"
#include "sound/voice_bank.h"

namespace zym {

inline constexpr uint8_t kNoKey = 255;

struct VoiceState {
  uint8_t current_buffer = 0;  // which buffer of each octave pair holds the latest note
  uint8_t sounding_key = kNoKey;
};

class Voices {
 public:
  // Takes the buffers' data from `bank`. Buffers whose data changed start as new buffers
  // (stopped, rewound, pan and volume 0); the others keep playing. No allocation.
  void UseBank(const VoiceBankData& bank);

  void TuneMelodyVoice(int track, int semitone, int freq);
  void StartNormalNote(int key, int track, int freq);
  void EndNormalNote(int track);
  void StartPipiNote(int key, int track, int freq);
  void EndPipiNote(int track);
  void StrikeDrum(int key, int drum);
  void SetDrumPan(int pan, int drum);
  void SetDrumVolume(int volume, int drum);
  void SetMelodyPan(int pan, int track);
  void SetMelodyVolume(int volume, int track);

  // The two halves of PreviewNote: the UI waits between them for a melody track.
  void PreviewOn(int key, int track, int freq);
  void PreviewOff(int key, int track);
  // `device_volume` in hundredths of a decibel: a MIDI keyboard's velocity.
  void PianoNoteOn(int key, int track, int freq, int pair, int32_t device_volume = kPreviewVolume);
  void PianoNoteOff(int key, int track, int pair);
  void StopAllNotes();
  // Lets every looping buffer finish its pass: the end of an offline render.
  void ReleaseAllNotes();

  // A one-shot sound of the player (metronome clicks, the about box); a new one replaces
  // the one still sounding, which fades out. `sound` must outlive the voices.
  void PlaySound(const SampleData* sound);

  // Adds every playing buffer into `out` (interleaved stereo).
  void Mix(float* out, int frames, int output_rate);
  // Any buffer playing or still fading out.
  bool AnyPlaying() const;

  SoundBuffer& Melody(int track, int octave, int pair) {
    return melody_[static_cast<size_t>(track)][static_cast<size_t>(octave)]
                  [static_cast<size_t>(pair)];
  }
  SoundBuffer& Drum(int drum) { return drums_[static_cast<size_t>(drum)]; }
  const VoiceState& State(int track) const { return state_[static_cast<size_t>(track)]; }

 private:
  SoundBuffer& Current(int track, int key) {
    return Melody(track, key / 12, state_[static_cast<size_t>(track)].current_buffer);
  }
  void Flip(int track) { state_[static_cast<size_t>(track)].current_buffer ^= 1; }
  // A preview or piano shot sets `volume` (hundredths of a decibel); a song's strike keeps
  // the drum's own.
  void DrumShot(int key, int drum, bool preview, int32_t volume = kPreviewVolume);

  std::array<std::array<std::array<SoundBuffer, kPairSize>, kOctaves>, 8> melody_;
  std::array<SoundBuffer, kDrumVoices> drums_;
  std::array<VoiceState, 16> state_;
  // Two, so that a click's successor can start while it fades.
  std::array<SoundBuffer, 2> players_;
  uint8_t player_ = 0;
};

}  // namespace zym
