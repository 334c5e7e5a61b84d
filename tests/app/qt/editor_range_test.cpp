// Range editing from the editor: the seven range dialogs from their menu items and keys, and
// the edit toolbar with its keys, message line and InfoLine.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/features/edit_toolbar_model.h"
#include "app/features/range_dialogs.h"
#include "core/edit_history.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

using Shown = RecordingMessages::Shown;

// Ties a dialog's menu command to its key command and to the name under which the fixture records
// its opening.
struct DialogCommand {
  int item;
  int key;
  const char* name;
};
constexpr DialogCommand kDialogs[] = {
    {cmd::kCopyDialog, cmd::kCopyKey, "DLGCOPY"},
    {cmd::kBulkCopyDialog, cmd::kBulkCopyKey, "DLGCOPY2"},
    {cmd::kPanDialog, cmd::kPanKey, "DLGPAN"},
    {cmd::kVolumeDialog, cmd::kVolumeKey, "DLGVOLUME"},
    {cmd::kTransposeDialog, cmd::kTransposeKey, "DLGTRANS"},
    {cmd::kDeleteDialog, cmd::kDeleteRangeKey, "DLGDELETE"},
    {cmd::kSwapTracksDialog, cmd::kSwapTracksKey, "DLGSWAP"},
};

TEST_F(EditorTest, EveryRangeDialogOpensFromItsItemAndItsKeyButNotDuringPlayback) {
  Start(DemoSongPath());
  for (const DialogCommand& d : kDialogs) {
    EXPECT_TRUE(Enabled(d.item)) << d.name;
    // Emptied on each turn, so the comparison sees just this dialog, once from the item and once
    // from the key.
    dialogs.shown.clear();
    editor->Dispatch(d.item);
    editor->Dispatch(d.key);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{d.name, d.name}));
  }
  dialogs.shown.clear();
  editor->PlayerCommand(ui::kPlayerPlay);
  // The keys are dispatched directly, so a disabled menu alone would not keep the dialogs closed;
  // the commands themselves have to be refused.
  for (const DialogCommand& d : kDialogs) editor->Dispatch(d.key);
  editor->PlayerCommand(ui::kPlayerStop);
  EXPECT_TRUE(dialogs.shown.empty());
}

// Each OK is applied at once, shows its notice and is one undo step; the dialog stays open
// and the player bar is off until it closes.
TEST_F(EditorTest, TransposeAppliesEachOkAsOneUndoStep) {
  Start(DemoSongPath());
  const auto before = zym::test::Events(editor->Song(), 0);
  // Starts as true so that the test also fails if the callback below is not run at all.
  bool bar_enabled_inside = true;
  // Runs in place of the user while the dialog counts as open. The cast to a reference throws if
  // the dialog has another kind of model, so a wrong dialog cannot pass unnoticed.
  dialogs.edit = [&](DialogModel& model) {
    auto& run = dynamic_cast<RangeDialogRun&>(model);
    bar_enabled_inside = editor->PlayerBar().isEnabled();
    run.model.SetField(range_ids::kRangeFrom, "0");
    run.model.SetField(range_ids::kRangeTo, "1");
    run.model.SetField(range_ids::kValue, "12");
    run.PressOk();
    run.PressOk();
  };
  editor->Dispatch(cmd::kTransposeKey);
  EXPECT_FALSE(bar_enabled_inside);
  EXPECT_TRUE(editor->PlayerBar().isEnabled());
  EXPECT_EQ(messages.shown,
            (std::vector<Shown>{{4, 36, MessageStyle::Plain}, {4, 36, MessageStyle::Plain}}));
  const auto after = zym::test::Events(editor->Song(), 0);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const auto [pos, key, length, volume, pan] = before[i];
    // Two OKs of 12 raise a key by 24, but not above 95: key 60 becomes 84 and key 80 becomes 95.
    // Only steps 0 to 15 are in the range, so its end, measure 1, is not included. Events with key
    // 255 stay as they are.
    const int expected = pos < 16 && key != 255 ? std::min(key + 24, 95) : key;
    EXPECT_EQ(std::get<1>(after[i]), expected) << "event " << i;
  }
  EXPECT_EQ(Title(), "demo.zym* - Zymbala 3");
  // Two undos for the two OKs; a single one would leave the first transposition in place.
  editor->Dispatch(cmd::kUndoKey);
  editor->Dispatch(cmd::kUndoKey);
  EXPECT_EQ(zym::test::Events(editor->Song(), 0), before);
}

// A refused OK has to leave no undo step behind, or the user's next Undo would appear to do
// nothing.
TEST_F(EditorTest, AFailedCheckShowsItsMessageAndChangesNothing) {
  Start(DemoSongPath());
  dialogs.edit = [&](DialogModel& model) {
    auto& run = dynamic_cast<RangeDialogRun&>(model);
    run.model.SetField(range_ids::kFromTrack, "9");
    run.PressOk();
  };
  editor->Dispatch(cmd::kCopyKey);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{52, 10, MessageStyle::Plain}}));
  EXPECT_FALSE(Enabled(cmd::kUndo)) << "no undo step";
}

TEST_F(EditorTest, SwapTracksExchangesNotesInstrumentsAndDefaultsAndUndoes) {
  Start(DemoSongPath());
  SongData& song = editor->Song();
  // Gives track 0 a value that can be recognised, so that finding 50 at index 1 shows the defaults
  // were swapped too.
  song.default_volume[0] = 50;
  // Copies, unlike the song reference above, so they still hold the old notes after the swap.
  const auto track0 = zym::test::Events(song, 0);
  const auto track1 = zym::test::Events(song, 1);
  const int instrument0 = song.Track(0).instrument, instrument1 = song.Track(1).instrument;
  dialogs.edit = [&](DialogModel& model) {
    auto& run = dynamic_cast<RangeDialogRun&>(model);
    // The dialog counts tracks from 1, so fields 1 and 2 mean tracks 0 and 1.
    run.model.SetField(range_ids::kSwapLeft, "1");
    run.model.SetField(range_ids::kSwapRight, "2");
    run.PressOk();
  };
  editor->Dispatch(cmd::kSwapTracksKey);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{40, 36, MessageStyle::Plain}}));
  EXPECT_EQ(zym::test::Events(song, 0), track1);
  EXPECT_EQ(song.Track(0).instrument, instrument1);
  EXPECT_EQ(song.default_volume[1], 50);
  editor->Dispatch(cmd::kUndoKey);
  EXPECT_EQ(zym::test::Events(song, 0), track0);
  EXPECT_EQ(song.Track(0).instrument, instrument0);
}

TEST_F(EditorTest, TheQtDialogOpensOverTheSongAndClosesWithEscape) {
  real_dialogs = true;
  Start(DemoSongPath());
  std::string seen;
  // Queued before the dispatch because a modal dialog blocks it. The timer fires in the dialog's
  // own event loop, where the dialog can be found and closed; without the Escape the test would
  // wait there for good.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    seen = dialog->objectName().toStdString();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  editor->Dispatch(cmd::kDeleteRangeKey);
  EXPECT_EQ(seen, "DLGDELETE");
  EXPECT_TRUE(editor->PlayerBar().isEnabled());
}

// The toolbar is hidden first, so each key after that has to work without it being visible. Its
// message line is kept up to date meanwhile.
TEST_F(EditorTest, EditToolbarKeysWorkWhileItIsHiddenAndItsLinesFollow) {
  Start(DemoSongPath());
  editor->Dispatch(cmd::kToggleEditToolbarKey);  // F9: hidden
  EXPECT_EQ(editor->State().edit_toolbar_visible, 0);
  editor->Dispatch(cmd::kFirstKeypadMeasure + 4);  // keypad 2: two measures of the current track
  const Selection& sel = editor->CurrentSelection();
  ASSERT_TRUE(sel.Active());
  EXPECT_EQ(sel.first_step, 0);
  // Two measures of 16 steps are steps 0 to 31. The last step is included in the selection, while
  // the message names the end as measure 2.
  EXPECT_EQ(sel.last_step, 31);
  EXPECT_EQ(editor->EditToolbar().MessageLineText(), "Track 1 from measure 0-2");
  editor->Dispatch(cmd::kDeleteKey);  // Delete: the selection's events go
  for (const auto& e : zym::test::Events(editor->Song(), 0)) EXPECT_GE(std::get<0>(e), 32);
  EXPECT_EQ(editor->EditToolbar().MessageLineText(), "Track 1 from measure 0-2 Deleted.");
  editor->Dispatch(cmd::kUndoKey);
  EXPECT_FALSE(zym::test::Events(editor->Song(), 0).empty());
  // The undo has to bring back the events from the first step on, not just leave the later ones.
  EXPECT_EQ(std::get<0>(zym::test::Events(editor->Song(), 0).front()), 0);

  editor->Dispatch(cmd::kDeselectKey);  // Ctrl+D empties the line
  EXPECT_EQ(editor->EditToolbar().MessageLineText(), "");
  editor->Dispatch(cmd::kToggleEditToolbarKey);
  EXPECT_EQ(editor->State().edit_toolbar_visible, 1);
}

}  // namespace
}  // namespace zym::app::test
