/*
 * Builds the editor's features, connects them and hands their commands to the dispatch. The
 * constructor gives members references to earlier ones; Wire then adds what has to wait until all
 * of them exist: callbacks between features and the listener pointers of the song, view, selection
 * and state. Register is a separate step for the owner. AutosaveLoop sits between the autosave and
 * the Qt event loop and turns the autosave's requests into calls on the other features.
 */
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
  // Only stores the references: it is made before the autosave member exists, so nothing may be
  // called through the features yet.
  AutosaveLoop(QWidget* window, EditorFeatures& features) : window_(window), f_(features) {}
  // Must run before SetTimerRunning and TimerRunning, which use the timer directly. The timer is
  // made stopped.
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
    // The window is the context object, so work still waiting when the window is destroyed is
    // dropped. Even at 0 milliseconds it runs from the event loop, not inside this call.
    QTimer::singleShot(milliseconds, window_, std::move(work));
  }
  bool SaveSong(bool as) override { return as ? f_.files.SaveAs() : f_.files.Save(); }
  void LoadPviBeside(const std::string& path) override { f_.files.LoadPviBeside(path); }
  void StopPlayback() override { f_.playback.Stop(); }
  void ClearHistory() override { f_.history.Clear(); }
  // Reaches the track bar alone, unlike the handler in Wire, which also calls SongReplacedByUser
  // on the autosave.
  void TrackBarSongReplaced() override { f_.track_bar.SongReplaced(); }

 private:
  QWidget* window_;
  EditorFeatures& f_;
  QTimer* timer_ = nullptr;  // owned by the window
};

}  // namespace

// Members are built in the header's declaration order, whatever order is written here, so a
// feature must be declared after everything its constructor uses. autosave_loop precedes autosave,
// which takes a reference to the object it holds; destruction runs in reverse, so the autosave
// goes first.
EditorFeatures::EditorFeatures(const FeatureSetup& s)
    : gate(s.engine, s.state, s.renderer, s.view, s.shell),
      replacement(s.song, s.view, s.engine, s.selection, s.state, s.midi, s.shell, gate),
      history(s.song, s.state, s.shell, s.renderer, s.view, gate),
      links({s.song, s.view, s.renderer, s.selection, s.engine, s.state, s.shell}, gate, history),
      playback(s.song, s.view, s.engine, s.state, s.shell, links.song, s.expects_device),
      files({s.song, s.view, s.selection, s.engine, s.state, s.recent, s.midi, s.shell, s.messages,
             s.files, s.dialogs},
            gate, history, playback),
      midi_import(s.song, s.state, s.engine, s.files, s.dialogs, s.messages, replacement, history,
                  files),
      audio_export({s.song, s.state, s.files, s.dialogs, s.messages, s.shell}, gate,
                   s.export_progress, s.audio_export),
      edit({s.song, s.selection, s.view, s.engine, s.state, s.recent, s.messages, s.shell}, gate,
           history),
      track_bar(s.song, s.selection, links.track_bar),
      mouse(s.song, s.view, s.renderer, s.selection, links.mouse),
      piano(links.piano),
      step_input(s.song, s.view, s.engine, gate, history,
                 [this](bool muted) { links.MutePreviews(muted); }),
      edit_toolbar(s.song, s.selection, s.view, s.state, links.edit_toolbar),
      dialog_host(s.shell, s.dialogs, s.messages, gate),
      range_dialogs(s.song, s.selection, s.engine, dialog_host, history),
      song_properties(s.song, dialog_host, history),
      instruments(s.song, s.engine, dialog_host, history),
      small_dialogs({s.song, s.engine, s.state, s.renderer, s.view, s.shell}, dialog_host,
                    s.themes_folder),
      default_pan_volume(s.song, s.state, s.messages, dialog_host, s.pvi_files),
      autosave_loop(std::make_unique<AutosaveLoop>(s.window, *this)),
      autosave(s.song, s.state, s.messages, s.shell, replacement, *autosave_loop,
               s.autosave_folder),
      midi_input({s.song, s.engine, s.shell, gate, step_input, links}, s.window,
                 PreferencesMenu(s.menu), s.midi_input),
      score_keys(
          piano, step_input, s.song, s.view, [this] { playback.PublishEdits(); },
          [&shell = s.shell](const std::string& news) { shell.Announce(news); }) {
  playback.SetHasDevice(s.has_device);
  Wire(s);
}

EditorFeatures::~EditorFeatures() = default;

void EditorFeatures::Wire(const FeatureSetup& setup) {
  const auto song_replaced = [this] {
    track_bar.SongReplaced();
    autosave.SongReplacedByUser();
  };
  files.SetSongReplacedHandler(song_replaced);
  midi_import.SetSongReplacedHandler(song_replaced);
  setup.renderer.step_cursor = &step_input;
  // links is built before both of these features, so it gets functions that reach them when
  // called.
  links.SetDialogOpeners([this] { instruments.Open(); }, [this] { song_properties.Open(); });
  files.SetPviHooks([this](const std::string& path) { default_pan_volume.SongFileLoaded(path); },
                    [this](const std::string& path) { default_pan_volume.SongFileSaved(path); });
  QWidget* window = setup.window;
  // Captures the window pointer by value, because the factory is kept after this call while setup
  // is only a reference to the caller's object.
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
  // These four keep plain pointers into links, so this object must stay at one address; the header
  // deletes copying.
  setup.song.listener = &links.song;
  setup.view.listener = &links.view;
  setup.selection.listener = &links.selection;
  setup.state.listener = &links.state;
}

void EditorFeatures::Register(CommandDispatch& dispatch) {
  // std::tie holds references, so the features themselves register, not copies. The fold below
  // calls them from left to right; a new feature with commands must be added to this list.
  const auto registering = std::tie(history, playback, files, autosave, midi_import, audio_export,
                                    edit, track_bar, edit_toolbar, range_dialogs, song_properties,
                                    small_dialogs, default_pan_volume, instruments);
  std::apply([&](auto&... feature) { (feature.Register(dispatch), ...); }, registering);
  // The mouse editing lives below the commands: its keys are wired here.
  dispatch.Register(cmd::kPressLeft, [this](const CommandInfo&) { mouse.KeyPressLeft(); });
  dispatch.Register(cmd::kPressRight, [this](const CommandInfo&) { mouse.KeyPressRight(); });
}

}  // namespace zym::app
