// Voice buffers and voice control: the tables, building voices, and how notes use the pair
// of buffers of each octave.
#include <gtest/gtest.h>

#include "sound/voice_bank.h"
#include "sound/voice_control.h"

namespace zym {
namespace {

// Checks the conversion of keys, pans and volumes to device values, the sample buffers built from
// the wave table, and how note starts and ends pick, loop, retune and stop those buffers. The
// fixture builds a normal voice on track 0, a pipi voice on track 1 and a drum in slot 0, then
// gives that bank to the voice control. A melody key splits into octave key / 12 and semitone key
// % 12. Repeated starts switch between the two buffers of an octave, and the track's state tells
// which one is current and which key sounds.
TEST(VoiceTables, FrequenciesPansAndVolumes) {
  struct Case {
    int key, freq;
    int32_t hz;
  };
  // The last input shifts the result by its distance from 1000: key 45 gives 56320 at 1000 and
  // 56420 at 1100.
  for (const Case c : {Case{0, 1000, 8372}, Case{12, 1000, 16744}, Case{45, 1000, 56320},
                       Case{95, 1000, 63217}, Case{45, 1100, 56420}, Case{0, 0, 7372}})
    EXPECT_EQ(MelodyFrequency(c.key / 12, c.key % 12, c.freq), c.hz) << c.key << " " << c.freq;
  // The expected values rise by 800 a key from 100: key 27 gives 27 * 800 + 100 = 21700.
  EXPECT_EQ(DrumFrequency(0), 100);
  EXPECT_EQ(DrumFrequency(27), 21700);
  EXPECT_EQ(DrumFrequency(95), 76100);
  // Steps are 430 apart except for the two beside the centre, which are 410, so that 6 lands on
  // exactly 0.
  const int32_t pans[13] = {-2560, -2130, -1700, -1270, -840, -410, 0,
                            410,   840,   1270,  1700,  2130, 2560};
  for (int p = 0; p <= 12; ++p) EXPECT_EQ(DevicePan(p), pans[p]);
  // These values fit 8 * volume - 2040, so 160 gives -760, the preview level.
  EXPECT_EQ(DeviceVolume(0), -2040);
  EXPECT_EQ(DeviceVolume(200), -440);
  EXPECT_EQ(DeviceVolume(254), -8);
  EXPECT_EQ(DeviceVolume(160), kPreviewVolume);
}

class VoiceFixture : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests may use these voices
  // without checking for them.
  void SetUp() override {
    ASSERT_TRUE(table.LoadWaveTable());
    ASSERT_TRUE(bank.MakeMelodyVoice(table, 0, 3, 0));
    ASSERT_TRUE(bank.MakeMelodyVoice(table, 1, 3, 1));
    ASSERT_TRUE(bank.LoadDrumVoice("Bass01", 0));
    voices.UseBank(bank.Data());
  }
  WaveTable table;
  VoiceBank bank;
  Voices voices;
};

TEST_F(VoiceFixture, BufferLengthsAndOctaveSampling) {
  const auto& normal = bank.Data().melody[0];
  const auto& pipi = bank.Data().melody[1];
  EXPECT_EQ(normal[0]->length, 256u);
  EXPECT_EQ(normal[1]->length, 256u);
  // Higher octaves use shorter cycles to keep the playback rate down: key 95 plays 8 samples at
  // 63217 Hz, a pitch of about 7902 Hz.
  EXPECT_EQ(normal[7]->length, 8u);
  EXPECT_EQ(pipi[0]->length, 1024u);
  EXPECT_EQ(pipi[7]->length, 256u);
  const auto bytes = MelodyBufferBytes(table.Waveform(5), 2, false);
  ASSERT_EQ(bytes.size(), 128u);
  // Octave 2 takes every second of 256 samples. The XOR with 0x80 turns signed bytes into unsigned
  // ones with silence at 128.
  for (size_t i = 0; i < bytes.size(); ++i)
    EXPECT_EQ(bytes[i], static_cast<uint8_t>(table.Waveform(5)[2 * i]) ^ 0x80) << i;
  const auto pipi_bytes = MelodyBufferBytes(table.Waveform(5), 7, true);
  // A normal voice has 8 samples at octave 7, so the pipi buffer's second cycle starts at sample
  // 8.
  EXPECT_EQ(pipi_bytes[8], pipi_bytes[0]);
}

TEST_F(VoiceFixture, RefusedWaveformKeepsThePreviousVoice) {
  // The address is compared, not the contents: a refused waveform must leave the very same buffer
  // in place.
  const SampleData* before = bank.Data().melody[0][3].get();
  EXPECT_FALSE(bank.MakeMelodyVoice(table, 0, 100, 0));
  EXPECT_EQ(bank.Data().melody[0][3].get(), before);
  EXPECT_FALSE(bank.LoadDrumVoice("NoSuchDrum", 1));
  EXPECT_FALSE(bank.Data().drums[1]);
  EXPECT_FALSE(bank.LoadDrumInstrument(42, 2));
}

TEST_F(VoiceFixture, RepeatedKeyAlternatesThePairAndFinishesThePass) {
  voices.StartNormalNote(45, 0, 1000);
  SoundBuffer& first = voices.Melody(0, 3, 0);
  SoundBuffer& second = voices.Melody(0, 3, 1);
  EXPECT_TRUE(first.Playing() && first.Looping());
  EXPECT_EQ(first.Frequency(), 56320);
  // The same key again moves the loop to buffer 1, while buffer 0 loses its loop flag but plays on
  // to its end.
  voices.StartNormalNote(45, 0, 1000);
  EXPECT_TRUE(first.Playing());
  EXPECT_FALSE(first.Looping());
  EXPECT_TRUE(second.Playing() && second.Looping());
  EXPECT_EQ(voices.State(0).current_buffer, 1);
  // Another key: the finishing buffer is retuned along with the rest of the track.
  voices.StartNormalNote(50, 0, 1000);
  EXPECT_EQ(voices.State(0).sounding_key, 50);
  EXPECT_EQ(voices.State(0).current_buffer, 0);
  EXPECT_FALSE(second.Looping());
  // Key 50 is octave 4, semitone 2, but this buffer belongs to octave 3, so it takes semitone 2
  // within its own octave.
  EXPECT_EQ(second.Frequency(), MelodyFrequency(3, 50 % 12, 1000));
  EXPECT_TRUE(voices.Melody(0, 4, 0).Looping());
}

TEST_F(VoiceFixture, EndingANormalNoteStopsAtTheEndOfItsCycle) {
  voices.StartNormalNote(45, 0, 1000);
  SoundBuffer& b = voices.Melody(0, 3, 0);
  std::vector<float> out(2 * 1000, 0.0f);
  // 100 frames cover about 117 of the 128 samples, which leaves the buffer inside its cycle when
  // the note ends.
  b.Mix(out.data(), 100, 48000);
  voices.EndNormalNote(0);
  EXPECT_TRUE(b.Playing());
  EXPECT_EQ(voices.State(0).sounding_key, kNoKey);
  // 128 samples at 56,320 Hz last 109 frames at 48 kHz: it stops within one more cycle.
  b.Mix(out.data() + 200, 110, 48000);
  EXPECT_FALSE(b.Playing());
  EXPECT_EQ(b.Position(), 0u);
}

TEST_F(VoiceFixture, PipiNotesRingAndUseThePairInTurn) {
  voices.StartPipiNote(30, 1, 1000);
  voices.StartPipiNote(30, 1, 1000);
  EXPECT_TRUE(voices.Melody(1, 2, 0).Playing());  // left to ring
  EXPECT_TRUE(voices.Melody(1, 2, 1).Playing());
  // Ending a pipi note clears only the sounding key. The switch of buffers depends on that key, so
  // the four starts in this test use buffers 0, 1, 1 and 0.
  voices.EndPipiNote(1);
  EXPECT_TRUE(voices.Melody(1, 2, 1).Playing());
  EXPECT_EQ(voices.State(1).sounding_key, kNoKey);
  voices.StartPipiNote(30, 1, 1000);
  EXPECT_EQ(voices.State(1).current_buffer, 1);  // a start after the end does not flip
  voices.StartPipiNote(30, 1, 1000);
  EXPECT_EQ(voices.State(1).current_buffer, 0);
  EXPECT_FALSE(voices.Melody(1, 2, 0).Looping());
}

TEST_F(VoiceFixture, StopAllCutsOneShotsAndTheNextNoteRetunes) {
  voices.StartPipiNote(30, 1, 1000);
  voices.StrikeDrum(27, 0);
  // Pipi notes and drums ring past a normal end, so stopping everything has to cut their buffers
  // directly.
  voices.StopAllNotes();
  EXPECT_FALSE(voices.Melody(1, 2, 0).Playing());
  EXPECT_FALSE(voices.Drum(0).Playing());
  EXPECT_EQ(voices.State(1).sounding_key, kNoKey);
  voices.StartPipiNote(31, 1, 1200);
  // Key 31 is octave 2, semitone 7, so this is the buffer that was cut, now at a new frequency.
  EXPECT_EQ(voices.Melody(1, 2, 0).Frequency(), MelodyFrequency(2, 7, 1200));
}

TEST_F(VoiceFixture, PanAndVolumeGoToTheSoundingBufferOnly) {
  voices.SetMelodyVolume(100, 0);  // silent track: nothing changes
  // 0 is the buffer's starting level; a change that got through would show as 8 * 100 - 2040 =
  // -1240.
  EXPECT_EQ(voices.Melody(0, 3, 0).Volume(), 0);
  voices.StartNormalNote(45, 0, 1000);
  voices.SetMelodyVolume(100, 0);
  voices.SetMelodyPan(0, 0);
  EXPECT_EQ(voices.Melody(0, 3, 0).Volume(), DeviceVolume(100));
  EXPECT_EQ(voices.Melody(0, 3, 0).Pan(), -2560);
  EXPECT_EQ(voices.Melody(0, 3, 1).Volume(), 0);
  voices.StrikeDrum(27, 0);
  voices.SetDrumPan(12, 0);
  EXPECT_EQ(voices.Drum(0).Pan(), 2560);
  EXPECT_EQ(voices.Drum(0).Frequency(), 21700);
}

TEST_F(VoiceFixture, PreviewAndPianoUseTheirPairAndIgnoreBadKeys) {
  voices.StartNormalNote(45, 0, 1000);
  voices.StartNormalNote(45, 0, 1000);  // current buffer is now 1
  // Key 40 shares octave 3 with the sounding key 45, so the preview takes buffer 0, the one that
  // is not current, and leaves the track's state alone.
  voices.PreviewOn(40, 0, 1000);
  EXPECT_EQ(voices.Melody(0, 3, 0).Volume(), kPreviewVolume);
  EXPECT_TRUE(voices.Melody(0, 3, 0).Looping());
  voices.PreviewOff(40, 0);
  EXPECT_FALSE(voices.Melody(0, 3, 0).Playing());
  EXPECT_EQ(voices.State(0).sounding_key, 45);
  voices.PianoNoteOn(60, 0, 1000, 1);
  EXPECT_TRUE(voices.Melody(0, 5, 1).Playing());
  voices.PianoNoteOff(60, 0, 1);
  EXPECT_FALSE(voices.Melody(0, 5, 1).Playing());
  // Keys run from 0 to 95; 96 / 12 would select octave 8, past the last one. These two calls only
  // have to return.
  voices.PianoNoteOn(96, 0, 1000, 0);
  voices.PianoNoteOff(-1, 0, 0);
  // Track 8 is the first drum track, so it plays drum 0.
  voices.PianoNoteOn(27, 8, 1000, 0);
  EXPECT_TRUE(voices.Drum(0).Playing());
  EXPECT_EQ(voices.Drum(0).Volume(), kPreviewVolume);
  voices.PianoNoteOff(27, 8, 0);
  EXPECT_FALSE(voices.Drum(0).Playing());
  EXPECT_EQ(voices.Drum(0).Position(), 0u);

  // A MIDI keyboard's velocity sets the piano voice's volume, on melody and drum tracks.
  voices.PianoNoteOn(60, 0, 1000, 0, DeviceVolume(40));
  // Volume 40 gives -1720, well apart from the -760 used when no volume is passed.
  EXPECT_EQ(voices.Melody(0, 5, 0).Volume(), DeviceVolume(40));
  voices.PianoNoteOn(27, 8, 1000, 0, DeviceVolume(254));
  EXPECT_EQ(voices.Drum(0).Volume(), DeviceVolume(254));
}

}  // namespace
}  // namespace zym
