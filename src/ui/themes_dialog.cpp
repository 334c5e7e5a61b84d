/*
 * Shows a list of themes and hands the chosen row back to the run that opened it. The entries fill
 * the list in the order given, so a row number is also an index into them. OK and a double click
 * both accept, after which the row is stored in the model; a cancelled dialog leaves the model's
 * selection as it was.
 */
#include "ui/themes_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_models/themes_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

ThemesDialog::ThemesDialog(const std::vector<std::string>& entries,
                           std::function<void()> open_folder, QWidget* owner)
    : QDialog(owner), open_folder_(std::move(open_folder)) {
  setObjectName("DLGTHEMES");
  setWindowTitle("Themes");
  auto* layout = new QVBoxLayout(this);

  list_ = new QListWidget(this);
  list_->setObjectName(QString::number(kThemeListId));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const std::string& entry : entries) list_->addItem(QString::fromStdString(entry));
  list_->setCurrentRow(-1);
  list_->clearSelection();
  auto* label = new QLabel("&Themes:", this);
  label->setBuddy(list_);
  // A list takes no name from its label's buddy, as a field does.
  list_->setAccessibleName(label->text().remove('&').remove(':'));
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  // A double click chooses the entry as OK would.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  auto* folder = new QPushButton("Open Theme Folder", this);
  folder->setObjectName(QString::number(kOpenThemeFolderId));
  // Otherwise this button could take Enter when it has the focus.
  folder->setAutoDefault(false);
  connect(folder, &QPushButton::clicked, this, [this] {
    if (open_folder_) open_folder_();
  });
  buttons->addWidget(folder);
  buttons->addStretch();
  AddOkButtons(this, buttons, [this] { accept(); });
  layout->addLayout(buttons);
  LeaveRoomForDrawnTexts(*this);
}

// Reads the selection rather than the current row, since Qt can make a row current without
// selecting it, as when the list gains the focus. With single selection the first item is the only
// one.
int ThemesDialog::SelectedRow() const {
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  if (chosen.isEmpty()) return -1;
  return list_->row(chosen.front());
}

void AddThemesWindow(DialogRegistry& registry) {
  registry.Add<ThemesRun>(ThemesRun::kName, [](ThemesRun& run, QWidget* owner) {
    ThemesDialog dialog(
        run.model.Entries(), [&run] { run.OpenFolder(); }, owner);
    if (dialog.exec() != QDialog::Accepted) return DialogAnswer::kCancel;
    // May be -1: OK is accepted with nothing chosen.
    run.model.selected = dialog.SelectedRow();
    return DialogAnswer::kOk;
  });
}

}  // namespace zym::ui
