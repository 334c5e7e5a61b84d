/*
 * Edits a small in-memory song through the note-editing calls and compares the track's event list,
 * the return value and, in some tests, the recorded listener calls with literal expectations. The
 * fixture builds a song wired to a recording listener, a test lays out events with AppendEvent,
 * runs the operation and reads the list back as tuples of step, key, length, volume and pan. After
 * a test body ends, the teardown runs the list checker, so an edit that returns the right number
 * but breaks the links still fails. The result codes have their own meaning per operation, and
 * several tests exist to pin them down.
 */
#include <gtest/gtest.h>

#include "core/list_check.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::Event;
using test::Events;

// Holds one song and its listener per test. The calls recorded while NewSong builds the song are
// cleared in SetUp, so rec.calls holds just what the test itself caused.
class NoteLists : public ::testing::Test {
 protected:
  void SetUp() override {
    song = test::NewSong(&rec);
    rec.calls.clear();
  }
  void TearDown() override { EXPECT_EQ(CheckSongLists(*song), ""); }
  std::vector<Event> Track0() const { return Events(*song, 0); }
  // Fills track 0 with events at steps 0, 1, 2, ...
  void FillPool() {
    // The pool has NOTES_PER_TRACK records, so afterwards track 0 has no free record left and the
    // events fill the steps without a gap.
    for (int i = 0; i < NOTES_PER_TRACK; ++i) AppendEvent(*song, 0, i, 40, 1);
  }

  // Declared before song because members are destroyed in reverse order: the song that was given
  // this listener's address goes first.
  test::RecordingListener rec;
  std::unique_ptr<SongData> song;
};

// The new event takes volume 90 and pan 2 from track 3's defaults, and its length is 1. The
// preview text carries that track's own freq of 1200, so a mix-up with another track's values
// would show.
TEST_F(NoteLists, PutNoteOnEmptyTrackUsesTheDefaultsAndPreviews) {
  song->current_track = 3;
  song->default_volume[3] = 90;
  song->default_pan[3] = 2;
  song->Track(3).freq = 1200;
  EXPECT_EQ(PutNote(*song, 12, 45), 1);
  EXPECT_EQ(Events(*song, 3), (std::vector<Event>{{12, 45, 1, 90, 2}}));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"preview 3 45 1200 100"}));
}

TEST_F(NoteLists, PutNoteAtAHeadOfTheSameKey) {
  AppendEvent(*song, 0, 0, 45, 3);
  // The note starts with length 3. With the preference off the length is replaced by 5, not added
  // to; with it on, 5 becomes 6.
  song->edit.drawn_length = 5;
  EXPECT_EQ(PutNote(*song, 0, 45), 1);  // preference off: the drawn length
  EXPECT_EQ(std::get<2>(Track0()[0]), 5);
  song->edit.click_to_extend = true;
  EXPECT_EQ(PutNote(*song, 0, 45), 1);  // preference on: one step longer
  EXPECT_EQ(std::get<2>(Track0()[0]), 6);
  EXPECT_TRUE(rec.calls.empty());  // no preview for a lengthened note
  // 255 is the longest length a click can reach: one more step is refused with 0 and the note
  // stays as it is.
  song->At(0, song->Track(0).first).length = 255;
  EXPECT_EQ(PutNote(*song, 0, 45), 0);
  EXPECT_EQ(std::get<2>(Track0()[0]), 255);
}

TEST_F(NoteLists, PutNoteShortensTheNoteItLandsIn) {
  // The note covers steps 4 to 9. A new head at 8 cuts it to 8 - 4 = 4 steps, so the two notes
  // touch without overlapping.
  AppendEvent(*song, 0, 4, 45, 6);
  EXPECT_EQ(PutNote(*song, 8, 47), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{{4, 45, 4, 200, 6}, {8, 47, 1, 200, 6}}));
  // Also when the new note goes between two events, and past a volume event.
  AppendEvent(*song, 0, 20, 30, 1);
  AppendEvent(*song, 0, 21, NO_CHANGE, 1, 100, NO_CHANGE);
  song->At(0, song->Track(0).first).length = 4;
  // Record 1 is the note at step 8, and 8 + 12 = 20. The new note at 10 must cut it to 10 - 8 = 2
  // and be linked between it and the event at 20.
  song->At(0, 1).length = 12;  // the note at 8 now reaches 20
  EXPECT_EQ(PutNote(*song, 10, 50), 1);
  EXPECT_EQ(std::get<2>(Track0()[1]), 2);
  EXPECT_EQ(std::get<0>(Track0()[2]), 10);
}

TEST_F(NoteLists, LengtheningRemovesOnlyTheNextNote) {
  AppendEvent(*song, 0, 0, 45, 4);
  AppendEvent(*song, 0, 5, 47, 1);
  AppendEvent(*song, 0, 6, 48, 2);
  // Six steps from 0 cover 0 to 5, so the note at 5 is in the way and goes. The note at 6 starts
  // just past the end and must survive.
  song->edit.drawn_length = 6;
  EXPECT_EQ(PutNote(*song, 0, 45), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{{0, 45, 6, 200, 6}, {6, 48, 2, 200, 6}}));
}

TEST_F(NoteLists, LengtheningPastTwoNotesEndsAtTheSecond) {
  AppendEvent(*song, 0, 0, 45, 1);
  AppendEvent(*song, 0, 3, 47, 1);
  AppendEvent(*song, 0, 4, NO_CHANGE, 1, 90, NO_CHANGE);
  AppendEvent(*song, 0, 6, 48, 2);
  // Ten steps would cover 0 to 9 and meet heads at 3 and 6. The note at 3 is removed, the volume
  // event at 4 stays, and the length stops at 6, where the second note begins.
  song->edit.drawn_length = 10;
  EXPECT_EQ(PutNote(*song, 0, 45), 1);
  EXPECT_EQ(Track0(),
            (std::vector<Event>{
                {0, 45, 6, 200, 6}, {4, NO_CHANGE, 1, 90, NO_CHANGE}, {6, 48, 2, 200, 6}}));
}

TEST_F(NoteLists, VolumeEventsKeepTheirOneStep) {
  // A drag that starts on a volume event inside a note (the head rule) must not stretch it:
  // turned into a note later, it would reach over the notes after it.
  AppendEvent(*song, 0, 0, 40, 2);
  AppendEvent(*song, 0, 1, NO_CHANGE, 1, 120, NO_CHANGE);
  AppendEvent(*song, 0, 4, 41, 1);
  // The result is 1 although the length stays 1, so callers cannot read 1 as "the length changed".
  EXPECT_EQ(SetNoteLength(*song, 1, 8), 1);
  EXPECT_EQ(std::get<2>(Track0()[1]), 1);
  // The volume event becomes a note in place: it gains key 50 but keeps volume 120 and its
  // NO_CHANGE pan. The note at 0 is cut from 2 steps to 1 to make room.
  EXPECT_EQ(PutNote(*song, 1, 50), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{
                          {0, 40, 1, 200, 6}, {1, 50, 1, 120, NO_CHANGE}, {4, 41, 1, 200, 6}}));
}

TEST_F(NoteLists, PutNoteTurnsAVolumeEventIntoANote) {
  AppendEvent(*song, 0, 0, 40, 8);
  AppendEvent(*song, 0, 3, NO_CHANGE, 1, 120, NO_CHANGE);
  // The converted event keeps its own volume of 120 instead of the track default. The surrounding
  // note of 8 steps ends at step 3, and the preview is sent as for a new note.
  EXPECT_EQ(PutNote(*song, 3, 52), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{{0, 40, 3, 200, 6}, {3, 52, 1, 120, NO_CHANGE}}));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"preview 0 52 1000 100"}));
}

TEST_F(NoteLists, PutNoteAppendsAfterTheLastEvent) {
  AppendEvent(*song, 0, 0, 40, 30);
  // Step 10 lies inside the 30-step note, which shrinks to 10; the next call at step 2 shrinks it
  // again to 2. The later call must insert in step order, not at the tail.
  EXPECT_EQ(PutNote(*song, 10, 41), 1);
  EXPECT_EQ(PutNote(*song, 2, 42), 1);  // before the first event's end, after its head
  EXPECT_EQ(Track0(),
            (std::vector<Event>{{0, 40, 2, 200, 6}, {2, 42, 1, 200, 6}, {10, 41, 1, 200, 6}}));
}

// With no free record the calls below return 0 before changing anything, even those that would
// merely edit the event already at step 0. The length of 1 and the count of 4096 confirm that
// nothing moved.
TEST_F(NoteLists, FullPoolRefusesEvenAtAHead) {
  FillPool();
  EXPECT_EQ(PutNote(*song, 0, 40), 0);
  EXPECT_EQ(PutNote(*song, 5000, 40), 0);
  EXPECT_EQ(SetNoteLength(*song, 0, 3), 0);
  EXPECT_EQ(SetPanAt(*song, 0, 3), 0);
  EXPECT_EQ(PutPanEvent(*song, 0, 3), 0);
  EXPECT_EQ(PutVolumeEvent(*song, 0, 3), 0);
  EXPECT_EQ(std::get<2>(Track0()[0]), 1);
  EXPECT_EQ(CountEvents(*song, 0), 4096);
}

TEST_F(NoteLists, RemoveOrShortenNote) {
  AppendEvent(*song, 0, 4, 45, 3);
  EXPECT_EQ(RemoveOrShortenNote(*song, 4, 46), 0);  // another key
  EXPECT_EQ(RemoveOrShortenNote(*song, 5, 45), 0);  // not the head
  // With click_to_extend on, a removal undoes one step at a time: 3 becomes 2, then 1, and the
  // next call deletes the note. With it off, the whole note goes at once.
  song->edit.click_to_extend = true;
  EXPECT_EQ(RemoveOrShortenNote(*song, 4, 45), 1);
  EXPECT_EQ(std::get<2>(Track0()[0]), 2);
  EXPECT_EQ(RemoveOrShortenNote(*song, 4, 45), 1);
  EXPECT_EQ(std::get<2>(Track0()[0]), 1);
  EXPECT_EQ(RemoveOrShortenNote(*song, 4, 45), 1);
  EXPECT_TRUE(Track0().empty());
  AppendEvent(*song, 0, 4, 45, 3);
  song->edit.click_to_extend = false;
  EXPECT_EQ(RemoveOrShortenNote(*song, 4, 45), 1);
  EXPECT_TRUE(Track0().empty());
}

TEST_F(NoteLists, DeleteEventResults) {
  AppendEvent(*song, 0, 4, 45, 3);
  AppendEvent(*song, 0, 10, NO_CHANGE, 1, 50, NO_CHANGE);
  // DeleteEventAt answers 1 here without deleting, because the list goes on past step 2; past the
  // last event it answers 0. TryDeleteEventAt is the one whose 1 means an event was removed.
  EXPECT_EQ(DeleteEventAt(*song, 2), 1);  // a later event exists; nothing removed
  EXPECT_EQ(TryDeleteEventAt(*song, 2), 0);
  EXPECT_EQ(CountEvents(*song, 0), 2);
  EXPECT_EQ(DeleteEventAt(*song, 11), 0);
  EXPECT_EQ(TryDeleteEventAt(*song, 10), 1);  // whatever its key
  EXPECT_EQ(DeleteEventAt(*song, 4), 1);
  EXPECT_TRUE(Track0().empty());
}

// A result of 1 from SetNoteLength also covers a step without an event and a length that is
// refused, while 0 covers an empty track and an equal length. SetPanAt gives 0 for an equal pan
// and 1 for a changed one.
TEST_F(NoteLists, SetNoteLengthAndPanResults) {
  EXPECT_EQ(SetNoteLength(*song, 0, 2), 0);  // empty track
  EXPECT_EQ(SetPanAt(*song, 0, 2), 0);
  AppendEvent(*song, 0, 4, 45, 3);
  EXPECT_EQ(SetNoteLength(*song, 9, 2), 1);    // no event there
  EXPECT_EQ(SetNoteLength(*song, 4, 255), 1);  // too long: unchanged
  EXPECT_EQ(SetNoteLength(*song, 4, 3), 0);    // already that length
  EXPECT_EQ(SetNoteLength(*song, 4, 7), 1);
  EXPECT_EQ(SetPanAt(*song, 4, 6), 0);
  EXPECT_EQ(SetPanAt(*song, 4, 11), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{{4, 45, 7, 200, 11}}));
}

// A length of 0 marks a free record: one left in the list would be handed out again by
// FindFreeRecord while still linked.
TEST_F(NoteLists, NoOperationLeavesALengthBelowOne) {
  const NoteIndex note = AppendEvent(*song, 0, 4, 45, 3);
  // In their low eight bits these values are 0, 255, 1, 0 and 24, so a test made after narrowing
  // to a byte would let some through. The range has to be checked on the full int.
  for (int length : {0, -1, -255, -256, -1000}) {
    song->At(0, note).length = 3;
    EXPECT_EQ(SetNoteLength(*song, 4, length), 0) << length;
    EXPECT_EQ(Track0(), (std::vector<Event>{{4, 45, 3, 200, 6}})) << length;
  }
  EXPECT_EQ(CheckSongLists(*song), "");

  // Click-to-extend off with nothing drawn yet: the head keeps one step.
  song->edit.drawn_length = 0;
  EXPECT_EQ(PutNote(*song, 4, 45), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{{4, 45, 1, 200, 6}}));
  EXPECT_EQ(CheckSongLists(*song), "");
  EXPECT_EQ(PutNote(*song, 9, 47), 1);  // takes a record of its own
  EXPECT_EQ(Track0(), (std::vector<Event>{{4, 45, 1, 200, 6}, {9, 47, 1, 200, 6}}));
}

TEST_F(NoteLists, PanAndVolumeEvents) {
  AppendEvent(*song, 0, 4, 45, 3);
  // The two calls differ when the value is already there: the pan call still reports 1, the volume
  // call 0. On a step without an event they insert a one-step event whose other fields are
  // NO_CHANGE.
  EXPECT_EQ(PutPanEvent(*song, 4, 6), 1);  // already 6: still 1
  EXPECT_EQ(PutVolumeEvent(*song, 4, 200), 0);
  EXPECT_EQ(PutVolumeEvent(*song, 4, 80), 1);
  EXPECT_EQ(PutPanEvent(*song, 2, 1), 1);
  EXPECT_EQ(PutVolumeEvent(*song, 9, 30), 1);
  EXPECT_EQ(Track0(), (std::vector<Event>{{2, NO_CHANGE, 1, NO_CHANGE, 1},
                                          {4, 45, 3, 80, 6},
                                          {9, NO_CHANGE, 1, 30, NO_CHANGE}}));
}

TEST_F(NoteLists, FixOverlapsSkipsVolumeEvents) {
  AppendEvent(*song, 0, 0, 40, 10);
  AppendEvent(*song, 0, 2, NO_CHANGE, 1, 90, NO_CHANGE);
  AppendEvent(*song, 0, 4, 41, 1);
  // The note of 10 steps is cut to 4, the distance to the next note. Stopping at the volume event
  // on step 2 would shorten it too far.
  EXPECT_EQ(FixOverlaps(*song, 0), 1);
  EXPECT_EQ(Track0(),
            (std::vector<Event>{
                {0, 40, 4, 200, 6}, {2, NO_CHANGE, 1, 90, NO_CHANGE}, {4, 41, 1, 200, 6}}));
}

TEST_F(NoteLists, DeleteRangeAndCount) {
  for (int p : {2, 4, 10, 20}) AppendEvent(*song, 0, p, 40, 1);
  // Both ends of a range are included: 10 to 10 finds one event, and 3 to 19 finds those at 4 and
  // 10.
  EXPECT_EQ(CountEvents(*song, 0, 10, 10), 1);
  EXPECT_EQ(CountEvents(*song, 0, 3, 19), 2);
  EXPECT_EQ(CountEvents(*song, 0, 21, 99), 0);
  // The result does not tell whether events were removed: a gap between events gives 1, while
  // ranges wholly past the tail or before the head give 0.
  EXPECT_EQ(DeleteRange(*song, 0, 5, 9), 1);  // a gap: nothing to remove
  EXPECT_EQ(CountEvents(*song, 0), 4);
  EXPECT_EQ(DeleteRange(*song, 0, 21, 30), 0);
  EXPECT_EQ(DeleteRange(*song, 0, 0, 1), 0);
  EXPECT_EQ(DeleteRange(*song, 0, 0, 4), 1);    // the head of the list
  EXPECT_EQ(DeleteRange(*song, 0, 15, 99), 1);  // its tail
  EXPECT_EQ(Track0(), (std::vector<Event>{{10, 40, 1, 200, 6}}));
  EXPECT_EQ(DeleteRange(*song, 0, 10, 10), 1);
  EXPECT_TRUE(Track0().empty());
  // Record 2 held the event at step 10, the third one appended. A freed record must go back to
  // length 0 and key NO_CHANGE.
  const Note& freed = song->At(0, 2);
  EXPECT_EQ(freed.length, 0);
  EXPECT_EQ(freed.key, NO_CHANGE);
  EXPECT_EQ(DeleteRange(*song, 0, 0, 99), 0);
}

TEST_F(NoteLists, FindNoteTrackSearchesTheGroupFromTheTop) {
  AppendEvent(*song, 2, 0, 45, 8);
  AppendEvent(*song, 5, 4, 45, 2);
  AppendEvent(*song, 9, 0, 45, 8);               // drum group: not searched from a melody track
  // Tracks 2 and 5 both sound key 45 at step 4, so the answer depends on the starting track. At
  // step 7 the note on track 5 has ended, and at 8 the one on track 2 has too, since 0 + 8 is past
  // its last step.
  EXPECT_EQ(FindNoteTrack(*song, 4, 45, 2), 2);  // the given track first
  EXPECT_EQ(FindNoteTrack(*song, 4, 45, 0), 5);  // then 7 down to 0
  EXPECT_EQ(FindNoteTrack(*song, 7, 45, 0), 2);
  EXPECT_EQ(FindNoteTrack(*song, 8, 45, 0), -1);
  // The current track selects the group that is searched, so with track 12 current the drum tracks
  // are searched instead.
  song->current_track = 12;
  EXPECT_EQ(FindNoteTrack(*song, 4, 45, 0), 9);

  // The last step is inclusive: head 0 plus length 8 minus 1 gives 7.
  const NoteSpan span = FindNoteSpan(*song, 5, 99, 9);  // step 1 ignores the key
  EXPECT_EQ(span.track, 9);
  EXPECT_EQ(span.first_step, 0);
  EXPECT_EQ(span.last_step, 7);
  EXPECT_EQ(FindNoteSpan(*song, 5, 99, -1).track, -1);  // skipped step 1, no key 99 anywhere
  song->current_track = 0;
  const NoteSpan other = FindNoteSpan(*song, 5, 45, -1);
  EXPECT_EQ(other.track, 5);
  EXPECT_EQ(other.last_step, 5);
}

// The last argument limits how far back the head may lie. The note covers steps 10 to 13, so step
// 14 fails although its distance of 4 is within the limit.
TEST_F(NoteLists, FindHeadDistance) {
  AppendEvent(*song, 0, 10, 45, 4);
  EXPECT_EQ(FindHeadDistance(*song, 10, 4), 0);
  EXPECT_EQ(FindHeadDistance(*song, 12, 4), 2);
  EXPECT_EQ(FindHeadDistance(*song, 12, 1), -1);  // head too far back
  EXPECT_EQ(FindHeadDistance(*song, 14, 4), -1);  // past the note's end
}

TEST_F(NoteLists, SetPlayPositionPlacesEveryCursor) {
  AppendEvent(*song, 0, 0, 45, 4);
  const NoteIndex later = AppendEvent(*song, 0, 8, 45, 4);
  const NoteIndex drum = AppendEvent(*song, 8, 5, 27, 1);
  PlayState play;
  // A cursor goes to the first event at or after the position: step 8 on track 0, step 5 itself on
  // track 8, and kNone on an empty track.
  SetPlayPosition(*song, play, 5);
  EXPECT_EQ(play.position, 5);
  EXPECT_EQ(play.cursor[0], later);
  EXPECT_EQ(play.cursor[8], drum);
  EXPECT_EQ(play.cursor[1], kNone);
}

TEST_F(NoteLists, RebuildNoteMemoryPacksListsInScoreOrder) {
  // Scatter the records: place, delete, place again.
  for (int p : {30, 10, 20, 0, 40}) PutNote(*song, p, 40 + p / 10);
  TryDeleteEventAt(*song, 10);
  PutVolumeEvent(*song, 35, 99);
  const std::vector<Event> before = Track0();
  rec.calls.clear();
  // Afterwards record i must hold the i-th event of the list, although the records were taken in
  // another order. Five of the 4096 records are in use, which leaves 4091.
  RebuildNoteMemory(*song);
  EXPECT_EQ(Track0(), before);
  EXPECT_EQ(CountPoolUsage(*song, 0).used, 5);
  EXPECT_EQ(CountPoolUsage(*song, 0).free, 4091);
  for (NoteIndex i = 0; i < 5; ++i) EXPECT_EQ(song->At(0, i).pos, std::get<0>(before[i]));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"play 0", "scroll 0", "player 0 0", "grid 4 4"}));
}

}  // namespace
}  // namespace zym
