// The small dialogs of the shell: Memory Usage (DLGUSED), the help window (DLGHELP), the about
// box (DLGMEMO) and Themes (DLGTHEMES). The three modal ones disable every tool window while
// they are open; the help window is modeless and kept for the run by the shell. UI thread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/commands/command_ids.h"
#include "app/features/dialogs.h"
#include "app/features/shell.h"
#include "app/features/song_dialog_host.h"
#include "app/features/themes.h"
#include "core/song_data.h"
#include "dialog_models/about_model.h"
#include "dialog_models/memory_usage_model.h"
#include "sound/sound_engine.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::app {

// The recording the about box plays as it opens and when its icon is clicked.
inline constexpr std::string_view kAboutSound = "CAT";

// The InfoLine's text when the desktop could not be asked to open the themes folder.
std::string FolderNotOpenedText(const std::string& folder);

class SmallDialogs final {
 public:
  // What the dialogs read and a theme switch changes; `shell` has the help window, the file
  // manager, the tool windows' pictures and the InfoLine.
  struct Refs {
    const SongData& song;
    SoundEngine& engine;
    AppState& state;
    ScoreRenderer& renderer;
    const ScoreView& view;
    Shell& shell;
  };
  // `themes_folder`: where the theme folders lie (PrepareThemesFolder at start-up).
  SmallDialogs(const Refs& refs, SongDialogHost& host, std::string themes_folder)
      : refs_(refs), host_(host), themes_folder_(std::move(themes_folder)) {}
  // 40017 Memory Usage, 40100 and 40268 Help, 40018 About, 40290 Themes.
  void Register(CommandDispatch& dispatch);

  void OpenMemoryUsage();
  void ShowHelp();
  // Starts the about sound, then opens the box.
  void OpenAbout();
  void OpenThemes();
  // The theme path becomes `path` (empty: the built-in pictures): the score's pictures and
  // the tool windows' buttons are loaded again at once and the score is repainted.
  void ApplyTheme(const std::string& path);

  const std::string& ThemesFolder() const { return themes_folder_; }

 private:
  void OpenThemesFolder();

  Refs refs_;
  SongDialogHost& host_;
  std::string themes_folder_;
};

}  // namespace zym::app
