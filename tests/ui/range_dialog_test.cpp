// The range edit dialogs' windows: their controls by id with the model's texts, OK handing
// the typed fields to the model while the dialog stays open, Esc and Cancel closing it.
#include "ui/range_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym::ui {
namespace {

using Kind = RangeDialogKind;

// Counts snapshots and ignores the other notifications. The count tells an OK that was carried out
// from one that was refused.
struct CountingHost : RangeDialogHost {
  void TakeSnapshot() override { ++snapshots; }
  void SongChanged() override {}
  void RebuildTrackVoice(int) override {}
  int snapshots = 0;
};

class RangeDialogWindow : public ::testing::Test {
 protected:
  RangeDialogWindow() {
    // The current track, 9, differs from the selection's track, 2, so a dialog that takes one for
    // the other shows it. Steps 16 to 47 include both ends and make 32 steps.
    song->current_track = 9;
    sel.track = 2;
    sel.first_step = 16;
    sel.last_step = 47;
  }
  template <typename W>
  W* Control(QWidget& dialog, int id) {
    // Returns null for a missing id or another widget type, without failing the test itself;
    // callers assert on it where they check that the control exists.
    return dialog.findChild<W*>(QString::number(id));
  }

  std::unique_ptr<SongData> song = test::NewSong();
  Selection sel;
};

TEST_F(RangeDialogWindow, ShowsEachControlByIdWithTheModelsValues) {
  for (Kind kind : {Kind::kCopy, Kind::kBulkCopy, Kind::kPan, Kind::kVolume, Kind::kTranspose,
                    Kind::kDelete, Kind::kSwap}) {
    SCOPED_TRACE(std::string(ResourceName(kind)));
    RangeDialogModel model(kind, *song, sel, "7");
    RangeDialog dialog(model, nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), WindowTitle(kind));
    EXPECT_EQ(dialog.objectName().toStdString(), ResourceName(kind));
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    // The control table decides what is looked for: each entry's type selects the widget class,
    // and its id and label give the expected name and text.
    for (const RangeControl& c : RangeDialogControls(kind)) {
      SCOPED_TRACE(c.id);
      // The length is passed along, so the label needn't end in a null character.
      const QString text =
          QString::fromUtf8(c.label.data(), static_cast<qsizetype>(c.label.size()));
      switch (c.type) {
        case RangeControlType::kField: {
          auto* field = Control<QLineEdit>(dialog, c.id);
          ASSERT_NE(field, nullptr);
          EXPECT_EQ(field->text().toStdString(), model.Field(c.id));
          // The caption is found through its buddy link to the field, so the check depends on
          // neither its position nor its order among the children.
          const auto label = std::find_if(labels.begin(), labels.end(),
                                          [&](QLabel* l) { return l->buddy() == field; });
          ASSERT_NE(label, labels.end()) << "a label names the field";
          EXPECT_EQ((*label)->text(), text);
          break;
        }
        case RangeControlType::kRadio: {
          auto* radio = Control<QRadioButton>(dialog, c.id);
          ASSERT_NE(radio, nullptr);
          EXPECT_EQ(radio->text(), text);
          // Up is the direction set at opening, and every other radio button must be off.
          EXPECT_EQ(radio->isChecked(), c.id == range_ids::kUp);
          break;
        }
        case RangeControlType::kCheckBox: {
          auto* box = Control<QCheckBox>(dialog, c.id);
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->text(), text);
          // All boxes start ticked, which the bulk copy tests below build on.
          EXPECT_TRUE(box->isChecked());
          break;
        }
        case RangeControlType::kButton:
          ASSERT_NE(Control<QPushButton>(dialog, c.id), nullptr);
          EXPECT_EQ(Control<QPushButton>(dialog, c.id)->text(), text);
          break;
      }
    }
    // The buttons with ids 1 and 2, OK and Cancel, are required in every kind of dialog, whatever
    // its table lists.
    ASSERT_NE(Control<QPushButton>(dialog, 1), nullptr);
    ASSERT_NE(Control<QPushButton>(dialog, 2), nullptr);
  }
}

TEST_F(RangeDialogWindow, CopyOpensOnTheSelection) {
  RangeDialogModel model(Kind::kCopy, *song, sel, "7");
  RangeDialog dialog(model, nullptr, nullptr);
  // Tracks are shown from one, so index 2 reads "3". Step 16 is measure 1, step 0; the end is
  // shown as the step after the last, 48, which is measure 3, step 0. "W" names the current track,
  // 9.
  const std::vector<std::pair<int, QString>> shown = {
      {1026, "3"}, {1027, "1"}, {1028, "0"}, {1020, "3"}, {1021, "0"},
      {1005, "W"}, {1022, ""},  {1023, "0"}, {1025, "1"},
  };
  for (const auto& [id, text] : shown)
    EXPECT_EQ(Control<QLineEdit>(dialog, id)->text(), text) << id;
}

TEST_F(RangeDialogWindow, OkAppliesTheTypedFieldsAndStaysOpen) {
  // One event at each end of the selection and one between them: all three must be copied, so a
  // range that drops its last step would give two.
  for (int p : {16, 30, 47}) test::AppendEvent(*song, 2, p, 40, 1);
  RangeDialogModel model(Kind::kCopy, *song, sel, "7");
  CountingHost host;
  std::vector<DialogNotice> notices;
  // The callback runs the model's OK and keeps each notice, so the size of `notices` counts the
  // presses. It captures by reference, so the host and the list are declared before the dialog.
  RangeDialog dialog(
      model, [&] { notices.push_back(model.Ok(host)); }, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  QLineEdit* to = Control<QLineEdit>(dialog, 1022);
  QTest::keyClicks(to, "8");
  QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  ASSERT_EQ(notices.size(), 1u);
  // The dialog writes its fields into the model before it calls back; otherwise Ok would still
  // work with the empty field from opening.
  EXPECT_EQ(model.Field(1022), "8");
  EXPECT_EQ(notices[0].text, 8);
  EXPECT_EQ(test::Events(*song, 9).size(), 3u) << "copied to the current track";
  EXPECT_TRUE(dialog.isVisible());

  // Enter presses OK as well: the edited field reaches the model, the dialog stays.
  Control<QLineEdit>(dialog, 1025)->clear();
  // The field opens with "1" and was cleared first, so the typed "0" is its whole text.
  QTest::keyClicks(Control<QLineEdit>(dialog, 1025), "0");
  QTest::keyClick(Control<QLineEdit>(dialog, 1025), Qt::Key_Return);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(model.Field(1025), "0");
  EXPECT_EQ(notices[1].text, 49) << "Invalid copy count";
  EXPECT_TRUE(dialog.isVisible());
  // One snapshot for two presses: the copy took it, and the refused count left the song without
  // another.
  EXPECT_EQ(host.snapshots, 1);
}

TEST_F(RangeDialogWindow, OkTakesTheDirectionAndTheBoxes) {
  RangeDialogModel pan(Kind::kPan, *song, sel, "0");
  RangeDialog pan_dialog(pan, nullptr, nullptr);
  pan_dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pan_dialog));
  // On the indicator: the button may be wider than its text.
  QRadioButton* down = Control<QRadioButton>(pan_dialog, range_ids::kDown);
  QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(6, down->height() / 2));
  // The direction buttons exclude each other, so choosing Down must switch Up off.
  EXPECT_FALSE(Control<QRadioButton>(pan_dialog, range_ids::kUp)->isChecked());
  // PressOk is called directly and the dialog has no callback, so this checks just the transfer
  // from the controls to the model.
  pan_dialog.PressOk();
  EXPECT_EQ(pan.Direction(), RangeDirection::kDown);

  RangeDialogModel bulk(Kind::kBulkCopy, *song, sel, "0");
  RangeDialog bulk_dialog(bulk, nullptr, nullptr);
  bulk_dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bulk_dialog));
  // In this dialog 1026 is a check box, while in the copy dialog it is a text field: ids are
  // unique within one dialog only. The box starts ticked, so one click clears it.
  QTest::mouseClick(Control<QCheckBox>(bulk_dialog, 1026), Qt::LeftButton);  // track T
  bulk_dialog.PressOk();
  // Exactly one track, index 12, may be clear; a shifted box order would clear another.
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(bulk.Ticked(t), t != 12) << t;
}

TEST_F(RangeDialogWindow, BulkCopyAllAndCurrentSetTheBoxes) {
  RangeDialogModel model(Kind::kBulkCopy, *song, sel, "0");
  RangeDialog dialog(model, nullptr, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Set in the window without pressing OK, so refilling all the controls from the model would lose
  // it.
  Control<QLineEdit>(dialog, 1022)->setText("12");
  QTest::mouseClick(Control<QPushButton>(dialog, range_ids::kCurrent), Qt::LeftButton);
  // Current leaves just track 9 ticked, the song's current track, and not the selection's track 2.
  for (int t = 0; t < kTrackCount; ++t)
    EXPECT_EQ(
        Control<QCheckBox>(dialog, range_ids::kTrackBoxes[static_cast<size_t>(t)])->isChecked(),
        t == 9)
        << t;
  EXPECT_EQ(Control<QLineEdit>(dialog, 1022)->text(), "12") << "the fields keep their input";
  QTest::mouseClick(Control<QPushButton>(dialog, range_ids::kAll), Qt::LeftButton);
  for (int box : range_ids::kTrackBoxes) EXPECT_TRUE(Control<QCheckBox>(dialog, box)->isChecked());
}

TEST_F(RangeDialogWindow, EscAndCancelClose) {
  RangeDialogModel model(Kind::kDelete, *song, sel, "0");
  int oks = 0;
  RangeDialog dialog(
      model, [&] { ++oks; }, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The key goes to a text field, as when the user is typing, and has to travel on from there to
  // the dialog.
  QTest::keyClick(Control<QLineEdit>(dialog, 1018), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // The same dialog object is shown again after Esc, so closing must leave it usable.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Neither way of closing may run the OK callback.
  EXPECT_EQ(oks, 0);
}

}  // namespace
}  // namespace zym::ui
