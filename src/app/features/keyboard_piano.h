// The computer keyboard as a small piano: nineteen keys play the current track's voice while
// held, Tab raises them an octave and Shift lowers them one, and the sounding keys are lit on
// the score's key column. Keys are named by virtual-key codes; the two
// mappings at the end turn a physical key into one. Qt-free. UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zym::app {

inline constexpr int kVkTab = 9;
inline constexpr int kVkShift = 16;
inline constexpr int kPianoKeyCount = 19;
inline constexpr uint32_t kNotAPianoKey = 65535;  // the key map's entry for any other key

// What the piano asks of the rest of the editor; the tests record it.
class PianoHost {
 public:
  virtual ~PianoHost() = default;
  // Not playing, or "Allow Keyboard During Playback" on.
  virtual bool KeysAllowed() const = 0;
  virtual int CurrentTrack() const = 0;
  virtual void PianoNoteOn(int key, int track, int freq, int pair) = 0;
  virtual void PianoNoteOff(int key, int track, int pair) = 0;
  virtual void StopAllNotes() = 0;
  // The lit keys changed: redraw the score (its key column reads LitKeys) and repaint.
  virtual void LitKeysChanged() = 0;
};

class KeyboardPiano {
 public:
  explicit KeyboardPiano(PianoHost& host) : host_(host) { Init(); }

  // The start-up state: no octave shift, pair toggle 0, no key held or lit.
  void Init();

  // True for the 19 piano keys, Tab and Shift: the keys the main window hands over.
  static bool Handles(int vk);

  // Key messages of the keys that Handles accepts; others are ignored. `repeat` marks an
  // automatic repeat. X11 pairs every repeated press with a release, so a release flagged as
  // a repeat is ignored too: a held key keeps sounding.
  void PianoKeyDown(int vk, bool repeat);
  void PianoKeyUp(int vk, bool repeat = false);

  // The keyboard went to another window or program, so no release will come: every held key
  // and octave key counts as released, and what sounds from the keyboard stops.
  void ReleaseAll();

  // The key index (33 .. 51) of a piano key's virtual-key code, kNotAPianoKey for any other.
  uint32_t KeyIndexOf(int vk) const;
  // The key a piano key sounds with the octave keys as they are now (what Step Input writes),
  // -1 for any other key.
  int SoundingKey(int vk) const;
  // The pair index a held key sounds on, -1 while it is up. `key_index` is 0 .. 127.
  int32_t PairOf(uint32_t key_index) const;
  bool OctaveUp() const { return octave_up_ != 0; }
  bool OctaveDown() const { return octave_down_ != 0; }
  int PairToggle() const { return pair_toggle_; }
  // 1 at each key (0 .. 255) that sounds from the computer keyboard.
  const std::array<int32_t, 256>& LitKeys() const { return lit_keys_; }
  bool IsLit(int key) const;

 private:
  // 12 x (octave up - octave down).
  int OctaveShift() const { return 12 * (octave_up_ - octave_down_); }
  void ClearLitKeys();

  PianoHost& host_;
  std::array<uint32_t, 256> key_map_{};
  int octave_up_ = 0;
  int octave_down_ = 0;
  int pair_toggle_ = 0;
  std::array<int32_t, 128> key_pairs_{};
  std::array<int32_t, 256> lit_keys_{};
};

// The virtual-key code of the piano key, Tab or Shift at an X11/xcb key code (the evdev code
// + 8), by position, so that the piano lies the same on every layout; 0 for any other key.
int PianoVirtualKeyFromScanCode(uint32_t x11_keycode);

// The fallback where no key code is given: a Qt::Key value (as a plain int) read as a US
// layout, shifted symbols included, since Shift is held for the lower octave. The extra key
// of 102-key layouts has no symbol of its own there (it gives < and >, which are Shift with
// comma and period), so it is reached only through the key code. 0 for any other key.
int PianoVirtualKeyFromQtKey(int qt_key);

}  // namespace zym::app

namespace zym {
struct SongData;
}

namespace zym::app {

class StepInput;

// A piano key pressed on the score: it sounds, and with Step Input on a key that starts to
// sound is written at the step cursor as a MIDI keyboard's is (the track's default volume).
struct PianoPress {
  bool wrote = false;             // the song changed
  std::vector<std::string> news;  // for a screen reader: each key that lit, and the cursor
};
PianoPress PressOnScore(KeyboardPiano& piano, StepInput& steps, const SongData& song, int vk,
                        bool repeat);

}  // namespace zym::app
