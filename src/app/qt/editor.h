// The editor: the composition root. It makes the song, the view and its renderer, the
// selection, the sound engine and its output, the editor state, the settings and the windows,
// then the features (EditorFeatures, one list that wires itself and registers its commands
// in one dispatch table), and hands input to the feature it belongs to. The features do the
// work (app/features, view/mouse_editing). UI thread only; the audio thread reaches nothing here
// (it publishes through the engine's atomics, which a display-rate timer reads).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/autosave.h"
#include "app/features/dialogs.h"
#include "app/file_chooser.h"
#include "app/message_box.h"
#include "app/qt/command_menu.h"
#include "app/qt/main_window.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "dialog_models/default_pan_volume_model.h"
#include "midi/midi_options.h"
#include "midi_in/midi_input_port.h"
#include "sound/audio_output.h"
#include "sound/sound_engine.h"
#include "ui/edit_toolbar.h"
#include "ui/player_bar.h"
#include "ui/score_widget.h"
#include "ui/track_bar.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

class QTimer;

namespace zym::app {

class ExportProgress;
class KeyboardPiano;
class QtMidiInput;
class QtShell;
class ScoreMouse;
class StepInput;
class TrackBarModel;
struct EditorFeatures;

// Whether the editor opens the sound device; without one the engine is driven by nobody
// (tests), the commands still run and playback still starts and stops.
enum class SoundOutput { kDevice, kNone };

struct EditorOptions {
  std::string settings_path;  // empty: the place ChooseSettingsPath gives
  SoundOutput sound = SoundOutput::kDevice;
  MessagePresenter* messages = nullptr;       // null: message boxes over the main window
  FileChooser* files = nullptr;               // null: the file dialogs
  DialogPresenter* dialogs = nullptr;         // null: the Qt dialogs
  PviChooser* pvi_files = nullptr;            // null: the .pvi file dialogs
  ExportProgress* export_progress = nullptr;  // null: the audio export's progress window
  int year = 0;                               // 0: the current local year
  bool ends_application = false;              // the exit path also ends the application's loop
  std::string autosave_folder;                // empty: no autosave and no recovery offer
  RecoveryPresenter* recovery = nullptr;      // null: the recovery dialog, when shown
  // The MIDI keyboard input; null: the system's.
  midi_in::MidiInputPort* midi_input = nullptr;
  // Tests: sees every block the silent sink renders, on its thread.
  std::function<void(const int16_t*, int)> sink_tap;
};

class Editor final : public ui::ScoreInput, public MainWindowHost {
 public:
  explicit Editor(EditorOptions options);
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Start-up: settings, windows, pictures, sound, a new song, the preferences, then the song
  // named by `command_line` (see SongPathFromCommandLine). `show` puts the windows on screen.
  void Start(const std::string& command_line, bool show = true);

  // A command number from a menu item, a key or a tool window, as the command table takes it.
  void Dispatch(int number);
  // The handlers the features registered.
  const CommandDispatch& Commands() const { return dispatch_; }
  // The player bar's commands 1002, 1003, 1017, 1041, 1044, 1215, 1216.
  void PlayerCommand(int id);
  // F5 and numpad 0: Stop while playing, else Play.
  void TogglePlay();
  // The exit path of Quit and the close box: false when the user chose to stay.
  bool RequestExit();
  bool Exited() const { return exited_; }
  // The display-rate timer's work during playback (also callable by tests).
  void PollPlayback();
  // The autosave timer's work: a modified song is written to the autosave folder.
  void AutosaveTick();
  // A finished autosave write's failure, said once in the status line (also for tests).
  void ReportAutosave();
  // An end by signal: the autosave of a modified song is brought up to date and kept.
  void KeepAutosave();
  // Null when autosave is off or its folder could not be claimed.
  Autosave* Autosaves();

  bool Playing() const { return engine_.Playing(); }
  SongData& Song() { return *song_; }
  ScoreView& View() { return view_; }
  ScoreRenderer& Renderer() { return renderer_; }
  Selection& CurrentSelection() { return selection_; }
  AppState& State() { return state_; }
  RecentFileList& Recent() { return recent_; }
  MidiExportOptions& MidiOptions() { return midi_; }
  CommandMenu& Menu() { return *menu_; }
  MainWindow& Window() { return *window_; }
  ui::PlayerBar& PlayerBar() { return *player_; }
  ui::TrackBar& TrackBar() { return *track_window_; }
  ui::EditToolbar& EditToolbar() { return *edit_window_; }
  // The InfoLine as the user sees it: on the edit toolbar while that is shown.
  QString InfoLineText() const;
  TrackBarModel& TrackBarState();
  KeyboardPiano& Piano();
  QtMidiInput& MidiKeyboard();
  StepInput& Steps();
  SoundEngine& Engine() { return engine_; }
  bool HasSoundDevice() const { return output_ && output_->HasDevice(); }
  // Null without an output (SoundOutput::kNone).
  const AudioOutput* Output() const { return output_.get(); }
  void ShowPlayerPosition(int32_t measure, int32_t step);
  void FilesDropped(const std::vector<std::string>& paths) override;

  // ui::ScoreInput
  void ScoreResized(int32_t width, int32_t height) override;
  void ScoreWheel(int16_t delta, uint16_t key_state) override;
  bool ScoreKey(const QKeyEvent& event) override;
  void ScoreKeyRelease(const QKeyEvent& event) override;
  bool ScoreWantsKey(const QKeyEvent& event) const override;
  // The first extra button makes the next track current, the second the previous one,
  // wrapping round; as the track keys do, also during playback.
  void ScoreExtraButton(int which) override;
  void ScoreMousePress(Qt::MouseButton button, QPoint at, uint32_t flags, bool alt) override;
  void ScoreMouseMove(QPoint at, uint32_t flags, bool alt) override;
  void ScoreMouseRelease(Qt::MouseButton button, QPoint at) override;
  void ScoreMouseLeft() override;

  // MainWindowHost
  bool CloseRequested() override;
  void Scrolled(ScrollBarKind bar, int action, int32_t thumb) override;

 private:
  // Start's phases, in order.
  void LoadSettings();
  void MakeMainWindow();
  void LoadPictures();
  void OpenSound(bool expects_device);
  void MakeToolWindows();
  void BuildFeatures(bool expects_device);
  void WatchApplication();
  void ApplyStartSettings();
  void ShowWindows();
  void FinishStart(const std::string& command_line, bool show);
  void RegisterCommands();
  void WriteSettings();
  void StartAutosave(bool show);
  void AddPlayToggleKey();
  void UseOwnPresenters();

  EditorOptions options_;
  std::unique_ptr<SongData> song_;
  ScoreView view_;
  ScoreRenderer renderer_;
  Selection selection_;
  SoundEngine engine_;
  std::unique_ptr<AudioOutput> output_;
  AppState state_;
  RecentFileList recent_;
  Settings settings_;
  std::string settings_path_;
  MidiExportOptions midi_;

  std::unique_ptr<MessagePresenter> own_messages_;
  std::unique_ptr<FileChooser> own_files_;
  std::unique_ptr<DialogPresenter> own_dialogs_;
  std::unique_ptr<PviChooser> own_pvi_files_;
  std::unique_ptr<ExportProgress> own_export_progress_;
  std::unique_ptr<RecoveryPresenter> own_recovery_;

  std::unique_ptr<MainWindow> window_;
  CommandMenu* menu_ = nullptr;             // owned by the window's menu bar
  ui::PlayerBar* player_ = nullptr;         // owned by the window
  ui::TrackBar* track_window_ = nullptr;    // owned by the window
  ui::EditToolbar* edit_window_ = nullptr;  // owned by the window
  QTimer* playback_timer_ = nullptr;        // owned by the window
  std::unique_ptr<QtShell> shell_;

  // The features, made once the windows exist; each holds references to the parts above.
  CommandDispatch dispatch_;
  std::unique_ptr<EditorFeatures> features_;
  std::unique_ptr<ScoreMouse> mouse_;  // the mouse handlers' one adapter
  std::string themes_folder_;
  std::string start_notice_;  // a failed autosave claim, for the status line

  bool started_ = false;
  bool exited_ = false;
};

}  // namespace zym::app
