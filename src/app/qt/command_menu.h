// Builds the menu bar and every key of the command table as QActions. Each QAction carries its
// command number (in data() and objectName()); menu items and their keys reach one handler
// with the entry they share. UI thread.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QObject>

#include "app/commands/command_table.h"
#include "app/preferences.h"
#include "app/recent_files.h"

class QAction;
class QMenu;
class QMenuBar;
class QStyle;
class QWidget;

namespace zym::app {

class CommandMenu : public QObject {
 public:
  using Handler = std::function<void(const CommandInfo&)>;

  // Fills `bar` and puts the keys on `key_window`, where they work whichever of the program's
  // windows has the focus (not while a modal dialog is open). The object belongs to `bar`.
  CommandMenu(QMenuBar* bar, QWidget* key_window, Handler handler);

  // Runs the command as if its item or key had been chosen. Refused when it is a grayed
  // item's own number, or while playing (see SetPlayingQuery) for the commands that playback
  // refuses.
  void Dispatch(int number);

  // The handler asks nothing about playback; the table decides which commands still run.
  void SetPlayingQuery(std::function<bool()> is_playing) { is_playing_ = std::move(is_playing); }
  // While playing, the commands of EditsDuringPlayback still run when this says so.
  void SetEditQuery(std::function<bool()> may_edit) { may_edit_ = std::move(may_edit); }
  // Receives the command of the highlighted item: 0 for popups and when a menu closes.
  void SetHighlightSink(std::function<void(int command)> sink) { highlight_ = std::move(sink); }

  void SetGrayed(int command, bool grayed);
  void SetChecked(int command, bool checked);
  void ShowPreferences(const PreferenceValues& values);
  void ShowRecent(const RecentFileList& recent);
  // The player bar's switch: every top-level menu but the "|" divider.
  void SetMenusEnabled(bool enabled);

  QAction* ItemAction(int command) const;  // the menu item; nullptr for none
  QAction* KeyAction(int number) const;    // the key's own action; nullptr for none
  const std::vector<QMenu*>& TopMenus() const { return top_menus_; }

 private:
  void AddEntries(QMenu* menu, std::span<const MenuEntry>::iterator& at,
                  std::span<const MenuEntry>::iterator end);
  QAction* AddItem(QWidget* owner, const MenuEntry& entry);
  void AddKey(int number, const QString& key);
  void WatchHighlight(QMenu* menu);

  QWidget* key_window_;
  Handler handler_;
  std::function<bool()> is_playing_;
  std::function<bool()> may_edit_;
  std::function<void(int)> highlight_;
  std::map<int, QAction*> items_;
  std::map<int, QAction*> keys_;
  std::vector<QMenu*> top_menus_;
  QStyle* menu_style_ = nullptr;  // the menus' style, owned by this object
};

}  // namespace zym::app
