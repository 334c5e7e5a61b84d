/*
 * Builds a CommandMenu on a real main window and checks its menus, its shortcuts and which
 * commands get through to the handler. The fixture's handler stores each call as a pair of the
 * command and the number that asked for it, so a test can tell an item from its key although both
 * run one command. Commands enter by triggering an action, by a key click or by Dispatch, and the
 * tests then compare the whole list of calls, which also shows what was refused. Tests that click
 * keys must call Activate first, as shortcuts need an active window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <set>
#include <vector>

#include "app/commands/command_ids.h"
#include "app/qt/command_menu.h"

namespace zym::app {
namespace {

// A main window with the whole menu; records what reaches the handler.
struct MenuFixture : ::testing::Test {
  MenuFixture() {
    menu = new CommandMenu(window.menuBar(), &window, [this](const CommandInfo& c) {
      calls.push_back({c.command, c.number});
    });
    window.resize(600, 400);
  }
  // The ASSERT leaves only this function: when the window never becomes active the test is marked
  // failed, but its remaining lines still run.
  void Activate() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QAction* Item(int command) { return menu->ItemAction(command); }

  QMainWindow window;
  CommandMenu* menu;
  std::vector<std::pair<int, int>> calls;
};

TEST_F(MenuFixture, BuildsTheMenuBarWithNumbersKeysAndGraying) {
  const QList<QAction*> top = window.menuBar()->actions();
  ASSERT_EQ(top.size(), 9);
  EXPECT_EQ(top[0]->text(), "&File");
  // The "|" is a disabled entry of the bar itself and has no place in TopMenus(). From here on the
  // two indexes differ by one: Operations is 6 on the bar but TopMenus()[5].
  EXPECT_EQ(top[5]->text(), "|");
  EXPECT_FALSE(top[5]->isEnabled());
  EXPECT_EQ(top[8]->text(), "&Help");

  EXPECT_EQ(Item(40006)->text(), "Save &As...\tCtrl+Shift+S");
  EXPECT_EQ(Item(40006)->data().toInt(), 40006);
  EXPECT_EQ(Item(40006)->objectName(), "40006");
  // The item only shows its key, as text after the tab. The working shortcut sits on a separate
  // action with a number of its own, here 40024 for item 40006.
  EXPECT_EQ(menu->KeyAction(40024)->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(menu->KeyAction(40024)->shortcutContext(), Qt::ApplicationShortcut);
  EXPECT_FALSE(Item(cmd::kUndo)->isEnabled());  // Undo starts grayed
  EXPECT_TRUE(Item(cmd::kThemesDialog)->isEnabled());
  EXPECT_TRUE(menu->KeyAction(cmd::kHelpWindowKey)->isEnabled());
  EXPECT_TRUE(Item(cmd::kMetronome)->isCheckable());

  // File: New, Open, Import MIDI, -, Save, Save As, -, Export, MIDI, Audio, -, Recent Files,
  // ten entries, -, Quit.
  const QList<QAction*> file = menu->TopMenus()[0]->actions();
  // Counting from 0, the Recent Files header is 11, its ten entries are 12 to 21, the separator is
  // 22 and Quit is 23.
  ASSERT_EQ(file.size(), 24);
  EXPECT_EQ(file[2]->text(), "&Import MIDI...");
  EXPECT_EQ(file[2]->data().toInt(), 40292);
  EXPECT_TRUE(file[3]->isSeparator());
  EXPECT_EQ(file[7]->text(), "Export");
  EXPECT_FALSE(file[7]->isEnabled());
  EXPECT_EQ(file[9]->text(), "  Audio File (&U)...");
  EXPECT_EQ(file[9]->data().toInt(), 40293);
  EXPECT_TRUE(file[10]->isSeparator());
  EXPECT_EQ(file[23]->text(), "&Quit");

  // The Change Resolution popup inside Operations.
  QMenu* resolution = nullptr;
  for (QAction* a : menu->TopMenus()[5]->actions())
    if (a->menu()) resolution = a->menu();
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->title(), "&Change Resolution");
  EXPECT_EQ(resolution->actions().size(), 6);
}

TEST_F(MenuFixture, EveryKeyIsOneKeySequence) {
  for (const KeyCommand& k : KeyCommandTable()) {
    const QKeySequence seq(QString::fromStdString(k.key));
    // A text that Qt reads as several chords would need several presses in a row, so each key must
    // parse to exactly one.
    EXPECT_EQ(seq.count(), 1) << k.key;
    EXPECT_NE(seq[0].key(), Qt::Key_unknown) << k.key;
  }
  // Two actions with one key would both stay silent.
  std::set<QString> keys;
  // insert reports false in its second value when the text is already in the set. Two actions
  // without a shortcut would collide too, both having an empty text.
  for (QAction* a : window.actions())
    EXPECT_TRUE(keys.insert(a->shortcut().toString()).second)
        << a->shortcut().toString().toStdString();
  // Only the keypad modifier tells this plus from the one on the main keyboard.
  EXPECT_EQ(menu->KeyAction(40176)->shortcut()[0].keyboardModifiers(), Qt::KeypadModifier);
  EXPECT_EQ(menu->KeyAction(40176)->shortcut()[0].key(), Qt::Key_Plus);
}

TEST_F(MenuFixture, ItemAndKeyReachOneHandler) {
  Activate();
  Item(40007)->trigger();
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_3);                     // track "3"
  QTest::keyClick(&window, Qt::Key_3, Qt::ShiftModifier);  // mute "3"
  QTest::keyClick(&window, Qt::Key_F7);
  QTest::keyClick(&window, Qt::Key_Plus, Qt::KeypadModifier);
  // Triggering the item gives 40007 for both numbers, while Ctrl+O gives the same command with its
  // key's number 40022. The pairs stand in the order of the six inputs above.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{40007, 40007},
                                                     {40007, 40022},
                                                     {40030, 40030},
                                                     {40077, 40077},
                                                     {40282, 40284},
                                                     {40176, 40176}}));
}

TEST_F(MenuFixture, GrayedItemsAndHeadersDoNotRun) {
  // Of the first three dispatches only the key's gets through. Undo runs by its own number once it
  // is ungrayed, and Themes runs once, because the dispatch made while it is grayed is dropped.
  menu->Dispatch(cmd::kUndo);     // grayed
  menu->Dispatch(cmd::kUndoKey);  // its key still runs, as the key has a number of its own
  menu->Dispatch(cmd::kPreferencesHeader);
  menu->SetGrayed(cmd::kUndo, false);
  menu->Dispatch(cmd::kUndo);
  menu->SetGrayed(cmd::kThemesDialog, true);
  EXPECT_FALSE(Item(cmd::kThemesDialog)->isEnabled());
  menu->Dispatch(cmd::kThemesDialog);
  menu->SetGrayed(cmd::kThemesDialog, false);
  menu->Dispatch(cmd::kThemesDialog);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{cmd::kUndo, cmd::kUndoKey},
                                                     {cmd::kUndo, cmd::kUndo},
                                                     {cmd::kThemesDialog, cmd::kThemesDialog}}));
}

TEST_F(MenuFixture, PlaybackRefusesAllButItsCommands) {
  bool playing = true;
  // The query is asked at each dispatch rather than stored as an answer: changing the captured
  // variable below is enough to let Quit, refused as 40008 in the loop, run at the end.
  menu->SetPlayingQuery([&] { return playing; });
  for (int number : {40022, 40008, 40137, 40112, 40114, 40124, 40283, 40105, 40090}) {
    // A grayed item would be refused in any case, so 40124 is ungrayed to let the playback rule
    // alone decide.
    menu->SetGrayed(40124, false);
    menu->Dispatch(number);
  }
  // Four of the nine numbers pass. 40105 arrives as command 40104, so the pair again differs where
  // a number stands for another command.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{
                       {40124, 40124}, {40283, 40283}, {40104, 40105}, {40090, 40090}}));
  playing = false;
  menu->Dispatch(cmd::kQuit);
  EXPECT_EQ(calls.back(), (std::pair{40008, 40008}));
}

TEST_F(MenuFixture, CheckMarksFollowTheSetterNotTheClick) {
  // Qt flips a checkable action when it is triggered, yet the mark must still be off afterwards;
  // the handler is called all the same.
  Item(40289)->trigger();
  EXPECT_FALSE(Item(40289)->isChecked());
  EXPECT_EQ(calls.back().first, 40289);
  PreferenceValues values = DefaultPreferences();
  // A value of 2 must show as a check mark just as 1 would.
  values[Index(Pref::Metronome)] = 2;
  menu->ShowPreferences(values);
  EXPECT_TRUE(Item(40289)->isChecked());
  EXPECT_TRUE(Item(40121)->isChecked());   // DrawDouble defaults on
  EXPECT_FALSE(Item(40114)->isChecked());  // GridMode defaults off
}

TEST_F(MenuFixture, RecentItemsShowTheListAndMenusSwitchOffForPlayback) {
  // The path is shown by its file name alone, and "@" stands for an empty place, which reads
  // "(none)" and is grayed.
  RecentFileList recent({"/music/theme.zym", "@"});
  menu->ShowRecent(recent);
  EXPECT_EQ(Item(40124)->text(), "  &1 theme.zym\tCtrl+Shift+Home");
  EXPECT_TRUE(Item(40124)->isEnabled());
  EXPECT_EQ(Item(40125)->text(), "  &2 (none)");
  EXPECT_FALSE(Item(40125)->isEnabled());

  menu->SetMenusEnabled(false);
  const QList<QAction*> top = window.menuBar()->actions();
  for (int i = 0; i < top.size(); ++i) EXPECT_FALSE(top[i]->isEnabled()) << i;
  menu->SetMenusEnabled(true);
  // Switching the menus back on must not enable the "|" entry at 5, which is disabled at all
  // times.
  for (int i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]->isEnabled(), i != 5) << i;
}

TEST_F(MenuFixture, HighlightNamesTheItemAndClearsOnPopupsAndClose) {
  std::vector<int> seen;
  menu->SetHighlightSink([&](int c) { seen.push_back(c); });
  QMenu* operations = menu->TopMenus()[5];
  // The signals are emitted by hand, so no popup has to open under a mouse. An item reports its
  // number, while an entry that opens a submenu and the closing of the menu each report 0.
  // Operations holds one submenu, hence exactly two zeros.
  Q_EMIT operations->hovered(Item(40049));
  for (QAction* a : operations->actions())
    if (a->menu()) Q_EMIT operations->hovered(a);
  Q_EMIT operations->aboutToHide();
  EXPECT_EQ(seen, (std::vector<int>{40049, 0, 0}));
}

}  // namespace
}  // namespace zym::app
