// The Instruments dialog's window over a recording model: its controls by id with the
// model's texts and places, each user action reported with its arguments, and Save, Cancel
// and Esc ending the dialog once.
#include "ui/instruments_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zym::ui {
namespace {

// Keeps a little state, so that the window has something to show back, and records every
// action as text ("choose 1 5", "click 700 200").
struct FakeModel {
  static std::string N(int v) { return std::to_string(v); }

  const Surface& Picture() const { return picture; }
  // Tracks below kMelodyTracks get "W0" to "W99", the others "D0" to "D41", so a list filled for
  // the wrong kind of track shows in both its count and its texts.
  std::vector<std::string> ListRows(int t) const {
    std::vector<std::string> rows;
    for (int i = 0; i < (t < kMelodyTracks ? 100 : 42); ++i)
      rows.push_back((t < kMelodyTracks ? "W" : "D") + N(i));
    return rows;
  }
  int ListSelection(int t) const { return selection[static_cast<size_t>(t)]; }
  // Nine rows above the selection make it the tenth visible one: 11 gives 2 and 55 gives 46. Rows
  // below 9, and -1 for no selection, are held at 0.
  int ListTopRow(int t) const { return std::max(0, ListSelection(t) - 9); }
  std::string TrackLabel(int t) const {
    const std::string name(1, TrackName(t));
    return t == selected ? "[" + name + "]" : name;
  }
  std::string FreqText(int t) const { return N(1000 + t); }
  bool Pipi(int t) const { return t == 2; }
  int SelectedTrack() const { return selected; }
  int PreviewKey() const { return key; }
  std::string NoteLabel() const { return moved ? "K" + N(key) : "Note"; }
  // Columns are 77 wide starting at 7, and the second row of lists reuses the columns through the
  // remainder. `tall` changes the upper lists alone, from 240 to 400 high.
  Rect ListPlace(int t) const {
    const int left = 7 + 77 * (t % kMelodyTracks);
    const int height = tall ? 400 : 240;
    return t < kMelodyTracks ? Rect{left, 54, left + 77, 54 + height}
                             : Rect{left, 302, left + 77, 586};
  }
  Rect LabelPlace(int t) const {
    const int left = 7 + 77 * (t % kMelodyTracks), top = t < kMelodyTracks ? 36 : 588;
    return {left, top, left + 77, top + 18};
  }
  Rect PicturePlace() const { return {642, 73, 642 + 377, 73 + 491}; }

  // Choosing a row also makes its track the selected one, so the window has to refresh the track
  // labels after a choice and not just after a focus change.
  void ChooseRow(int t, int row) {
    calls.push_back("choose " + N(t) + " " + N(row));
    selected = t;
    selection[static_cast<size_t>(t)] = row;
  }
  void FocusList(int t) {
    calls.push_back("focus " + N(t));
    selected = t;
  }
  void SetFreqText(int t, std::string_view text) {
    // Stored without an entry in `calls`, so the tests read `freq` to see what arrived. FreqText
    // doesn't read it back: the fields start at 1000 + t while `freq` starts empty.
    freq[static_cast<size_t>(t)] = std::string(text);
  }
  void SetPipi(int t, bool on) { calls.push_back("pipi " + N(t) + " " + N(on)); }
  void MoveSlider(int k) {
    calls.push_back("slider " + N(k));
    key = k;
    // Switches NoteLabel from the fixed "Note" to the key, so after a move to 45 it gives "K45".
    moved = true;
  }
  // A point left of the picture, x below 642, picks nothing and returns -1. Any other point puts
  // row 60 in the selected track without recording a "choose", so a "choose" seen after a pick
  // must have come from the window.
  int ClickAt(int x, int y) {
    calls.push_back("click " + N(x) + " " + N(y));
    if (x < 642) return -1;
    selection[static_cast<size_t>(selected)] = 60;
    return 60;
  }
  void ReleaseButton() { calls.push_back("release"); }
  void CycleLayout() {
    calls.push_back("cycle");
    tall = !tall;
  }
  void Reset() {
    calls.push_back("reset");
    // Fills every track, including the last one, which starts with no selection. The selected
    // track and the list height stay as they are.
    selection.fill(30);
    key = 36;
    moved = false;
  }
  void Save() { calls.push_back("save"); }
  void Cancel() { calls.push_back("cancel"); }

  Surface picture{377, 491, Rgb(0x123456)};
  // One row per track. 11 and 55 need scrolling, 0 meets the lower limit, and -1 opens a list
  // without a selection.
  std::array<int, kTrackCount> selection{11, 0, 22, 33, 44, 55, 66, 77, 0, 2, 5, 6, 4, 8, 0, -1};
  std::array<std::string, kMelodyTracks> freq;
  std::vector<std::string> calls;
  int selected = 0;
  int key = 36;
  bool moved = false;
  bool tall = false;
};
// Fails the build as soon as the fake no longer meets the concept the dialog asks of a model.
static_assert(InstrumentsDialogModel<FakeModel>);

class InstrumentsDialogTest : public ::testing::Test {
 protected:
  // Controls carry their id in decimal as object name. A missing one is reported here but still
  // returned as null, since a function with a return value can't use ASSERT; callers that go on to
  // use it would crash.
  template <typename W>
  W* Control(int id) {
    W* w = dialog.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  QListWidget* List(int track) { return Control<QListWidget>(ListId(track)); }
  std::string Label(int track) {
    return Control<QLabel>(wave_ids::kFirstTrackLabel + track)->text().toStdString();
  }
  // Passes width and height, because QRect's own right and bottom lie one pixel inside the edge.
  static QRect Place(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

  // Declared before the dialog, which calls into it, so it is built first and destroyed last.
  FakeModel model;
  InstrumentsDialog dialog{model, nullptr};
};

TEST_F(InstrumentsDialogTest, ShowsEveryControlByIdWithTheModelsValues) {
  EXPECT_EQ(dialog.windowTitle(), "Instruments");
  EXPECT_EQ(dialog.objectName(), "DLGWAVE");
  // Written out because the ids don't follow track order: track 2 has 1007 and track 10 has 1008.
  // This checks the mapping independently of ListId, which the other tests use.
  const std::array<int, kTrackCount> ids{1014, 1015, 1007, 1009, 1010, 1011, 1012, 1013,
                                         1016, 1017, 1008, 1018, 1019, 1020, 1021, 1022};
  for (int t = 0; t < kTrackCount; ++t) {
    SCOPED_TRACE(t);
    auto* list = Control<QListWidget>(ids[static_cast<size_t>(t)]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), t < kMelodyTracks ? 100 : 42);
    EXPECT_EQ(list->item(1)->text().toStdString(), model.ListRows(t)[1]);
    EXPECT_EQ(list->currentRow(), model.ListSelection(t));
    EXPECT_EQ(list->geometry(), Place(model.ListPlace(t)));
    EXPECT_EQ(Label(t), model.TrackLabel(t));
    EXPECT_EQ(Control<QLabel>(1085 + t)->geometry(), Place(model.LabelPlace(t)));
  }
  EXPECT_EQ(Label(0), "[1]");
  for (int t = 0; t < kMelodyTracks; ++t) {
    EXPECT_EQ(Control<QLineEdit>(1023 + t)->text().toStdString(), model.FreqText(t));
    EXPECT_EQ(Control<QCheckBox>(1108 + t)->isChecked(), t == 2);
  }
  auto* slider = Control<QSlider>(1042);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 95);
  EXPECT_EQ(slider->tickInterval(), 12);
  EXPECT_EQ(slider->value(), 36);
  EXPECT_EQ(Control<QLabel>(1106)->text(), "Note");
  EXPECT_EQ(Control<QPushButton>(1043)->text(), "reset");
  EXPECT_EQ(Control<QPushButton>(1102)->text(), "Change &ListBox Height");
  EXPECT_EQ(Control<QPushButton>(1)->text(), "Save");
  EXPECT_EQ(Control<QPushButton>(2)->text(), "Cancel");
  auto* picture = Control<QLabel>(1084);
  EXPECT_EQ(picture->geometry(), Place(model.PicturePlace()));
  const QImage shown = picture->pixmap().toImage();
  EXPECT_EQ(shown.size(), QSize(377, 491));
  // The surface is a single colour; the image adds full alpha on top of 0x123456.
  EXPECT_EQ(shown.pixel(100, 100), 0xFF123456u);

  std::vector<std::string> texts;
  for (QLabel* l : dialog.findChildren<QLabel*>()) texts.push_back(l->text().toStdString());
  for (const char* text : {"Melody", "Drums", "Waveforms", "<- freq && pipi"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  // Setting rows, texts and the slider makes Qt widgets emit change signals. If these got through
  // while the dialog fills itself, opening it would already record actions such as "choose 0 11".
  EXPECT_TRUE(model.calls.empty()) << "showing the model reports nothing back";
}

TEST_F(InstrumentsDialogTest, ListsOpenScrolledToPutTheSelectionTenth) {
  // Checked before and after showing, since the layout done on show could move a scroll position
  // set earlier.
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    if (shown) {
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    EXPECT_EQ(List(0)->currentRow(), 11);
    EXPECT_EQ(List(0)->verticalScrollBar()->value(), 2);
    EXPECT_EQ(List(5)->verticalScrollBar()->value(), 46);
    EXPECT_EQ(List(1)->verticalScrollBar()->value(), 0);
    EXPECT_EQ(List(15)->currentRow(), -1);
  }
  // reset shows the model's values again and scrolls to them.
  model.calls.clear();  // the first list took the focus as the dialog was shown
  Control<QPushButton>(1043)->click();
  // The exact match also shows that moving every list to row 30 isn't reported as a choice. The
  // scroll value follows as 30 - 9 = 21.
  EXPECT_EQ(model.calls, std::vector<std::string>{"reset"});
  EXPECT_EQ(List(0)->currentRow(), 30);
  EXPECT_EQ(List(0)->verticalScrollBar()->value(), 21);
  EXPECT_EQ(List(9)->currentRow(), 30);
}

TEST_F(InstrumentsDialogTest, ChoicesFocusAndTheSliderReachTheModel) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListWidget* list = List(9);
  // A list handles the mouse in its viewport, and visualItemRect is given in the viewport's
  // coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(4)).center());
  EXPECT_NE(std::find(model.calls.begin(), model.calls.end(), "focus 9"), model.calls.end());
  // The choice is the last call, so the focus report for the list came before it.
  EXPECT_EQ(model.calls.back(), "choose 9 4");
  EXPECT_EQ(Label(9), "[W]");
  // The brackets must leave the old track as well, so both labels are refreshed.
  EXPECT_EQ(Label(0), "1");

  // The keyboard chooses too.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(model.calls.back(), "choose 9 5");

  model.calls.clear();
  // setValue emits the same valueChanged signal as a drag, so no mouse is needed here.
  Control<QSlider>(1042)->setValue(45);
  EXPECT_EQ(model.calls, std::vector<std::string>{"slider 45"});
  EXPECT_EQ(Control<QLabel>(1106)->text(), "K45");

  Control<QCheckBox>(1111)->click();
  EXPECT_EQ(model.calls.back(), "pipi 3 1");

  // A frequency field that gains the focus has its whole text selected.
  QLineEdit* field = Control<QLineEdit>(1025);
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
  // The click itself places the cursor, which would drop a selection made as the focus arrived.
  // Pending events run first, then the whole "1002" of track 2 must still be selected.
  QApplication::processEvents();
  EXPECT_EQ(field->selectedText(), "1002");
}

TEST_F(InstrumentsDialogTest, PressesGoToTheModelInClientCoordinates) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // On the picture: its own point plus its place, the dialog's client coordinates.
  FakeModel& m = model;
  // Set straight in the model, so the pick below lands in list 3 without a focus or choose call.
  m.selected = 3;
  QTest::mousePress(Control<QLabel>(1084), Qt::LeftButton, {}, QPoint(150, 160));
  // The picture stands at (642, 73): 150 + 642 = 792 and 160 + 73 = 233.
  EXPECT_EQ(m.calls.back(), "click 792 233");
  EXPECT_EQ(List(3)->currentRow(), 60) << "the pick selects the row";
  // The list also scrolls to the picked row: 60 - 9 = 51.
  EXPECT_EQ(List(3)->verticalScrollBar()->value(), 51);
  EXPECT_EQ(std::count(m.calls.begin(), m.calls.end(), "choose 3 60"), 0)
      << "without choosing in the list again";
  QTest::mouseRelease(Control<QLabel>(1084), Qt::LeftButton, {}, QPoint(150, 160));
  EXPECT_EQ(m.calls.back(), "release");

  // On a track label: the label takes no click of its own.
  QTest::mouseClick(Control<QLabel>(1086), Qt::LeftButton, {}, QPoint(10, 5));
  // Label 1 stands at (84, 36), so (10, 5) becomes (94, 41). The press is the last call but one
  // because the release follows it.
  EXPECT_EQ(m.calls[m.calls.size() - 2], "click 94 41");

  // "Change &ListBox Height" and the lists' new places.
  m.calls.clear();
  Control<QPushButton>(1102)->click();
  EXPECT_EQ(m.calls, std::vector<std::string>{"cycle"});
  EXPECT_EQ(List(4)->geometry(), Place(m.ListPlace(4)));
  EXPECT_EQ(List(4)->height(), 400);
}

TEST_F(InstrumentsDialogTest, SaveTakesTheFieldsAndEndsTheDialogOnce) {
  QLineEdit* field = Control<QLineEdit>(1024);
  field->clear();
  QTest::keyClicks(field, "1950");
  EXPECT_EQ(model.freq[1], "1950") << "typing reaches the model";
  field->setText("70000");  // not typed: Save takes every field as it stands
  Control<QCheckBox>(1108)->setChecked(true);
  Control<QPushButton>(1)->click();
  EXPECT_EQ(model.freq[1], "70000");
  // This field was never touched and `freq` started empty, so the value shows that Save hands over
  // every field, not just the edited ones.
  EXPECT_EQ(model.freq[7], "1007");
  EXPECT_EQ(model.calls.back(), "save");
  EXPECT_NE(std::find(model.calls.begin(), model.calls.end(), "pipi 0 1"), model.calls.end());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // A second ending after Save must not reach the model as a cancel.
  dialog.reject();
  EXPECT_EQ(std::count(model.calls.begin(), model.calls.end(), "cancel"), 0);
}

TEST(InstrumentsDialogEnd, CancelEscAndTheCloseBoxCancelOnce) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    FakeModel model;
    InstrumentsDialog dialog(model, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Showing the dialog gives a list the focus, which is recorded; clearing lets the checks below
    // compare the whole list.
    model.calls.clear();
    if (way == 0) dialog.findChild<QPushButton*>("2")->click();
    if (way == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
    if (way == 2) dialog.close();
    EXPECT_EQ(model.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The dialog has already ended, so accepting it now must add neither a "save" nor another
    // "cancel".
    dialog.accept();
    EXPECT_EQ(model.calls, std::vector<std::string>{"cancel"});
  }
}

}  // namespace
}  // namespace zym::ui
