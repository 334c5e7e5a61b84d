// The editor: the one object that owns the song, the score view and its renderer, the
// selection, the sound engine and its output, the editor state, the settings and the windows,
// and that carries out every command. It is the listener the lower layers call back. UI
// thread only; the audio thread reaches nothing here (it publishes through the engine's
// atomics, which a display-rate timer reads).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/qt/command_menu.h"
#include "app/file_chooser.h"
#include "app/qt/main_window.h"
#include "app/message_box.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "core/file_result.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "midi/midi_options.h"
#include "sound/audio_output.h"
#include "sound/playback_display.h"
#include "sound/sound_engine.h"
#include "ui/player_bar.h"
#include "ui/score_widget.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

class QTimer;

namespace zym::app {

// Whether the editor opens the sound device; without one the engine is driven by nobody
// (tests), the commands still run and playback still starts and stops.
enum class SoundOutput { kDevice, kNone };

struct EditorOptions {
  std::string settings_path;  // empty: the place ChooseSettingsPath gives
  SoundOutput sound = SoundOutput::kDevice;
  MessagePresenter* messages = nullptr;  // null: message boxes over the main window
  FileChooser* files = nullptr;          // null: the file dialogs
  int year = 0;                          // 0: the current local year
  bool ends_application = false;         // the exit path also ends the application's loop
};

// The commands whose Parts are built; the rest stay in the menu, disabled.
FeatureSet EditorFeatures();

class Editor final : public SongListener,
                     public ScoreViewListener,
                     public SelectionListener,
                     public AppStateListener,
                     public ui::ScoreInput,
                     public MainWindowHost {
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
  // The player bar's commands 1002, 1003, 1017, 1041, 1044, 1215, 1216.
  void PlayerCommand(int id);
  // F5 and numpad 0: Stop while playing, else Play.
  void TogglePlay();
  // The exit path of Quit and the close box: false when the user chose to stay.
  bool RequestExit();
  bool Exited() const { return exited_; }
  // The display-rate timer's work during playback (also callable by tests).
  void PollPlayback();

  bool Playing() const { return engine_.Playing(); }
  SongData& Song() { return *song_; }
  ScoreView& View() { return view_; }
  ScoreRenderer& Renderer() { return renderer_; }
  Selection& CurrentSelection() { return selection_; }
  AppState& State() { return state_; }
  RecentFileList& Recent() { return recent_; }
  Settings& CurrentSettings() { return settings_; }
  const std::string& SettingsPath() const { return settings_path_; }
  MidiExportOptions& MidiOptions() { return midi_; }
  CommandMenu& Menu() { return *menu_; }
  MainWindow& Window() { return *window_; }
  ui::PlayerBar& PlayerBar() { return *player_; }
  SoundEngine& Engine() { return engine_; }
  bool HasSoundDevice() const { return output_ && output_->HasDevice(); }

  // SongListener
  void SetScoreExtent(int32_t steps) override;
  void RebuildGridPictures(int beats_per_measure, int steps_per_beat) override;
  void ScrollViewTo(int32_t step) override;
  void RebuildMelodyVoice(int track, int instrument, int pipi) override;
  void RebuildDrumVoice(int drum, int instrument) override;
  void PreviewNote(int track, int key, int freq, int milliseconds) override;
  void SetPlayPosition(int32_t pos) override;
  void ShowPlayerPosition(int32_t measure, int32_t step) override;
  void AddRecentFile(const std::string& path) override;

  // ScoreViewListener
  void SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) override;
  void SetScrollPosition(ScrollBarKind bar, int32_t pos) override;
  void ShowViewPosition(int32_t measure, int32_t step) override;
  void InvalidateScore(int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool IsPlaying() const override { return engine_.Playing(); }
  void ShowZoom(std::string_view text) override;
  void EnableZoomCommands(bool zoom_in, bool zoom_out) override;

  // SelectionListener
  void RedrawScore() override;
  void RedrawSelectionRow() override;
  void SetMessageLine(const std::string& text) override;

  // AppStateListener
  void PreferenceChanged(Pref pref, int32_t value) override;
  void TitleChanged(const std::string& title) override;

  // ui::ScoreInput
  void ScoreResized(int32_t width, int32_t height) override;
  void ScoreWheel(int16_t delta, uint16_t key_state) override;
  bool ScoreKey(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat) override;
  // The first extra button makes the next track current, the second the previous one,
  // wrapping round; as the track keys do, also during playback.
  void ScoreExtraButton(int which) override;

  // MainWindowHost
  bool CloseRequested() override;
  void FilesDropped(const std::vector<std::string>& paths) override;
  void Scrolled(ScrollBarKind bar, int action, int32_t thumb) override;

 private:
  void RunCommand(const CommandInfo& info);
  bool RunRangeOrCurve(int number);
  void ShowInfo(const std::string& text);

  // The song file flows (editor_files.cpp).
  bool AskBeforeDropping(int text, int caption);
  void NewSong();
  void OpenFromDialog();
  void OpenRecent(int position);
  void LoadSongFile(const std::string& path);  // history, reset, load, title, display
  void ShowLoadFailure(const FileResult& result);
  bool Save();
  bool SaveAs();
  void WriteSongTo(const std::string& path);
  void ExportMidi();
  void LoadCommandLineSong(const std::string& command_line);

  // History and display.
  void Snapshot();
  void UndoCommand();
  void RedoCommand();
  void GrayHistory();
  void RedrawAll();

  // Playback (editor_playback.cpp).
  void Play();
  void StopPlayback();

  void WriteSettings();
  void PrepareThemesFolder();

  EditorOptions options_;
  std::unique_ptr<SongData> song_;
  ScoreView view_;
  ScoreRenderer renderer_;
  Selection selection_;
  SoundEngine engine_;
  std::unique_ptr<AudioOutput> output_;
  PlaybackFollower follower_;
  AppState state_;
  RecentFileList recent_;
  Settings settings_;
  std::string settings_path_;
  MidiExportOptions midi_;

  std::unique_ptr<MessagePresenter> own_messages_;
  std::unique_ptr<FileChooser> own_files_;
  MessagePresenter* messages_ = nullptr;
  FileChooser* files_ = nullptr;

  std::unique_ptr<MainWindow> window_;
  CommandMenu* menu_ = nullptr;       // owned by the window's menu bar
  ui::PlayerBar* player_ = nullptr;   // owned by the window
  QTimer* playback_timer_ = nullptr;  // owned by the window
  bool started_ = false;
  bool exited_ = false;
  bool told_silent_ = false;
};

}  // namespace zym::app
