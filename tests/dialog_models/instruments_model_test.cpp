// The instruments dialog's model: the lists as they open, every choice rebuilding and
// previewing its track's voice while the song keeps its values, the picture's picks, the
// layouts, and Save, Cancel and reset with the voices and the undo step they leave.
#include "dialog_models/instruments_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/edit_history.h"
#include "support/song_fixtures.h"
#include "view/wave_picture.h"

namespace zym {
namespace {

// Records each call as text ("melody 2 34 0", "preview 36 2 1000 240") and keeps the voices
// as the engine would then have them.
struct RecordingHost : InstrumentsHost {
  explicit RecordingHost(SongData& s) : song(s) {}
  static std::string N(int v) { return std::to_string(v); }

  void StopAllNotes() override { calls.push_back("stop"); }
  void MakeMelodyVoice(int t, int w, int p) override {
    calls.push_back("melody " + N(t) + " " + N(w) + " " + N(p));
    voices[t] = {w, p};
  }
  // A drum voice is numbered from 0 within the drum tracks, so voice 0 is stored under track
  // kMelodyTracks. Its pipi is stored as 0, which ExpectVoicesAsSong does not compare for drum
  // tracks.
  void RebuildDrumVoice(int d, int i) override {
    calls.push_back("drum " + N(d) + " " + N(i));
    voices[kMelodyTracks + d] = {i, 0};
  }
  void PreviewNote(int k, int t, int f, int ms) override {
    calls.push_back("preview " + N(k) + " " + N(t) + " " + N(f) + " " + N(ms));
  }
  void PianoNoteOn(int k, int t, int f, int pair) override {
    calls.push_back("piano " + N(k) + " " + N(t) + " " + N(f) + " " + N(pair));
  }
  // Takes a real snapshot as well as logging the call, so a test can undo a Save. The zym:: prefix
  // is needed: inside this method the plain name finds the member, which takes no argument.
  void TakeSnapshot() override {
    calls.push_back("snapshot");
    zym::TakeSnapshot(song);
  }
  void ShowMessage(int text, int caption) override {
    calls.push_back("message " + N(text) + " " + N(caption));
  }

  // Every voice agrees with the song's instrument (and pipi on melody tracks).
  void ExpectVoicesAsSong() const {
    for (int t = 0; t < kTrackCount; ++t) {
      SCOPED_TRACE(t);
      // Stops the check at a track with no recorded voice, because voices.at would throw for it.
      ASSERT_TRUE(voices.count(t));
      const TrackInfo& info = song.Track(t);
      EXPECT_EQ(voices.at(t).first, info.instrument);
      if (IsMelodyTrack(t)) {
        EXPECT_EQ(voices.at(t).second, info.pipi);
      }
    }
  }
  // Compares whole strings, so a call counts only when its arguments match too.
  long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  // Refers to the fixture's song and does not own it, so the song has to outlive the host.
  SongData& song;
  std::vector<std::string> calls;
  std::map<int, std::pair<int, int>> voices;  // track -> (instrument, pipi)
};

// The client point of waveform n's cell, a few pixels inside it.
std::pair<int, int> CellPoint(const InstrumentsModel& model, int waveform) {
  // WaveCell is relative to the picture, while ClickAt takes client coordinates, so the picture's
  // own corner is added to the cell's.
  const Rect cell = WaveCell(waveform), picture = model.PicturePlace();
  return {picture.left + cell.left + 5, picture.top + cell.top + 5};
}

class InstrumentsModelTest : public ::testing::Test {
 protected:
  // The song is edited before it is copied to `before`, so the copy holds these values too and
  // "unchanged" in the tests means equal to this prepared song.
  InstrumentsModelTest() {
    // Gives track 0 the same waveform as track 1, so two lists open on one row.
    song->Track(0).instrument = 11;
    song->Track(2).pipi = 1;
    song->Track(3).freq = 1200;
    before = song->info;
    // The voices as the engine holds them before the dialog opens.
    for (int t = 0; t < kTrackCount; ++t)
      host.voices[t] = {song->Track(t).instrument, song->Track(t).pipi};
  }
  // Opens the dialog anew on the same song, memory and host. The previous model is destroyed here,
  // so a reference from an earlier Open must not be used afterwards. Clearing the log leaves a
  // test with only the calls that follow.
  InstrumentsModel& Open() {
    model = std::make_unique<InstrumentsModel>(*song, memory, host);
    host.calls.clear();
    return *model;
  }
  // Looks a drum up by name in the first drum track's list, so a model must be open. An unknown
  // name gives the row count, 42, which ChooseRow ignores.
  int DrumRow(std::string_view name) const {
    const std::vector<std::string> rows = model->ListRows(kMelodyTracks);
    return static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
  }

  // Member order matters: host is initialized from *song, so song comes first, and model comes
  // last so that it is destroyed before the song, memory and host it was given.
  std::unique_ptr<SongData> song = test::NewSong();
  SongInfo before;
  // Outlives each model, which is how the preview key and the layout carry over from one opening
  // to the next.
  InstrumentsMemory memory;
  RecordingHost host{*song};
  std::unique_ptr<InstrumentsModel> model;
};

TEST_F(InstrumentsModelTest, OpensOnTheSongsValuesWithTheSongsWaveformStarred) {
  InstrumentsModel& m = Open();
  const std::vector<std::string> rows = m.ListRows(0);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0], "Wave-00");
  EXPECT_EQ(rows[2], "Wave-02");
  EXPECT_EQ(rows[11], "Wave-11*");
  EXPECT_EQ(rows[99], "Wave-99");
  // Tracks 0 and 1 share waveform 11, and still a single row carries the star.
  EXPECT_EQ(
      std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.back() == '*'; }),
      1);
  EXPECT_EQ(m.ListSelection(0), 11);
  // Nine rows stand above the selected one: 11 - 9 = 2.
  EXPECT_EQ(m.ListTopRow(0), 2);  // the selection is the tenth row in view
  EXPECT_EQ(m.ListTopRow(1), 2);  // track 2 holds waveform 11 as well
  EXPECT_EQ(m.ListSelection(7), 77);
  EXPECT_EQ(m.WorkingCopy(), song->info);

  EXPECT_EQ(m.SelectedTrack(), 0);
  EXPECT_EQ(m.TrackLabel(0), "[1]");
  EXPECT_EQ(m.TrackLabel(7), "8");
  EXPECT_EQ(m.TrackLabel(8), "Q");
  EXPECT_EQ(m.TrackLabel(15), "I");
  EXPECT_EQ(m.FreqText(3), "1200");
  EXPECT_EQ(m.FreqText(0), "1000");
  EXPECT_TRUE(m.Pipi(2));
  EXPECT_FALSE(m.Pipi(0));
  EXPECT_EQ(m.PreviewKey(), 36);
  EXPECT_EQ(m.NoteLabel(), "Note");
  EXPECT_TRUE(host.calls.empty()) << "opening sounds nothing";
}

TEST_F(InstrumentsModelTest, DrumListsAreAlphabeticalAndMapBackToDrumNumbers) {
  InstrumentsModel& m = Open();
  const std::vector<std::string> rows = m.ListRows(kMelodyTracks);
  ASSERT_EQ(rows.size(), 42u);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << rows.front() << " ...";
  EXPECT_EQ(rows.front(), "Bass01");
  EXPECT_EQ(rows.back(), "Tom05");
  // Maps a list row to a drum number. Going from row to number to name and comparing with the
  // shown text proves that a choice by row reaches the drum the user read.
  const auto& order = DrumListOrder();
  for (int row = 0; row < kDrumCount; ++row) {
    SCOPED_TRACE(rows[static_cast<size_t>(row)]);
    const auto drum = DrumName(order[static_cast<size_t>(row)]);
    // Must hold before the name is read through drum below.
    ASSERT_TRUE(drum);
    EXPECT_EQ(drum->name, rows[static_cast<size_t>(row)]);
  }
  // Q W E R T Y U I of a new song: Bass01, Snare01, HiClose, HiOpen, Tom01, Per01, ...
  EXPECT_EQ(rows[static_cast<size_t>(m.ListSelection(9))], "Snare01");
  EXPECT_EQ(rows[static_cast<size_t>(m.ListSelection(13))], "Per01");

  // A drum track holding a number that names no drum (a swap put a waveform there) selects
  // no row; choosing nothing leaves the number as it was.
  song->Track(10).instrument = 77;
  // The model takes its values from the song when it opens, so the number is set first and the
  // dialog opened again.
  InstrumentsModel& again = Open();
  EXPECT_EQ(again.ListSelection(10), -1);
  EXPECT_EQ(again.ListTopRow(10), 0);
  again.Save();
  EXPECT_EQ(song->Track(10).instrument, 77);
}

TEST_F(InstrumentsModelTest, ChoosingARowRebuildsAndPreviewsWhileTheSongKeepsItsValue) {
  InstrumentsModel& m = Open();
  m.ChooseRow(2, 34);
  // The old notes stop before the voice is rebuilt, and the preview comes last so that it sounds
  // the new waveform. The final 1 in the melody call is track 2's pipi from the fixture; the
  // preview is key 36, track 2, frequency 1000, 240 ms.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"stop", "melody 2 34 1", "preview 36 2 1000 240"}));
  EXPECT_EQ(m.SelectedTrack(), 2);
  EXPECT_EQ(m.TrackLabel(2), "[3]");
  EXPECT_EQ(m.TrackLabel(0), "1");
  EXPECT_EQ(m.WorkingCopy().tracks[2].instrument, 34);
  EXPECT_EQ(m.ListSelection(2), 34);
  EXPECT_EQ(song->info, before) << "nothing reaches the song before Save";

  // "Cat" in track Q's list: drum voice 0 from drum number 27, heard at the preview key.
  host.calls.clear();
  m.ChooseRow(8, DrumRow("Cat"));
  // The host gets drum number 27, not the row: rows are alphabetical and do not follow the drum
  // numbers.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"stop", "drum 0 27", "preview 36 8 1000 240"}));
  EXPECT_EQ(m.WorkingCopy().tracks[8].instrument, 27);
  EXPECT_EQ(m.ListSelection(8), DrumRow("Cat"));
  EXPECT_EQ(m.TrackLabel(8), "[Q]");

  // Rows and tracks that name nothing are ignored.
  host.calls.clear();
  // Row 100 is one past the waveforms and row 42 one past the drums; tracks 16 and -1 lie just
  // outside the song. An ignored choice must not move the selection either, so track 8 stays
  // selected.
  for (auto [track, row] : {std::pair{0, -1}, {0, 100}, {8, 42}, {16, 0}, {-1, 3}})
    m.ChooseRow(track, row);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(m.SelectedTrack(), 8);
}

TEST_F(InstrumentsModelTest, SliderNamesTheNoteAndItsKeyIsKeptBetweenOpenings) {
  InstrumentsModel& m = Open();
  const std::pair<int, const char*> cases[] = {
      {45, "A"}, {95, "B"}, {0, "C"}, {37, "C#"}, {130, "B"}};
  // The name follows the key's place in its octave: 45 is 3 * 12 + 9, an A, and 37 is 3 * 12 + 1,
  // a C#. Key 130 gives B, although its remainder of 10 would be A#, so a key that high is not
  // simply wrapped.
  for (auto [key, name] : cases) {
    m.MoveSlider(key);
    EXPECT_EQ(m.NoteLabel(), name) << key;
  }
  // The loop left the slider at its last case, so the key that the next opening should find is set
  // here.
  m.MoveSlider(45);
  m.FocusList(5);
  EXPECT_EQ(m.TrackLabel(5), "[6]");
  EXPECT_TRUE(host.calls.empty()) << "focus and slider only show";
  m.Cancel();

  // The key survives even a Cancel, since it belongs to the memory and not to the song. The note
  // label and the selected track start afresh.
  InstrumentsModel& next = Open();
  EXPECT_EQ(next.PreviewKey(), 45);
  EXPECT_EQ(next.NoteLabel(), "Note");
  EXPECT_EQ(next.SelectedTrack(), 0);
  next.ChooseRow(1, 3);
  EXPECT_EQ(host.calls.back(), "preview 45 1 1000 240");
}

TEST_F(InstrumentsModelTest, PictureCellsPickWaveformsForTheSelectedMelodyTrack) {
  InstrumentsModel& m = Open();
  // A pick goes to the selected track, so the track is chosen first.
  m.FocusList(4);
  const auto [x, y] = CellPoint(m, 34);  // row 3, column 4
  EXPECT_EQ(m.ClickAt(x, y), 34);
  // Unlike a list choice, a pick rebuilds the voice first, then stops the notes and starts a piano
  // note with no length. That note sounds until ReleaseButton stops it, so a press has to be
  // followed by a release.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"melody 4 34 0", "stop", "piano 36 4 1000 1"}));
  EXPECT_EQ(m.WorkingCopy().tracks[4].instrument, 34);
  EXPECT_EQ(m.ListSelection(4), 34);
  EXPECT_EQ(m.ListTopRow(4), 25);
  m.ReleaseButton();
  EXPECT_EQ(host.calls.back(), "stop") << "the held preview ends with the button";

  // Every cell gives its own number.
  for (int n = 0; n < 100; ++n) {
    const auto [cx, cy] = CellPoint(m, n);
    EXPECT_EQ(m.ClickAt(cx, cy), n);
  }

  // Outside the grid, and just left of the picture, nothing is picked.
  host.calls.clear();
  const Rect p = m.PicturePlace();
  // The points 5 pixels inside the right and bottom edges are within the picture but beyond its
  // cells, so a test against the picture's bounds alone would wrongly accept them.
  const std::pair<int, int> misses[] = {{p.left - 20, p.top + 10},
                                        {p.left + 10, p.top - 5},
                                        {p.right - 5, p.top + 10},
                                        {p.left + 10, p.bottom - 5},
                                        {p.left + 400, p.top + 10}};
  for (auto [mx, my] : misses) EXPECT_EQ(m.ClickAt(mx, my), -1) << mx << "," << my;
  EXPECT_TRUE(host.calls.empty());

  // With a drum track selected a pick does nothing.
  m.FocusList(12);
  // The same point picked waveform 34 above; only the kind of the selected track differs.
  EXPECT_EQ(m.ClickAt(x, y), -1);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(m.WorkingCopy().tracks[12].instrument, song->Track(12).instrument);
}

TEST_F(InstrumentsModelTest, LayoutsPlaceTheListsAndTheLabelRowsSwitchThem) {
  InstrumentsModel& m = Open();
  struct Case {
    int layout, track;
    Rect place;
  };
  // Lists are 77 wide, with 9 extra pixels between the fourth and fifth: track 3 starts at 7 + 3 *
  // 77 = 238, track 4 at 7 + 4 * 77 + 9 = 324. The layouts share out the same 524 pixels of height
  // between the melody and drum lists: 240 + 284, 484 + 40 and 40 + 484.
  const Case cases[] = {
      {0, 0, {7, 54, 84, 294}},      {0, 3, {238, 54, 315, 294}},   {0, 4, {324, 54, 401, 294}},
      {0, 8, {7, 302, 84, 586}},     {0, 15, {555, 302, 632, 586}}, {1, 7, {555, 54, 632, 538}},
      {1, 12, {324, 546, 401, 586}}, {2, 1, {84, 54, 161, 94}},     {2, 9, {84, 102, 161, 586}},
  };
  for (const Case& c : cases) {
    // Writing the shared memory is enough to change the layout, because the open model reads it
    // there each time it places a list.
    memory.layout = c.layout;
    const Rect r = m.ListPlace(c.track);
    EXPECT_EQ(std::tuple(r.left, r.top, r.right, r.bottom),
              std::tuple(c.place.left, c.place.top, c.place.right, c.place.bottom))
        << "layout " << c.layout << " track " << c.track;
  }
  memory.layout = 0;

  for (int i = 0; i < 3; ++i) m.CycleLayout();
  EXPECT_EQ(m.Layout(), 0) << "three presses come back to the first layout";

  // Both heights are measured in layout 0 and reused after the layout changes, so the label rows
  // have to stay where they are while the lists resize.
  const int melody_row = m.LabelPlace(0).top + 2, drum_row = m.LabelPlace(8).top + 2;
  struct Click {
    int x, y, layout;
  };
  // The melody labels lead to layout 1 and the drum labels to layout 2; a second click on the same
  // row goes back to 0. The last click, at x 700, is right of the last list, which ends at 632,
  // and changes nothing.
  const Click clicks[] = {{100, melody_row, 1}, {100, melody_row, 0}, {600, drum_row, 2},
                          {100, melody_row, 1}, {20, drum_row, 2},    {20, drum_row, 0},
                          {700, melody_row, 0}};
  for (const Click& c : clicks) {
    EXPECT_EQ(m.ClickAt(c.x, c.y), -1);
    EXPECT_EQ(m.Layout(), c.layout) << c.x << "," << c.y;
  }
  m.CycleLayout();
  m.Cancel();
  EXPECT_EQ(Open().Layout(), 1) << "the layout is kept between openings";
}

TEST_F(InstrumentsModelTest, SaveIsOneUndoStepAndRebuildsTheMelodyVoices) {
  InstrumentsModel& m = Open();
  // The edits use each way in: list rows, a picture pick, a frequency field and the pipi boxes.
  // Pipi on track 2 was set by the fixture, so clearing a flag is covered too.
  m.ChooseRow(0, 50);
  m.ChooseRow(9, DrumRow("Clap01"));
  m.FocusList(5);
  const auto [x, y] = CellPoint(m, 7);
  m.ClickAt(x, y);
  m.SetFreqText(1, "1500");
  m.SetPipi(3, true);
  m.SetPipi(2, false);
  host.calls.clear();

  m.Save();
  EXPECT_TRUE(m.Closed());
  EXPECT_EQ(host.calls[0], "stop");
  // The snapshot has to come before the song is written, or undo would bring back the new values.
  EXPECT_EQ(host.calls[1], "snapshot");
  EXPECT_EQ(host.Count("snapshot"), 1);
  EXPECT_EQ(host.Count("message 44 30"), 0) << "every value is in the recommended range";
  EXPECT_EQ(song->Track(0).instrument, 50);
  EXPECT_EQ(song->Track(9).instrument, 36);
  EXPECT_EQ(song->Track(5).instrument, 7);
  EXPECT_EQ(song->Track(1).freq, 1500);
  // Track 3's frequency was not typed, so saving its pipi must leave the fixture's 1200 alone.
  EXPECT_EQ(song->Track(3).freq, 1200);
  EXPECT_EQ(song->Track(3).pipi, 1);
  EXPECT_EQ(song->Track(2).pipi, 0);
  EXPECT_EQ(song->info.wait, before.wait);
  // The eight melody voices follow the saved waveforms and pipi flags.
  for (int t = 0; t < kMelodyTracks; ++t)
    EXPECT_EQ(
        host.Count("melody " + std::to_string(t) + " " + std::to_string(song->Track(t).instrument) +
                   " " + std::to_string(song->Track(t).pipi)),
        1)
        << t;
  host.ExpectVoicesAsSong();

  // One undo brings back every value the dialog changed.
  ASSERT_EQ(zym::Undo(*song), 2);
  EXPECT_EQ(song->info, before);

  // Whatever the window's answer, a closed model does nothing more.
  host.calls.clear();
  m.Finish(DialogAnswer::kCancel);
  m.ChooseRow(0, 1);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(InstrumentsModelTest, SaveReadsTheFrequencyFields) {
  struct Case {
    const char* text;
    uint16_t stored;
    bool notice;
  };
  // 100 to 1900 is the range without a notice, both ends included. A value outside it is still
  // stored. Reading skips leading spaces, accepts a sign and stops at the first other character,
  // so "12ab" gives 12 and text without a number gives 0. For the low 16 bits, -70000 + 2 * 65536
  // = 61072.
  const Case cases[] = {
      {"1000", 1000, false},
      {"100", 100, false},
      {"1900", 1900, false},
      {"99", 99, true},
      {"1901", 1901, true},
      {"1950", 1950, true},
      {"70000", 65535, true},
      {"1234567", 65535, true},
      {"  1200", 1200, false},
      {"+1100", 1100, false},
      {"12ab", 12, true},
      {"", 0, true},
      {"abc", 0, true},
      // Above 65535: 65535; otherwise the low 16 bits, as Song Properties stores them.
      {"-1", 65535, true},
      {"-5", 65531, true},
      {"-70000", 61072, true},
      {"65535", 65535, true},
      {"65536", 65535, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Save closes the model, so each case needs a new one; Open also empties the log, which keeps
    // the notice count per case.
    InstrumentsModel& m = Open();
    m.SetFreqText(6, c.text);
    m.Save();
    EXPECT_EQ(song->Track(6).freq, c.stored);
    EXPECT_EQ(host.Count("message 44 30"), c.notice ? 1 : 0);
    // Puts the track back inside the range, or this case's value would cause a notice in the next.
    song->Track(6).freq = 1000;
  }
  // Two values outside the range still give one notice, and both are stored.
  InstrumentsModel& m = Open();
  m.SetFreqText(0, "50");
  m.SetFreqText(7, "3000");
  m.Save();
  EXPECT_EQ(host.Count("message 44 30"), 1);
  EXPECT_EQ(song->Track(0).freq, 50);
  EXPECT_EQ(song->Track(7).freq, 3000);
}

TEST_F(InstrumentsModelTest, CancelLeavesTheSongAndPutsTheVoicesBack) {
  InstrumentsModel& m = Open();
  m.ChooseRow(0, 90);
  m.ChooseRow(3, 1);
  m.ChooseRow(15, DrumRow("Bell"));
  m.ChooseRow(8, DrumRow("Cat"));
  m.FocusList(6);
  const auto [x, y] = CellPoint(m, 99);
  m.ClickAt(x, y);
  m.SetFreqText(2, "1800");
  m.SetPipi(0, true);
  host.calls.clear();

  m.Cancel();
  EXPECT_TRUE(m.Closed());
  EXPECT_EQ(host.calls.front(), "stop");
  EXPECT_EQ(host.Count("snapshot"), 0);
  EXPECT_EQ(song->info, before);
  // One stop and one rebuild for each of the 16 tracks make 17, so untouched voices are rebuilt as
  // well.
  EXPECT_EQ(host.calls.size(), 17u) << "all sixteen voices are rebuilt";
  host.ExpectVoicesAsSong();
  // Opening, previewing and cancelling must leave no undo step behind.
  EXPECT_FALSE(song->history.can_undo);

  // A window that closed without either button: the presenter's answer decides.
  InstrumentsModel& n = Open();
  n.ChooseRow(1, 5);
  n.Finish(DialogAnswer::kCancel);
  EXPECT_EQ(song->info, before);
  host.ExpectVoicesAsSong();
  InstrumentsModel& o = Open();
  o.ChooseRow(1, 5);
  // Finish with kOk saves just as the button does, including the single snapshot.
  o.Finish(DialogAnswer::kOk);
  EXPECT_EQ(song->Track(1).instrument, 5);
  EXPECT_EQ(host.Count("snapshot"), 1);
}

TEST_F(InstrumentsModelTest, ResetTakesTheSongsValuesAgainAndRebuildsEveryVoice) {
  InstrumentsModel& m = Open();
  m.MoveSlider(60);
  m.CycleLayout();
  m.ChooseRow(4, 2);
  m.ChooseRow(11, 0);
  m.SetFreqText(4, "1700");
  m.SetPipi(4, true);
  host.calls.clear();

  m.Reset();
  // Reset also returns the key and the layout to their defaults, the two things that closing and
  // opening again would keep.
  EXPECT_EQ(m.PreviewKey(), 36);
  EXPECT_EQ(m.Layout(), 0);
  EXPECT_EQ(m.NoteLabel(), "Note");
  EXPECT_EQ(m.SelectedTrack(), 0);
  EXPECT_EQ(m.WorkingCopy(), song->info);
  EXPECT_EQ(m.FreqText(4), "1000");
  EXPECT_FALSE(m.Pipi(4));
  // Sixteen calls are one rebuild per voice, with no stop, snapshot or preview among them.
  EXPECT_EQ(host.calls.size(), 16u);
  host.ExpectVoicesAsSong();
  EXPECT_FALSE(m.Closed()) << "the dialog stays open";
  EXPECT_EQ(song->info, before);
}

}  // namespace
}  // namespace zym
