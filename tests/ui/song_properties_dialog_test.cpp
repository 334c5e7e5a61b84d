// The Song Properties window: its controls by id with the model's texts, the mnemonics, the
// conversion buttons, the grid list and the Precise box acting at once, OK closing only when
// the input is accepted, Esc and Cancel closing without a change.
#include "ui/song_properties_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym::ui {
namespace {

namespace id = song_properties_ids;

// Runs the window against a real model and a small song, with OK and notice callbacks supplied by
// the tests that need them. The model is built over the song and the precise flag after a test has
// prepared them, and the dialog over the model. Typing and the conversion buttons stay in the
// fields, the grid list and the Precise box act on the model immediately, and the song's
// properties are written when OK is accepted. The host counts snapshots, so a test can tell how
// often an OK went through.
struct CountingHost : SongPropertiesHost {
  void TakeSnapshot() override { ++snapshots; }
  void SongChanged() override {}
  int snapshots = 0;
};

class SongPropertiesWindow : public ::testing::Test {
 protected:
  template <typename W>
  static W* Control(QWidget& dialog, int control) {
    // Object names are the numeric ids as text. A child with the right id but another widget type
    // gives null.
    return dialog.findChild<W*>(QString::number(control));
  }
  static QLabel* LabelOf(QWidget& dialog, QWidget* buddy) {
    // Searches from the label's side, because a field does not know which label names it. Null
    // means that no label has the field as its buddy, and so no mnemonic could lead to it.
    for (QLabel* l : dialog.findChildren<QLabel*>())
      if (l->buddy() == buddy) return l;
    return nullptr;
  }
  static void Show(QDialog& dialog) {
    dialog.show();
    // The window must be on screen before mouse and key events are sent. A failure here ends only
    // this helper, not the test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  static void Type(QWidget& dialog, int control, const QString& text) {
    QLineEdit* field = Control<QLineEdit>(dialog, control);
    // Emptied first, because keyClicks inserts at the cursor. The text arrives as single key
    // presses, as from a user, so a disabled field would take none of it.
    field->clear();
    QTest::keyClicks(field, text);
  }

  std::unique_ptr<SongData> song = test::NewSong();
  // The Precise box changes this variable through the model, so it has to outlive the model and
  // the dialog, as does the song.
  bool precise = false;
};

TEST_F(SongPropertiesWindow, ShowsEachControlByIdWithTheModelsValues) {
  // Tracks count from 0 here but from 1 in the labels: track 3 is the field labelled 4. One odd
  // value among equal ones shows whether each field is tied to its own track.
  song->Track(3).freq = 1234;
  song->Track(6).pipi = 1;
  SongPropertiesModel model(*song, precise);
  SongPropertiesDialog dialog(model, nullptr, nullptr, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Song Properties");
  EXPECT_EQ(dialog.objectName(), "DLGSETTING");

  // Each field, the text of its label (mnemonic included) and the model's value.
  std::vector<std::tuple<int, QString, std::string>> fields = {
      {id::kWait, "&Wait", "128"},     {id::kBpm, "&BPM", "117"},
      {id::kLoopStart, "Start", "0"},  {id::kLoopEnd, "End", "255"},
      {id::kCustomBeats, "Beat", "4"}, {id::kCustomSteps, "Step", "4"},
  };
  for (int t = 0; t < kMelodyTracks; ++t)
    fields.emplace_back(id::kFreqFields[static_cast<size_t>(t)], QString::number(t + 1),
                        t == 3 ? "1234" : "1000");
  for (const auto& [control, label, text] : fields) {
    SCOPED_TRACE(control);
    auto* field = Control<QLineEdit>(dialog, control);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text().toStdString(), text);
    QLabel* l = LabelOf(dialog, field);
    ASSERT_NE(l, nullptr) << "a label names the field";
    EXPECT_EQ(l->text(), label);
  }
  EXPECT_FALSE(Control<QLineEdit>(dialog, id::kCustomBeats)->isEnabled()) << "a preset is shown";
  EXPECT_FALSE(Control<QLineEdit>(dialog, id::kCustomSteps)->isEnabled());

  auto* list = Control<QListWidget>(dialog, id::kGridList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 11);
  EXPECT_EQ(list->item(0)->text(), "Custom Setting");
  EXPECT_EQ(list->item(10)->text(), "5 Beat:4 Step");
  // Row 0 is the custom grid, so row 1 is a preset. That is why the two custom fields above are
  // disabled.
  EXPECT_EQ(list->currentRow(), 1);

  auto* box = Control<QCheckBox>(dialog, id::kPrecise);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Precise");
  EXPECT_FALSE(box->isChecked());
  for (int t = 0; t < kMelodyTracks; ++t) {
    auto* pi = Control<QCheckBox>(dialog, id::kPipiBoxes[static_cast<size_t>(t)]);
    ASSERT_NE(pi, nullptr) << t;
    EXPECT_EQ(pi->isChecked(), t == 6) << t;
  }
  EXPECT_EQ(Control<QPushButton>(dialog, id::kWaitFromBpm)->text(), "<");
  EXPECT_EQ(Control<QPushButton>(dialog, id::kBpmFromWait)->text(), ">");
  EXPECT_EQ(Control<QPushButton>(dialog, 1)->text(), "OK");
  EXPECT_EQ(Control<QPushButton>(dialog, 2)->text(), "Cancel");

  QStringList groups;
  for (QGroupBox* g : dialog.findChildren<QGroupBox*>()) groups << g->title();
  // Sorted so that the order in which the groups were created does not matter. The & sorts before
  // letters, which puts &Tempo first.
  groups.sort();
  EXPECT_EQ(groups,
            QStringList({"&Tempo", "Display &Grid", "Frequency (1000)", "Loop &Range", "Pi"}));
  bool hint = false;
  for (QLabel* l : dialog.findChildren<QLabel*>())
    hint =
        hint || l->text() == "Enter the Wait, or a BPM: OK then sets the Wait nearest to that BPM.";
  EXPECT_TRUE(hint) << "the hint tells what OK does with a typed BPM";
}

TEST_F(SongPropertiesWindow, TheWaitMnemonicFocusesTheWaitFieldWithItsTextSelected) {
  SongPropertiesModel model(*song, precise);
  SongPropertiesDialog dialog(model, nullptr, nullptr, nullptr);
  Show(dialog);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The focus starts elsewhere, so Wait has to gain it through the mnemonic. Alt+W is sent to the
  // dialog itself, and a shortcut works only while its window is active.
  Control<QLineEdit>(dialog, id::kBpm)->setFocus();
  QTest::keyClick(&dialog, Qt::Key_W, Qt::AltModifier);
  QLineEdit* wait = Control<QLineEdit>(dialog, id::kWait);
  EXPECT_TRUE(wait->hasFocus());
  // Gives the event loop time to run, since the text need not be selected yet when the focus event
  // returns.
  QTest::qWait(20);
  EXPECT_EQ(wait->selectedText(), "128") << "a field that gains the focus has its text selected";

  // Clicked into, too: the press places the cursor, then the whole text is selected.
  QLineEdit* end = Control<QLineEdit>(dialog, id::kLoopEnd);
  // The press lands near the left edge, where a plain click would leave only a cursor and no
  // selection.
  QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(2, end->height() / 2));
  QTest::qWait(20);
  EXPECT_EQ(end->selectedText(), "255");
}

TEST_F(SongPropertiesWindow, TheConversionButtonsWriteTheOtherField) {
  SongPropertiesModel model(*song, precise);
  std::vector<PropertiesNotice> notices;
  SongPropertiesDialog dialog(
      model, nullptr, [&](const PropertiesNotice& n) { notices.push_back(n); }, nullptr);
  Show(dialog);

  // With 4 steps to a beat, 15000 / 120 gives a Wait of 125, and 15000 / 250 gives 60 BPM. Each
  // button reads one field and writes the other.
  Type(dialog, id::kBpm, "120");
  QTest::mouseClick(Control<QPushButton>(dialog, id::kWaitFromBpm), Qt::LeftButton);
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kWait)->text(), "125");
  Type(dialog, id::kWait, "250");
  QTest::mouseClick(Control<QPushButton>(dialog, id::kBpmFromWait), Qt::LeftButton);
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kBpm)->text(), "60");
  EXPECT_TRUE(notices.empty());

  // A custom grid that cannot be read: its message, and no field changes.
  Control<QListWidget>(dialog, id::kGridList)->setCurrentRow(0);
  EXPECT_TRUE(Control<QLineEdit>(dialog, id::kCustomSteps)->isEnabled());
  // Possible only now that the custom row has enabled the field. With 0 steps there is no grid to
  // convert by, so the button has to refuse.
  Type(dialog, id::kCustomSteps, "0");
  Type(dialog, id::kBpm, "90");
  QTest::mouseClick(Control<QPushButton>(dialog, id::kWaitFromBpm), Qt::LeftButton);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (PropertiesNotice{47, 9}));
  // The Wait from the earlier conversion is still there, though 90 BPM at 4 steps would have given
  // about 167.
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kWait)->text(), "250");
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kCustomSteps)->text(), "0") << "the input stays";
  EXPECT_TRUE(dialog.isVisible());
  // Three conversions were asked for, yet the song still has its first Wait: the buttons never
  // store.
  EXPECT_EQ(song->info.wait, 128);
}

TEST_F(SongPropertiesWindow, TheGridListAndPreciseActAtOnce) {
  // Set before the model is built. Both are multiples of 16, so they show as whole numbers in
  // either mode: 32 and 80 with Precise on, 2 and 5 with it off.
  song->info.loop_start = 32;
  song->info.loop_end = 80;
  SongPropertiesModel model(*song, precise);
  SongPropertiesDialog dialog(model, nullptr, nullptr, nullptr);
  Show(dialog);
  auto* list = Control<QListWidget>(dialog, id::kGridList);
  auto* beats = Control<QLineEdit>(dialog, id::kCustomBeats);
  // The rows are drawn on the list's viewport and visualItemRect uses its coordinates, so the
  // click has to go there and not to the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(model.GridRow(), 0);
  EXPECT_TRUE(beats->isEnabled());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(3)).center());
  EXPECT_EQ(model.GridRow(), 3);
  EXPECT_FALSE(beats->isEnabled());
  EXPECT_EQ(beats->text(), "4") << "the text is not changed";

  Type(dialog, id::kWait, "99");
  // This 7 is meant to be lost: switching Precise refills both loop fields from the song's values,
  // while the 99 typed into Wait stays.
  Type(dialog, id::kLoopStart, "7");
  auto* box = Control<QCheckBox>(dialog, id::kPrecise);
  // A check box reacts only to clicks on its box or text. The centre of a wide one can miss both,
  // so the click goes near the left edge.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  EXPECT_TRUE(precise);
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kLoopStart)->text(), "32");
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kLoopEnd)->text(), "80");
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kWait)->text(), "99") << "other fields keep input";
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  EXPECT_FALSE(precise);
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kLoopStart)->text(), "2");
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kLoopEnd)->text(), "5");
}

TEST_F(SongPropertiesWindow, OkClosesOnlyWhenTheInputIsAccepted) {
  SongPropertiesModel model(*song, precise);
  CountingHost host;
  std::vector<PropertiesNotice> notices;
  SongPropertiesDialog dialog(
      model,
      [&] {
        // The model decides and the dialog only obeys: returning close as false keeps the window
        // open. The notices are collected here because they come back with the result, not through
        // the dialog's notice callback.
        const SongPropertiesOk result = model.Ok(host);
        notices.insert(notices.end(), result.notices.begin(), result.notices.end());
        return result.close;
      },
      nullptr, nullptr);
  Show(dialog);

  Type(dialog, id::kWait, "0");
  QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (PropertiesNotice{45, 24}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Control<QLineEdit>(dialog, id::kWait)->text(), "0") << "the input stays";

  Type(dialog, id::kWait, "140");
  // Index 4 is the field labelled 5 and ends up in Track(4); the Pi box at index 1 ends up in
  // Track(1).
  Type(dialog, id::kFreqFields[4], "900");
  auto* pi = Control<QCheckBox>(dialog, id::kPipiBoxes[1]);
  QTest::mouseClick(pi, Qt::LeftButton, {}, QPoint(6, pi->height() / 2));
  // Enter in a field presses OK.
  QTest::keyClick(Control<QLineEdit>(dialog, id::kFreqFields[4]), Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // OK was pressed twice but only one snapshot was taken, so the refused attempt did not take one.
  EXPECT_EQ(host.snapshots, 1);
  EXPECT_EQ(song->info.wait, 140);
  EXPECT_EQ(song->Track(4).freq, 900);
  EXPECT_EQ(song->Track(1).pipi, 1);
}

TEST_F(SongPropertiesWindow, EscAndCancelCloseWithoutAChange) {
  const SongInfo before = song->info;
  SongPropertiesModel model(*song, precise);
  int oks = 0;
  // This callback would let the window close as accepted and raise the count, so a count of 0 at
  // the end proves that neither Esc nor Cancel goes through OK.
  SongPropertiesDialog dialog(
      model, [&] { return ++oks > 0; }, nullptr, nullptr);
  Show(dialog);
  Type(dialog, id::kWait, "300");
  QTest::keyClick(Control<QLineEdit>(dialog, id::kWait), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // The same window is opened a second time, so Cancel is tried on its own after Esc has already
  // closed it once.
  Show(dialog);
  QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(song->info, before);
}

}  // namespace
}  // namespace zym::ui
