// Autosave and recovery as the editor runs them: the offer of what a crashed run left, the
// timer's writes while the song is modified, the copy kept at an end by signal, and Save and
// Save As, which end the autosave of the song they wrote. Qt-free; UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/autosave.h"
#include "app/features/shell.h"
#include "app/features/song_replacement.h"
#include "app/message_box.h"

namespace zym::app {

// What the feature asks of the editor beyond the parts: the repeating timer and a delayed
// call (the editor's event loop), the save itself, and the parts a recovered song resets.
class AutosaveHost {
 public:
  virtual ~AutosaveHost() = default;
  // Makes the repeating timer, which calls Tick and follows the title's modified mark.
  virtual void MakeTimer(int interval_ms) = 0;
  virtual void SetTimerRunning(bool running) = 0;
  virtual bool TimerRunning() const = 0;
  virtual void Later(int milliseconds, std::function<void()> work) = 0;
  // The plain Save or Save As; false when it did not happen.
  virtual bool SaveSong(bool as) = 0;
  // The default pan and volume of the song file at `path`, as opening it would read them.
  virtual void LoadPviBeside(const std::string& path) = 0;
  // A recovered song replaces the one in the editor: playback stops, the history is cleared
  // first, and the track bar follows afterwards.
  virtual void StopPlayback() = 0;
  virtual void ClearHistory() = 0;
  virtual void TrackBarSongReplaced() = 0;
};

class AutosaveFeature {
 public:
  // `folder` empty: no autosave and no recovery offer.
  // `shell` shows a failed write's notice; `messages` asks before a recovered song's file is
  // written over.
  AutosaveFeature(SongData& song, AppState& state, MessagePresenter& messages, Shell& shell,
                  SongReplacement& replacement, AutosaveHost& host, std::string folder);

  // Claims the folder, offers what dead runs left (through `presenter`, null: no offer) and
  // starts the timer when `seconds` is above 0. Returns a notice for the status line when the
  // claim failed where autosave would run, else empty.
  std::string Start(RecoveryPresenter* presenter, int seconds);
  // Save and Save As.
  void Register(CommandDispatch& dispatch);

  // The timer's work: a modified song is written to the autosave folder.
  void Tick();
  // A finished write's failure, said once in the status line.
  void Report();
  // The timer runs only while the song is modified.
  void FollowModified();
  // An end by signal: the autosave of a modified song is brought up to date and kept.
  void Keep();
  // Another song replaced this one by the user's choice, or the user chose to quit.
  void SongReplacedByUser();
  void Remove();
  // The user chose to quit: what was written goes, and nothing is written from now on (the
  // timer may still fire before the event loop ends).
  void End();
  // Null when autosave is off or its folder could not be claimed.
  Autosave* Claimed() { return autosave_ && autosave_->Claimed() ? autosave_.get() : nullptr; }

 private:
  void Offer(RecoveryPresenter& presenter);
  void Recover(const LeftAutosave& left);
  void LoadRecovered(const LeftAutosave& left);
  void Save(bool as);
  // The stamp of the song's file as this editor last read or wrote it, for the note.
  std::string OriginalStamp() const;
  std::string OriginalPath() const;

  static constexpr int kReportMs = 500;
  SongData& song_;
  AppState& state_;
  MessagePresenter& messages_;
  Shell& shell_;
  SongReplacement& replacement_;
  AutosaveHost& host_;
  std::string folder_;
  std::unique_ptr<Autosave> autosave_;
  bool timer_made_ = false;
  bool ended_ = false;  // the user quit
  // The song came back from an autosave and has not been saved since: the first Save asks
  // before it replaces the file on disk.
  bool recovered_ = false;
};

}  // namespace zym::app
