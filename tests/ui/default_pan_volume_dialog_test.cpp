// The Default Pan/Volume dialog's window: its controls by id and their texts, OK closing only
// when every field passes, the buttons working on what was typed, Load and Save through a
// scripted chooser, and a field selecting its text when it gets the focus.
#include "ui/default_pan_volume_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym::ui {
namespace {

// Drives the dialog through simulated typing and clicks, then compares three places: the fields,
// the song and the notices. The fixture wires a song with known values into a model, and the
// model, a scripted file chooser and a notice recorder into the dialog. Buttons change only the
// fields; the song is expected to change when OK accepts them. Each test shows the window before
// sending events to it, and Load and Save take whatever path the chooser's answer holds at the
// time of the click.
struct ScriptedChooser : PviChooser {
  std::optional<std::string> answer;
  std::optional<std::string> ChoosePviToOpen(int, const std::string&) override { return answer; }
  std::optional<std::string> ChoosePviToSave(int, const std::string&) override { return answer; }
  bool ConfirmCreate(const std::string&) override { return true; }
};

class PanVolumeWindow : public ::testing::Test {
 protected:
  // Pans t mod 13 and volumes 100 + t, so that every field shows its own value.
  static std::unique_ptr<SongData> Song() {
    // Track 9 starts with pan 9 and volume 109, and track 14 with pan 1 (14 mod 13) and volume
    // 114. The tests below rely on these numbers to tell an untouched track from a changed one.
    auto s = test::NewSong();
    for (size_t t = 0; t < kTrackCount; ++t) {
      s->default_pan[t] = static_cast<uint8_t>(t % 13);
      s->default_volume[t] = static_cast<uint8_t>(100 + t);
    }
    return s;
  }
  void Show() {
    dialog.show();
    // A failed ASSERT returns from this helper only, so the calling test goes on to its next line.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  template <typename W>
  static W* Control(QWidget& d, int id) {
    // Controls carry their numeric id as object name. The result is null both when no child has
    // that name and when the child is not a W, so a wrong widget type also shows up as missing.
    return d.findChild<W*>(QString::number(id));
  }
  static QLineEdit* Pan(QWidget& d, int track) { return Control<QLineEdit>(d, PanFieldId(track)); }
  static QLineEdit* Volume(QWidget& d, int track) {
    return Control<QLineEdit>(d, VolumeFieldId(track));
  }
  void Click(int id) {
    QPushButton* button = Control<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    // The click goes to the button's centre as a press and a release, and the slots it triggers
    // have run by the time Click returns.
    QTest::mouseClick(button, Qt::LeftButton);
  }

  test::TempDir dir;
  // Members are built in the order they are declared, and each of these is used by a later one:
  // the song and random source by the model, then the model, chooser and notices by the dialog.
  // Destruction runs in reverse, so the dialog goes first. Keep this order when adding members.
  std::unique_ptr<SongData> song = Song();
  RandomSource random;
  DefaultPanVolumeModel model{*song, dir.File("theme.zym"), false, random};
  ScriptedChooser chooser;
  std::vector<std::pair<int, int>> notices;
  DefaultPanVolumeDialog dialog{
      model, chooser, [this](const PanVolumeNotice& n) { notices.emplace_back(n.text, n.caption); },
      nullptr};
};

TEST_F(PanVolumeWindow, ShowsEveryControlByIdWithItsText) {
  EXPECT_EQ(dialog.windowTitle(), "Default Pan/Volume");
  EXPECT_EQ(dialog.objectName(), "DLGDEFAULT");
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  for (int t = 0; t < kTrackCount; ++t) {
    SCOPED_TRACE(t);
    ASSERT_NE(Pan(dialog, t), nullptr);
    ASSERT_NE(Volume(dialog, t), nullptr);
    EXPECT_EQ(Pan(dialog, t)->text().toStdString(), std::to_string(t % 13));
    EXPECT_EQ(Volume(dialog, t)->text().toStdString(), std::to_string(100 + t));
    // The label is looked up through its buddy, not its position. The buddy link is what makes the
    // mnemonic after the & move the focus to the pan field.
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](QLabel* l) { return l->buddy() == Pan(dialog, t); });
    ASSERT_NE(label, labels.end()) << "the track's name leads to its pan";
    EXPECT_EQ((*label)->text(), QString("&") + QChar(kTrackNames[t]));
  }
  const std::pair<int, const char*> buttons[] = {
      {1078, "Load Default Data"},
      {1079, "Save Default Data"},
      {1080, "Copy Track 1 Values to All"},
      {1107, "Preset 1"},
      {1108, "Vol 95%"},
      {1109, "Random Pan"},
      {1111, "Random Vol"},
      {1112, "Reset"},
      {1, "OK"},
      {2, "Cancel"},
  };
  for (const auto& [id, text] : buttons) {
    ASSERT_NE(Control<QPushButton>(dialog, id), nullptr) << id;
    EXPECT_EQ(Control<QPushButton>(dialog, id)->text(), text);
  }
  QStringList groups, heads;
  for (QGroupBox* g : dialog.findChildren<QGroupBox*>()) groups << g->title();
  for (QLabel* l : labels) heads << l->text();
  EXPECT_TRUE(groups.contains("File Operations (*.pvi)"));
  EXPECT_TRUE(groups.contains("Functions"));
  // QStringList::count compares whole strings, so a changed range or line break in the heading
  // makes this 0 instead of 2.
  EXPECT_EQ(heads.count("Pan\n(0-6-12)"), 2) << "one head over each block of tracks";
  EXPECT_EQ(heads.count("Volume\n(0-254)"), 2);
}

// Text without digits reads as 0, which is inside the volume range, so OK still accepts it. Track
// 14 keeps 114, showing that OK writes back untouched fields unchanged.
TEST_F(PanVolumeWindow, OkStoresTheTypedFieldsAndCloses) {
  Show();
  Pan(dialog, 9)->setText("12");
  Volume(dialog, 15)->setText("abc");  // no digits: 0
  Click(1);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(song->default_pan[9], 12);
  EXPECT_EQ(song->default_volume[15], 0);
  EXPECT_EQ(song->default_volume[14], 114);
}

TEST_F(PanVolumeWindow, OkWithAFieldOutOfRangeShowsItsMessageAndStaysOpen) {
  Show();
  Volume(dialog, 3)->setText("255");
  QTest::keyClick(Volume(dialog, 3), Qt::Key_Return);  // Enter presses OK
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{43, 23}}));
  // The volume of 255 is still in its field, so two fields are now out of range. The latest notice
  // is the pan's, 42 with 16, not the volume's 43 with 23.
  Pan(dialog, 0)->setText("13");
  Click(1);
  EXPECT_EQ(notices.back(), std::make_pair(42, 16));
  EXPECT_TRUE(dialog.isVisible());
  // Both refused values leave the song at its fixture numbers: 100 + 3 for the volume and 0 mod 13
  // for the pan.
  EXPECT_EQ(song->default_volume[3], 103);
  EXPECT_EQ(song->default_pan[0], 0);
}

TEST_F(PanVolumeWindow, CancelAndEscStoreNothing) {
  Show();
  Pan(dialog, 1)->setText("9");
  Click(1112);  // Reset: only the fields
  Click(2);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  // The same dialog object is shown again after Cancel, so Esc is checked on a reopened window.
  Show();
  QTest::keyClick(Pan(dialog, 1), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  for (size_t t = 0; t < kTrackCount; ++t) EXPECT_EQ(song->default_volume[t], 100 + t);
}

TEST_F(PanVolumeWindow, FillButtonsWorkOnWhatWasTyped) {
  Show();
  Pan(dialog, 0)->setText("4");
  Volume(dialog, 0)->setText("200");
  Click(1080);  // Copy Track 1 Values to All
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(Pan(dialog, t)->text(), "4");
    EXPECT_EQ(Volume(dialog, t)->text(), "200");
  }
  // Track 5 gets its own volume so that the scaling is checked on two inputs: 200 x 0.95 = 190 and
  // 100 x 0.95 = 95.
  Volume(dialog, 5)->setText("100");
  Click(1108);  // Vol 95%
  EXPECT_EQ(Volume(dialog, 0)->text(), "190");
  EXPECT_EQ(Volume(dialog, 5)->text(), "95");
  Click(1107);  // Preset 1
  EXPECT_EQ(Pan(dialog, 6)->text(), "3");
  EXPECT_EQ(Volume(dialog, 11)->text(), "230");
  Click(1111);  // Random Vol
  Click(1109);  // Random Pan
  for (int t = 0; t < kTrackCount; ++t) {
    // Random results can only be checked by their bounds. A text that is no number gives 0 from
    // toInt and would pass too.
    EXPECT_LE(Volume(dialog, t)->text().toInt(), 253);
    EXPECT_LE(Pan(dialog, t)->text().toInt(), 12);
  }
  Click(1112);  // Reset
  // Reset has filled only the fields, so OK is needed before the song can equal the reset values.
  Click(1);
  EXPECT_EQ(DefaultsOf(*song), ResetPanVolume());
}

TEST_F(PanVolumeWindow, LoadShowsTheFileAndADamagedOneIsReportedWithTheFieldsKept) {
  Show();
  const std::string good = dir.File("good.pvi");
  // Only track 8 differs from the reset values. Seeing 200 at track 0, where the fixture had 100,
  // proves that the whole file was loaded and not just the changed track.
  PviValues values = ResetPanVolume();
  values.pan[8] = 2;
  values.volume[8] = 77;
  ASSERT_EQ(WritePviFile(good, values), PviStatus::kOk);
  chooser.answer = good;
  Click(1078);
  EXPECT_EQ(Pan(dialog, 8)->text(), "2");
  EXPECT_EQ(Volume(dialog, 8)->text(), "77");
  EXPECT_EQ(Volume(dialog, 0)->text(), "200");
  EXPECT_TRUE(notices.empty());

  const std::string bad = dir.File("bad.pvi");
  test::WriteBytes(bad, {'6', ' ', '3', '0', '0'});
  chooser.answer = bad;
  // The typed text could not come from either file or from the song, so finding it afterwards
  // shows that the failed load wrote nothing to the fields. Track 8 likewise keeps the 2 from the
  // good file.
  Pan(dialog, 0)->setText("typed");
  Click(1078);
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{46, 58}}));
  EXPECT_EQ(Pan(dialog, 0)->text(), "typed");
  EXPECT_EQ(Pan(dialog, 8)->text(), "2");
  EXPECT_EQ(song->default_pan[8], 8) << "stored only by OK";
}

TEST_F(PanVolumeWindow, SaveWritesTheTypedFields) {
  Show();
  chooser.answer = dir.File("out.pvi");
  Pan(dialog, 0)->setText("11");
  Volume(dialog, 0)->setText("300");  // written though OK would refuse it
  Click(1079);
  EXPECT_TRUE(notices.empty());
  const std::vector<uint8_t> bytes = test::ReadBytes(dir.File("out.pvi"));
  // Each track takes two lines, pan then volume, each ended by CR LF. Track 0 gives the typed 11
  // and 300, track 1 its fixture values 1 and 101.
  EXPECT_TRUE(std::string(bytes.begin(), bytes.end()).starts_with("11\r\n300\r\n1\r\n101\r\n"));
  EXPECT_EQ(Pan(dialog, 0)->text(), "11") << "the fields stay as typed";

  // The folder does not exist, so the file cannot be created. The user gets the same notice, 46
  // with 58, as for a damaged file on Load.
  chooser.answer = dir.File("no/such/folder.pvi");
  Click(1079);
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{46, 58}}));
}

TEST_F(PanVolumeWindow, AFieldSelectsItsWholeTextOnFocus) {
  Show();
  // Qt delivers focus to a widget only in the active window, so without this the field might never
  // get its focus event.
  QApplication::setActiveWindow(&dialog);
  QLineEdit* field = Volume(dialog, 12);
  field->setText("112");
  // Clears any selection, so the one found below must come from the click.
  field->deselect();
  QTest::mouseClick(field, Qt::LeftButton);
  // Waiting runs the event loop, which allows the selection to be made after the mouse press has
  // been handled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return field->selectedText() == "112"; }));
  Pan(dialog, 2)->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Pan(dialog, 2)->selectedText() == "2"; }));
}

}  // namespace
}  // namespace zym::ui
