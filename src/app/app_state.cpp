/*
 * Changes the editor's flags, title and toolbar state and keeps the window in step with them.
 * SetPreference, UpdateTitle and ToggleEditToolbar store first and call the listener afterwards,
 * so a listener that reads the state back sees the new value. ApplySettings brings the loaded
 * settings in at start-up, and StoreState copies them out again without telling the listener.
 */
#include "app/app_state.h"

#include "core/message_table.h"

namespace zym::app {

namespace {

// Only the start of the suffix is used, as its buffer allows.
constexpr size_t kSuffixLimit = 20;

}  // namespace

// Its methods do nothing, so the setters can call `listener` without a null check before a window
// is attached.
AppStateListener AppState::null_listener;

AppState::AppState() {
  ResetFileName();
  ResetMidiPrograms();
}

int32_t AppState::SetPreference(Pref pref, int32_t value) {
  int32_t& stored = preferences[Index(pref)];
  stored = value == kToggle ? 1 - stored : value;
  listener->PreferenceChanged(pref, stored);
  return stored;
}

std::string AppState::UpdateTitle(bool is_modified) {
  modified = is_modified;
  std::string title = WindowTitle(current_file_name, modified);
  listener->TitleChanged(title);
  return title;
}

void AppState::ToggleEditToolbar() {
  edit_toolbar_visible = edit_toolbar_visible ? 0 : 1;
  listener->EditToolbarShown(edit_toolbar_visible != 0);
}

void AppState::ResetFileName() {
  current_file_name = std::string(MessageText(kUntitledMessage));
}

std::string WindowTitle(const std::string& file_name, bool modified) {
  // Without a slash the whole name is used; a modified "/songs/a.zym" gives "a.zym*" and then the
  // suffix.
  const size_t slash = file_name.find_last_of('/');
  std::string title = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
  if (modified) title += "*";
  title += MessageText(kTitleSuffixMessage).substr(0, kSuffixLimit);
  return title;
}

void ApplySettings(AppState& state, const Settings& settings) {
  state.theme_path = settings.theme_path;
  // Written directly: EditToolbarShown is not called here, unlike in ToggleEditToolbar.
  state.edit_toolbar_visible = settings.copy_window_show;
  for (Pref p : StartupPrefOrder()) state.SetPreference(p, settings.preferences[Index(p)]);
}

void StoreState(const AppState& state, Settings& settings) {
  settings.theme_path = state.theme_path;
  settings.copy_window_show = state.edit_toolbar_visible;
  settings.preferences = state.preferences;
}

}  // namespace zym::app
