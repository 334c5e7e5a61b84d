// The editor's features as one list: each made once, in the order its references need (the
// order of the members below), wired to the others here, and registering its commands in one
// pass over the list. The Editor owns one of these once its windows exist. UI thread.
#pragma once

#include <memory>
#include <string>

#include "app/commands/command_dispatch.h"
#include "app/features/audio_export.h"
#include "app/features/autosave_feature.h"
#include "app/features/default_pan_volume.h"
#include "app/features/edit_commands.h"
#include "app/features/edit_gate.h"
#include "app/features/edit_toolbar_model.h"
#include "app/features/editor_links.h"
#include "app/features/history.h"
#include "app/features/instruments.h"
#include "app/features/keyboard_piano.h"
#include "app/features/midi_import.h"
#include "app/features/playback.h"
#include "app/features/range_dialogs.h"
#include "app/features/score_keyboard.h"
#include "app/features/small_dialogs.h"
#include "app/features/song_dialog_host.h"
#include "app/features/song_files.h"
#include "app/features/song_properties.h"
#include "app/features/song_replacement.h"
#include "app/features/step_input.h"
#include "app/features/track_bar_model.h"
#include "app/qt/qt_midi_input.h"
#include "view/mouse_editing.h"

class QWidget;

namespace zym::app {

class CommandMenu;
class QtShell;

// What the features take from the editor: its parts, the windows' and the user's answers,
// and how they start.
struct FeatureSetup {
  SongData& song;
  ScoreView& view;
  ScoreRenderer& renderer;
  Selection& selection;
  SoundEngine& engine;
  AppState& state;
  RecentFileList& recent;
  MidiExportOptions& midi;
  MessagePresenter& messages;
  FileChooser& files;
  DialogPresenter& dialogs;
  QWidget* window;  // owns the timers and the windows the features make
  CommandMenu& menu;
  QtShell& shell;
  ExportProgress& export_progress;
  PviChooser& pvi_files;
  midi_in::MidiInputPort* midi_input;  // null: the system's
  const ExportSettings& audio_export;  // the remembered audio export choices
  std::string themes_folder;
  std::string autosave_folder;  // empty: no autosave and no recovery offer
  bool expects_device;
  bool has_device;
};

struct EditorFeatures {
  explicit EditorFeatures(const FeatureSetup& setup);
  ~EditorFeatures();
  EditorFeatures(const EditorFeatures&) = delete;
  EditorFeatures& operator=(const EditorFeatures&) = delete;

  // Every feature's commands; the dispatch refuses a number twice.
  void Register(CommandDispatch& dispatch);

  EditorGate gate;
  SongReplacement replacement;
  History history;
  EditorLinks links;
  Playback playback;
  SongFiles files;
  MidiImport midi_import;
  AudioExport audio_export;
  EditCommands edit;
  TrackBarModel track_bar;
  MouseEditing mouse;
  KeyboardPiano piano;
  StepInput step_input;
  EditToolbarModel edit_toolbar;
  EditorDialogHost dialog_host;
  RangeDialogs range_dialogs;
  SongProperties song_properties;
  Instruments instruments;
  SmallDialogs small_dialogs;
  DefaultPanVolume default_pan_volume;
  std::unique_ptr<AutosaveHost> autosave_loop;  // the autosave's timer on the event loop
  AutosaveFeature autosave;
  QtMidiInput midi_input;
  ScoreKeyboard score_keys;

 private:
  void Wire(const FeatureSetup& setup);
};

}  // namespace zym::app
