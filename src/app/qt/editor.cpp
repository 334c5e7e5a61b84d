// The editor's start-up, its wiring, the hand-over of input to the features, and the exit.
#include "app/qt/editor.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/commands/command_ids.h"
#include "app/features/control_texts.h"
#include "app/features/themes.h"
#include "app/menu_help.h"
#include "app/qt/accessible_names.h"
#include "app/qt/editor_features.h"
#include "app/qt/first_paint.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_export_progress.h"
#include "app/qt/qt_file_chooser.h"
#include "app/qt/qt_message_box.h"
#include "app/qt/qt_midi_input.h"
#include "app/qt/qt_pvi_chooser.h"
#include "app/qt/qt_recovery_dialog.h"
#include "app/qt/qt_score_keys.h"
#include "app/qt/qt_shell.h"
#include "app/qt/score_mouse.h"
#include "app/qt/window_place.h"
#include "app/settings_path.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {

// The extra mouse buttons (back and forward) over the score.
constexpr int kNextTrackButton = 1;
constexpr int kPreviousTrackButton = 2;

// A steady clock, so setting the system time does not disturb playback polling. The cast keeps the
// low 32 bits, which wrap after about 49.7 days (4,294,967,296 ms), so compare two values only by
// their unsigned 32-bit difference.
uint32_t NowMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

// Members are initialised in the order the class declares them, so song_ must stay declared before
// view_ and renderer_, which are built from *song_. Later songs are reset and loaded into this
// same object rather than into a new one. Windows and features wait for Start().
Editor::Editor(EditorOptions options)
    : options_(std::move(options)),
      song_(std::make_unique<SongData>()),
      view_(*song_),
      renderer_(*song_, view_) {
  // Zero is replaced here, before Start() hands the year to the default settings and the default
  // MIDI options.
  if (options_.year == 0) options_.year = CurrentLocalYear();
  view_.drawer = &renderer_;
  renderer_.selection = &selection_;
}

Editor::~Editor() {
  // The output stops first: no render may run on a song or bank that is going away.
  if (output_) output_->CloseSoundDevice();
  if (engine_.Playing()) engine_.StopSequencer();
  state_.listener = &AppState::null_listener;
  renderer_.step_cursor = nullptr;
  song_->listener = &NullSongListener();
  view_.listener = nullptr;
  selection_.listener = &NullSelectionListener();
}

void Editor::Start(const std::string& command_line, bool show) {
  const bool expects_device = options_.sound == SoundOutput::kDevice;
  // Each step below asks for its own redraw: one is made, at the window's final size, when
  // the start is done, or before the score first paints (behind a message shown during it).
  renderer_.HoldDrawing();
  LoadSettings();
  MakeMainWindow();
  BeforeFirstPaint(window_->Score(), [this] { renderer_.ReleaseDrawing(); });
  LoadPictures();
  OpenSound(expects_device);
  MakeToolWindows();
  BuildFeatures(expects_device);
  WatchApplication();
  ApplyStartSettings();
  if (show) ShowWindows();
  FinishStart(command_line, show);
}

void Editor::LoadSettings() {
  // Settings first: the window's place and size and the zoom come from them.
  settings_path_ = options_.settings_path.empty() ? ChooseSettingsPath(DetectSettingsPlace())
                                                  : options_.settings_path;
  if (settings_path_.empty())
    std::fprintf(stderr, "zymbala: %s\n",
                 std::string(OwnTextOf(OwnText::kSettingsForSessionOnly)).c_str());
  settings_ = settings_path_.empty() ? DefaultSettings(options_.year)
                                     : LoadSettingsFile(settings_path_, options_.year);
  state_.ResetMidiPrograms();
  midi_ = DefaultMidiExportOptions(options_.year);
  midi_.repeat = ClampRepeat(settings_.midi_repeat);
  midi_.title = settings_.midi_title;
  midi_.copyright = settings_.midi_author;
}

void Editor::MakeMainWindow() {
  view_.note_width = settings_.note_width;
  // The score is drawn as the window paints, straight into the window's own buffer.
  renderer_.PaintOnDemand(true);
  window_ = std::make_unique<MainWindow>(renderer_, *this, *this);
  UseOwnPresenters();
  menu_ = new CommandMenu(window_->menuBar(), window_.get(), [this](const CommandInfo& info) {
    dispatch_.Run(info);
    if (features_) features_->playback.PublishEdits();
  });
  menu_->SetPlayingQuery([this] { return engine_.Playing(); });
  menu_->SetHighlightSink([this](int command) {
    if (shell_) shell_->ShowInfo(MenuHelpText(command, state_, recent_));
  });
  AddPlayToggleKey();
  PlaceMainWindow(*window_, settings_);
}

// What the options leave out is shown by the Qt presenters over the main window.
template <typename Own, typename Presenter>
static void UseOwn(Presenter*& used, std::unique_ptr<Presenter>& own, QWidget* window) {
  if (used) return;
  own = std::make_unique<Own>(window);
  used = own.get();
}

void Editor::UseOwnPresenters() {
  QWidget* window = window_.get();
  UseOwn<QtMessages>(options_.messages, own_messages_, window);
  UseOwn<QtFileChooser>(options_.files, own_files_, window);
  UseOwn<QtPviChooser>(options_.pvi_files, own_pvi_files_, window);
  UseOwn<QtDialogs>(options_.dialogs, own_dialogs_, window);
  UseOwn<QtExportProgress>(options_.export_progress, own_export_progress_, window);
}

void Editor::AddPlayToggleKey() {
  // F5 and numpad 0 toggle playback from whichever window has the keyboard; held, they repeat.
  auto* play_key = new QAction("Play/Stop", window_.get());
  play_key->setObjectName("PlayToggle");
  play_key->setShortcuts({QKeySequence(QString::fromLatin1(kPlayToggleKey)),
                          QKeySequence(QString::fromLatin1(kPlayToggleKeypadKey))});
  play_key->setShortcutContext(Qt::ApplicationShortcut);
  play_key->setAutoRepeat(true);
  window_->addAction(play_key);
  QObject::connect(play_key, &QAction::triggered, window_.get(), [this] { TogglePlay(); });
}

void Editor::LoadPictures() {
  themes_folder_ = PrepareThemesFolder();
  // A theme folder that has gone is forgotten: the built-in pictures are used and kept.
  DropMissingThemePath(settings_);
  renderer_.theme_path = settings_.theme_path;
  // No back surface yet: the first drawing makes it as large as the score then is, where one
  // made now, at the window's size before it is placed, would be made twice.
  renderer_.LoadScoreBitmaps();
}

void Editor::OpenSound(bool expects_device) {
  if (expects_device) {
    output_ = std::make_unique<AudioOutput>(engine_);
    if (options_.sink_tap) output_->SetSinkTap(options_.sink_tap);
    output_->SetOpenedHandler([this](bool has_device) {
      if (!has_device) std::fprintf(stderr, "zymbala: no sound device; playback is silent\n");
      if (features_) features_->playback.SetHasDevice(has_device);
    });
    // Most starts are looked at before anything is played: the sound libraries and the
    // device wait for the first sound, as the band-limiting of the voices does.
    output_->OpenOnFirstSound();
  }
  engine_.LoadWaveTable();
  engine_.DeferVoiceBuilds(true);
}

void Editor::MakeToolWindows() {
  player_ = new ui::PlayerBar(window_.get(), [this](int id) { PlayerCommand(id); });
  track_window_ = new ui::TrackBar(
      window_.get(), [this](int id) { features_->track_bar.ClickButton(id); },
      [this](int track, bool checked) { features_->track_bar.SetMuteBox(track, checked); });
  track_window_->SetDialogButtonsEnabled(true);
  if (!settings_.theme_path.empty()) {
    player_->LoadButtonPictures(settings_.theme_path);
    track_window_->LoadButtonPictures(settings_.theme_path);
  }
  edit_window_ = new ui::EditToolbar(
      window_.get(), [this](int id) { features_->edit_toolbar.ClickButton(id); },
      [this] { features_->edit_toolbar.RightClick(); });
  NameToolWindowControls(*player_, ToolWindowKind::kPlayerBar);
  NameToolWindowControls(*track_window_, ToolWindowKind::kTrackBar);
  NameToolWindowControls(*edit_window_, ToolWindowKind::kEditToolbar);
  PlaceToolWindow(*player_, settings_.play_window);
  PlaceToolWindow(*track_window_, settings_.track_window);
  PlaceToolWindow(*edit_window_, settings_.copy_window);
  // Without a settings file the defaults would put the tool windows over the score.
  if (std::error_code ec; settings_path_.empty() || !std::filesystem::exists(settings_path_, ec))
    PlaceFirstStart(*window_, *player_, *track_window_, *edit_window_);
  // The display-rate timer that follows playback: the player bar's fields and the view.
  constexpr int kDisplayIntervalMs = 15;
  playback_timer_ = new QTimer(window_.get());
  playback_timer_->setInterval(kDisplayIntervalMs);
  QObject::connect(playback_timer_, &QTimer::timeout, window_.get(), [this] { PollPlayback(); });
}

void Editor::WatchApplication() {
  // A key released while another program has the keyboard never reaches us.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window_.get(),
                   [this](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) {
                       features_->piano.ReleaseAll();
                       features_->midi_input.Model().ReleaseAll();
                     }
                   });
  view_.InitViewScrolling(settings_.vpos);
  engine_.SetPlayPosition(*song_, 0);
}

void Editor::ApplyStartSettings() {
  ResetSong(*song_);
  menu_->SetGrayed(cmd::kZoomOut, view_.note_width == kMinNoteWidth);
  menu_->SetGrayed(cmd::kZoomIn, view_.note_width == kMaxNoteWidth);
  recent_ = RecentFileList(settings_.recent);
  menu_->ShowRecent(recent_);
  // The flags through their setters, autosave first: the check marks follow.
  ApplySettings(state_, settings_);
  features_->track_bar.Start();
  features_->edit_toolbar.Start();
  renderer_.DrawScore();
}

void Editor::ShowWindows() {
  if (StartsMaximised(settings_)) {
    window_->showMaximized();
  } else {
    window_->show();
  }
  // The tool windows follow once the score is on the screen: each costs a native window and a
  // first paint of its own, which the score need not wait for.
  AfterFirstPaint(window_->Score(), [this] {
    player_->show();
    track_window_->show();
    if (state_.edit_toolbar_visible) edit_window_->show();
    // A question asked during the start (a recovery, a damaged song) stays in front.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->raise();
      modal->activateWindow();
    }
  });
}

void Editor::FinishStart(const std::string& command_line, bool show) {
  state_.UpdateTitle(false);
  features_->history.Clear();
  started_ = true;
  features_->links.SetStarted();
  features_->files.LoadCommandLineSong(command_line);
  StartAutosave(show);
  QtMidiInput& midi_input = features_->midi_input;
  // Opening the MIDI sequencer reads the ALSA configuration: a shown window waits for
  // nothing of it.
  if (!show) midi_input.Start(settings_.midi_input_port, settings_.midi_step_input);
  shell_->WatchStepInput(&features_->step_input);
  if (!start_notice_.empty()) shell_->ShowInfo(start_notice_);
  shell_->Watch(*song_, state_, view_, [this] { return engine_.Playing(); });
  window_->Score()->setFocus();
  renderer_.ReleaseDrawing();
  if (show) {
    AfterFirstPaint(window_->Score(), [this, &midi_input] {
      midi_input.Start(settings_.midi_input_port, settings_.midi_step_input);
    });
  }
}

void Editor::BuildFeatures(bool expects_device) {
  shell_ = std::make_unique<QtShell>(*window_, *menu_, *player_, *track_window_, *edit_window_,
                                     *playback_timer_);
  features_ = std::make_unique<EditorFeatures>(FeatureSetup{*song_,
                                                            view_,
                                                            renderer_,
                                                            selection_,
                                                            engine_,
                                                            state_,
                                                            recent_,
                                                            midi_,
                                                            *options_.messages,
                                                            *options_.files,
                                                            *options_.dialogs,
                                                            window_.get(),
                                                            *menu_,
                                                            *shell_,
                                                            *options_.export_progress,
                                                            *options_.pvi_files,
                                                            options_.midi_input,
                                                            settings_.audio_export,
                                                            themes_folder_,
                                                            options_.autosave_folder,
                                                            expects_device,
                                                            HasSoundDevice()});
  mouse_ = std::make_unique<ScoreMouse>(features_->mouse, features_->playback, *shell_, *window_,
                                        view_, *song_);
  RegisterCommands();
}

void Editor::RegisterCommands() {
  features_->Register(dispatch_);
  dispatch_.Register(cmd::kQuit, [this](const CommandInfo&) { RequestExit(); });
}

// Goes through the menu and not straight to dispatch_, so that grayed items, unavailable features
// and commands barred during playback are refused here too.
void Editor::Dispatch(int number) {
  menu_->Dispatch(number);
}

void Editor::PlayerCommand(int id) {
  features_->playback.PlayerCommand(id);
}

void Editor::TogglePlay() {
  features_->playback.Toggle();
}

void Editor::PollPlayback() {
  features_->playback.Poll(NowMilliseconds());
}

void Editor::ShowPlayerPosition(int32_t measure, int32_t step) {
  features_->links.ShowPlayerPosition(measure, step);
}

TrackBarModel& Editor::TrackBarState() {
  return features_->track_bar;
}

KeyboardPiano& Editor::Piano() {
  return features_->piano;
}

QtMidiInput& Editor::MidiKeyboard() {
  return features_->midi_input;
}

StepInput& Editor::Steps() {
  return features_->step_input;
}

QString Editor::InfoLineText() const {
  return shell_->InfoLineText();
}

void Editor::FilesDropped(const std::vector<std::string>& paths) {
  features_->files.FilesDropped(paths);
}

bool Editor::RequestExit() {
  if (exited_) return true;
  if (state_.IsOn(Pref::QuitMessage) && state_.modified &&
      options_.messages->ShowMessage(msg::kAskBeforeQuit, caption::kQuit, MessageStyle::Question) ==
          MessageButton::Cancel)
    return false;
  // The user has answered: what was not saved is meant to go.
  features_->autosave.End();
  WriteSettings();
  features_->playback.Stop();
  if (output_) output_->CloseSoundDevice();
  exited_ = true;
  if (player_) player_->hide();
  if (track_window_) track_window_->hide();
  if (edit_window_) edit_window_->hide();
  window_->AllowClose();
  window_->close();
  if (options_.ends_application && QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
  return true;
}

// --- autosave ---

void Editor::StartAutosave(bool show) {
  RecoveryPresenter* presenter = options_.recovery;
  if (!presenter && show) {
    own_recovery_ = std::make_unique<QtRecoveryDialog>(window_.get());
    presenter = own_recovery_.get();
  }
  // Said once start-up has shown its other notices, so that none covers it.
  start_notice_ = features_->autosave.Start(presenter, settings_.autosave_seconds);
}

void Editor::AutosaveTick() {
  features_->autosave.Tick();
}

void Editor::ReportAutosave() {
  features_->autosave.Report();
}

void Editor::KeepAutosave() {
  if (features_) features_->autosave.Keep();
}

Autosave* Editor::Autosaves() {
  return features_ ? features_->autosave.Claimed() : nullptr;
}

bool Editor::CloseRequested() {
  return RequestExit();
}

void Editor::WriteSettings() {
  StoreState(state_, settings_);
  RecordMainWindow(*window_, settings_);
  settings_.play_window = RecordToolWindow(*player_);
  settings_.track_window = RecordToolWindow(*track_window_);
  settings_.copy_window = RecordToolWindow(*edit_window_);
  settings_.note_width = view_.note_width;
  settings_.vpos = view_.SaveViewSettings();
  settings_.recent = recent_.Entries();
  settings_.midi_repeat = midi_.repeat;
  settings_.midi_input_port = features_->midi_input.Model().Choice();
  settings_.midi_step_input = features_->midi_input.Model().StepInput();
  settings_.midi_title = midi_.title;
  settings_.midi_author = midi_.copyright;
  settings_.audio_export = features_->audio_export.Remembered();
  if (settings_path_.empty()) return;
  const WriteResult written = SaveSettingsFile(settings_path_, settings_);
  // Nothing else can be done about it at exit; the old file stays whole.
  if (!written.ok)
    std::fprintf(stderr, "zymbala: settings not saved: %s\n", written.detail.c_str());
}

// --- input ---

void Editor::ScoreResized(int32_t width, int32_t height) {
  // Needs no started_ test: view_ exists from construction on, and no feature is touched. The same
  // holds for the wheel.
  view_.ResizeView(width, height);
}

void Editor::ScoreWheel(int16_t delta, uint16_t key_state) {
  view_.ScrollByWheel(delta, key_state);
}

bool Editor::ScoreKey(const QKeyEvent& event) {
  return started_ && features_->score_keys.Press(ScoreKeyEventOf(event));
}

void Editor::ScoreKeyRelease(const QKeyEvent& event) {
  if (started_) features_->score_keys.Release(ScoreKeyEventOf(event));
}

bool Editor::ScoreWantsKey(const QKeyEvent& event) const {
  return ScoreTakesKeyFirst(event);
}

void Editor::ScoreExtraButton(int which) {
  if (!started_ || (which != kNextTrackButton && which != kPreviousTrackButton)) return;
  features_->track_bar.StepTrack(which == kNextTrackButton ? 1 : -1);
}

void Editor::ScoreMousePress(Qt::MouseButton button, QPoint at, uint32_t flags, bool alt) {
  if (started_) mouse_->Press(button, at, flags, alt);
}

void Editor::ScoreMouseMove(QPoint at, uint32_t flags, bool alt) {
  if (started_) mouse_->Move(at, flags, alt);
}

void Editor::ScoreMouseRelease(Qt::MouseButton button, QPoint at) {
  if (started_) mouse_->Release(button, at);
}

void Editor::ScoreMouseLeft() {
  if (started_) mouse_->Left();
}

// The horizontal bar counts in steps and the vertical one in rows. The action code is passed on
// unchanged, and ScoreKey() uses the same row scrolling for its page keys.
void Editor::Scrolled(ScrollBarKind bar, int action, int32_t thumb) {
  if (bar == ScrollBarKind::kHorizontal) {
    view_.ScrollSteps(action, thumb);
  } else {
    view_.ScrollRows(action, thumb);
  }
}

}  // namespace zym::app
