/*
 * Lays out a fixed-size tool window and reports what the user does in it without acting itself.
 * Button presses reach on_button_ with the button's id, and a right click on the body reaches
 * on_right_click_. Closing the window is reported as a press of kEditHide, so hiding is left to
 * the receiver. The two text lines and three indicators are display only and are filled through
 * the Show methods.
 */
#include "ui/edit_toolbar.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace zym::ui {

namespace {

// Positions and sizes here are in the units that UnitsX, UnitsY and PlaceInUnits convert, not in
// pixels.
constexpr double kWidth = 540;
constexpr double kHeight = 28;
// The button row and the text row.
constexpr double kRowTop = 1;
// The button row spans 1 to 13 and this one 15 to 27, which leaves a margin of 1 within the height
// of 28.
constexpr double kLinesTop = 15;
constexpr double kRowHeight = 12;
// The small buttons of the measure and duplicate groups.
constexpr double kSmallWidth = 15;
// A pitch is the width plus a gap of 1. Six buttons from 49 start at 49, 65 and so on to 129, and
// the last ends at 144, just before the "All Tracks" label at 146.
constexpr double kSmallPitch = 16;
constexpr double kIndicatorWidth = 25;
constexpr double kIndicatorPitch = 26;

// Paired by index with both kEditCurrentTrackButtons and kEditAllTracksButtons, so a change of
// order here must be made in those arrays too, or a button would show the wrong step.
constexpr const char* kMeasureTexts[kEditMeasureButtonCount] = {"+1", "+2", "+3",
                                                                "+4", "+8", "+16"};
constexpr const char* kDuplicateTexts[kEditDuplicateCount] = {"x1", "x2", "x3", "x4"};

// Labels and indicators belong to the body: it is dragged and right-clicked through them.
void MakeBody(QWidget* w) {
  // Mouse events then go to the toolbar underneath, whose mousePressEvent handles them.
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

EditToolbar::EditToolbar(QWidget* owner, ButtonSink on_button, RightClickSink on_right_click)
    : ToolWindow(owner, "COPYBD"),
      on_button_(std::move(on_button)),
      on_right_click_(std::move(on_right_click)) {
  setFixedSize(UnitsX(kWidth), UnitsY(kHeight));
  QFont small = font();
  small.setPixelSize(10);  // the window's small dialog font
  setFont(small);

  // Right-aligned, so that each caption ends next to the buttons it describes.
  auto label = [this](const char* text, double x, double w) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeBody(l);
    PlaceInUnits(l, x, kRowTop, w, kRowHeight);
  };
  label("Current Track", 2, 45);
  for (int i = 0; i < kEditMeasureButtonCount; ++i)
    AddButton(kEditCurrentTrackButtons[i], kMeasureTexts[i], 49 + kSmallPitch * i, kRowTop,
              kSmallWidth, kRowHeight);
  label("All Tracks", 146, 34);
  for (int i = 0; i < kEditMeasureButtonCount; ++i)
    AddButton(kEditAllTracksButtons[i], kMeasureTexts[i], 182 + kSmallPitch * i, kRowTop,
              kSmallWidth, kRowHeight);
  label("Duplicate", 279, 33);
  for (int i = 0; i < kEditDuplicateCount; ++i)
    AddButton(kEditDuplicateButtons[i], kDuplicateTexts[i], 314 + kSmallPitch * i, kRowTop,
              kSmallWidth, kRowHeight);
  AddButton(kEditInsert, "Insert", 382, kRowTop, 27, kRowHeight);
  AddButton(kEditDelete, "Del", 411, kRowTop, 20, kRowHeight);
  AddButton(kEditDeleteAndClose, "Delete and Close", 433, kRowTop, 58, kRowHeight);
  // A small button without text in the top right corner, ending at 538 of 540.
  AddButton(kEditHide, "", 530, kRowTop, 8, 6);

  // The lower row is filled from left to right: the message ends at 264, the info line runs from
  // 267 to 457, and the indicators start at 460, 486 and 512, the last ending at 537.
  message_ = AddLine(kEditMessageLine, 2, 262);
  info_ = AddLine(kEditInfoLine, 267, 190);
  AddIndicator(kEditIndicatorCurrent, 460);
  AddIndicator(kEditIndicatorGrid, 460 + kIndicatorPitch);
  AddIndicator(kEditIndicatorDrag, 460 + 2 * kIndicatorPitch);
}

QPushButton* EditToolbar::AddButton(int id, const char* text, double x, double y, double w,
                                    double h) {
  // The sink is tested at each press, so a toolbar without one simply ignores its buttons.
  QPushButton* button = AddIdButton(id, text, [this](int pressed) {
    if (on_button_) on_button_(pressed);
  });
  PlaceInUnits(button, x, y, w, h);
  return button;
}

QLineEdit* EditToolbar::AddLine(int id, double x, double w) {
  QLineEdit* line = AddDisplayField(id);
  line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Turns off the line edit's own menu, as a right click here belongs to the window.
  line->setContextMenuPolicy(Qt::NoContextMenu);
  MakeBody(line);
  PlaceInUnits(line, x, kLinesTop, w, kRowHeight);
  return line;
}

QLabel* EditToolbar::AddIndicator(int id, double x) {
  auto* indicator = new QLabel(this);
  indicator->setObjectName(QString::number(id));
  indicator->setAlignment(Qt::AlignCenter);
  indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MakeBody(indicator);
  PlaceInUnits(indicator, x, kLinesTop, kIndicatorWidth, kRowHeight);
  return indicator;
}

void EditToolbar::ShowMessageLine(const QString& text) {
  message_->setText(text);
  message_->setCursorPosition(0);  // setText leaves the view at the end
}

void EditToolbar::ShowInfoLine(const QString& text) {
  info_->setText(text);
  info_->setCursorPosition(0);
}

QString EditToolbar::MessageLineText() const {
  return message_->text();
}

QString EditToolbar::InfoLineText() const {
  return info_->text();
}

// The lookups are used without a null test, which holds because the constructor creates all three
// indicators under these ids.
void EditToolbar::ShowIndicators(const QString& current, const QString& grid, const QString& drag) {
  Indicator(kEditIndicatorCurrent)->setText(current);
  Indicator(kEditIndicatorGrid)->setText(grid);
  Indicator(kEditIndicatorDrag)->setText(drag);
}

// Searches by object name and type together, so an id that belongs to a text line or an indicator
// gives null here, as does an unknown one.
QPushButton* EditToolbar::Button(int id) const {
  return findChild<QPushButton*>(QString::number(id));
}

QLineEdit* EditToolbar::Field(int id) const {
  return findChild<QLineEdit*>(QString::number(id));
}

QLabel* EditToolbar::Indicator(int id) const {
  return findChild<QLabel*>(QString::number(id));
}

void EditToolbar::closeEvent(QCloseEvent* event) {
  // The editor hides the window and clears its visibility flag, as the hide button does.
  event->ignore();
  // Ignoring the event keeps the window open, so without a sink a close request has no effect.
  if (on_button_) on_button_(kEditHide);
}

void EditToolbar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    // Presses other than the right button keep the base window's behaviour.
    ToolWindow::mousePressEvent(event);
    return;
  }
  // A button passes its right press on unhandled; that is no click on the window.
  if (qobject_cast<QPushButton*>(childAt(event->position().toPoint()))) return;
  // Reached for the bare window and also over labels, text lines and indicators, since none of
  // them is a push button.
  if (on_right_click_) on_right_click_();
}

}  // namespace zym::ui
