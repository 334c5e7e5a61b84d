// The editor's start-up, exit and the listeners through which the lower layers reach the
// windows and the sound engine.
#include "app/qt/editor.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/menu_help.h"
#include "app/qt/qt_file_chooser.h"
#include "app/qt/qt_message_box.h"
#include "app/settings_path.h"
#include "app/qt/window_place.h"
#include "core/edit_history.h"
#include "core/message_table.h"

namespace zym::app {

namespace {

constexpr int kZoomIn = 40282;
constexpr int kZoomOut = 40283;
constexpr int kUndo = 40106;
constexpr int kRedo = 40108;

}  // namespace

FeatureSet EditorFeatures() {
  return Features({Feature::Shell, Feature::SongFiles, Feature::MidiExport, Feature::History,
                   Feature::Selection, Feature::VolumeCurves, Feature::RangeOperations,
                   Feature::NoteMemory, Feature::SoundEngine, Feature::ScoreView, Feature::TrackBar,
                   Feature::PlayerBar});
}

Editor::Editor(EditorOptions options)
    : options_(std::move(options)),
      song_(std::make_unique<SongData>()),
      view_(*song_),
      renderer_(*song_, view_) {
  if (options_.year == 0) options_.year = CurrentLocalYear();
  song_->listener = this;
  view_.listener = this;
  view_.drawer = &renderer_;
  selection_.listener = this;
  renderer_.selection = &selection_;
  state_.listener = this;
}

Editor::~Editor() {
  // The output stops first: no render may run on a song or bank that is going away.
  if (output_) output_->CloseSoundDevice();
  if (engine_.Playing()) engine_.StopSequencer();
  state_.listener = &AppState::null_listener;
  song_->listener = &NullSongListener();
}

void Editor::Start(const std::string& command_line, bool show) {
  // Settings first: the window's place and size and the zoom come from them.
  settings_path_ = options_.settings_path.empty() ? ChooseSettingsPath(DetectSettingsPlace())
                                                  : options_.settings_path;
  settings_ = settings_path_.empty() ? DefaultSettings(options_.year)
                                     : LoadSettingsFile(settings_path_, options_.year);
  state_.ResetMidiPrograms();
  midi_ = DefaultMidiExportOptions(options_.year);
  midi_.repeat = ClampRepeat(settings_.midi_repeat);
  midi_.title = settings_.midi_title;
  midi_.copyright = settings_.midi_author;

  view_.note_width = settings_.note_width;
  window_ = std::make_unique<MainWindow>(renderer_.BackSurface(), *this, *this);
  if (!options_.messages) {
    own_messages_ = std::make_unique<QtMessages>(window_.get());
    options_.messages = own_messages_.get();
  }
  if (!options_.files) {
    own_files_ = std::make_unique<QtFileChooser>(window_.get());
    options_.files = own_files_.get();
  }
  messages_ = options_.messages;
  files_ = options_.files;
  menu_ = new CommandMenu(window_->menuBar(), window_.get(), EditorFeatures(),
                          [this](const CommandInfo& info) { RunCommand(info); });
  menu_->SetPlayingQuery([this] { return engine_.Playing(); });
  menu_->SetHighlightSink([this](int command) {
    window_->SetInfoLine(QString::fromStdString(MenuHelpText(command, state_, recent_)));
  });
  // F5 and numpad 0 toggle playback from whichever window has the keyboard; held, they repeat.
  auto* play_key = new QAction("Play/Stop", window_.get());
  play_key->setObjectName("PlayToggle");
  play_key->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::KeypadModifier | Qt::Key_0)});
  play_key->setShortcutContext(Qt::ApplicationShortcut);
  play_key->setAutoRepeat(true);
  window_->addAction(play_key);
  QObject::connect(play_key, &QAction::triggered, window_.get(), [this] { TogglePlay(); });
  PlaceMainWindow(*window_, settings_);

  PrepareThemesFolder();
  // A theme folder that has gone is forgotten: the built-in pictures are used and kept.
  DropMissingThemePath(settings_);
  renderer_.theme_path = settings_.theme_path;
  // The back surface as large as the screen or the window, whichever is larger.
  int32_t width = window_->width(), height = window_->height();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    width = std::max(width, static_cast<int32_t>(screen->size().width()));
    height = std::max(height, static_cast<int32_t>(screen->size().height()));
  }
  renderer_.CreateBackSurface(width, height);
  renderer_.LoadScoreBitmaps();

  if (options_.sound == SoundOutput::kDevice) {
    output_ = std::make_unique<AudioOutput>(engine_);
    if (!output_->OpenSoundDevice())
      std::fprintf(stderr, "zymbala: no sound device; playback is silent\n");
  }
  engine_.LoadWaveTable();
  view_.InitViewScrolling(settings_.vpos);

  player_ = new ui::PlayerBar(window_.get(), [this](int id) { PlayerCommand(id); });
  if (!settings_.theme_path.empty()) player_->LoadButtonPictures(settings_.theme_path);
  PlaceToolWindow(*player_, settings_.play_window);
  engine_.SetPlayPosition(*song_, 0);

  playback_timer_ = new QTimer(window_.get());
  playback_timer_->setInterval(15);
  QObject::connect(playback_timer_, &QTimer::timeout, window_.get(), [this] { PollPlayback(); });

  ResetSong(*song_);
  menu_->SetGrayed(kZoomOut, view_.note_width == kMinNoteWidth);
  menu_->SetGrayed(kZoomIn, view_.note_width == kMaxNoteWidth);
  recent_ = RecentFileList(settings_.recent);
  menu_->ShowRecent(recent_);
  // The flags through their setters, autosave first: the check marks follow.
  ApplySettings(state_, settings_);
  renderer_.DrawScore();

  if (show) {
    if (StartsMaximised(settings_)) {
      window_->showMaximized();
    } else {
      window_->show();
    }
    player_->show();
  }
  state_.UpdateTitle(false);
  ClearHistory(*song_);
  GrayHistory();
  started_ = true;
  LoadCommandLineSong(command_line);
  window_->Score()->setFocus();
}

void Editor::PrepareThemesFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path folder;
  if (!ec && access(exe.parent_path().c_str(), W_OK) == 0) {
    folder = exe.parent_path() / "themes";
  } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    folder = fs::path(data) / "zymbala" / "themes";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = fs::path(home) / ".local" / "share" / "zymbala" / "themes";
  }
  // A folder that cannot be made only means there are no themes to choose.
  if (!folder.empty()) fs::create_directories(folder, ec);
}

bool Editor::RequestExit() {
  if (exited_) return true;
  if (state_.IsOn(Pref::QuitMessage) && state_.modified &&
      messages_->ShowMessage(31, 37, MessageStyle::Question) == MessageButton::Cancel)
    return false;
  WriteSettings();
  StopPlayback();
  if (output_) output_->CloseSoundDevice();
  exited_ = true;
  if (player_) player_->hide();
  window_->AllowClose();
  window_->close();
  if (options_.ends_application && QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
  return true;
}

bool Editor::CloseRequested() {
  return RequestExit();
}

void Editor::WriteSettings() {
  StoreState(state_, settings_);
  RecordMainWindow(*window_, settings_);
  settings_.play_window = RecordToolWindow(*player_);
  settings_.note_width = view_.note_width;
  settings_.vpos = view_.SaveViewSettings();
  settings_.recent = recent_.Entries();
  settings_.midi_repeat = midi_.repeat;
  settings_.midi_title = midi_.title;
  settings_.midi_author = midi_.copyright;
  if (settings_path_.empty()) return;
  const WriteResult written = SaveSettingsFile(settings_path_, settings_);
  // Nothing else can be done about it at exit; the old file stays whole.
  if (!written.ok)
    std::fprintf(stderr, "zymbala: settings not saved: %s\n", written.detail.c_str());
}

// --- SongListener ---

void Editor::SetScoreExtent(int32_t steps) {
  view_.SetStepLimit(steps);
}
void Editor::RebuildGridPictures(int beats_per_measure, int steps_per_beat) {
  renderer_.RebuildGridPictures(beats_per_measure, steps_per_beat);
}
void Editor::ScrollViewTo(int32_t step) {
  view_.SetLeftStep(step);
}
void Editor::RebuildMelodyVoice(int track, int instrument, int pipi) {
  engine_.MakeMelodyVoice(track, instrument, pipi);
}
void Editor::RebuildDrumVoice(int drum, int instrument) {
  engine_.RebuildDrumVoice(drum, instrument);
}
void Editor::PreviewNote(int track, int key, int freq, int milliseconds) {
  engine_.PreviewNote(key, track, freq, milliseconds);
}
void Editor::SetPlayPosition(int32_t pos) {
  // The sequencer's cursors only move while it is stopped.
  if (!engine_.Playing()) engine_.SetPlayPosition(*song_, pos);
}
void Editor::ShowPlayerPosition(int32_t measure, int32_t step) {
  if (player_) player_->ShowPosition(measure, step);
}
void Editor::AddRecentFile(const std::string& path) {
  recent_.Add(path);
  if (menu_) menu_->ShowRecent(recent_);
}

// --- ScoreViewListener ---

void Editor::SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) {
  if (window_) window_->SetScrollRange(bar, max, page);
}
void Editor::SetScrollPosition(ScrollBarKind bar, int32_t pos) {
  if (window_) window_->SetScrollPosition(bar, pos);
}
void Editor::ShowViewPosition(int32_t measure, int32_t step) {
  if (player_) player_->ShowPosition(measure, step);
}
void Editor::InvalidateScore(int32_t, int32_t, int32_t, int32_t) {
  if (window_) window_->Score()->update();
}
void Editor::ShowZoom(std::string_view text) {
  ShowInfo(std::string(text));
}
void Editor::EnableZoomCommands(bool zoom_in, bool zoom_out) {
  if (!menu_) return;
  menu_->SetGrayed(kZoomIn, !zoom_in);
  menu_->SetGrayed(kZoomOut, !zoom_out);
}

// --- SelectionListener ---

void Editor::RedrawScore() {
  RedrawAll();
}
void Editor::RedrawSelectionRow() {
  renderer_.DrawSelectionRow();
  if (window_) window_->Score()->update();
}
void Editor::SetMessageLine(const std::string& text) {
  ShowInfo(text);
}

// --- AppStateListener ---

void Editor::PreferenceChanged(Pref pref, int32_t value) {
  const bool on = value != 0;
  if (menu_) menu_->SetChecked(InfoOf(pref).menu_command, on);
  switch (pref) {
    case Pref::GridMode:
      selection_.prefs.snap_to_beat_grid = on;
      break;
    case Pref::AlwaysCurrent:
      selection_.prefs.always_current_track = on;
      renderer_.prefs.always_select_current = on;
      break;
    case Pref::DrawDouble:
      renderer_.prefs.show_all_tracks = on;
      break;
    case Pref::SlideOverlapNoteMode:
      renderer_.prefs.slide_overlapping_notes = on;
      break;
    case Pref::NoteEnlarge:
      renderer_.prefs.extend_note_heads = on;
      break;
    case Pref::EnablePressNoteStretch:
      song_->edit.click_to_extend = on;
      break;
    case Pref::Metronome:
      engine_.SetMetronome(on);
      break;
    default:
      break;
  }
  if (InfoOf(pref).redraws_score && started_) renderer_.DrawScore();
}

void Editor::TitleChanged(const std::string& title) {
  if (window_) window_->setWindowTitle(QString::fromStdString(title));
}

// --- input ---

void Editor::ScoreResized(int32_t width, int32_t height) {
  view_.ResizeView(width, height);
}

void Editor::ScoreWheel(int16_t delta, uint16_t key_state) {
  view_.ScrollByWheel(delta, key_state);
}

bool Editor::ScoreKey(int key, Qt::KeyboardModifiers /*modifiers*/, bool /*auto_repeat*/) {
  switch (key) {
    case Qt::Key_PageUp:
      view_.ScrollRows(kPageBack, 0);
      return true;
    case Qt::Key_PageDown:
      view_.ScrollRows(kPageForward, 0);
      return true;
    case Qt::Key_Up:
      view_.ScrollByArrow(ArrowKey::kUp);
      return true;
    case Qt::Key_Down:
      view_.ScrollByArrow(ArrowKey::kDown);
      return true;
    case Qt::Key_Left:
      view_.ScrollByArrow(ArrowKey::kLeft);
      return true;
    case Qt::Key_Right:
      view_.ScrollByArrow(ArrowKey::kRight);
      return true;
    default:
      return false;  // the keyboard piano is not built yet: the key does nothing
  }
}

void Editor::ScoreExtraButton(int which) {
  if (which != 1 && which != 2) return;
  const int step = which == 1 ? 1 : kTrackCount - 1;
  Dispatch(kFirstTrackCommand + (song_->current_track + step) % kTrackCount);
}

void Editor::Scrolled(ScrollBarKind bar, int action, int32_t thumb) {
  if (bar == ScrollBarKind::kHorizontal) {
    view_.ScrollSteps(action, thumb);
  } else {
    view_.ScrollRows(action, thumb);
  }
}

void Editor::ShowInfo(const std::string& text) {
  if (window_) window_->SetInfoLine(QString::fromStdString(text));
}

void Editor::RedrawAll() {
  renderer_.DrawScore();
  if (window_) window_->Score()->update();
}

void Editor::GrayHistory() {
  if (!menu_) return;
  menu_->SetGrayed(kUndo, true);
  menu_->SetGrayed(kRedo, true);
}

}  // namespace zym::app
