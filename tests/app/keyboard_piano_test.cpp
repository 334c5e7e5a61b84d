// The keyboard piano: held keys, octave shifts, pairs, lit keys, and the physical-key maps.
#include "app/features/keyboard_piano.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zym::app {
namespace {

// For the letters the code is the ASCII capital, so 'Z' is 90; the bracket and comma codes have no
// such link to their character.
constexpr int kVkZ = 90, kVkX = 88, kVkC = 67, kVkS = 83, kVkBracket = 221, kVkComma = 188;

// Stands in for the player and writes each callback down as one line of text, in order. Comparing
// the whole list therefore checks the arguments, the sequence and that nothing extra was called. A
// note line reads key, track, frequency, pair.
struct RecordingHost : PianoHost {
  bool allowed = true;
  int track = 0;
  std::vector<std::string> calls;
  static std::string N(int v) { return std::to_string(v); }

  bool KeysAllowed() const override { return allowed; }
  int CurrentTrack() const override { return track; }
  void PianoNoteOn(int key, int t, int freq, int pair) override {
    calls.push_back("on " + N(key) + " " + N(t) + " " + N(freq) + " " + N(pair));
  }
  void PianoNoteOff(int key, int t, int pair) override {
    calls.push_back("off " + N(key) + " " + N(t) + " " + N(pair));
  }
  void StopAllNotes() override { calls.push_back("stop all"); }
  void LitKeysChanged() override { calls.push_back("lit"); }
  // Hands over the calls and leaves the list empty, so a check sees just what happened since the
  // last Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

class KeyboardPianoTest : public ::testing::Test {
 protected:
  // Must stay above piano: members are built in declaration order, and piano is given this host
  // when it is built.
  RecordingHost host;
  KeyboardPiano piano{host};
  // Asks for every index from 0 to 255 in rising order, so the result is sorted and a key lit by
  // mistake shows up as well as one that is missing.
  std::vector<int> Lit() const {
    std::vector<int> keys;
    for (int k = 0; k < 256; ++k)
      if (piano.IsLit(k)) keys.push_back(k);
    return keys;
  }
};

TEST_F(KeyboardPianoTest, AHeldKeySoundsOnceWhateverItsRepeats) {
  piano.PianoKeyDown(kVkZ, false);
  for (int i = 0; i < 3; ++i) {
    piano.PianoKeyUp(kVkZ, true);  // X11 sends each repeat as a release and a press
    piano.PianoKeyDown(kVkZ, true);
  }
  // One note for the first press alone: key 33, track 0, frequency 1000, pair 0. The three release
  // and press repeats that follow add no call.
  EXPECT_EQ(host.Take(), (Calls{"on 33 0 1000 0", "lit"}));
  EXPECT_EQ(Lit(), (std::vector<int>{33}));
  // The toggle holds the pair for the next press. Z took pair 0, so it now stands at 1; had the
  // repeats counted, three more flips would have brought it back to 0.
  EXPECT_EQ(piano.PairToggle(), 1) << "repeats do not flip the pair";
  piano.PianoKeyUp(kVkZ);
  EXPECT_EQ(host.Take(), (Calls{"off 33 0 0", "lit"}));
  EXPECT_TRUE(Lit().empty());
  // -1 means that the key holds no pair.
  EXPECT_EQ(piano.PairOf(33), -1);
}

TEST_F(KeyboardPianoTest, OctaveShiftsOfTheSoundingKey) {
  struct Case {
    int vk;
    bool tab, shift;
    int key;
  };
  // Tab adds 12 to the key and Shift takes 12 away, so Z is 33, 45 or 21, and 33 again with both
  // held. The bracket is the last key, 33 + 18 = 51, or 63 with Tab; the comma is 45, or 33 with
  // Shift.
  const Case cases[] = {
      {kVkZ, false, false, 33},    {kVkZ, true, false, 45},       {kVkZ, false, true, 21},
      {kVkZ, true, true, 33},      {kVkBracket, true, false, 63}, {kVkBracket, false, false, 51},
      {kVkComma, false, true, 33},
  };
  for (const Case& c : cases) {
    // No case releases its keys, so Init has to clear the octave, the lit keys and the pair
    // toggle. Without it the second Z would come out on pair 1.
    piano.Init();
    if (c.tab) piano.PianoKeyDown(kVkTab, false);
    if (c.shift) piano.PianoKeyDown(kVkShift, false);
    // Drops the "stop all" of Tab and Shift, leaving only the calls of the key under test.
    host.Take();
    piano.PianoKeyDown(c.vk, false);
    const std::string on = "on " + std::to_string(c.key) + " 0 1000 0";
    EXPECT_EQ(host.Take(), (Calls{on, "lit"})) << c.vk << " tab " << c.tab << " shift " << c.shift;
    EXPECT_EQ(Lit(), (std::vector<int>{c.key}));
  }
}

TEST_F(KeyboardPianoTest, OctaveKeysStopAllAndReleasesClearTheLitKeys) {
  piano.PianoKeyDown(kVkShift, false);
  EXPECT_TRUE(piano.OctaveDown());
  // Pressing an octave key silences everything but does not report lit keys; only its release
  // does.
  EXPECT_EQ(host.Take(), (Calls{"stop all"}));
  piano.PianoKeyDown(kVkShift, true);
  piano.PianoKeyDown(kVkTab, true);
  EXPECT_TRUE(host.Take().empty()) << "repeats of Tab and Shift do nothing";
  EXPECT_FALSE(piano.OctaveUp());

  piano.PianoKeyDown(kVkZ, false);
  piano.PianoKeyDown(kVkX, false);
  // Z and X are 33 and 35, each 12 lower with Shift held.
  EXPECT_EQ(Lit(), (std::vector<int>{21, 23}));
  host.Take();
  piano.PianoKeyUp(kVkShift);
  EXPECT_FALSE(piano.OctaveDown());
  // The release clears the lit keys first and stops the notes second, although Z and X are still
  // down.
  EXPECT_EQ(host.Take(), (Calls{"lit", "stop all"}));
  EXPECT_TRUE(Lit().empty());

  piano.PianoKeyDown(kVkTab, false);
  EXPECT_TRUE(piano.OctaveUp());
  piano.PianoKeyUp(kVkTab);
  EXPECT_FALSE(piano.OctaveUp());
  // The first "stop all" is Tab going down, the other two calls are its release. "lit" is sent on
  // release even when no key was lit.
  EXPECT_EQ(host.Take(), (Calls{"stop all", "lit", "stop all"}));
}

TEST_F(KeyboardPianoTest, AReleaseAfterAnOctaveChangeEndsTheNewOctavesKey) {
  piano.PianoKeyDown(kVkZ, false);  // 33 on pair 0
  piano.PianoKeyDown(kVkTab, false);
  // Drops the "on" of Z and the "stop all" of Tab, which already ended the sound of 33.
  host.Take();
  piano.PianoKeyUp(kVkZ);
  // The key of a release is worked out from the octave in force at that moment: 33 + 12 = 45. The
  // pair is still the one taken by the press.
  EXPECT_EQ(host.Take(), (Calls{"off 45 0 0", "lit"}));

  piano.PianoKeyDown(kVkX, false);  // 47 on pair 1
  piano.PianoKeyUp(kVkTab);
  host.Take();
  piano.PianoKeyUp(kVkX);
  // The same the other way round: X went down as 47 under Tab and comes up as 35 without it, still
  // on pair 1.
  EXPECT_EQ(host.Take(), (Calls{"off 35 0 1", "lit"}));
  EXPECT_EQ(piano.PairOf(35), -1);
}

TEST_F(KeyboardPianoTest, NothingHappensWhileKeysAreNotAllowed) {
  host.allowed = false;
  piano.PianoKeyDown(kVkTab, false);
  piano.PianoKeyDown(kVkShift, false);
  piano.PianoKeyDown(kVkZ, false);
  piano.PianoKeyUp(kVkZ);
  piano.PianoKeyUp(kVkTab);
  piano.PianoKeyUp(kVkShift);
  EXPECT_TRUE(host.Take().empty());
  EXPECT_FALSE(piano.OctaveUp());
  EXPECT_FALSE(piano.OctaveDown());
  // A refused press takes no pair, so the toggle has not moved.
  EXPECT_EQ(piano.PairToggle(), 0);
  EXPECT_TRUE(Lit().empty());

  // Lit keys and the octave stay as they were when playback refuses the release.
  host.allowed = true;
  piano.PianoKeyDown(kVkTab, false);
  piano.PianoKeyDown(kVkC, false);
  host.allowed = false;
  piano.PianoKeyUp(kVkC);
  piano.PianoKeyUp(kVkTab);
  EXPECT_TRUE(piano.OctaveUp());
  // C is 36, or 48 with Tab held. Both stay on because the refused releases changed nothing.
  EXPECT_EQ(Lit(), (std::vector<int>{48}));
}

TEST_F(KeyboardPianoTest, LosingTheKeyboardReleasesWhatIsHeld) {
  piano.ReleaseAll();
  EXPECT_TRUE(host.Take().empty()) << "nothing held, nothing stopped";
  piano.PianoKeyDown(kVkTab, false);
  piano.PianoKeyDown(kVkZ, false);
  host.Take();
  piano.ReleaseAll();
  // Here the notes stop before the lit keys are reported, the reverse of an octave key's release.
  EXPECT_EQ(host.Take(), (Calls{"stop all", "lit"}));
  EXPECT_FALSE(piano.OctaveUp());
  EXPECT_TRUE(Lit().empty());
  piano.PianoKeyUp(kVkZ);  // the release that comes late ends nothing
  EXPECT_TRUE(host.Take().empty());
}

// A key pressed while refused and released once allowed ends nothing: it has no pair of its
// own, and the pair it would name may belong to another key still held.
TEST_F(KeyboardPianoTest, AReleaseOfARefusedPressEndsNoOtherKey) {
  piano.PianoKeyDown(kVkZ, false);  // pair 0
  piano.PianoKeyDown(kVkX, false);  // pair 1, the same octave
  host.allowed = false;
  // Two presses have brought the toggle back to 0, the pair that Z holds. An "off" for S on that
  // pair would reach the wrong note.
  piano.PianoKeyDown(kVkS, false);
  host.allowed = true;
  host.Take();
  piano.PianoKeyUp(kVkS);
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(Lit(), (std::vector<int>{33, 35}));
}

TEST_F(KeyboardPianoTest, KeysHeldTogetherTakeThePairsInTurn) {
  host.track = 9;  // a drum track is played the same way; the engine decides how it sounds
  piano.PianoKeyDown(kVkZ, false);
  piano.PianoKeyDown(kVkS, false);
  piano.PianoKeyDown(kVkC, false);
  EXPECT_EQ(piano.PairOf(33), 0);
  EXPECT_EQ(piano.PairOf(34), 1);
  // There are just two pairs, so the third held key shares pair 0 with 33, which is still down.
  EXPECT_EQ(piano.PairOf(36), 0);
  EXPECT_EQ(Lit(), (std::vector<int>{33, 34, 36}));
  piano.PianoKeyUp(kVkS);
  piano.PianoKeyUp(kVkZ);
  // Each "off" names the pair of its own press, whatever the order of release: S goes up first, on
  // pair 1.
  EXPECT_EQ(host.Take(), (Calls{"on 33 9 1000 0", "lit", "on 34 9 1000 1", "lit", "on 36 9 1000 0",
                                "lit", "off 34 9 1", "lit", "off 33 9 0", "lit"}));
  EXPECT_EQ(Lit(), (std::vector<int>{36}));
}

TEST_F(KeyboardPianoTest, OtherKeysAreNotPlayed) {
  // 65 and 81 are the letters A and Q, which play nothing. The rest test both ends of the range 0
  // to 255 and values beyond it.
  for (int vk : {65, 81, 0, -1, 255, 256, 5000}) {
    piano.PianoKeyDown(vk, false);
    piano.PianoKeyUp(vk);
    EXPECT_FALSE(KeyboardPiano::Handles(vk)) << vk;
    EXPECT_EQ(piano.KeyIndexOf(vk), kNotAPianoKey) << vk;
  }
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(piano.PairToggle(), 0);
}

// The virtual-key codes in the order of their key indexes, 33 upwards.
constexpr int kPianoVks[] = {90, 83, 88,  67, 70,  86,  71,  66,  78, 74,
                             77, 75, 188, 76, 190, 191, 186, 226, 221};

TEST_F(KeyboardPianoTest, KeyMapGivesTheNineteenKeysInPitchOrder) {
  uint32_t index = 33;
  for (int vk : kPianoVks) {
    EXPECT_EQ(piano.KeyIndexOf(vk), index) << vk;
    EXPECT_TRUE(KeyboardPiano::Handles(vk)) << vk;
    ++index;
  }
  // Tab and Shift are handled for the octave although they have no key index.
  EXPECT_TRUE(KeyboardPiano::Handles(kVkTab));
  EXPECT_TRUE(KeyboardPiano::Handles(kVkShift));
  int mapped = 0;
  // The loop above checks the listed codes; this count over all 256 shows that no other code maps
  // to a key.
  for (int vk = 0; vk < 256; ++vk) mapped += piano.KeyIndexOf(vk) != kNotAPianoKey;
  EXPECT_EQ(mapped, kPianoKeyCount);
}

struct KeyCase {
  uint32_t code;  // X11 key code for the scan-code map, Qt::Key for the fallback
  const char* name;
  // The expected virtual key, with 0 for a key that the piano does not use.
  int vk;
};

// Scan codes name a place on the keyboard, so the notes keep their positions in any layout. Z is
// evdev 44, + 8 = 52. Both Shift keys give 16, and 300 lies beyond the X11 codes.
TEST(PianoVirtualKey, FromTheKeyPosition) {
  // evdev key codes + 8; the US names of the keys.
  const KeyCase cases[] = {
      {52, "Z", 90},      {39, "S", 83},         {53, "X", 88},       {54, "C", 67},
      {41, "F", 70},      {55, "V", 86},         {42, "G", 71},       {56, "B", 66},
      {57, "N", 78},      {44, "J", 74},         {58, "M", 77},       {45, "K", 75},
      {59, "comma", 188}, {46, "L", 76},         {60, "period", 190}, {61, "slash", 191},
      {47, ";", 186},     {94, "LSGT", 226},     {35, "]", 221},      {23, "Tab", kVkTab},
      {50, "Shift", 16},  {62, "RShift", 16},    {38, "A", 0},        {40, "D", 0},
      {43, "H", 0},       {48, "apostrophe", 0}, {34, "[", 0},        {51, "backslash", 0},
      {24, "Q", 0},       {65, "space", 0},      {36, "Return", 0},   {37, "LCtrl", 0},
      {97, "RO", 0},      {0, "none", 0},        {300, "too big", 0},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(PianoVirtualKeyFromScanCode(c.code), c.vk) << c.name;
}

// A symbol changes with Shift, so both symbols of a punctuation key must give one code: ',' and
// '<' are both 188. Letters count only as capitals, as Qt::Key names them; 'z' gives 0.
TEST(PianoVirtualKey, FromAUsLayoutSymbol) {
  const KeyCase cases[] = {
      {0x5a, "Z", 90},
      {0x53, "S", 83},
      {0x4d, "M", 77},
      {0x4c, "L", 76},
      {0x2c, ",", 188},
      {0x3c, "<", 188},
      {0x2e, ".", 190},
      {0x3e, ">", 190},
      {0x2f, "/", 191},
      {0x3f, "?", 191},
      {0x3b, ";", 186},
      {0x3a, ":", 186},
      {0x5d, "]", 221},
      {0x7d, "}", 221},
      {0x01000001, "Tab", 9},
      {0x01000002, "Backtab", 9},
      {0x01000020, "Shift", 16},
      {0x41, "A", 0},
      {0x51, "Q", 0},
      {0x5b, "[", 0},
      {0x20, "space", 0},
      {0x01000021, "Ctrl", 0},
      {0x7a, "z", 0},
      {0, "none", 0},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(PianoVirtualKeyFromQtKey(static_cast<int>(c.code)), c.vk) << c.name;
  // Every letter key of the piano is reached.
  for (int vk : kPianoVks) {
    // For letters the virtual key, the ASCII capital and the Qt::Key value are one number, so the
    // code must map to itself. The punctuation codes have no such match and are left to the table
    // above.
    if (vk >= 'A' && vk <= 'Z') {
      EXPECT_EQ(PianoVirtualKeyFromQtKey(vk), vk);
    }
  }
}

}  // namespace
}  // namespace zym::app
