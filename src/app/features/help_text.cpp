/*
 * Joins two fixed texts around the menu list from MenuKeysHelp into the complete help, once, and
 * hands out a view of the result. The first text ends with the heading of section 11 and a blank
 * line, so the list becomes that section's body; the second begins with two line breaks, which
 * after the list's last line leave the usual two blank lines before section 12. Only the list
 * follows the command table. Keys, limits such as 4096 records or 32 undo steps, section numbers
 * and the contents list are typed into the prose and need an edit here when they change.
 */
#include "app/features/help_text.h"

#include <string>

#include "app/features/help_keys.h"

namespace zym::app {

namespace {

// Kept as one raw text so that it reads here as it reads in the window. Key names are
// written as the menus show them (Ctrl+Shift+S, Num+1 for the numeric keypad).
constexpr std::string_view kBeforeMenus = R"HELP(ZYMBALA 3 - HELP
================

Contents
  1. What Zymbala is
  2. The windows
  3. Entering notes with the mouse
  4. Pan and volume
  5. Selecting a range
  6. Playing the computer keyboard
  7. Moving around the score
  8. The player bar
  9. The track bar
 10. The edit toolbar
 11. The menus and their keys
 12. Keys without a menu item
 13. Files
 14. Themes
 15. Good to know
 16. Composing from the keyboard
 17. Sound files, MIDI files and the safety net


1. WHAT ZYMBALA IS
------------------

Zymbala 3 is an editor of short, looping tunes. A song has sixteen tracks:

  - eight melody tracks, named 1 to 8, each played with one of 100 built-in waveforms;
  - eight drum tracks, named Q, W, E, R, T, Y, U and I, each played with one of 42
    built-in drum sounds.

Time runs in steps. A beat has a number of steps and a measure a number of beats (4 steps
a beat and 4 beats a measure in a new song). The tempo is the wait: how many milliseconds
one step lasts. The song plays from the left edge of the view to the loop end and then
repeats the loop range (from the loop start to the loop end) until it is stopped.

Each track holds notes. A note has a start step, a length of 1 to 255 steps, a key (96
keys, eight octaves; A at 440 Hz is the A in the middle), a volume from 0 to 254 and a pan
from 0 (left) over 6 (centre) to 12 (right). A track can also hold volume and pan events
that change the note that is sounding. Each track has room for 4096 notes and events.

Everything that changes the song can be undone, up to 32 steps back.


2. THE WINDOWS
--------------

The main window shows the score, a piano roll of the current track:

  - the key column at the left, a piano keyboard with the octave numbers;
  - the note area, one row a key, one column a step, with measure and beat lines;
  - below it the pan lane, the volume lane and the selection row, with their labels
    ("Pan", "Volume" and "Select") in the key column.

The notes of the other tracks of the same group are drawn behind the current track's
notes, each track in its own colour. With "Show All Tracks" on, the other group is shown
dimmed as well.

Three small tool windows float beside it: the player bar (play, stop, rewind, the play
position), the track bar (the current track, mutes, solo, zoom, instruments, tempo) and the
edit toolbar (measure selections, duplicate, insert and remove time, two lines of text).
Drag a tool window by its body to move it. The edit toolbar can be hidden and shown again
with F9. The tool windows are switched off while a dialog is open.


3. ENTERING NOTES WITH THE MOUSE
--------------------------------

All editing works on the current track. Choose it with the keys 1 to 8 and Q to I, with
the track bar's buttons, or by right-clicking a note of another track (see below).

  Left click on an empty cell
      Places a note of that key at that step. It takes the track's default pan and
      volume (Song Configuration > Default Pan/Volume). A note that would overlap the
      next one is shortened. You hear the key as it is placed.

  Left click on the head of a note
      With "Click Note to Extend" on (the default), the note grows one step longer (a
      note it then reaches into is removed). With it off, the note takes the length of
      the last note you drew by dragging.

  Left drag to the right (melody tracks)
      With "Drag Note to Extend" on (the default), press on a cell and drag to the right:
      the note is drawn as long as the drag, up to 254 steps. Dragging back to the left
      shortens it again, but never below one step. Overlaps with the next note are
      repaired when the button is released. Drum notes are not lengthened by dragging.

  Right click on the head of a note
      Shortens the note by one step, and removes a note of one step. With "Click Note to
      Extend" off, the note is removed at once.

  Right click on a note of another track
      Where the current track has no note of that key at that step but another track of
      the same group (melody or drums) has one, that track becomes the current track.
      Nothing is removed.

  Middle click on a note
      Selects the steps the note covers (see 5). Hold Ctrl to select them on all tracks.

  Left click in the key column
      Plays that key on the current track's voice.

  P and O
      P acts as a left click and O as a right click at the place of the mouse pointer,
      so that notes can be placed and removed from the keyboard while the pointer rests.

At narrow zooms a note head is drawn wider than one step: a click anywhere on the head
acts on that note.

A click below the lowest key does nothing. When a track's 4096 records are used up, new
notes are refused; Memory Usage shows how many are left, and "Rebuild Note Memory" sorts
a track's records again.


4. PAN AND VOLUME
-----------------

The two lanes under the note area show the current track's pan and volume.

  Left click or drag in the pan lane
      Sets the pan (0 at the bottom, 12 at the top) at that step. Where the track has no
      note or event at that step, a pan event is added. Dragging changes only the events
      that are already there.

  Left drag in the volume lane
      Draws a volume line: every step the pointer crosses gets a volume point, and the
      points between two mouse positions lie on a straight line. Where the track has no
      event at a step, a volume event is added.

  Right click in the pan lane
      Removes the whole event at that step, a note included.

  Right drag in the volume lane
      Removes every event the pointer sweeps over (whole events, notes included).

  Click on the "Pan" or "Volume" label
      Highlights the label; it changes nothing else.

The Note Volume menus shape the volumes of a whole selection at once (see 11).


5. SELECTING A RANGE
--------------------

Most edit commands work on the selection: a range of steps on one track or on all tracks.
It is drawn as a bar in the selection row at the bottom of the score.

  Left click or drag in the selection row   selects those steps of the current track
  Ctrl held at the press                    selects them on all tracks
  Alt held at the press                     selects whole beats
  Menu key held at the press                selects whole measures
  Shift+left click in the selection row     after the first selected step: moves the end;
                                            before it: moves the start
  Right click in the selection row          clears the selection
  Tab held                                  a left or right click anywhere right of the key
                                            column acts on the selection row
  Middle click on a note                    selects the note's steps
  Select All (Ctrl+A)                       the current track from the start to the end
  Deselect (Ctrl+D), Esc, Num+.             clears the selection
  The edit toolbar's +1 ... +16 buttons     whole measures from the left edge of the view

With "Snap Selection to Beat Grid" (Ctrl+G) on, mouse selections always take whole beats.
With "Always Select Current Track" (Ctrl+T) on, the selection follows the current track,
and an all-tracks selection covers only the current track's group. A click on the
"Select" label in the key column switches this preference too (the label then reads
"Current").

The edit toolbar's message line describes the selection.


6. PLAYING THE COMPUTER KEYBOARD
--------------------------------

Nineteen keys play the current track's voice while they are held, laid out like a piano
keyboard on the two lower rows of letters. They go by their place on the keyboard, so the
names below are those of a US layout:

  Z A     S A#    X B     C C     F C#    V D     G D#    B E     N F
  J F#    M G     K G#    , A     L A#    . B     / C     ; C#
  the extra key left of Z on 102-key keyboards: D       ] D#

Hold Tab to play an octave higher and Shift to play an octave lower; pressing or releasing
either stops every sounding key. The keys that sound are lit on the key column. Playing
the keyboard changes the song only with Step Input on (see 16).

While the song plays, the keyboard is silent unless "Allow Keyboard During Playback" is
on.


7. MOVING AROUND THE SCORE
--------------------------

  Left and Right arrows        one step
  Up and Down arrows           one row (key)
  Page Up and Page Down        a page of rows
  Mouse wheel                  four rows
  Mouse wheel with Shift or Ctrl, or with a mouse button held
                               four steps
  Scroll bars                  as usual
  Zoom In (F7), Zoom Out (F8)  wider or narrower steps; the level shows on the edit toolbar
  Mouse back and forward buttons
                               the next and the previous track become current

While the song plays, the view follows the play position ("Playback Smooth Scrolling"
makes it move step by step instead of a page at a time).


8. THE PLAYER BAR
-----------------

  Start (|<)      stops and goes back to the start of the song
  <<  and  >>     the view to the previous or the next measure line
  <   and  >      the view one step to the left or to the right
  Play            plays from the left edge of the view
  Stop            stops
  Meas            the measure and the step that are playing

F5 and Num+0 play and stop from any window. Alt+Right plays; Alt+Left and Ctrl+Left go back
to the start. While the song is stopped, moving the view also moves the play position.

While the song plays, the menus are switched off and the song cannot be changed; the track
choice, the mutes, the zoom and the recent files still work.


9. THE TRACK BAR
----------------

  Edit buttons 1 ... I   make that track the current track (you hear its voice)
  Mute boxes             a ticked track is silent; Shift+1 ... Shift+I tick and clear them
  Thin buttons           mute or unmute all melody tracks, all drum tracks, or all sixteen
  Solo                   only the current track sounds; press again to end the solo
  Magnifiers             zoom in and out
  Tr                     the Instruments dialog for the current track (shows its name)
  Wait                   the Song Properties dialog (shows the song's wait)


10. THE EDIT TOOLBAR
--------------------

  Current Track +1 +2 +3 +4 +8 +16
      select that many measures of the current track, from the measure at the left edge of
      the view (Num+1 to Num+6)
  All Tracks +1 +2 +3 +4 +8 +16
      the same on all tracks (Ctrl+Num+1 to Ctrl+Num+6)
  Duplicate x1 x2 x3 x4
      copies the selection once to four times to the left edge of the view, into the
      current track (Num+7, Num+8, Num+9, Num++)
  Insert
      inserts empty steps in place of the selection; what follows moves later (Ins)
  Del
      deletes the notes and events of the selection (Del)
  Delete and Close
      removes the selection's steps; what follows moves earlier (Backspace)
  The small button
      hides the toolbar (F9 shows it again)

Without a selection, Insert and Delete and Close work on one step at the left edge of the
view, on all tracks. A right click on the toolbar clears the selection. The lower line
shows the help of the highlighted menu item and the zoom level; the three small fields
show "Current", "Grid" and "Drag" while those preferences are on.


11. THE MENUS AND THEIR KEYS
----------------------------

)HELP";

// After the list of the menus, which MenuKeysHelp writes from the command table.
constexpr std::string_view kAfterMenus = R"HELP(

12. KEYS WITHOUT A MENU ITEM
----------------------------

  1 2 3 4 5 6 7 8              the current track: a melody track
  Q W E R T Y U I              the current track: a drum track
  Shift+1 Shift+2 Shift+3 Shift+4 Shift+5 Shift+6 Shift+7 Shift+8
  Shift+Q Shift+W Shift+E Shift+R Shift+T Shift+Y Shift+U Shift+I
                               mute or unmute that track
  P                            a left click where the mouse pointer is
  O                            a right click where the mouse pointer is
  Alt+Right                    play
  Alt+Left, Ctrl+Left          back to the start of the song
  F5, Num+0                    play or stop
  Esc, Num+.                   clear the selection
  Num+1 Num+2 Num+3 Num+4 Num+5 Num+6
                               select 1, 2, 3, 4, 8 or 16 measures of the current track
  Ctrl+Num+1 Ctrl+Num+2 Ctrl+Num+3 Ctrl+Num+4 Ctrl+Num+5 Ctrl+Num+6
                               the same on all tracks
  Num+7 Num+8 Num+9 Num++      duplicate the selection 1, 2, 3 or 4 times
  Del                          delete the selection's notes
  Ins                          insert empty steps
  Backspace                    remove the selection's steps
  Ctrl+Shift+Home              open the most recent file
  Tab, Shift                   the piano's octave up and down (see 6)
  Space                        nothing

The numeric keypad works even while the edit toolbar is hidden.


13. FILES
---------

  .zym   Zymbala songs: Open, Save and Save As, the recent files, a file dropped on the
         main window or named on the command line. Songs in the older forms of this
         format are read as well.
  .mid   Standard MIDI Files (format 1), written by File > Export > MIDI File. You choose
         the number of repeats of the loop, the title, the copyright text and the MIDI
         program of each melody track. File > Import MIDI reads format 0 and 1 files into
         a new song: the busiest channels become the melody tracks, channel 10 the drums;
         what does not fit is listed when the import ends.
  .wav .flac .ogg .opus .mp3
         sound, written by File > Export > Audio File: the loop played as many times as you
         choose, with a fade-out if you like, or one file per track with notes (01-1.wav to
         16-I.wav) for a mixing program.
  .pvi   default pan and volume of the sixteen tracks, as plain numbers: written and read
         by the Default Pan/Volume dialog, and beside each song (same name, .pvi) when
         "Auto Load/Save .pvi File" is on.
  .pbm   theme pictures (see 14).
  .ini   the settings: window places, preferences, recent files and the MIDI and audio
         exports' choices. They are read at start and written when the program ends.

Every file is written whole or not at all: a failed save leaves the old file as it was.


14. THEMES
----------

Preferences > Themes... lists the theme folders. "Zymbala 3 (default)" is the built-in
look. A theme is a folder inside the themes folder; "Open Theme Folder" shows that folder
in the file manager. Choose a theme and press OK: the score and the tool windows' buttons
change at once, and the choice is kept for the next start.

A theme folder holds bitmap (BMP) files with the extension .pbm, named after the
picture they replace:

  MUSIC.pbm    272 x 144   the grid, the key column and the lanes
  NOTE.pbm      64 x 384   the notes in the sixteen track colours
  NUMBER.pbm    80 x 24    the digits
  PAN.pbm      112 x 160   the lane marks and labels
  B_HEAD, B_LEFT, B_LEFTSTEP, B_RIGHTSTEP, B_RIGHT, B_PLAY, B_STOP, B_SOLO,
  B_LOUPE_PLUS, B_LOUPE_MINUS, B_TRACK_1 ... B_TRACK_8, B_TRACK_Q ... B_TRACK_I (.pbm)
               the buttons of the player bar and the track bar, scaled to fit

A score picture must have exactly its size. A picture that is missing, damaged or of the
wrong size is replaced by the built-in one, picture by picture; the edit toolbar's lower
line names the pictures that were not used. "zymbala-cli export-assets FOLDER" writes the
built-in pictures as .pbm files to start a theme from.


15. GOOD TO KNOW
----------------

  - While the song plays, the song cannot be changed unless "Edit While Playing" is on:
    the edit commands, the mouse editing and the dialogs wait until it stops. With it on,
    notes, undo and the edit commands work during playback and are heard at once; the
    dialogs still wait.
  - Undo and Redo keep 32 steps. A new or opened song starts a fresh history.
  - The mute boxes are not saved in the song.
  - The default pan and volume are not part of the song file; use a .pvi file for them.
  - "Confirm Unsaved Changes" asks before New, Open, a dropped file or Quit would lose an
    unsaved song.
  - F6 (Shift+F6 back) takes the keyboard to the player bar, the track bar, the edit
    toolbar and back to the score; Space or Return presses the button, Esc returns.
  - F10 opens the menu bar. While a menu is open, letters and digits are the menu's.
  - Over the note area the status line names the note and place under the pointer:
    "E4, measure 3 beat 2 step 1". Key names follow the usual rule: A4 is 440 Hz, and the
    octave number changes at each C. Measures count from 0 as the score numbers them.


16. COMPOSING FROM THE KEYBOARD
-------------------------------

Preferences > MIDI Input chooses where notes from a MIDI keyboard come from: None,
Automatic (the first keyboard found; it says nothing when the computer has none) or a
named port (the status line says so when that port cannot be opened). Notes play the
current track at their own pitch, their velocity giving the volume.

With Preferences > Step Input on, a thin column on the score shows the step cursor,
where the next note goes. Each piano key of the computer keyboard (see 6) or of a MIDI
keyboard then writes a note there, with the length last drawn with the mouse and, from
the computer keyboard, the track's default volume; the cursor moves on by that length.
Each note is one undo step. The cursor starts at the left edge of the view and goes there
again when you scroll; it moves the view along as you write.

  -  (minus, right of 0)          the cursor one step back
  =  (equals)                     the cursor one step on
  \  (backslash)                  removes the note that starts or sounds at the cursor

Like the piano keys they go by their place on the keyboard. The arrow keys still scroll.
A screen reader hears the cursor's step and the note there ("step 12: E4, length 2").


17. SOUND FILES, MIDI FILES AND THE SAFETY NET
----------------------------------------------

File > Export > Audio File writes the song as sound. Choose the type by the file's
extension (WAV, FLAC, Ogg Vorbis, Opus or MP3), the sample rate, how many times the loop
plays, the seconds of fade-out at the end, whether muted tracks are left out, and "one
file per track" for a mixing program. A window shows the progress; Cancel stops and
leaves no half-written file. The choices are kept for the next export.

File > Import MIDI reads a Standard MIDI File into a new, untitled song: the tempo at the
first note becomes the wait, notes are placed on the nearest step, melody channels go to
tracks 1 to 8 and channel 10 to the drum tracks. What did not fit is listed at the end.

An unsaved song is written every minute to a safe place of its own (autosave). After a
crash or a power cut, the next start offers the song back: Recover opens it, Discard
throws it away, Later asks again next time. Saving the song or quitting normally removes
the autosave.
)HELP";

}  // namespace

// The text is built at the first call and the same characters are returned from then on, so a
// caller need not copy them: the view stays valid until static objects are destroyed at program
// exit. Changes to the command table made after the first call would not appear.
std::string_view HelpText() {
  // A local static is initialised once even when several threads make the first call together; the
  // others wait for it to finish. The two views are turned into strings because + on std::string
  // does not take a string_view operand in C++17 or C++20. The order matters, since the headings
  // of sections 11 and 12 stand in the texts on either side of the list.
  static const std::string text =
      std::string(kBeforeMenus) + MenuKeysHelp() + std::string(kAfterMenus);
  // Converts to a view of the static string. If the string were not static, the view would point
  // to freed memory as soon as the function returned.
  return text;
}

}  // namespace zym::app
