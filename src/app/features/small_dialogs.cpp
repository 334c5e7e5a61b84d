#include "app/features/small_dialogs.h"

#include "core/own_texts.h"

namespace zym::app {

std::string FolderNotOpenedText(const std::string& folder) {
  return FillOwnText(OwnText::kThemesFolderNotOpened, {folder});
}

void SmallDialogs::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kMemoryUsageDialog, [this](const CommandInfo&) { OpenMemoryUsage(); });
  dispatch.Register(cmd::kHelpWindow, [this](const CommandInfo&) { ShowHelp(); });
  dispatch.Register(cmd::kAboutDialog, [this](const CommandInfo&) { OpenAbout(); });
  dispatch.Register(cmd::kThemesDialog, [this](const CommandInfo&) { OpenThemes(); });
}

void SmallDialogs::OpenMemoryUsage() {
  MemoryUsageRun run(parts_.song);
  host_.RunModal(run, WhileOpen::kToolWindowsOff);
}

void SmallDialogs::ShowHelp() {
  parts_.shell.ShowHelpWindow();
}

void SmallDialogs::OpenAbout() {
  const auto play = [this] { parts_.engine.PlayResourceSound(kAboutSound); };
  play();
  AboutRun run(play);
  host_.RunModal(run, WhileOpen::kToolWindowsOff);
}

void SmallDialogs::OpenThemesFolder() {
  // It may have been removed since the dialog opened; the file manager needs it to exist.
  EnsureThemesFolder(themes_folder_);
  if (themes_folder_.empty() || !parts_.shell.OpenFolder(themes_folder_))
    parts_.shell.ShowInfo(FolderNotOpenedText(themes_folder_));
}

void SmallDialogs::OpenThemes() {
  ThemesModel themes(themes_folder_);
  ThemesRun run(themes, [this] { OpenThemesFolder(); });
  if (host_.RunModal(run, WhileOpen::kToolWindowsOff) != DialogAnswer::kOk) return;
  if (const auto path = themes.ChosenThemePath(parts_.state.theme_path)) ApplyTheme(*path);
}

void SmallDialogs::ApplyTheme(const std::string& path) {
  parts_.state.theme_path = path;
  parts_.renderer.theme_path = path;
  // Every picture at once: the score's four (ReloadTheme also redraws) and the buttons.
  parts_.renderer.ReloadTheme();
  parts_.shell.LoadToolWindowPictures(path);
  parts_.shell.RepaintScore(0, 0, parts_.view.client_width, parts_.view.client_height);
  parts_.shell.ShowInfo(ThemeProblemText(ThemePictureProblems(path)));
}

}  // namespace zym::app
