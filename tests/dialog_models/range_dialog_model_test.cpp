// The range edit dialogs' model: reading typed tracks and numbers, pre-filling, and
// validation in its order.
#include "dialog_models/range_dialog_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/list_check.h"
#include "range_dialog_fixture.h"

namespace zym::range_dialog_test {
namespace {

TEST(RangeDialogReaders, ParseTrackLetter) {
  // Only the first character after leading white space counts, so "12" is track 0 and "Qx" track
  // 8. The result is a zero-based track, or 99 for text that names none. The last case starts with
  // a byte above 127, which is negative where char is signed, and must give 99 too.
  const std::vector<std::pair<std::string, int>> cases = {
      {"1", 0},    {"8", 7},    {"Q", 8},   {"q", 8},  {"w", 9},   {"E", 10},
      {"r", 11},   {"T", 12},   {"y", 13},  {"U", 14}, {"i", 15},  {"I", 15},
      {"  e", 10}, {"\tR", 11}, {"Qx", 8},  {"12", 0}, {"9", 99},  {"0", 99},
      {"", 99},    {"   ", 99}, {"x1", 99}, {"A", 99}, {"-1", 99}, {"\xc3\xa9", 99},
  };
  for (const auto& [text, track] : cases) EXPECT_EQ(ParseTrackLetter(text), track) << text;
}

TEST(RangeDialogReaders, ReadDialogNumberTakesThreeCharacters) {
  // The cut to three characters comes before the reading, and signs and spaces use up places:
  // "-123" is read as "-12" and "  12" as "  1". Results therefore stay between -99 and 999. Text
  // that does not start with a number gives 0, so an empty field and a typed zero read alike.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},     {"0", 0},     {"7", 7},      {"42", 42}, {"999", 999}, {"1234", 123},
      {"-5", -5},  {"-12", -12}, {"-123", -12}, {"+3", 3},  {"1a", 1},    {"1a2", 1},
      {"a1", 0},   {"abc", 0},   {"-", 0},      {"- 5", 0}, {" 12", 12},  {"  12", 1},
      {"   5", 0}, {"0x5", 0},   {"007", 7},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadDialogNumber(text), value) << text;
}

TEST(RangeDialogReaders, ResourceNamesAndTitles) {
  const std::vector<std::tuple<Kind, std::string_view, std::string_view>> cases = {
      {Kind::kCopy, "DLGCOPY", "Copy"},
      {Kind::kBulkCopy, "DLGCOPY2", "Bulk Copy"},
      {Kind::kPan, "DLGPAN", "Edit Pan"},
      {Kind::kVolume, "DLGVOLUME", "Edit Volume"},
      {Kind::kTranspose, "DLGTRANS", "Transpose"},
      {Kind::kDelete, "DLGDELETE", "Delete"},
      {Kind::kSwap, "DLGSWAP", "Swap Tracks"},
  };
  for (const auto& [kind, name, title] : cases) {
    EXPECT_EQ(ResourceName(kind), name);
    EXPECT_EQ(WindowTitle(kind), title);
  }
}

TEST(RangeDialogReaders, EachDialogsMnemonicsAreDistinct) {
  for (Kind kind : {Kind::kCopy, Kind::kBulkCopy, Kind::kPan, Kind::kDelete, Kind::kSwap}) {
    std::set<char> seen;
    for (const RangeControl& c : RangeDialogControls(kind)) {
      const size_t amp = c.label.find('&');
      // Controls without an ampersand have no mnemonic and cannot clash.
      if (amp == std::string_view::npos) continue;
      // A label ending in an ampersand has no letter to read, so the test stops before indexing
      // past its end.
      ASSERT_LT(amp + 1, c.label.size()) << c.label;
      // Case is folded because a mnemonic key works the same in either case; "&C" and "&c" would
      // clash.
      const char key = static_cast<char>(std::tolower(c.label[amp + 1]));
      EXPECT_TRUE(seen.insert(key).second) << ResourceName(kind) << " " << c.label;
    }
  }
}

// The expected fields are compared as a whole map, so a case has to list each field of its dialog,
// the empty ones included.
struct PrefillCase {
  Kind kind;
  bool selected;
  Fields fields;
};

TEST_F(RangeDialogTest, PrefillWithAndWithoutSelection) {
  // Current track "4"; the selection on "E" covers steps 20 to 52 at 16 steps a measure:
  // first measure 1, step 4 in it; the step after the end is measure 3, step 5.
  const std::vector<PrefillCase> cases = {
      {Kind::kCopy,
       false,
       {{1026, "4"},
        {1027, "5"},
        {1028, "0"},
        {1020, ""},
        {1021, "0"},
        {1005, "4"},
        {1022, ""},
        {1023, "0"},
        {1025, "1"}}},
      {Kind::kCopy,
       true,
       {{1026, "E"},
        {1027, "1"},
        {1028, "4"},
        {1020, "3"},
        {1021, "5"},
        {1005, "4"},
        {1022, ""},
        {1023, "0"},
        {1025, "1"}}},
      {Kind::kBulkCopy,
       false,
       {{1027, "5"}, {1028, "0"}, {1020, ""}, {1021, "0"}, {1022, ""}, {1023, "0"}, {1025, "1"}}},
      {Kind::kBulkCopy,
       true,
       {{1027, "1"}, {1028, "4"}, {1020, "3"}, {1021, "5"}, {1022, ""}, {1023, "0"}, {1025, "1"}}},
      {Kind::kPan, false, {{1032, "4"}, {1033, ""}, {1022, ""}, {1004, "1"}}},
      {Kind::kVolume, true, {{1032, "4"}, {1033, "1"}, {1022, "3"}, {1004, "1"}}},
      {Kind::kTranspose, false, {{1032, "4"}, {1033, ""}, {1022, ""}, {1004, "1"}}},
      {Kind::kTranspose, true, {{1032, "4"}, {1033, "1"}, {1022, "3"}, {1004, "1"}}},
      {Kind::kDelete, false, {{1004, "4"}, {1018, ""}, {1019, ""}}},
      {Kind::kDelete, true, {{1004, "4"}, {1018, "1"}, {1019, "3"}}},
      {Kind::kSwap, false, {{1026, "4"}, {1005, "4"}}},
      {Kind::kSwap, true, {{1026, "E"}, {1005, "4"}}},
  };
  // Tracks are zero-based here: 3 is shown as "4", and the selection's track 10 as "E".
  song->current_track = 3;
  for (const PrefillCase& c : cases) {
    SCOPED_TRACE(std::string(ResourceName(c.kind)) + (c.selected ? " selected" : " none"));
    // The selection is set again for each case, since the fixture's sel would otherwise carry over
    // from the case before.
    if (c.selected)
      Select(10, 20, 52);
    else
      sel = Selection{};
    const RangeDialogModel model = Open(c.kind);
    // Gathered by walking the dialog's own controls, so a field that is added, dropped or
    // renumbered shows up as a difference and not just a wrong value.
    Fields shown;
    for (const RangeControl& control : RangeDialogControls(c.kind))
      if (control.type == RangeControlType::kField) shown[control.id] = model.Field(control.id);
    EXPECT_EQ(shown, c.fields);
    EXPECT_EQ(model.Direction(), RangeDirection::kUp);
    // Boxes start ticked in the dialogs without track boxes too, as the model answers for each
    // track whatever its kind.
    for (int t = 0; t < kTrackCount; ++t) EXPECT_TRUE(model.Ticked(t)) << t;
    EXPECT_FALSE(model.HasField(9999));
  }
}

TEST_F(RangeDialogTest, BulkCopyButtonsSetTheBoxes) {
  song->current_track = 12;
  RangeDialogModel model = Open(Kind::kBulkCopy);
  // All boxes are ticked on opening, so this has to clear the other fifteen as well as keep track
  // 12.
  model.TickCurrent();
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(model.Ticked(t), t == 12) << t;
  // A second tick makes the boxes a mixture, so TickAll is tried on more than a single ticked
  // track.
  model.SetTicked(3, true);
  model.TickAll();
  for (int t = 0; t < kTrackCount; ++t) EXPECT_TRUE(model.Ticked(t)) << t;
}

// Typed holds only the fields that differ from the valid set of that dialog. Text and caption are
// the message numbers expected back, both 0 where the dialog refuses without a message.
struct FailCase {
  const char* what;
  Kind kind;
  Fields typed;
  int text;
  int caption;
};

TEST_F(RangeDialogTest, ValidationStopsAtTheFirstFailureAndChangesNothing) {
  // Valid fields for each dialog; each case changes some of them.
  const std::map<Kind, Fields> valid = {
      {Kind::kCopy,
       {{1026, "1"},
        {1027, "0"},
        {1028, "0"},
        {1020, "1"},
        {1021, "0"},
        {1005, "2"},
        {1022, "4"},
        {1023, "0"},
        {1025, "1"}}},
      {Kind::kBulkCopy,
       {{1027, "0"}, {1028, "0"}, {1020, "1"}, {1021, "0"}, {1022, "4"}, {1023, "0"}, {1025, "1"}}},
      {Kind::kPan, {{1032, "1"}, {1033, "0"}, {1022, "1"}, {1004, "1"}}},
      {Kind::kVolume, {{1032, "1"}, {1033, "0"}, {1022, "1"}, {1004, "1"}}},
      {Kind::kTranspose, {{1032, "1"}, {1033, "0"}, {1022, "1"}, {1004, "1"}}},
      {Kind::kDelete, {{1004, "1"}, {1018, "0"}, {1019, "1"}}},
      {Kind::kSwap, {{1026, "1"}, {1005, "2"}}},
  };
  // Many cases break two fields at once, and the message tells which check ran first. With times
  // "0" and track "9", 49 shows that times are checked before the tracks. A copy checks times,
  // from track, to track, the range's beats, the destination beat and then the range. Its range
  // must be longer than one step: measure 0 step 0 to measure 0 step 1 gives 48. A destination
  // measure of -1 would start at step -16.
  const std::vector<FailCase> cases = {
      {"times before the track", Kind::kCopy, {{1025, "0"}, {1026, "9"}}, 49, 10},
      {"negative times", Kind::kCopy, {{1025, "-2"}}, 49, 10},
      {"from track before to track", Kind::kCopy, {{1026, "9"}, {1005, ""}}, 52, 10},
      {"empty from track", Kind::kCopy, {{1026, ""}}, 52, 10},
      {"to track before the beats", Kind::kCopy, {{1005, "x"}, {1028, "16"}}, 56, 10},
      {"from beat", Kind::kCopy, {{1028, "16"}, {1021, "16"}}, 50, 10},
      {"to beat shares the message", Kind::kCopy, {{1021, "16"}, {1023, "16"}}, 50, 10},
      {"dest beat before the range", Kind::kCopy, {{1023, "16"}, {1020, "0"}}, 55, 10},
      {"one step", Kind::kCopy, {{1020, "0"}, {1021, "1"}}, 48, 10},
      {"reversed", Kind::kCopy, {{1027, "2"}, {1020, "1"}}, 48, 10},
      {"lands before step 0", Kind::kCopy, {{1022, "-1"}}, 48, 10},
      {"bulk times", Kind::kBulkCopy, {{1025, "0"}, {1028, "16"}}, 49, 10},
      {"bulk from beat", Kind::kBulkCopy, {{1028, "16"}, {1021, "16"}}, 50, 10},
      {"bulk to beat", Kind::kBulkCopy, {{1021, "16"}, {1023, "16"}}, 50, 10},
      {"bulk dest beat", Kind::kBulkCopy, {{1023, "16"}, {1020, "0"}}, 55, 10},
      {"bulk one step", Kind::kBulkCopy, {{1020, "0"}, {1021, "1"}}, 48, 10},
      {"pan track before range", Kind::kPan, {{1032, "9"}, {1022, "0"}}, 57, 16},
      {"pan empty track", Kind::kPan, {{1032, ""}}, 57, 16},
      {"pan empty range", Kind::kPan, {{1033, "2"}, {1022, "2"}}, 53, 16},
      {"volume track", Kind::kVolume, {{1032, "0"}}, 57, 23},
      {"volume range", Kind::kVolume, {{1022, "0"}}, 53, 23},
      {"transpose track", Kind::kTranspose, {{1032, "z"}}, 57, 22},
      {"transpose range", Kind::kTranspose, {{1033, "3"}, {1022, "1"}}, 53, 22},
      {"delete track is silent", Kind::kDelete, {{1004, "9"}, {1018, "2"}, {1019, "2"}}, 0, 0},
      {"delete range", Kind::kDelete, {{1018, "2"}, {1019, "2"}}, 53, 21},
      {"swap left before right", Kind::kSwap, {{1026, "9"}, {1005, "9"}}, 15, 20},
      {"swap right", Kind::kSwap, {{1005, ""}}, 18, 20},
  };
  // The tracks need some events, or an unwanted copy, delete or swap could pass unnoticed.
  AppendEvent(*song, 0, 0, 40, 4);
  AppendEvent(*song, 0, 8, 41, 4);
  AppendEvent(*song, 1, 4, 42, 4);
  const auto events = AllEvents();
  const SongInfo info = song->info;
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new model filled with valid values before its own are typed over them, so
    // faults from one case do not reach the next.
    RangeDialogModel model = Open(c.kind, valid.at(c.kind));
    for (const auto& [id, text] : c.typed) model.SetField(id, text);
    const DialogNotice notice = model.Ok(host);
    EXPECT_EQ(notice.text, c.text);
    EXPECT_EQ(notice.caption, c.caption);
    EXPECT_FALSE(notice.applied);
    // A refused OK must not take a snapshot, or the user would get an undo step that changes
    // nothing.
    EXPECT_EQ(host.snapshots, 0);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_TRUE(host.rebuilt.empty());
    EXPECT_EQ(AllEvents(), events);
    EXPECT_EQ(song->info, info);
    // The typed text stays in the fields, so the user can correct it and press OK again.
    for (const auto& [id, text] : c.typed) EXPECT_EQ(model.Field(id), text) << "input kept";
  }
}

// The text number also tells the outcome: in these cases 8 means the copy was made and 49 that it
// was refused.
struct PoolCase {
  const char* what;
  Kind kind;
  std::string dest_measure;
  std::string times;
  int text;
  size_t events_after;  // on track 0
};

TEST_F(RangeDialogTest, ACopyThatCannotFitIsRefusedBeforeAnythingChanges) {
  // A track has room for 4096 records. With 8 in use, 511 copies of 8 events add 4088 and fill it
  // exactly, while 512 would need 4096 more. Copied onto measure 0, the original 8 are cleared
  // first, so 512 copies fit. In the bulk case track 1 would need only 512 records, but track 0
  // cannot fit, so neither is changed.
  const std::vector<PoolCase> cases = {
      {"fills the pool exactly", Kind::kCopy, "8", "511", 8, 4096},
      {"one copy too many", Kind::kCopy, "8", "512", 49, 8},
      {"onto itself the cleared records count", Kind::kCopy, "0", "512", 8, 4096},
      {"bulk: one track that cannot fit stops all", Kind::kBulkCopy, "8", "512", 49, 8},
  };
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Track 0 holds 8 events in measure 0, so 4088 records are free; track 1 holds one.
    song = NewSong();
    // Eight events, on steps 0, 2, 4 and so on up to 14, all within the measure that is copied.
    for (int p = 0; p < 16; p += 2) AppendEvent(*song, 0, p, 40, 1);
    AppendEvent(*song, 1, 0, 40, 1);
    // The fixture's host still refers to the song that was just replaced, so each case needs a
    // host of its own, which also starts its counts at 0.
    FakeHost fresh(*song);
    const auto before = AllEvents();
    Fields typed = {{1027, "0"}, {1028, "0"},    {1020, "1"}, {1021, "0"}, {1022, c.dest_measure},
                    {1023, "0"}, {1025, c.times}};
    // Copy names its two tracks in fields, here the same one. Bulk Copy has no such fields and
    // goes by the boxes, which are all ticked on opening.
    if (c.kind == Kind::kCopy) typed.insert({{1026, "1"}, {1005, "1"}});
    RangeDialogModel model(c.kind, *song, sel, "0");
    for (const auto& [id, text] : typed) model.SetField(id, text);
    const DialogNotice notice = model.Ok(fresh);
    EXPECT_EQ(notice.text, c.text);
    EXPECT_EQ(Events(*song, 0).size(), c.events_after);
    // The lists are checked after refused copies as well as after those that fill the track.
    EXPECT_EQ(CheckSongLists(*song), "");
    if (c.text == 8) {
      EXPECT_EQ(fresh.snapshots, 1);
    } else {
      EXPECT_EQ(notice.caption, 10);
      EXPECT_EQ(fresh.snapshots, 0);
      // Compares each track's events, so a bulk copy that wrote to track 1 before finding track 0
      // too full would fail here.
      EXPECT_EQ(AllEvents(), before);
    }
  }
}

}  // namespace
}  // namespace zym::range_dialog_test
