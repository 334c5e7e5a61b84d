/*
 * Connects menu commands to three modal boxes and the shell's own help window. Each modal run
 * object lives on its method's stack, so it lasts as long as the blocking RunModal call. Only
 * Themes leaves a setting behind: an OK with a chosen path goes on to ApplyTheme.
 */
#include "app/features/small_dialogs.h"

#include "core/own_texts.h"

namespace zym::app {

std::string FolderNotOpenedText(const std::string& folder) {
  return FillOwnText(OwnText::kThemesFolderNotOpened, {folder});
}

void SmallDialogs::Register(CommandDispatch& dispatch) {
  // The handlers capture this, so this object must outlive their use by the dispatcher.
  dispatch.Register(cmd::kMemoryUsageDialog, [this](const CommandInfo&) { OpenMemoryUsage(); });
  dispatch.Register(cmd::kHelpWindow, [this](const CommandInfo&) { ShowHelp(); });
  dispatch.Register(cmd::kAboutDialog, [this](const CommandInfo&) { OpenAbout(); });
  dispatch.Register(cmd::kThemesDialog, [this](const CommandInfo&) { OpenThemes(); });
}

void SmallDialogs::OpenMemoryUsage() {
  MemoryUsageRun run(refs_.song);
  host_.RunModal(run, WhileOpen::kToolWindowsOff);
}

void SmallDialogs::ShowHelp() {
  refs_.shell.ShowHelpWindow();
}

void SmallDialogs::OpenAbout() {
  const auto play = [this] { refs_.engine.PlayResourceSound(kAboutSound); };
  play();
  AboutRun run(play);
  host_.RunModal(run, WhileOpen::kToolWindowsOff);
}

void SmallDialogs::OpenThemesFolder() {
  // It may have been removed since the dialog opened; the file manager needs it to exist.
  EnsureThemesFolder(themes_folder_);
  // An empty folder name short-circuits: the shell is not asked to open it and the text is shown.
  if (themes_folder_.empty() || !refs_.shell.OpenFolder(themes_folder_))
    refs_.shell.ShowInfo(FolderNotOpenedText(themes_folder_));
}

void SmallDialogs::OpenThemes() {
  ThemesModel themes(themes_folder_);
  ThemesRun run(themes, [this] { OpenThemesFolder(); });
  if (host_.RunModal(run, WhileOpen::kToolWindowsOff) != DialogAnswer::kOk) return;
  // Tests only for a value: an empty path still counts as a choice.
  if (const auto path = themes.ChosenThemePath(refs_.state.theme_path)) ApplyTheme(*path);
}

void SmallDialogs::ApplyTheme(const std::string& path) {
  refs_.state.theme_path = path;
  // Set before ReloadTheme, which takes no path.
  refs_.renderer.theme_path = path;
  // Every picture at once: the score's four (ReloadTheme also redraws) and the buttons.
  refs_.renderer.ReloadTheme();
  refs_.shell.LoadToolWindowPictures(path);
  refs_.shell.RepaintScore(0, 0, refs_.view.client_width, refs_.view.client_height);
  refs_.shell.ShowInfo(ThemeProblemText(ThemePictureProblems(path)));
}

}  // namespace zym::app
