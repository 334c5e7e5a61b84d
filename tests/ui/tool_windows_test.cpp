// The player bar's controls and the MIDI options dialog, found by their ids.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "core/song_types.h"
#include "ui/midi_options_dialog.h"
#include "ui/player_bar.h"

namespace zym::ui {
namespace {

TEST(PlayerBar, ButtonsReportTheirIdsAndFieldsShowThePosition) {
  std::vector<int> pressed;
  PlayerBar bar(nullptr, [&](int id) { pressed.push_back(id); });
  // Clicked in this order and compared as a whole list, so a button that reports twice, not at all
  // or with another's id fails the test.
  const std::vector<int> ids = {1017, 1041, 1215, 1216, 1044, 1002, 1003};
  for (int id : ids) {
    QPushButton* b = bar.Button(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_FALSE(b->icon().isNull()) << "built-in picture on " << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  EXPECT_EQ(pressed, ids);
  EXPECT_EQ(bar.MeasureText(), "0");
  // The first number goes to field 1006 and the second to 1005; swapped fields would show, since
  // the two differ.
  bar.ShowPosition(12, 3);
  EXPECT_EQ(bar.findChild<QLineEdit*>("1006")->text(), "12");
  EXPECT_EQ(bar.findChild<QLineEdit*>("1005")->text(), "3");
  EXPECT_TRUE(bar.findChild<QLineEdit*>("1006")->isReadOnly());
}

// Gives each melody track its own instrument, 10 plus its index, so a list filled from the wrong
// track stands out.
SongInfo Info() {
  SongInfo info{};
  for (int t = 0; t < kMelodyTracks; ++t)
    info.tracks[static_cast<size_t>(t)].instrument = static_cast<uint8_t>(10 + t);
  return info;
}

TEST(MidiOptionsDialog, OpensOnTheOptionsAndConfirmsTheFields) {
  MidiExportOptions options;
  options.repeat = 3;
  options.title = "Song";
  options.copyright = "(C) me";
  const SongInfo info = Info();
  MidiOptionsDialog dialog(options, info, nullptr);
  auto* repeat = dialog.findChild<QLineEdit*>("1004");
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->text(), "3");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("1006")->text(), "Song");
  auto* second = dialog.findChild<QListWidget*>("1202");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->count(), 128);
  // The second melody track has index 1, hence 10 + 1 = 11.
  EXPECT_EQ(second->currentRow(), 11) << "an unchosen program shows the waveform number";

  dialog.PressButton(1212);  // All [80: Square Wave]
  EXPECT_EQ(dialog.findChild<QListWidget*>("1208")->currentRow(), 80);
  // Far above the limit: the dialog takes the text, and accept() stores kMaxRepeat instead.
  repeat->setText("99999999");
  dialog.findChild<QLineEdit*>("1005")->setText("");
  // Writes the fields back into the options object given to the constructor, which must therefore
  // outlive the dialog.
  dialog.accept();
  EXPECT_EQ(options.repeat, kMaxRepeat);
  EXPECT_TRUE(options.copyright.empty());
  for (uint8_t p : options.programs) EXPECT_EQ(p, 80);
}

}  // namespace
}  // namespace zym::ui
