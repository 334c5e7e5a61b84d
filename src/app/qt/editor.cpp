// The editor's start-up, its wiring, the hand-over of input to the features, and the exit.
#include "app/qt/editor.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/commands/command_ids.h"
#include "app/features/audio_export.h"
#include "app/features/autosave_feature.h"
#include "app/features/control_texts.h"
#include "app/features/default_pan_volume.h"
#include "app/features/edit_commands.h"
#include "app/features/edit_toolbar_model.h"
#include "app/features/editor_links.h"
#include "app/features/editor_parts.h"
#include "app/features/help_text.h"
#include "app/features/history.h"
#include "app/features/instruments.h"
#include "app/features/keyboard_piano.h"
#include "app/features/midi_import.h"
#include "app/features/playback.h"
#include "app/features/range_dialogs.h"
#include "app/features/small_dialogs.h"
#include "app/features/song_files.h"
#include "app/features/song_properties.h"
#include "app/features/step_input.h"
#include "app/features/themes.h"
#include "app/features/track_bar_model.h"
#include "app/menu_help.h"
#include "app/qt/accessible_names.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_export_progress.h"
#include "app/qt/qt_file_chooser.h"
#include "app/qt/qt_message_box.h"
#include "app/qt/qt_midi_input.h"
#include "app/qt/qt_pvi_chooser.h"
#include "app/qt/qt_recovery_dialog.h"
#include "app/qt/qt_shell.h"
#include "app/qt/window_place.h"
#include "app/settings_path.h"
#include "core/own_texts.h"
#include "core/song_file.h"
#include "ui/help_window.h"
#include "view/mouse_editing.h"

namespace zym::app {

namespace {

// Runs `work` from the event loop once `widget` has been painted for the first time.
class FirstPaintHook final : public QObject {
 public:
  // `before`: the work runs as the paint begins, else once it is done.
  FirstPaintHook(QWidget* widget, std::function<void()> work, bool before = false)
      : QObject(widget), work_(std::move(work)), before_(before) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      if (before_) {
        work_();
        deleteLater();
        return QObject::eventFilter(watched, event);
      }
      QTimer::singleShot(0, this, [this] {
        work_();
        deleteLater();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> work_;
  bool before_;
};

void AfterFirstPaint(QWidget* widget, std::function<void()> work) {
  new FirstPaintHook(widget, std::move(work));
}

// The table's virtual-key code of a key event: by the key's place on the keyboard alone where
// the window system gives it (on a German layout the letter Z lies where a US keyboard has Y,
// and is no piano key), else by the key (platforms without key codes, synthetic events).
int PianoKeyOf(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return kVkTab;
  if (event.key() == Qt::Key_Shift) return kVkShift;
  if (event.nativeScanCode() != 0) return PianoVirtualKeyFromScanCode(event.nativeScanCode());
  return PianoVirtualKeyFromQtKey(event.key());
}

// The step key of a key event, found as the piano keys are; none with Ctrl, Alt or Meta.
StepKey StepKeyOf(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return StepKey::kNone;
  if (event.nativeScanCode() != 0) return StepKeyFromScanCode(event.nativeScanCode());
  return StepKeyFromQtKey(event.key());
}

uint32_t NowMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

FeatureSet EditorFeatures() {
  FeatureSet built;
  built.set();
  return built;
}

Editor::Editor(EditorOptions options)
    : options_(std::move(options)),
      song_(std::make_unique<SongData>()),
      view_(*song_),
      renderer_(*song_, view_) {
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
  new FirstPaintHook(
      window_->Score(), [this] { renderer_.ReleaseDrawing(); }, true);
  LoadPictures();
  OpenSound(expects_device, !show);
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
  window_ = std::make_unique<MainWindow>(renderer_.BackSurface(), *this, *this);
  if (!options_.messages) {
    own_messages_ = std::make_unique<QtMessages>(window_.get());
    options_.messages = own_messages_.get();
  }
  if (!options_.files) {
    own_files_ = std::make_unique<QtFileChooser>(window_.get());
    options_.files = own_files_.get();
  }
  if (!options_.pvi_files) {
    own_pvi_files_ = std::make_unique<QtPviChooser>(window_.get());
    options_.pvi_files = own_pvi_files_.get();
  }
  if (!options_.dialogs) {
    own_dialogs_ = std::make_unique<QtDialogs>(window_.get());
    options_.dialogs = own_dialogs_.get();
  }
  if (!options_.export_progress) {
    own_export_progress_ = std::make_unique<QtExportProgress>(window_.get());
    options_.export_progress = own_export_progress_.get();
  }
  menu_ = new CommandMenu(window_->menuBar(), window_.get(), EditorFeatures(),
                          [this](const CommandInfo& info) {
                            dispatch_.Run(info);
                            if (playback_) playback_->PublishEdits();
                          });
  menu_->SetPlayingQuery([this] { return engine_.Playing(); });
  menu_->SetHighlightSink([this](int command) {
    if (shell_) shell_->ShowInfo(MenuHelpText(command, state_, recent_));
  });
  // F5 and numpad 0 toggle playback from whichever window has the keyboard; held, they repeat.
  auto* play_key = new QAction("Play/Stop", window_.get());
  play_key->setObjectName("PlayToggle");
  play_key->setShortcuts({QKeySequence(QString::fromLatin1(kPlayToggleKey)),
                          QKeySequence(QString::fromLatin1(kPlayToggleKeypadKey))});
  play_key->setShortcutContext(Qt::ApplicationShortcut);
  play_key->setAutoRepeat(true);
  window_->addAction(play_key);
  QObject::connect(play_key, &QAction::triggered, window_.get(), [this] { TogglePlay(); });
  PlaceMainWindow(*window_, settings_);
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

void Editor::OpenSound(bool expects_device, bool open_now) {
  if (expects_device) {
    output_ = std::make_unique<AudioOutput>(engine_);
    if (options_.sink_tap) output_->SetSinkTap(options_.sink_tap);
    if (open_now) OpenSoundDevice();
  }
  engine_.LoadWaveTable();
  // The band-limiting of the voices waits until the window is painted.
  engine_.DeferVoiceBuilds(true);
}

void Editor::OpenSoundDevice() {
  if (output_ && !output_->OpenSoundDevice())
    std::fprintf(stderr, "zymbala: no sound device; playback is silent\n");
  if (playback_) playback_->SetHasDevice(HasSoundDevice());
}

void Editor::MakeToolWindows() {
  player_ = new ui::PlayerBar(window_.get(), [this](int id) { PlayerCommand(id); });
  track_window_ = new ui::TrackBar(
      window_.get(), [this](int id) { track_bar_->ClickButton(id); },
      [this](int track, bool checked) { track_bar_->SetMuteBox(track, checked); });
  track_window_->SetDialogButtonsEnabled(true);
  if (!settings_.theme_path.empty()) {
    player_->LoadButtonPictures(settings_.theme_path);
    track_window_->LoadButtonPictures(settings_.theme_path);
  }
  edit_window_ = new ui::EditToolbar(
      window_.get(), [this](int id) { edit_toolbar_->ClickButton(id); },
      [this] { edit_toolbar_->RightClick(); });
  NameToolWindowControls(*player_, ToolWindowKind::kPlayerBar);
  NameToolWindowControls(*track_window_, ToolWindowKind::kTrackBar);
  NameToolWindowControls(*edit_window_, ToolWindowKind::kEditToolbar);
  PlaceToolWindow(*player_, settings_.play_window);
  PlaceToolWindow(*track_window_, settings_.track_window);
  PlaceToolWindow(*edit_window_, settings_.copy_window);
  // Without a settings file the defaults would put the tool windows over the score.
  if (std::error_code ec; settings_path_.empty() || !std::filesystem::exists(settings_path_, ec))
    PlaceFirstStart(*window_, *player_, *track_window_, *edit_window_);
  playback_timer_ = new QTimer(window_.get());
  playback_timer_->setInterval(15);
  QObject::connect(playback_timer_, &QTimer::timeout, window_.get(), [this] { PollPlayback(); });
}

void Editor::WatchApplication() {
  // A key released while another program has the keyboard never reaches us.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window_.get(),
                   [this](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) {
                       piano_->ReleaseAll();
                       midi_input_->Model().ReleaseAll();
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
  track_bar_->Start();
  edit_toolbar_->Start();
  renderer_.DrawScore();
}

void Editor::ShowWindows() {
  if (StartsMaximised(settings_)) {
    window_->showMaximized();
  } else {
    window_->show();
  }
  player_->show();
  track_window_->show();
  if (state_.edit_toolbar_visible) edit_window_->show();
}

void Editor::FinishStart(const std::string& command_line, bool show) {
  state_.UpdateTitle(false);
  history_->Clear();
  started_ = true;
  links_->SetStarted();
  files_->LoadCommandLineSong(command_line);
  StartAutosave(show);
  // Opening the MIDI sequencer reads the ALSA configuration: a shown window waits for
  // nothing of it.
  if (!show) midi_input_->Start(settings_.midi_input_port, settings_.midi_step_input);
  shell_->WatchStepInput(step_input_.get());
  if (!start_notice_.empty()) shell_->ShowInfo(start_notice_);
  shell_->Watch(*song_, state_, view_, [this] { return engine_.Playing(); });
  window_->Score()->setFocus();
  renderer_.ReleaseDrawing();
  if (show) {
    // The sound system's start (its driver, the desktop bus) waits for the window too; no
    // note can be asked for before it is shown.
    AfterFirstPaint(window_->Score(), [this] {
      OpenSoundDevice();
      midi_input_->Start(settings_.midi_input_port, settings_.midi_step_input);
      engine_.BuildPendingVoices(song_.get());
    });
  } else {
    engine_.BuildPendingVoices(song_.get());
  }
}

void Editor::BuildFeatures(bool expects_device) {
  shell_ = std::make_unique<QtShell>(*window_, *menu_, *player_, *track_window_, *edit_window_,
                                     *playback_timer_);
  parts_.reset(new EditorParts{*song_, view_, renderer_, selection_, engine_, state_, recent_,
                               midi_, *shell_, *options_.messages, *options_.files,
                               *options_.dialogs});
  history_ = std::make_unique<History>(*parts_);
  links_ = std::make_unique<EditorLinks>(*parts_, *history_);
  playback_ = std::make_unique<Playback>(*parts_, *links_, expects_device);
  playback_->SetHasDevice(HasSoundDevice());
  autosave_loop_ = std::make_unique<AutosaveLoop>(*this);
  autosave_ = std::make_unique<AutosaveFeature>(*parts_, *autosave_loop_, options_.autosave_folder);
  files_ = std::make_unique<SongFiles>(*parts_, *history_, *playback_);
  files_->SetSongReplacedHandler([this] {
    track_bar_->SongReplaced();
    autosave_->SongReplacedByUser();
  });
  midi_import_ = std::make_unique<MidiImport>(*parts_, *history_, *files_);
  midi_import_->SetSongReplacedHandler([this] {
    track_bar_->SongReplaced();
    autosave_->SongReplacedByUser();
  });
  audio_export_ =
      std::make_unique<AudioExport>(*parts_, *options_.export_progress, settings_.audio_export);
  edit_ = std::make_unique<EditCommands>(*parts_, *history_);
  track_bar_ = std::make_unique<TrackBarModel>(*song_, selection_, *links_);
  mouse_ = std::make_unique<MouseEditing>(*song_, view_, renderer_, selection_, *links_);
  piano_ = std::make_unique<KeyboardPiano>(*links_);
  step_input_ = std::make_unique<StepInput>(*parts_, *history_, *links_);
  renderer_.step_cursor = step_input_.get();
  edit_toolbar_ = std::make_unique<EditToolbarModel>(*song_, selection_, view_, state_, *links_);
  range_dialogs_ = std::make_unique<RangeDialogs>(*parts_, *history_);
  song_properties_ = std::make_unique<SongProperties>(*parts_, *history_);
  instruments_ = std::make_unique<Instruments>(*parts_, *history_);
  links_->SetDialogOpeners([this] { instruments_->Open(); }, [this] { song_properties_->Open(); });
  small_dialogs_ = std::make_unique<SmallDialogs>(*parts_, themes_folder_);
  default_pan_volume_ = std::make_unique<DefaultPanVolume>(*parts_, *options_.pvi_files);
  links_->SetSongFileHooks(
      [this](const std::string& path) { default_pan_volume_->SongFileLoaded(path); },
      [this](const std::string& path) { default_pan_volume_->SongFileSaved(path); });
  shell_->SetHelpWindowFactory([this]() -> QWidget* {
    const std::string_view text = HelpText();
    return new ui::HelpWindow(window_.get(),
                              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  });
  links_->Connect(track_bar_.get(), &mouse_->prefs, piano_.get(), edit_toolbar_.get());
  midi_input_ = std::make_unique<QtMidiInput>(*parts_, *step_input_, *links_, window_.get(),
                                              PreferencesMenu(*menu_), options_.midi_input);
  playback_->SetBeforePlayHandler([this] {
    if (mouse_->DragStart() != kUnsetPosition) mouse_->LeftRelease();
  });
  menu_->SetEditQuery([this] { return parts_->MayEditNow(); });

  song_->listener = links_.get();
  view_.listener = links_.get();
  selection_.listener = links_.get();
  state_.listener = links_.get();
  RegisterCommands();
}

// Each feature registers the commands it carries out; the dispatch refuses a number twice.
template <typename... Features>
static void RegisterAll(CommandDispatch& dispatch, Features&... features) {
  (features.Register(dispatch), ...);
}

void Editor::RegisterCommands() {
  RegisterAll(dispatch_, *history_, *playback_, *files_, *autosave_, *midi_import_, *audio_export_,
              *edit_, *track_bar_, *edit_toolbar_, *range_dialogs_, *song_properties_,
              *small_dialogs_, *default_pan_volume_, *instruments_);
  // The mouse editing lives below the commands: its keys are wired here.
  dispatch_.Register(cmd::kPressLeft, [this](const CommandInfo&) { mouse_->KeyPressLeft(); });
  dispatch_.Register(cmd::kPressRight, [this](const CommandInfo&) { mouse_->KeyPressRight(); });
  dispatch_.Register(cmd::kQuit, [this](const CommandInfo&) { RequestExit(); });
}

void Editor::Dispatch(int number) {
  menu_->Dispatch(number);
}

void Editor::PlayerCommand(int id) {
  playback_->PlayerCommand(id);
}

void Editor::TogglePlay() {
  playback_->Toggle();
}

void Editor::PollPlayback() {
  playback_->Poll(NowMilliseconds());
}

void Editor::ShowPlayerPosition(int32_t measure, int32_t step) {
  links_->ShowPlayerPosition(measure, step);
}

QString Editor::InfoLineText() const {
  return shell_->InfoLineText();
}

void Editor::FilesDropped(const std::vector<std::string>& paths) {
  files_->FilesDropped(paths);
}

bool Editor::RequestExit() {
  if (exited_) return true;
  if (state_.IsOn(Pref::QuitMessage) && state_.modified &&
      options_.messages->ShowMessage(msg::kAskBeforeQuit, caption::kQuit, MessageStyle::Question) ==
          MessageButton::Cancel)
    return false;
  // The user has answered: what was not saved is meant to go.
  autosave_->Remove();
  WriteSettings();
  playback_->Stop();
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

// The autosave feature's timer and delayed calls on the editor's event loop.
class Editor::AutosaveLoop final : public AutosaveHost {
 public:
  explicit AutosaveLoop(Editor& editor) : editor_(editor) {}
  void MakeTimer(int interval_ms) override {
    QWidget* window = editor_.window_.get();
    timer_ = new QTimer(window);
    timer_->setInterval(interval_ms);
    QObject::connect(timer_, &QTimer::timeout, window, [this] { editor_.AutosaveTick(); });
    // The modified mark comes and goes with the title.
    QObject::connect(window, &QWidget::windowTitleChanged, timer_,
                     [this] { editor_.FollowModified(); });
  }
  void SetTimerRunning(bool running) override {
    if (running) {
      timer_->start();
    } else {
      timer_->stop();
    }
  }
  bool TimerRunning() const override { return timer_->isActive(); }
  void Later(int milliseconds, std::function<void()> work) override {
    QTimer::singleShot(milliseconds, editor_.window_.get(), std::move(work));
  }
  bool SaveSong(bool as) override { return as ? editor_.files_->SaveAs() : editor_.files_->Save(); }
  void StopPlayback() override { editor_.playback_->Stop(); }
  void ClearHistory() override { editor_.history_->Clear(); }
  void TrackBarSongReplaced() override { editor_.track_bar_->SongReplaced(); }

 private:
  Editor& editor_;
  QTimer* timer_ = nullptr;  // owned by the window
};

void Editor::StartAutosave(bool show) {
  RecoveryPresenter* presenter = options_.recovery;
  if (!presenter && show) {
    own_recovery_ = std::make_unique<QtRecoveryDialog>(window_.get());
    presenter = own_recovery_.get();
  }
  // Said once start-up has shown its other notices, so that none covers it.
  start_notice_ = autosave_->Start(presenter, settings_.autosave_seconds);
}

void Editor::AutosaveTick() {
  autosave_->Tick();
}

void Editor::ReportAutosave() {
  autosave_->Report();
}

void Editor::FollowModified() {
  autosave_->FollowModified();
}

void Editor::KeepAutosave() {
  if (autosave_) autosave_->Keep();
}

Autosave* Editor::Autosaves() {
  return autosave_ ? autosave_->Claimed() : nullptr;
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
  settings_.midi_input_port = midi_input_->Model().Choice();
  settings_.midi_step_input = midi_input_->Model().StepInput();
  settings_.midi_title = midi_.title;
  settings_.midi_author = midi_.copyright;
  settings_.audio_export = audio_export_->Remembered();
  if (settings_path_.empty()) return;
  const WriteResult written = SaveSettingsFile(settings_path_, settings_);
  // Nothing else can be done about it at exit; the old file stays whole.
  if (!written.ok)
    std::fprintf(stderr, "zymbala: settings not saved: %s\n", written.detail.c_str());
}

// --- input ---

void Editor::ScoreResized(int32_t width, int32_t height) {
  view_.ResizeView(width, height);
}

void Editor::ScoreWheel(int16_t delta, uint16_t key_state) {
  view_.ScrollByWheel(delta, key_state);
}

bool Editor::ScoreKey(const QKeyEvent& event) {
  if (!started_) return false;
  const int vk = PianoKeyOf(event);
  if (KeyboardPiano::Handles(vk)) {
    const PianoPress press = PressOnScore(*piano_, *step_input_, *song_, vk, event.isAutoRepeat());
    if (press.wrote) playback_->PublishEdits();
    for (const std::string& news : press.news) shell_->Announce(news);
    return true;
  }
  if (const StepKey step = StepKeyOf(event); step != StepKey::kNone) {
    if (!event.isAutoRepeat() || step != StepKey::kRemove) step_input_->Press(step);
    playback_->PublishEdits();
    return true;
  }
  switch (event.key()) {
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
      return false;
  }
}

void Editor::ScoreKeyRelease(const QKeyEvent& event) {
  if (!started_) return;
  const int vk = PianoKeyOf(event);
  if (KeyboardPiano::Handles(vk)) piano_->PianoKeyUp(vk, event.isAutoRepeat());
}

bool Editor::ScoreWantsKey(const QKeyEvent& event) const {
  // A piano key by its place, pressed alone (or with Shift, the octave down), is the piano's
  // whatever letter the layout puts there; with Ctrl or Alt it stays a shortcut.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int vk = PianoVirtualKeyFromScanCode(event.nativeScanCode());
  return vk != 0 && vk != kVkTab && vk != kVkShift;
}

void Editor::ScoreExtraButton(int which) {
  if (!started_ || (which != 1 && which != 2)) return;
  track_bar_->StepTrack(which == 1 ? 1 : -1);
}

void Editor::WithEventPointer(QPoint at, bool alt, const std::function<void()>& work) {
  shell_->SetEventPointer(at, alt);
  work();
  shell_->SetEventPointer(std::nullopt);
}

void Editor::ScoreMousePress(Qt::MouseButton button, QPoint at, uint32_t flags, bool alt) {
  if (!started_) return;
  playback_->SetButtonHeld(true);
  WithEventPointer(at, alt, [&] {
    if (button == Qt::LeftButton) {
      mouse_->LeftPress(flags);
    } else if (button == Qt::RightButton) {
      mouse_->RightPress(flags);
    } else if (button == Qt::MiddleButton) {
      mouse_->MiddlePress(flags);
    }
  });
  playback_->PublishEdits();
}

void Editor::ScoreMouseMove(QPoint at, uint32_t flags, bool alt) {
  if (!started_) return;
  ShowPointerPlace(at);
  WithEventPointer(at, alt, [&] { mouse_->PointerMove(flags); });
  playback_->PublishEdits();
}

void Editor::ShowPointerPlace(QPoint at) {
  const bool over_notes = at.x() >= KEY_COLUMN_WIDTH && at.x() < view_.client_width &&
                          at.y() >= 0 && at.y() < view_.NoteAreaBottom();
  const int key = over_notes ? view_.KeyAtY(at.y()) : -1;
  if (key < 0 || key >= KEY_COUNT) {
    window_->ShowPointerPlace({});
    return;
  }
  const std::string text = PointerPlace(key, view_.StepAtX(at.x()), song_->info.beats_per_measure,
                                        song_->info.steps_per_beat);
  window_->ShowPointerPlace(QString::fromStdString(text));
}

void Editor::ScoreMouseLeft() {
  if (started_) window_->ShowPointerPlace({});
}

void Editor::ScoreMouseRelease(Qt::MouseButton button, QPoint at) {
  if (!started_) return;
  WithEventPointer(at, false, [&] {
    if (button == Qt::LeftButton) {
      mouse_->LeftRelease();
    } else if (button == Qt::RightButton) {
      mouse_->RightRelease();
      window_->Score()->update();
    }
  });
  playback_->SetButtonHeld(false);
  playback_->PublishEdits();
}

void Editor::Scrolled(ScrollBarKind bar, int action, int32_t thumb) {
  if (bar == ScrollBarKind::kHorizontal) {
    view_.ScrollSteps(action, thumb);
  } else {
    view_.ScrollRows(action, thumb);
  }
}

}  // namespace zym::app
