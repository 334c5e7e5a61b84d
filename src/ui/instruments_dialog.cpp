/*
 * Shows an instruments model in a fixed-size window and passes the user's actions back to it
 * through port_. A handler tells the port first and then has the Show functions read the result,
 * so the model decides what appears. Build must run before ShowModel, which uses the widget
 * pointers without checking them. Where setting a control would look like a user's choice, its
 * signals are blocked. The run ends in accept or reject, and finished_ lets just the first of
 * these reach the model.
 */
#include "ui/instruments_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "dialog_models/instruments_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"
#include "ui/surface_image.h"

namespace zym::ui {

namespace {

// Where the controls the lists do not decide stand, in client coordinates; the lists, the
// track labels and the picture come from the model.
constexpr int kWidth = 1026, kHeight = 636;
constexpr QRect kMelodyText{7, 2, 80, 16};
constexpr QRect kDrumsText{7, 610, 80, 16};
constexpr int kFieldTop = 17, kFieldHeight = 18, kFieldWidth = 46, kBoxOffset = 52;
constexpr QRect kFreqPipiText{646, 17, 160, 18};
constexpr QRect kWaveformsText{646, 54, 160, 18};
constexpr QRect kSlider{642, 570, 260, 28};
constexpr QRect kNoteText{910, 575, 60, 18};
constexpr QRect kResetButton{642, 604, 64, 26};
constexpr QRect kHeightButton{712, 604, 170, 26};
constexpr QRect kSaveButton{888, 604, 64, 26};
constexpr QRect kCancelButton{956, 604, 64, 26};
constexpr int kMaxKey = kKeyCount - 1;

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

QString Id(int id) {
  return QString::number(id);
}

QRect Place(const Rect& r) {
  return {r.left, r.top, r.Width(), r.Height()};
}

// A plain text that takes no clicks: a press on it is the dialog's, where the label rows
// switch the layout.
QLabel* PlainText(QWidget* owner, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, owner);
  label->setGeometry(place);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

InstrumentsDialog::InstrumentsDialog(std::unique_ptr<InstrumentsDialogPort> port, QWidget* owner)
    : QDialog(owner), port_(std::move(port)) {
  setObjectName("DLGWAVE");
  setWindowTitle("Instruments");
  setFixedSize(kWidth, kHeight);
  Build();
  ShowModel(true);
}

InstrumentsDialog::~InstrumentsDialog() = default;

void InstrumentsDialog::Build() {
  PlainText(this, "Melody", kMelodyText);
  PlainText(this, "Drums", kDrumsText);
  PlainText(this, "Waveforms", kWaveformsText);
  BuildLists();
  BuildFrequencies();
  BuildPreview();
  BuildButtons();
  ChainTabs();
}

void InstrumentsDialog::BuildLists() {
  // The lists are narrow: a smaller font keeps every name whole.
  QFont list_font = font();
  // A dialog font of 10 points gives lists of 8.5.
  list_font.setPointSizeF(list_font.pointSizeF() * 0.85);
  for (int t = 0; t < kTrackCount; ++t) {
    auto* list = new QListWidget(this);
    list->setFont(list_font);
    list->setTextElideMode(Qt::ElideNone);
    list->setObjectName(Id(ListId(t)));
    list->setAccessibleName(TrackControlName(OwnText::kInstrumentOfTrack, t));
    // One scroll step a row, so the scroll bar's value is the top row.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    for (const std::string& row : port_->ListRows(t)) list->addItem(Text(row));
    list->installEventFilter(this);
    // Connected once the rows are in. Qt reports -1 when no row is current, and that goes to the
    // port as it is.
    connect(list, &QListWidget::currentRowChanged, this, [this, t](int row) {
      port_->ChooseRow(t, row);
      ShowLabels();
    });
    lists_[static_cast<size_t>(t)] = list;

    // The label starts empty for ShowLabels to fill. Its place is read this once, as ShowLayout
    // moves the lists alone.
    auto* label = PlainText(this, QString(), Place(port_->LabelPlace(t)));
    label->setObjectName(Id(wave_ids::kFirstTrackLabel + t));
    label->setAlignment(Qt::AlignCenter);
    labels_[static_cast<size_t>(t)] = label;
  }
}

void InstrumentsDialog::BuildFrequencies() {
  for (int t = 0; t < kMelodyTracks; ++t) {
    // The field and its box line up with the list below: with the list's left at 100, the field
    // covers 100 to 145 and the box starts at 152. They stay there when the layout changes.
    const int left = port_->ListPlace(t).left;
    auto* field = new QLineEdit(this);
    field->setObjectName(Id(wave_ids::kFirstFreqField + t));
    field->setAccessibleName(TrackControlName(OwnText::kFrequencyOfTrack, t));
    field->setGeometry(left, kFieldTop, kFieldWidth, kFieldHeight);
    field->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so ShowModel can fill the
    // field without an echo to the port. The box's clicked signal below has the same property with
    // setChecked.
    connect(field, &QLineEdit::textEdited, this,
            [this, t](const QString& text) { port_->SetFreqText(t, text.toStdString()); });
    freq_[static_cast<size_t>(t)] = field;

    auto* box = new QCheckBox(this);
    box->setObjectName(Id(wave_ids::kFirstPipiBox + t));
    box->setAccessibleName(TrackControlName(OwnText::kPiOfTrack, t));
    box->setGeometry(left + kBoxOffset, kFieldTop, kFieldHeight + 4, kFieldHeight);
    connect(box, &QCheckBox::clicked, this, [this, t](bool on) { port_->SetPipi(t, on); });
    pipi_[static_cast<size_t>(t)] = box;
  }
  // The buddy lets "&&" read as one ampersand, as the text means.
  PlainText(this, "<- freq && pipi", kFreqPipiText)->setBuddy(freq_[0]);
}

void InstrumentsDialog::BuildPreview() {
  picture_ = PlainText(this, QString(), Place(port_->PicturePlace()));
  picture_->setObjectName(Id(wave_ids::kPicture));
  picture_->setPixmap(SurfacePixmap(port_->Picture()));
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(Id(wave_ids::kSlider));
  // Just the pointer is passed, without a length, so the text has to end in a null character.
  slider_->setAccessibleName(QString::fromUtf8(OwnTextOf(OwnText::kPreviewKey).data()));
  slider_->setGeometry(kSlider);
  slider_->setRange(0, kMaxKey);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(12);
  slider_->setPageStep(12);
  // The port moves first, so the note label read after it belongs to the new key. The handler uses
  // note_, which is made further down; nothing in between may change the slider's value.
  connect(slider_, &QSlider::valueChanged, this, [this](int key) {
    port_->MoveSlider(key);
    note_->setText(Text(port_->NoteLabel()));
  });
  note_ = PlainText(this, QString(), kNoteText);
  note_->setObjectName(Id(wave_ids::kNoteLabel));
}

void InstrumentsDialog::BuildButtons() {
  const auto button = [this](int id, const char* text, const QRect& place) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(Id(id));
    b->setGeometry(place);
    // Without this a focused button would take over as the default, and Enter would no longer mean
    // Save.
    b->setAutoDefault(false);
    return b;
  };
  connect(button(wave_ids::kReset, "reset", kResetButton), &QPushButton::clicked, this, [this] {
    port_->Reset();
    ShowModel(true);
  });
  connect(button(wave_ids::kChangeHeight, "Change &ListBox Height", kHeightButton),
          &QPushButton::clicked, this, [this] {
            // Only the lists' places are read again; the selections and the other controls are
            // left alone.
            port_->CycleLayout();
            ShowLayout();
          });
  QPushButton* save = button(wave_ids::kSave, "Save", kSaveButton);
  save->setDefault(true);
  connect(save, &QPushButton::clicked, this, &InstrumentsDialog::accept);
  connect(button(wave_ids::kCancel, "Cancel", kCancelButton), &QPushButton::clicked, this,
          &InstrumentsDialog::reject);
}

void InstrumentsDialog::ChainTabs() {
  // Tab reads the window: the frequency and Pi row over the melody lists, the lists, then
  // the key to hear and the buttons.
  std::vector<QWidget*> order;
  for (int t = 0; t < kMelodyTracks; ++t) {
    order.push_back(freq_[static_cast<size_t>(t)]);
    order.push_back(pipi_[static_cast<size_t>(t)]);
  }
  for (QListWidget* list : lists_) order.push_back(list);
  order.push_back(slider_);
  // BuildButtons keeps no pointers, so the buttons are looked up by id. This is why Build calls
  // ChainTabs last.
  for (int id : {wave_ids::kReset, wave_ids::kChangeHeight, wave_ids::kSave, wave_ids::kCancel})
    order.push_back(findChild<QPushButton*>(Id(id)));
  ChainTabOrder(order);
}

void InstrumentsDialog::ShowModel(bool scroll) {
  for (int t = 0; t < kTrackCount; ++t) ShowList(t, scroll);
  for (int t = 0; t < kMelodyTracks; ++t) {
    freq_[static_cast<size_t>(t)]->setText(Text(port_->FreqText(t)));
    pipi_[static_cast<size_t>(t)]->setChecked(port_->Pipi(t));
  }
  {
    // setValue emits valueChanged for changes made in code too, which would reach MoveSlider as if
    // the user had moved the slider. The blocked handler would also have set the note, so that is
    // done by hand below.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(port_->PreviewKey());
  }
  note_->setText(Text(port_->NoteLabel()));
  ShowLabels();
  ShowLayout();
  // The lists' sizes changed with the layout: scroll again now that each knows its height.
  if (scroll)
    for (int t = 0; t < kTrackCount; ++t) ShowList(t, true);
}

void InstrumentsDialog::ShowList(int track, bool scroll) {
  QListWidget* list = lists_[static_cast<size_t>(track)];
  // Keeps the new current row from going back to the port through ChooseRow. The labels are not
  // refreshed either, so a caller that needs them calls ShowLabels itself.
  const QSignalBlocker quiet(list);
  list->setCurrentRow(port_->ListSelection(track));
  if (!scroll) return;
  // Lay the rows out now, so the scroll bar knows its range before the dialog is shown.
  list->doItemsLayout();
  // The bar clamps to its range: a top row of 40 in a list that can scroll to 30 ends at 30.
  list->verticalScrollBar()->setValue(port_->ListTopRow(track));
}

void InstrumentsDialog::ShowLabels() {
  for (int t = 0; t < kTrackCount; ++t)
    labels_[static_cast<size_t>(t)]->setText(Text(port_->TrackLabel(t)));
}

void InstrumentsDialog::ShowLayout() {
  for (int t = 0; t < kTrackCount; ++t)
    lists_[static_cast<size_t>(t)]->setGeometry(Place(port_->ListPlace(t)));
}

// Hands over what stands in every field and box, including text set in code, which textEdited
// never reported.
void InstrumentsDialog::TakeFields() {
  for (int t = 0; t < kMelodyTracks; ++t) {
    port_->SetFreqText(t, freq_[static_cast<size_t>(t)]->text().toStdString());
    port_->SetPipi(t, pipi_[static_cast<size_t>(t)]->isChecked());
  }
}

void InstrumentsDialog::accept() {
  if (finished_) return;
  // Set before the calls below, so that a second accept or a reject arriving meanwhile does
  // nothing.
  finished_ = true;
  // The fields have to reach the model before Save commits it, and both come before the base class
  // ends the dialog.
  TakeFields();
  port_->Save();
  QDialog::accept();
}

// QDialog sends Esc and the close box here as well, so each way out without saving gets one
// Cancel. The fields are not taken over.
void InstrumentsDialog::reject() {
  if (finished_) return;
  finished_ = true;
  port_->Cancel();
  QDialog::reject();
}

// Takes client coordinates. The layout is shown even when nothing was picked, since the click may
// have switched it, and it comes before ShowList so that the list scrolls at its new height. A
// negative result means no pick.
void InstrumentsDialog::Clicked(int x, int y) {
  const int picked = port_->ClickAt(x, y);
  ShowLayout();
  // The pick selects and scrolls the track's list without choosing in it again.
  if (picked >= 0) ShowList(port_->SelectedTrack(), true);
}

void InstrumentsDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    Clicked(p.x(), p.y());
  }
  QDialog::mousePressEvent(event);
}

void InstrumentsDialog::mouseReleaseEvent(QMouseEvent* event) {
  // Reported for a left release even if the press picked nothing, so the port must accept a
  // release on its own.
  if (event->button() == Qt::LeftButton) port_->ReleaseButton();
  QDialog::mouseReleaseEvent(event);
}

// Only watches: the base class result lets the event go on, so the list or field still gets its
// focus. A focused list becomes the port's concern and the labels are read again; a focused
// frequency field has its text selected.
bool InstrumentsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int t = 0; t < kTrackCount; ++t) {
      if (watched != lists_[static_cast<size_t>(t)]) continue;
      port_->FocusList(t);
      ShowLabels();
    }
    for (QLineEdit* field : freq_) {
      // After the press that gave the focus has placed the cursor.
      if (watched == field) QTimer::singleShot(0, field, &QLineEdit::selectAll);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AddInstrumentsWindow(DialogRegistry& registry) {
  // The type is named because it cannot be deduced from a lambda, and the lambda captures nothing
  // because Add takes a plain function pointer.
  registry.Add<InstrumentsRun>(InstrumentsRun::kName, [](InstrumentsRun& run, QWidget* owner) {
    // The dialog lives for this call and holds the model by reference through its adapter, so what
    // Save or Cancel did to run.model remains after it is gone.
    InstrumentsDialog dialog(run.model, owner);
    return ExecAnswer(dialog);
  });
}

}  // namespace zym::ui
