/*
 * Fills a two-group table with the used and free record counts of sixteen tracks and registers the
 * run that shows it. The constructor copies each count into a text field once, so the window is a
 * snapshot and does not follow later changes. The registered handler builds the dialog on the
 * stack and blocks in exec() until it is closed.
 */
#include "ui/memory_usage_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_models/memory_usage_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

namespace {

constexpr char kTrackNames[] = "12345678QWERTYUI";

QLineEdit* CountField(int id, int value, QWidget* owner) {
  auto* field = new QLineEdit(QString::number(value), owner);
  field->setObjectName(QString::number(id));
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignRight);
  field->setMaximumWidth(64);
  return field;
}

}  // namespace

MemoryUsageDialog::MemoryUsageDialog(std::span<const PoolUsage, kTrackCount> usage, QWidget* owner)
    : QDialog(owner) {
  setObjectName("DLGUSED");
  setWindowTitle("Memory Usage");
  auto* layout = new QVBoxLayout(this);
  // Melody tracks on the left, drum tracks on the right, as the two groups of the score.
  auto* grid = new QGridLayout;
  for (int group = 0; group < 2; ++group) {
    // Each group takes three columns and column 3 is the gap between them, so the drum names start
    // at column 4, with used in 5 and free in 6.
    const int column = group * 4;
    grid->addWidget(new QLabel(group == 0 ? "Melody" : "Drums", this), 0, column);
    grid->addWidget(new QLabel("Used", this), 0, column + 1);
    grid->addWidget(new QLabel("Free", this), 0, column + 2);
    for (int i = 0; i < kMelodyTracks; ++i) {
      // The track number indexes names, ids and usage alike: group 1, i = 2 gives t = 10, which is
      // "E" with fields 1045 and 1053.
      const size_t t = static_cast<size_t>(group * kMelodyTracks + i);
      auto* name = new QLabel(QString(QChar(kTrackNames[t])), this);
      QLineEdit* used = CountField(memory_ids::kUsed[t], usage[t].used, this);
      name->setBuddy(used);
      QLineEdit* free = CountField(memory_ids::kFree[t], usage[t].free, this);
      used->setAccessibleName(TrackControlName(OwnText::kUsedOfTrack, static_cast<int>(t)));
      free->setAccessibleName(TrackControlName(OwnText::kFreeOfTrack, static_cast<int>(t)));
      grid->addWidget(name, i + 1, column);
      grid->addWidget(used, i + 1, column + 1);
      grid->addWidget(free, i + 1, column + 2);
    }
  }
  grid->setColumnMinimumWidth(3, 16);
  layout->addLayout(grid);

  // With reject() empty, this accept() is what ends exec().
  AddOkRow(
      this, layout, [this] { accept(); }, CancelButton::kNone)
      ->setFocus();
  LeaveRoomForDrawnTexts(*this);
}

void AddMemoryUsageWindow(DialogRegistry& registry) {
  registry.Add<MemoryUsageRun>(MemoryUsageRun::kName, [](MemoryUsageRun& run, QWidget* owner) {
    MemoryUsageDialog dialog(run.usage, owner);
    dialog.exec();
    return DialogAnswer::kOk;
  });
}

}  // namespace zym::ui
