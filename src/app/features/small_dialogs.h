// The small dialogs of the shell: Memory Usage (DLGUSED), the help window (DLGHELP), the about
// box (DLGMEMO) and Themes (DLGTHEMES). The three modal ones disable every tool window while
// they are open; the help window is modeless and kept for the run by the shell. UI thread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/commands/command_dispatch.h"
#include "app/commands/command_ids.h"
#include "app/features/dialogs.h"
#include "app/features/editor_parts.h"
#include "app/features/themes.h"
#include "core/song_data.h"

namespace zym::app {

// The recording the about box plays as it opens and when its icon is clicked.
inline constexpr std::string_view kAboutSound = "CAT";

// The used and free records of every track's pool, as Memory Usage shows them.
std::array<PoolUsage, kTrackCount> CountMemoryUsage(const SongData& song);

// Memory Usage: read-only counts; only OK closes it.
class MemoryUsageRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGUSED";
  explicit MemoryUsageRun(const SongData& song) : usage(CountMemoryUsage(song)) {}
  std::string_view Name() const override { return kName; }

  std::array<PoolUsage, kTrackCount> usage;
};

// The about box: its icon plays the sound again; only OK closes it.
class AboutRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGMEMO";
  explicit AboutRun(std::function<void()> play_sound) : play_sound_(std::move(play_sound)) {}
  std::string_view Name() const override { return kName; }
  // The icon (control 1048) was clicked.
  void PlaySound() {
    if (play_sound_) play_sound_();
  }

 private:
  std::function<void()> play_sound_;
};

// Themes: the presenter shows model.Entries(), stores the chosen row in model.selected and
// answers kOk for OK. "Open Theme Folder" calls OpenFolder; the dialog stays open.
class ThemesRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGTHEMES";
  ThemesRun(ThemesModel& themes, std::function<void()> open_folder)
      : model(themes), open_folder_(std::move(open_folder)) {}
  std::string_view Name() const override { return kName; }
  void OpenFolder() {
    if (open_folder_) open_folder_();
  }

  ThemesModel& model;

 private:
  std::function<void()> open_folder_;
};

// The InfoLine's text when the desktop could not be asked to open the themes folder.
std::string FolderNotOpenedText(const std::string& folder);

class SmallDialogs final {
 public:
  // `themes_folder`: where the theme folders lie (PrepareThemesFolder at start-up).
  SmallDialogs(EditorParts& parts, std::string themes_folder)
      : parts_(parts), themes_folder_(std::move(themes_folder)) {}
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
  // A modal dialog with every tool window off.
  DialogAnswer RunModal(DialogModel& model);
  void OpenThemesFolder();

  EditorParts& parts_;
  std::string themes_folder_;
};

}  // namespace zym::app
