#include "app/features/autosave_feature.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/commands/command_ids.h"
#include "core/file_stamp.h"
#include "core/own_texts.h"
#include "core/song_file.h"

namespace zym::app {

namespace {

int64_t NowSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

// "Overwrite?" under "File Already Exists", before a recovered song replaces its file.
constexpr int kMsgOverwrite = 34;
constexpr int kCaptionFileExists = 29;

}  // namespace

AutosaveFeature::AutosaveFeature(SongData& song, AppState& state, MessagePresenter& messages,
                                 Shell& shell, SongReplacement& replacement, AutosaveHost& host,
                                 std::string folder)
    : song_(song),
      state_(state),
      messages_(messages),
      shell_(shell),
      replacement_(replacement),
      host_(host),
      folder_(std::move(folder)) {}

std::string AutosaveFeature::Start(RecoveryPresenter* presenter, int seconds) {
  if (folder_.empty()) return {};
  autosave_ = std::make_unique<Autosave>(folder_);
  // The lock is taken even with autosave off: the offer below must not take what a running
  // editor is writing, and that editor must not take ours.
  if (!autosave_->Claim()) {
    std::fprintf(stderr, "zymbala: no autosave: %s\n", autosave_->Error().c_str());
    // Only where autosave would run: a user who turned it off needs no word of it.
    if (seconds > 0) return FillOwnText(OwnText::kAutosaveFailed, {autosave_->Error()});
    return {};
  }
  if (presenter) Offer(*presenter);
  autosave_->ReleaseLeft();
  if (seconds <= 0) return {};
  // It runs only while there is unsaved work, so an idle editor is not woken for nothing.
  host_.MakeTimer(seconds * 1000);
  timer_made_ = true;
  FollowModified();
  return {};
}

void AutosaveFeature::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kSave, [this](const CommandInfo&) { Save(false); });
  dispatch.Register(cmd::kSaveAs, [this](const CommandInfo&) { Save(true); });
}

void AutosaveFeature::FollowModified() {
  if (!timer_made_ || ended_) return;
  if (!state_.modified) {
    host_.SetTimerRunning(false);
  } else if (!host_.TimerRunning()) {
    host_.SetTimerRunning(true);
  }
}

void AutosaveFeature::Offer(RecoveryPresenter& presenter) {
  std::vector<LeftAutosave> left = autosave_->LeftByOtherRuns();
  while (!left.empty()) {
    const RecoveryChoice choice = presenter.Offer(left);
    if (choice.answer == RecoveryAnswer::kLater || choice.index >= left.size()) return;
    if (choice.answer == RecoveryAnswer::kRecover) {
      Recover(left[choice.index]);
      return;
    }
    DiscardLeft(left[choice.index]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(choice.index));
  }
}

void AutosaveFeature::Recover(const LeftAutosave& left) {
  const std::vector<uint8_t> bytes = ReadLeftSong(left);
  host_.StopPlayback();
  host_.ClearHistory();
  ResetSong(song_);
  if (const FileResult result = LoadSongFromBytes(song_, bytes); !result) {
    // The autosave stays where it is: nothing has replaced it.
    messages_.ShowMessage(result.message, result.caption, MessageStyle::Plain);
    ResetSong(song_);
    state_.ResetFileName();
    state_.untitled = true;
    state_.UpdateTitle(false);
  } else {
    LoadRecovered(left);
  }
  replacement_.Rewind();
  host_.TrackBarSongReplaced();
  replacement_.Finish();
}

void AutosaveFeature::LoadRecovered(const LeftAutosave& left) {
  AppState& state = state_;
  if (left.original_path.empty()) {
    state.ResetFileName();
  } else {
    state.current_file_name = left.original_path;
  }
  state.untitled = left.original_path.empty();
  state.UpdateTitle(true);
  recovered_ = !state.untitled;
  // What the crashed run last read or wrote of the song's file: a Save asks first if another
  // program has changed it since.
  if (const std::optional<FileStamp> stamp = FileStamp::FromText(left.original_stamp);
      stamp && !state.untitled)
    state.known_files.Remember(left.original_path, *stamp);
  // The song's own default pan and volume, as opening it would load them.
  if (!state.untitled) host_.LoadPviBeside(left.original_path);
  // Ours before theirs goes: the song is never without a copy on disk.
  if (const std::string why = autosave_->WriteNow(SerializeSong(song_), left.original_path,
                                                  NowSeconds(), left.original_stamp);
      why.empty())
    DiscardLeft(left);
}

std::string AutosaveFeature::OriginalStamp() const {
  if (state_.untitled) return {};
  const std::optional<FileStamp> stamp = state_.known_files.Find(state_.current_file_name);
  return stamp ? stamp->ToText() : std::string();
}

std::string AutosaveFeature::OriginalPath() const {
  return state_.untitled ? std::string() : state_.current_file_name;
}

void AutosaveFeature::Tick() {
  if (!Claimed() || ended_) return;
  Report();
  if (!state_.modified) return;
  autosave_->WriteInBackground(SerializeSong(song_), OriginalPath(), NowSeconds(), OriginalStamp());
  // A write takes a moment: its outcome is looked at soon, and again at the next tick.
  host_.Later(kReportMs, [this] { Report(); });
}

void AutosaveFeature::Report() {
  if (!autosave_) return;
  const std::optional<std::string> why = autosave_->Poll();
  if (!why) return;
  if (const std::optional<std::string> notice = autosave_->FailureNotice(*why))
    shell_.ShowInfo(*notice);
}

void AutosaveFeature::Keep() {
  if (!Claimed() || ended_) return;
  if (!state_.modified) {
    autosave_->Wait();
    return;
  }
  const std::string why =
      autosave_->WriteNow(SerializeSong(song_), OriginalPath(), NowSeconds(), OriginalStamp());
  if (!why.empty()) std::fprintf(stderr, "zymbala: autosave failed: %s\n", why.c_str());
}

void AutosaveFeature::Save(bool as) {
  const AppState& state = state_;
  // The first Save of a recovered song confirms the overwrite; one of a file that another
  // program changed since the crashed run read it asks Save's own question instead.
  if (!as && recovered_ && !state.untitled &&
      !state.known_files.ChangedByOthers(state.current_file_name)) {
    std::error_code ec;
    if (std::filesystem::exists(state.current_file_name, ec) &&
        messages_.ShowMessage(kMsgOverwrite, kCaptionFileExists, MessageStyle::Confirm) ==
            MessageButton::Cancel)
      return;
  }
  if (!host_.SaveSong(as)) return;
  if (state.modified) return;  // the write failed: the changes are still only in the autosave
  SongReplacedByUser();
}

void AutosaveFeature::SongReplacedByUser() {
  recovered_ = false;
  Remove();
}

void AutosaveFeature::Remove() {
  if (autosave_) autosave_->Remove();
}

void AutosaveFeature::End() {
  ended_ = true;
  if (timer_made_) host_.SetTimerRunning(false);
  Remove();
}

}  // namespace zym::app
