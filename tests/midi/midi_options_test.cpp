/*
 * Checks the export options and the panel that edits them: defaults, program list texts, bulk
 * buttons and the reading of typed values. The panel tests follow one path: Open fills a panel
 * from the options and a song's info, the test changes its text fields or selection, and Confirm
 * writes the result back into the options. kNoProgram runs through both halves as the mark of a
 * track with no program chosen.
 */
#include "midi/midi_options.h"

#include <gtest/gtest.h>

#include "core/random_source.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

TEST(MidiOptions, DefaultsWithoutSettings) {
  const MidiExportOptions options = DefaultMidiExportOptions(2031);
  EXPECT_EQ(options.repeat, 1);
  EXPECT_EQ(options.title,
            "Untitled Zymbala Symphony No. 1 1st Movement &#34;Yasagure Sanitizer&#34;");
  EXPECT_EQ(options.copyright, "(C) AUTHOR xxxxx, 2031");
  for (uint8_t p : options.programs) EXPECT_EQ(p, kNoProgram);
  EXPECT_EQ(DefaultMidiExportOptions().copyright,
            "(C) AUTHOR xxxxx, " + std::to_string(CurrentLocalYear()));
}

TEST(MidiOptions, ProgramNames) {
  EXPECT_EQ(ProgramListText(0), "000 Acoustic Grand Piano");
  EXPECT_EQ(ProgramListText(22), "022 Harmonica");
  EXPECT_EQ(ProgramListText(40), "040 Violin");
  EXPECT_EQ(ProgramListText(80), "080 Lead 1 (square)");
  EXPECT_EQ(ProgramListText(127), "127 Gunshot");
  EXPECT_EQ(ProgramListText(128), "");
  EXPECT_EQ(ProgramListText(-1), "");
}

TEST(MidiOptionsPanel, OpensWithTheWaveformNumbersAndStoresThem) {
  auto song = test::NewSong();
  song->Track(2).instrument = 22;
  song->Track(5).instrument = 99;
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  options.repeat = 7;
  options.programs[0] = 40;
  const MidiOptionsPanel panel = MidiOptionsPanel::Open(options, song->info);
  EXPECT_EQ(panel.repeat_text, "7");
  EXPECT_EQ(panel.title_text, options.title);
  EXPECT_EQ(panel.copyright_text, options.copyright);
  // Row 0 keeps the 40 chosen in the options. The other rows had kNoProgram and so take the
  // track's instrument number, such as 22 for track 2 and 99 for track 5.
  EXPECT_EQ(panel.selection, (std::array<int, 8>{40, 11, 22, 33, 44, 99, 66, 77}));
  EXPECT_EQ(ProgramListText(panel.selection[2]), "022 Harmonica");
  // Open changes the options as well as building the panel: the numbers it filled in are stored
  // there, until ResetPrograms puts kNoProgram back.
  EXPECT_EQ(options.programs, (std::array<uint8_t, 8>{40, 11, 22, 33, 44, 99, 66, 77}));
  ResetPrograms(options);
  for (uint8_t p : options.programs) EXPECT_EQ(p, kNoProgram);
}

TEST(MidiOptionsPanel, Buttons) {
  auto song = test::NewSong();
  MidiExportOptions options;
  MidiOptionsPanel panel = MidiOptionsPanel::Open(options, song->info);
  panel.selection[0] = 40;
  panel.SetAllToFirst();
  for (int row : panel.selection) EXPECT_EQ(ProgramListText(row), "040 Violin");
  panel.SetAll(kOrganProgram);
  for (int row : panel.selection) EXPECT_EQ(row, 16);
  panel.SetAll(kSquareWaveProgram);
  for (int row : panel.selection) EXPECT_EQ(row, 80);

  // The copy has to be taken before Randomize, which advances the process generator. Each row uses
  // one draw, in row order, and & 0x7f keeps it within 0 to 127.
  RandomSource expected = ProcessRandom();  // the same draws, from a copy
  panel.Randomize();
  for (int row : panel.selection) EXPECT_EQ(row, expected.Next() & 0x7f);
  EXPECT_EQ(kMidiPanelButtons[0].text, "Set all to 1");
  EXPECT_EQ(kMidiPanelButtons[2].text, "All [80: Square Wave]");
}

TEST(MidiOptionsPanel, ConfirmReadsTheFields) {
  // The count is held to 1 to 65535. Text without a number gives 1, spaces and a plus sign are
  // accepted, and a twelve-digit number stops at 65535 instead of wrapping round.
  const std::pair<std::string, int> repeats[] = {
      {"0", 1},   {"-5", 1},  {"99999", 65535},        {"12", 12}, {"65535", 65535}, {"", 1},
      {"abc", 1}, {" 3 ", 3}, {"123456789012", 65535}, {"+4", 4}};
  auto song = test::NewSong();
  for (const auto& [text, count] : repeats) {
    MidiExportOptions options;
    MidiOptionsPanel panel = MidiOptionsPanel::Open(options, song->info);
    panel.repeat_text = text;
    panel.Confirm(options);
    EXPECT_EQ(options.repeat, count) << "'" << text << "'";
  }

  MidiExportOptions options;
  MidiOptionsPanel panel = MidiOptionsPanel::Open(options, song->info);
  panel.title_text = std::string(300, 'x');
  panel.copyright_text = std::string(248, 'c') + "\xC3\xA9\xC3\xA9";  // 250 characters
  panel.selection[3] = MidiOptionsPanel::kNoSelection;
  panel.selection[4] = 127;
  panel.Confirm(options);
  EXPECT_EQ(options.title, std::string(249, 'x'));
  EXPECT_EQ(options.copyright, std::string(248, 'c') + "\xC3\xA9");
  EXPECT_EQ(options.programs[3], kNoProgram);
  EXPECT_EQ(options.programs[4], 127);
}

}  // namespace
}  // namespace zym
