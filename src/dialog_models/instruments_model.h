// The instruments dialog (DLGWAVE) without its window: a working copy of the sixteen tracks'
// instrument, freq and pipi, the lists that choose them, the preview key and the list
// layout. Every choice rebuilds that track's voice and previews it at once, while the song
// keeps its old values until Save; Cancel rebuilds the voices as the song has them. UI thread
// only, and only while the song is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/drum_names.h"
#include "core/song_data.h"
#include "core/song_types.h"
#include "dialog_models/dialog_model.h"
#include "view/surface.h"

namespace zym {

// Message numbers the dialog uses.
namespace wave_msg {
inline constexpr int kTrackNames = 112;          // "1" .. "I"
inline constexpr int kSelectedTrackNames = 113;  // "[1]" .. "[I]"
inline constexpr int kSongsWave = 117;           // "Wave-%02d*"
inline constexpr int kWave = 118;                // "Wave-%02d"
}  // namespace wave_msg

inline constexpr int kInstrumentsPreviewKey = 36;  // at the first opening and after "reset"
inline constexpr int kInstrumentsPreviewFreq = 1000;
inline constexpr int kInstrumentsPreviewMilliseconds = 240;
inline constexpr int kInstrumentsLayouts = 3;

// Kept by the editor from one opening to the next.
struct InstrumentsMemory {
  int preview_key = kInstrumentsPreviewKey;
  int layout = 0;  // 0 .. 2: which lists are tall
};

// What the dialog asks of the sound engine and the editor. Called on the UI thread.
class InstrumentsHost {
 public:
  virtual ~InstrumentsHost() = default;
  virtual void StopAllNotes() = 0;
  // `track` 0 .. 7 from waveform `waveform` with the pipi flag.
  virtual void MakeMelodyVoice(int track, int waveform, int pipi) = 0;
  // Drum voice `drum` (track - 8) from a drum track's instrument number.
  virtual void RebuildDrumVoice(int drum, int instrument) = 0;
  // Melody: sounds for `milliseconds` and returns after them; drum: one hit.
  virtual void PreviewNote(int key, int track, int freq, int milliseconds) = 0;
  // Held until the next StopAllNotes.
  virtual void PianoNoteOn(int key, int track, int freq, int pair) = 0;
  // The undo snapshot before the song changes; it also marks the song modified.
  virtual void TakeSnapshot() = 0;
  // A plain message box: message `text` with message `caption` as its title.
  virtual void ShowMessage(int text, int caption) = 0;
};

// "C", "C#", ... "B": the name of `key`'s semitone.
std::string_view NoteName(int key);

// The 42 drum numbers in the order the drum lists show them (alphabetical by name).
const std::array<int, kDrumCount>& DrumListOrder();

// A typed frequency as Save reads it: the first six characters as signed decimal text
// (leading blanks skipped, digits up to the first other character; no digits read 0).
int ReadFrequencyText(std::string_view text);
// What is stored for a value read so: 65535 above 65535, 0 below 0.
uint16_t StoredFrequency(int value);

class InstrumentsModel {
 public:
  // Opens the dialog: takes the song's values, selects track 0 and shows the remembered
  // preview key and layout. Everything given outlives the model. `picture` is the "WAVE100"
  // drawing the window shows.
  InstrumentsModel(SongData& song, InstrumentsMemory& memory, InstrumentsHost& host,
                   Surface picture = {});

  // --- What the window shows ---
  const Surface& Picture() const { return picture_; }
  const SongInfo& WorkingCopy() const { return working_; }
  int SelectedTrack() const { return selected_; }
  int PreviewKey() const { return memory_.preview_key; }
  int Layout() const { return memory_.layout; }
  bool Closed() const { return closed_; }

  // The rows of track `track`'s list: "Wave-00" .. "Wave-99" with a star on the song's own
  // waveform, or the drum names in list order. Empty for a bad track.
  std::vector<std::string> ListRows(int track) const;
  // The row that shows the working copy's instrument, -1 when it names no row.
  int ListSelection(int track) const;
  // The top row that puts the selection tenth in view.
  int ListTopRow(int track) const;
  // "1" .. "I", bracketed for the selected track.
  std::string TrackLabel(int track) const;
  // Melody tracks only (empty for others): the frequency field's text and the pipi box.
  std::string FreqText(int track) const;
  bool Pipi(int track) const;
  // Label 1106: "Note" until the slider moves, then the preview key's note name.
  std::string NoteLabel() const;

  // Positions in the dialog's client coordinates: list and label of each track by the
  // current layout, and the picture.
  Rect ListPlace(int track) const;
  Rect LabelPlace(int track) const;
  Rect PicturePlace() const;

  // --- What the user does ---
  // A row of `track`'s list was chosen: the track is selected, its voice rebuilt from that
  // row and previewed; the working copy takes the choice. A row that names nothing is ignored.
  void ChooseRow(int track, int row);
  // A list gained the keyboard: its track is selected (labels only).
  void FocusList(int track);
  void SetFreqText(int track, std::string_view text);
  void SetPipi(int track, bool on);
  void MoveSlider(int key);
  // A left press at client point (x, y): the two label rows switch the layout, the picture
  // picks a waveform for the selected melody track and holds its preview. Returns the
  // waveform picked, or -1.
  int ClickAt(int x, int y);
  // The left button went up: ends a note held by a pick.
  void ReleaseButton();
  // "Change &ListBox Height".
  void CycleLayout();
  // "reset": the song's values again, preview key 36, layout 0, every voice rebuilt.
  void Reset();
  // "Save": one undo step; the song takes the working copy, the fields and the boxes; the
  // frequency notice is shown once for a value outside 100 .. 1900. Closes the model.
  void Save();
  // "Cancel": the song stays as it is and every voice is rebuilt from it. Closes the model.
  void Cancel();
  // After the window has gone: Save (kOk) or Cancel, unless one of them already ran.
  void Finish(DialogAnswer answer);

 private:
  void TakeSongValues();
  void RebuildAllVoices();
  void PickWaveform(int waveform);

  SongData& song_;
  InstrumentsMemory& memory_;
  InstrumentsHost& host_;
  Surface picture_;
  SongInfo working_;
  // The waveforms the song held at the opening: their rows carry the star.
  std::array<int, kMelodyTracks> song_waves_{};
  std::array<std::string, kMelodyTracks> freq_text_;
  std::array<bool, kMelodyTracks> pipi_{};
  int selected_ = 0;
  bool note_named_ = false;
  bool closed_ = false;
};

// The dialog as the presenter shows it: the window works on `model` and ends it with Save or
// Cancel; whichever it did not, the feature does by the presenter's answer.
class InstrumentsRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGWAVE";
  InstrumentsRun(SongData& song, InstrumentsMemory& memory, InstrumentsHost& host, Surface picture)
      : model(song, memory, host, std::move(picture)) {}
  std::string_view Name() const override { return kName; }

  InstrumentsModel model;
};

}  // namespace zym
