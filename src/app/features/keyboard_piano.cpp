#include "app/features/keyboard_piano.h"

#include <algorithm>

#include <cstddef>

#include "app/features/control_texts.h"
#include "app/features/step_input.h"

namespace zym::app {

namespace {

constexpr int kNeutralFreq = 1000;

struct PianoKey {
  int vk;
  uint32_t key_index;
  uint32_t x11_keycode;  // evdev code + 8
};

// From A below middle C upwards, the lower row then the keys above it, as on a piano.
constexpr std::array<PianoKey, kPianoKeyCount> kPianoKeys{{
    {90, 33, 52},   // Z, A
    {83, 34, 39},   // S, A sharp
    {88, 35, 53},   // X, B
    {67, 36, 54},   // C, C
    {70, 37, 41},   // F, C sharp
    {86, 38, 55},   // V, D
    {71, 39, 42},   // G, D sharp
    {66, 40, 56},   // B, E
    {78, 41, 57},   // N, F
    {74, 42, 44},   // J, F sharp
    {77, 43, 58},   // M, G
    {75, 44, 45},   // K, G sharp
    {188, 45, 59},  // comma, A
    {76, 46, 46},   // L, A sharp
    {190, 47, 60},  // period, B
    {191, 48, 61},  // slash, C
    {186, 49, 47},  // the key right of L (semicolon on US), C sharp
    {226, 50, 94},  // the extra key of 102-key layouts (LSGT), D
    {221, 51, 35},  // right bracket, D sharp
}};

constexpr uint32_t kX11Tab = 23;
constexpr uint32_t kX11LeftShift = 50;
constexpr uint32_t kX11RightShift = 62;

// Qt::Key values, kept as numbers so that this file needs no Qt.
constexpr int kQtKeyTab = 0x01000001;
constexpr int kQtKeyBacktab = 0x01000002;
constexpr int kQtKeyShift = 0x01000020;

struct QtKey {
  int qt_key;
  int vk;
};

// Punctuation on a US layout, plain and with Shift: a key pressed with Shift held and released
// after it must still be the same piano key.
constexpr std::array<QtKey, 10> kQtPunctuation{{
    {0x2c, 188},  // comma
    {0x3c, 188},  // less: Shift + comma
    {0x2e, 190},  // period
    {0x3e, 190},  // greater: Shift + period
    {0x2f, 191},  // slash
    {0x3f, 191},  // question: Shift + slash
    {0x3b, 186},  // semicolon
    {0x3a, 186},  // colon: Shift + semicolon
    {0x5d, 221},  // right bracket
    {0x7d, 221},  // right brace: Shift + right bracket
}};

}  // namespace

void KeyboardPiano::Init() {
  octave_up_ = 0;
  octave_down_ = 0;
  pair_toggle_ = 0;
  key_pairs_.fill(-1);
  lit_keys_.fill(0);
  key_map_.fill(kNotAPianoKey);
  for (const PianoKey& k : kPianoKeys) key_map_[static_cast<size_t>(k.vk)] = k.key_index;
}

bool KeyboardPiano::Handles(int vk) {
  if (vk == kVkTab || vk == kVkShift) return true;
  for (const PianoKey& k : kPianoKeys)
    if (k.vk == vk) return true;
  return false;
}

uint32_t KeyboardPiano::KeyIndexOf(int vk) const {
  if (vk < 0 || vk >= static_cast<int>(key_map_.size())) return kNotAPianoKey;
  return key_map_[static_cast<size_t>(vk)];
}

int KeyboardPiano::SoundingKey(int vk) const {
  const uint32_t i = KeyIndexOf(vk);
  if (i == kNotAPianoKey) return -1;
  return (OctaveShift() + static_cast<int>(i)) & 0xFF;
}

int32_t KeyboardPiano::PairOf(uint32_t key_index) const {
  return key_index < key_pairs_.size() ? key_pairs_[key_index] : -1;
}

bool KeyboardPiano::IsLit(int key) const {
  return key >= 0 && key < static_cast<int>(lit_keys_.size()) &&
         lit_keys_[static_cast<size_t>(key)] != 0;
}

void KeyboardPiano::ReleaseAll() {
  const bool sounding =
      std::any_of(key_pairs_.begin(), key_pairs_.end(), [](int32_t p) { return p >= 0; });
  octave_up_ = octave_down_ = 0;
  key_pairs_.fill(-1);
  if (!sounding) return;
  host_.StopAllNotes();
  ClearLitKeys();
}

void KeyboardPiano::ClearLitKeys() {
  lit_keys_.fill(0);
  host_.LitKeysChanged();
}

void KeyboardPiano::PianoKeyDown(int vk, bool repeat) {
  if (repeat || !host_.KeysAllowed()) return;
  if (vk == kVkTab || vk == kVkShift) {
    (vk == kVkTab ? octave_up_ : octave_down_) = 1;
    host_.StopAllNotes();
    return;
  }
  const uint32_t i = KeyIndexOf(vk);
  if (i == kNotAPianoKey) return;
  const int s = pair_toggle_;
  pair_toggle_ = 1 - s;
  key_pairs_[i] = s;
  const int shifted = OctaveShift() + static_cast<int>(i);
  host_.PianoNoteOn(shifted & 0xFF, host_.CurrentTrack(), kNeutralFreq, s);
  lit_keys_[static_cast<size_t>(shifted & 0xFF)] = 1;
  host_.LitKeysChanged();
}

void KeyboardPiano::PianoKeyUp(int vk, bool repeat) {
  if (repeat || !host_.KeysAllowed()) return;
  if (vk == kVkTab || vk == kVkShift) {
    (vk == kVkTab ? octave_up_ : octave_down_) = 0;
    ClearLitKeys();
    host_.StopAllNotes();
    return;
  }
  const uint32_t i = KeyIndexOf(vk);
  if (i == kNotAPianoKey) return;
  // A key whose press was refused (during playback) sounds nothing of its own; ending "its"
  // pair would cut another key held in that octave.
  if (key_pairs_[i] < 0) return;
  // The octave flags as they are now: a key held across a Tab or Shift change ends the key of
  // the new octave (Tab and Shift themselves stopped every note anyway).
  const int shifted = OctaveShift() + static_cast<int>(i);
  host_.PianoNoteOff(shifted & 0xFF, host_.CurrentTrack(), key_pairs_[i]);
  key_pairs_[i] = -1;
  lit_keys_[static_cast<size_t>(shifted & 0xFF)] = 0;
  host_.LitKeysChanged();
}

int PianoVirtualKeyFromScanCode(uint32_t x11_keycode) {
  if (x11_keycode == kX11Tab) return kVkTab;
  if (x11_keycode == kX11LeftShift || x11_keycode == kX11RightShift) return kVkShift;
  for (const PianoKey& k : kPianoKeys)
    if (k.x11_keycode == x11_keycode) return k.vk;
  return 0;
}

int PianoVirtualKeyFromQtKey(int qt_key) {
  if (qt_key == kQtKeyTab || qt_key == kQtKeyBacktab) return kVkTab;
  if (qt_key == kQtKeyShift) return kVkShift;
  // Qt names letters by their capitals, which are also their virtual-key codes.
  for (const PianoKey& k : kPianoKeys)
    if (k.vk >= 'A' && k.vk <= 'Z' && k.vk == qt_key) return k.vk;
  for (const QtKey& k : kQtPunctuation)
    if (k.qt_key == qt_key) return k.vk;
  return 0;
}

PianoPress PressOnScore(KeyboardPiano& piano, StepInput& steps, const SongData& song, int vk,
                        bool repeat) {
  const std::array<int32_t, 256> lit = piano.LitKeys();
  const int sounding = piano.SoundingKey(vk);
  piano.PianoKeyDown(vk, repeat);
  PianoPress press;
  press.wrote = sounding >= 0 && !repeat && steps.On();
  if (press.wrote) steps.WriteNote(sounding, std::nullopt);
  // A key that starts to sound is told, with where the cursor went.
  for (size_t key = 0; key < lit.size(); ++key) {
    if (!piano.LitKeys()[key] || lit[key]) continue;
    std::string news = PianoKeyAnnouncement(static_cast<int>(key), song.current_track);
    if (press.wrote) news += ", " + DescribeStep(song, song.current_track, steps.Cursor());
    press.news.push_back(std::move(news));
  }
  return press;
}

}  // namespace zym::app
