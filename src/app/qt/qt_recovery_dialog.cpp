/*
 * Shows the autosaved songs in a modal list and turns the button pressed into a RecoveryChoice.
 * Recover and Discard both accept the dialog and are told apart by the answer their handlers
 * store. Later, Esc and the close box reject it, which gives a default-constructed choice.
 */
#include "app/qt/qt_recovery_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/own_texts.h"

namespace zym::app {

namespace {

QString Text(OwnText text) {
  const std::string_view t = OwnTextOf(text);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

}  // namespace

RecoveryChoice QtRecoveryDialog::Offer(const std::vector<LeftAutosave>& left) {
  QDialog dialog(parent_);
  dialog.setObjectName("RecoverDialog");
  dialog.setWindowTitle(Text(OwnText::kRecoverCaption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* intro = new QLabel(Text(OwnText::kRecoverIntro), &dialog);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("RecoverList");
  // Rows are added in the order of `left` and not sorted, so a row number is also an index into
  // it.
  for (const LeftAutosave& entry : left) list->addItem(QString::fromStdString(RecoveryLine(entry)));
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* recover =
      buttons->addButton(Text(OwnText::kRecoverButton), QDialogButtonBox::AcceptRole);
  QPushButton* discard =
      buttons->addButton(Text(OwnText::kDiscardButton), QDialogButtonBox::DestructiveRole);
  QPushButton* later =
      buttons->addButton(Text(OwnText::kRecoverLater), QDialogButtonBox::RejectRole);
  recover->setDefault(true);
  layout->addWidget(buttons);

  RecoveryChoice choice;
  // The handlers write to the local `choice` by reference; they can run only inside exec(), while
  // it still exists.
  QObject::connect(recover, &QPushButton::clicked, &dialog, [&] {
    choice.answer = RecoveryAnswer::kRecover;
    dialog.accept();
  });
  QObject::connect(discard, &QPushButton::clicked, &dialog, [&] {
    choice.answer = RecoveryAnswer::kDiscard;
    dialog.accept();
  });
  QObject::connect(later, &QPushButton::clicked, &dialog, &QDialog::reject);
  // Activating a row, such as by a double click, goes through the Recover button, so both ways
  // share one handler.
  QObject::connect(list, &QListWidget::itemActivated, recover, &QPushButton::click);
  // Esc and the close box leave everything for the next start.
  if (dialog.exec() != QDialog::Accepted) return {};
  // currentRow() is -1 when no row is current; that becomes 0.
  choice.index = static_cast<size_t>(std::max(0, list->currentRow()));
  return choice;
}

}  // namespace zym::app
