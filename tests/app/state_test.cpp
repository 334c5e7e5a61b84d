/*
 * Checks the recent-file list, the application state and the menu help texts without a window. The
 * list is tested through its entries, its menu texts and a clear that must be confirmed. State
 * changes are read back twice, from the returned value and from a listener that logs each call as
 * a string, so order can be asserted as well as content. The help test joins both halves, as its
 * texts come from a state and a recent list passed in together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/menu_help.h"
#include "app/recent_files.h"
#include "core/message_table.h"
#include "support/recording_messages.h"

namespace zym::app {
namespace {

std::vector<std::string> Names(const RecentFileList& list) {
  return {list.Entries().begin(), list.Entries().end()};
}

// Adds f9 first and f0 last. Since a new path goes on top, f0 lands at position 0 and f9 at
// position 9, so each digit equals its position.
RecentFileList TenFiles() {
  RecentFileList list;
  for (int i = 9; i >= 0; --i) list.Add("/m/f" + std::to_string(i) + ".zym");
  return list;
}

TEST(RecentFiles, NewPathsGoOnTopAndPushTheOldestOut) {
  RecentFileList list = TenFiles();
  EXPECT_EQ(list.Entry(0), "/m/f0.zym");
  EXPECT_EQ(list.Entry(9), "/m/f9.zym");
  list.Add("/m/new.zym");  // the eleventh distinct file
  EXPECT_EQ(list.Entry(0), "/m/new.zym");
  EXPECT_EQ(list.Entry(1), "/m/f0.zym");
  EXPECT_EQ(list.Entry(9), "/m/f8.zym");
}

TEST(RecentFiles, AListedPathMovesUpWithoutRepeating) {
  RecentFileList list = TenFiles();
  list.Add("/m/f4.zym");
  EXPECT_EQ(Names(list), (std::vector<std::string>{
                             "/m/f4.zym", "/m/f0.zym", "/m/f1.zym", "/m/f2.zym", "/m/f3.zym",
                             "/m/f5.zym", "/m/f6.zym", "/m/f7.zym", "/m/f8.zym", "/m/f9.zym"}));
  // Adding the path already on top changes nothing: f0 stays second, with no second f4 pushed in
  // between.
  list.Add("/m/f4.zym");
  EXPECT_EQ(list.Entry(1), "/m/f0.zym");
  list.Add("/m/F4.zym");  // letter case counts
  EXPECT_EQ(list.Entry(1), "/m/f4.zym");
}

// The key shown is the position plus one, modulo ten, so position 9 gets &0. An entry starting
// with "@" counts as empty whatever follows it, and so does a position outside 0 to 9.
TEST(RecentFiles, MenuTextsAndEmptyEntries) {
  RecentFileList list({"/music/theme.zym", "plain&name.zym", "@stale", "/top.zym"});
  EXPECT_EQ(list.MenuText(0), "  &1 theme.zym\tCtrl+Shift+Home");
  EXPECT_EQ(list.MenuText(1), "  &2 plain&name.zym");
  EXPECT_TRUE(list.IsEmpty(2));
  EXPECT_EQ(list.MenuText(2), "  &3 (none)");
  EXPECT_EQ(list.MenuText(3), "  &4 /top.zym");  // a "/" in the first character does not count
  EXPECT_EQ(list.MenuText(9), "  &0 (none)");
  EXPECT_TRUE(list.IsEmpty(-1));
  EXPECT_TRUE(list.IsEmpty(10));
}

TEST(RecentFiles, ClearAsksFirst) {
  RecentFileList list = TenFiles();
  RecordingMessages messages;
  int refreshed = 0;
  // Only the first question is cancelled; the second call goes through and empties the list.
  messages.Answer(MessageButton::Cancel);
  EXPECT_FALSE(ClearRecentFiles(list, messages, [&] { ++refreshed; }));
  EXPECT_EQ(list.Entry(0), "/m/f0.zym");
  EXPECT_TRUE(ClearRecentFiles(list, messages, [&] { ++refreshed; }));
  for (int p = 0; p < kRecentCount; ++p) EXPECT_EQ(list.Entry(p), "@");
  EXPECT_EQ(refreshed, 1);
  using S = RecordingMessages::Shown;
  // Each call shows two messages, the question and then an outcome: 3 after the cancel, 26 after
  // the clear. The refresh callback ran only for the latter.
  EXPECT_EQ(messages.shown, (std::vector<S>{{35, 7, MessageStyle::Confirm},
                                            {3, 36, MessageStyle::Plain},
                                            {35, 7, MessageStyle::Confirm},
                                            {26, 36, MessageStyle::Plain}}));
}

// Puts all three kinds of notification into one vector, so their relative order is kept.
struct RecordingState : AppStateListener {
  std::vector<std::string> calls;
  void PreferenceChanged(Pref p, int32_t v) override {
    calls.push_back(std::string(InfoOf(p).key) + "=" + std::to_string(v));
  }
  void TitleChanged(const std::string& t) override { calls.push_back("title " + t); }
  void EditToolbarShown(bool shown) override { calls.push_back(shown ? "show" : "hide"); }
};

// The title drops the folder and puts the asterisk right after the file name. UpdateTitle also
// stores its argument in the modified flag and tells the listener.
TEST(AppState, TitleShowsTheFileNameAndTheModifiedMark) {
  RecordingState rec;
  AppState state;
  state.listener = &rec;
  EXPECT_EQ(state.UpdateTitle(false), "Untitled - Zymbala 3");
  state.current_file_name = "/music/theme.zym";
  EXPECT_EQ(state.UpdateTitle(true), "theme.zym* - Zymbala 3");
  EXPECT_TRUE(state.modified);
  EXPECT_EQ(state.UpdateTitle(false), "theme.zym - Zymbala 3");
  EXPECT_EQ(rec.calls.back(), "title theme.zym - Zymbala 3");
  EXPECT_EQ(WindowTitle("plain.zym", true), "plain.zym* - Zymbala 3");
}

// kToggle stores one minus the old value, any other number is stored as given, and every nonzero
// value counts as on. The edit toolbar starts visible, so two toggles log "hide" and then "show".
TEST(AppState, SettersToggleOrStoreAndTellTheShell) {
  RecordingState rec;
  AppState state;
  state.listener = &rec;
  EXPECT_EQ(state.SetPreference(Pref::GridMode, kToggle), 1);
  EXPECT_EQ(state.SetPreference(Pref::GridMode, kToggle), 0);
  EXPECT_EQ(state.SetPreference(Pref::Metronome, 2), 2);
  EXPECT_TRUE(state.IsOn(Pref::Metronome));
  EXPECT_EQ(state.SetPreference(Pref::Metronome, kToggle), -1);  // 1 - 2, still on
  EXPECT_TRUE(state.IsOn(Pref::Metronome));
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"GridMode=1", "GridMode=0", "Metronome=2", "Metronome=-1"}));
  state.ToggleEditToolbar();
  state.ToggleEditToolbar();
  EXPECT_EQ(rec.calls.back(), "show");
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], "hide");
}

TEST(AppState, StartUpAppliesEveryFlagAutosaveFirst) {
  RecordingState rec;
  AppState state;
  state.listener = &rec;
  Settings s = DefaultSettings(2026);
  s.preferences[Index(Pref::DrawDouble)] = 0;
  s.copy_window_show = 0;
  ApplySettings(state, s);
  // Has to be an ASSERT: the fixed indexes below, up to 11, would read past the end of a shorter
  // log.
  ASSERT_EQ(rec.calls.size(), 13u);
  EXPECT_EQ(rec.calls.front(), "autosave=0");
  EXPECT_EQ(rec.calls[1], "GridMode=0");
  EXPECT_EQ(rec.calls[3], "DrawDouble=0");
  EXPECT_EQ(rec.calls[11], "SmoothScroll=1");
  EXPECT_EQ(rec.calls.back(), "EditWhilePlaying=0");
  EXPECT_EQ(state.edit_toolbar_visible, 0);

  // Changed after the settings were applied, so the stored 0 must come from the live state. The
  // toolbar's 0 makes the full trip from settings to state and back.
  state.SetPreference(Pref::QuitMessage, 0);
  Settings out;
  StoreState(state, out);
  EXPECT_EQ(out.preferences[Index(Pref::QuitMessage)], 0);
  EXPECT_EQ(out.copy_window_show, 0);
}

TEST(AppState, WhatEachFlagAsksOfTheEditor) {
  for (const PrefInfo& p : AllPrefs()) {
    const bool redraws = p.pref == Pref::DragMode || p.pref == Pref::DrawDouble ||
                         p.pref == Pref::EnablePressNoteStretch ||
                         p.pref == Pref::SlideOverlapNoteMode;
    EXPECT_EQ(p.redraws_score, redraws) << p.key;
    EXPECT_EQ(p.shows_indicators, p.pref != Pref::NoteEnlarge) << p.key;
    EXPECT_NE(p.menu_command, 0) << p.key;
    // Compares addresses, so the loop must bind by reference; a copy would never match. It also
    // fails if two flags share a menu command, since the lookup can return only one of them.
    EXPECT_EQ(PrefOfCommand(p.menu_command), &p);
  }
  // The numbers come from the menu table's check marks.
  EXPECT_EQ(InfoOf(Pref::DrawDouble).menu_command, 40121);
  EXPECT_EQ(InfoOf(Pref::Autosave).menu_command, 40255);
  EXPECT_EQ(InfoOf(Pref::EditWhilePlaying).menu_command, 40294);
}

// For an unused recent position the help gives the raw "@", where the menu text says "(none)". An
// item without help, or an id of 0, gives an empty string.
TEST(MenuHelp, TextsByItem) {
  AppState state;
  RecentFileList recent({"/music/a.zym"});
  EXPECT_EQ(MenuHelpText(40008, state, recent), "Goodbye!");
  EXPECT_EQ(MenuHelpText(40016, state, recent), "Untitled");
  EXPECT_EQ(MenuHelpText(40124, state, recent), "/music/a.zym");
  EXPECT_EQ(MenuHelpText(40125, state, recent), "@");
  EXPECT_EQ(MenuHelpText(40265, state, recent), "*Please be careful when using it.");
  EXPECT_EQ(MenuHelpText(40190, state, recent), MessageText(86));
  EXPECT_EQ(MenuHelpText(40011, state, recent), "");  // New has no help line
  EXPECT_EQ(MenuHelpText(0, state, recent), "");
}

}  // namespace
}  // namespace zym::app
