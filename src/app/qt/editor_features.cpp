#include "app/qt/editor_features.h"

#include <QTimer>
#include <QWidget>
#include <tuple>

#include "app/commands/command_ids.h"
#include "app/features/help_text.h"
#include "app/qt/command_menu.h"
#include "app/qt/qt_shell.h"
#include "ui/help_window.h"

namespace zym::app {

namespace {

// The autosave feature's timer and delayed calls on the editor's event loop.
class AutosaveLoop final : public AutosaveHost {
 public:
  AutosaveLoop(QWidget* window, EditorFeatures& features) : window_(window), f_(features) {}
  void MakeTimer(int interval_ms) override {
    timer_ = new QTimer(window_);
    timer_->setInterval(interval_ms);
    QObject::connect(timer_, &QTimer::timeout, window_, [this] { f_.autosave.Tick(); });
    // The modified mark comes and goes with the title.
    QObject::connect(window_, &QWidget::windowTitleChanged, timer_,
                     [this] { f_.autosave.FollowModified(); });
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
    QTimer::singleShot(milliseconds, window_, std::move(work));
  }
  bool SaveSong(bool as) override { return as ? f_.files.SaveAs() : f_.files.Save(); }
  void LoadPviBeside(const std::string& path) override { f_.files.LoadPviBeside(path); }
  void StopPlayback() override { f_.playback.Stop(); }
  void ClearHistory() override { f_.history.Clear(); }
  void TrackBarSongReplaced() override { f_.track_bar.SongReplaced(); }

 private:
  QWidget* window_;
  EditorFeatures& f_;
  QTimer* timer_ = nullptr;  // owned by the window
};

}  // namespace

EditorFeatures::EditorFeatures(EditorParts& p, const FeatureSetup& setup)
    : parts(p),
      gate(parts),
      replacement(parts.song, parts.view, parts.engine, parts.selection, parts.state, parts.midi,
                  parts.shell, gate),
      history(parts.song, parts.state, parts.shell, parts.renderer, parts.view, gate),
      links(parts, gate, history),
      playback(parts.song, parts.view, parts.engine, parts.state, parts.shell, links.song,
               setup.expects_device),
      files(parts, history, playback),
      midi_import(parts.song, parts.state, parts.engine, parts.files, parts.dialogs, parts.messages,
                  replacement, history, files),
      audio_export(parts, setup.export_progress, setup.audio_export),
      edit({parts.song, parts.selection, parts.view, parts.engine, parts.state, parts.recent,
            parts.messages, parts.shell},
           gate, history),
      track_bar(parts.song, parts.selection, links.track_bar),
      mouse(parts.song, parts.view, parts.renderer, parts.selection, links.mouse),
      piano(links.piano),
      step_input(parts.song, parts.view, parts.engine, gate, history,
                 [this](bool muted) { links.MutePreviews(muted); }),
      edit_toolbar(parts.song, parts.selection, parts.view, parts.state, links.edit_toolbar),
      dialog_host(parts),
      range_dialogs(parts.song, parts.selection, parts.engine, dialog_host, history),
      song_properties(parts.song, dialog_host, history),
      instruments(parts.song, parts.engine, dialog_host, history),
      small_dialogs(parts, setup.themes_folder),
      default_pan_volume(parts, setup.pvi_files),
      autosave_loop(std::make_unique<AutosaveLoop>(setup.window, *this)),
      autosave(parts.song, parts.state, parts.messages, parts.shell, replacement, *autosave_loop,
               setup.autosave_folder),
      midi_input(parts, step_input, links, setup.window, PreferencesMenu(setup.menu),
                 setup.midi_input),
      score_keys(
          piano, step_input, parts.song, parts.view, [this] { playback.PublishEdits(); },
          [&shell = setup.shell](const std::string& news) { shell.Announce(news); }) {
  playback.SetHasDevice(setup.has_device);
  Wire(setup);
}

EditorFeatures::~EditorFeatures() = default;

void EditorFeatures::Wire(const FeatureSetup& setup) {
  const auto song_replaced = [this] {
    track_bar.SongReplaced();
    autosave.SongReplacedByUser();
  };
  files.SetSongReplacedHandler(song_replaced);
  midi_import.SetSongReplacedHandler(song_replaced);
  parts.renderer.step_cursor = &step_input;
  links.SetDialogOpeners([this] { instruments.Open(); }, [this] { song_properties.Open(); });
  files.SetPviHooks([this](const std::string& path) { default_pan_volume.SongFileLoaded(path); },
                    [this](const std::string& path) { default_pan_volume.SongFileSaved(path); });
  QWidget* window = setup.window;
  setup.shell.SetHelpWindowFactory([window]() -> QWidget* {
    const std::string_view text = HelpText();
    return new ui::HelpWindow(window,
                              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  });
  links.Connect(&track_bar, &mouse.prefs, &piano, &edit_toolbar);
  // A drag in progress ends before the song starts to play.
  playback.SetBeforePlayHandler([this] {
    if (mouse.DragStart() != kUnsetPosition) mouse.LeftRelease();
  });
  setup.menu.SetEditQuery([this] { return gate.MayEditNow(); });
  parts.song.listener = &links.song;
  parts.view.listener = &links.view;
  parts.selection.listener = &links.selection;
  parts.state.listener = &links.state;
}

void EditorFeatures::Register(CommandDispatch& dispatch) {
  const auto registering = std::tie(history, playback, files, autosave, midi_import, audio_export,
                                    edit, track_bar, edit_toolbar, range_dialogs, song_properties,
                                    small_dialogs, default_pan_volume, instruments);
  std::apply([&](auto&... feature) { (feature.Register(dispatch), ...); }, registering);
  // The mouse editing lives below the commands: its keys are wired here.
  dispatch.Register(cmd::kPressLeft, [this](const CommandInfo&) { mouse.KeyPressLeft(); });
  dispatch.Register(cmd::kPressRight, [this](const CommandInfo&) { mouse.KeyPressRight(); });
}

}  // namespace zym::app
