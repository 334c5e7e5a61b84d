/*
 * Turns the flat menu table into nested menus in one pass, then binds the keys that stand apart
 * from the menus. Clicks and shortcuts both end in Dispatch, which looks the number up and applies
 * the gray and playback checks before the handler runs. Two maps from number to action let later
 * state changes reach an item without walking the menus; a number that has no item is ignored.
 */
#include "app/qt/command_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QWidget>

namespace zym::app {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void Tag(QAction* action, int number) {
  action->setData(number);
  action->setObjectName(QString::number(number));
}

// Lets the pointer rest on an inactive item, so that its help line shows as it does for the
// others; most styles skip such items, and the help of the item before would stay.
class HoverDisabledStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

CommandMenu::CommandMenu(QMenuBar* bar, QWidget* key_window, Handler handler)
    : QObject(bar), key_window_(key_window), handler_(std::move(handler)) {
  menu_style_ = new HoverDisabledStyle;
  // QWidget::setStyle takes no ownership, so the one style shared by the menus is parented here.
  menu_style_->setParent(this);
  const std::span<const MenuEntry> table = MenuTable();
  for (auto at = table.begin(); at != table.end(); ++at) {
    if (at->kind == EntryKind::Menu) {
      QMenu* menu = bar->addMenu(Text(at->text));
      top_menus_.push_back(menu);
      WatchHighlight(menu);
      // Steps into the menu's entries; AddEntries stops on the matching End, which the loop's own
      // increment then passes.
      ++at;
      AddEntries(menu, at, table.end());
    } else if (at->kind == EntryKind::Item) {
      AddItem(bar, *at);
    }
  }
  for (const KeyCommand& k : KeyCommandTable()) AddKey(k.command, QString::fromStdString(k.key));
}

// `at` is shared by reference across the recursion. For Menu, Item, End, Item, End inside a top
// menu, the inner call stops at the first End, the loop moves on to the second Item, and the outer
// call stops at the last End.
void CommandMenu::AddEntries(QMenu* menu, std::span<const MenuEntry>::iterator& at,
                             std::span<const MenuEntry>::iterator end) {
  for (; at != end && at->kind != EntryKind::End; ++at) {
    switch (at->kind) {
      case EntryKind::Menu: {
        QMenu* sub = menu->addMenu(Text(at->text));
        WatchHighlight(sub);
        ++at;
        AddEntries(sub, at, end);
        // Without this, the loop's increment would move past the end of a table that closes no
        // submenu.
        if (at == end) return;
        break;
      }
      case EntryKind::Separator:
        menu->addSeparator();
        break;
      case EntryKind::Header: {
        QAction* header = menu->addAction(Text(at->text));
        Tag(header, at->command);
        header->setEnabled(false);
        break;
      }
      case EntryKind::Item:
        AddItem(menu, *at);
        break;
      case EntryKind::End:
        break;
    }
  }
}

QAction* CommandMenu::AddItem(QWidget* owner, const MenuEntry& entry) {
  QString text = Text(entry.text);
  // The key is shown after a tab, as menus show keys; it is bound by the key's own action.
  if (!entry.key.empty())
    text += "\t" + QKeySequence(Text(entry.key)).toString(QKeySequence::NativeText);
  auto* action = new QAction(text, owner);
  owner->addAction(action);
  Tag(action, entry.command);
  action->setEnabled(!entry.grayed);
  if (entry.checks) action->setCheckable(true);
  const int number = entry.command;
  // Qt toggles a checkable action before it emits triggered: an unchecked item arrives with
  // `checked` true and is put back to false before the command runs.
  connect(action, &QAction::triggered, this, [this, action, number](bool checked) {
    // The check mark follows the flag's setter, not the click.
    if (action->isCheckable()) action->setChecked(!checked);
    Dispatch(number);
  });
  // emplace keeps the first action if a number occurs twice, so graying and check marks reach that
  // one alone.
  items_.emplace(entry.command, action);
  if (entry.accelerator != 0) AddKey(entry.accelerator, Text(entry.key));
  return action;
}

void CommandMenu::AddKey(int number, const QString& key) {
  auto* action = new QAction(key, key_window_);
  Tag(action, number);
  action->setShortcut(QKeySequence(key));
  action->setShortcutContext(Qt::ApplicationShortcut);
  action->setAutoRepeat(true);
  // A shortcut is live only once its action has been added to a widget.
  key_window_->addAction(action);
  connect(action, &QAction::triggered, this, [this, number] { Dispatch(number); });
  keys_.emplace(number, action);
}

void CommandMenu::WatchHighlight(QMenu* menu) {
  menu->setStyle(menu_style_);
  connect(menu, &QMenu::hovered, this, [this](QAction* action) {
    if (!highlight_) return;
    // A popup's own entry carries no number and shows no help.
    highlight_(action->menu() ? 0 : action->data().toInt());
  });
  connect(menu, &QMenu::aboutToHide, this, [this] {
    if (highlight_) highlight_(0);
  });
}

void CommandMenu::Dispatch(int number) {
  const std::optional<CommandInfo> info = Lookup(number);
  if (!info) return;
  // A number that comes from a key skips the gray test, so it can run while its item is gray.
  if (!info->from_key) {
    const QAction* item = ItemAction(number);
    if (item && !item->isEnabled()) return;
  }
  // With no playing query set, nothing is refused here. During playback a command not marked
  // Allowed needs both EditsDuringPlayback and a true answer from may_edit_.
  if (info->playback != DuringPlayback::Allowed && is_playing_ && is_playing_() &&
      !(may_edit_ && EditsDuringPlayback(*info) && may_edit_()))
    return;
  if (handler_) handler_(*info);
}

void CommandMenu::SetGrayed(int command, bool grayed) {
  if (QAction* action = ItemAction(command)) action->setEnabled(!grayed);
}

void CommandMenu::SetChecked(int command, bool checked) {
  if (QAction* action = ItemAction(command)) action->setChecked(checked);
}

void CommandMenu::ShowPreferences(const PreferenceValues& values) {
  for (const PrefInfo& p : AllPrefs()) SetChecked(p.menu_command, values[Index(p.pref)] != 0);
}

void CommandMenu::ShowRecent(const RecentFileList& recent) {
  for (int p = 0; p < kRecentCount; ++p) {
    QAction* action = ItemAction(kFirstRecentCommand + p);
    if (!action) continue;
    action->setText(QString::fromStdString(recent.MenuText(p)));
    SetGrayed(kFirstRecentCommand + p, recent.IsEmpty(p));
  }
}

void CommandMenu::SetMenusEnabled(bool enabled) {
  // Disables the menu titles only; the items keep their own gray state for when the menus come
  // back.
  for (QMenu* menu : top_menus_) menu->menuAction()->setEnabled(enabled);
}

QAction* CommandMenu::ItemAction(int command) const {
  const auto it = items_.find(command);
  return it == items_.end() ? nullptr : it->second;
}

QAction* CommandMenu::KeyAction(int number) const {
  const auto it = keys_.find(number);
  return it == keys_.end() ? nullptr : it->second;
}

}  // namespace zym::app
