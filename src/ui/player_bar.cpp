/*
 * Builds a row of buttons and two number fields at fixed places, given in units that UnitsX and
 * UnitsY turn into pixels. A press goes out through the sink as the button's id, and the position
 * comes back in through ShowPosition. The bar keeps no position of its own: the text of the fields
 * is all there is.
 */
#include "ui/player_bar.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/surface_image.h"
#include "view/picture_loader.h"

namespace zym::ui {

namespace {

constexpr ButtonPicture kPictures[] = {
    {kPlayerStart, "B_HEAD", 24, 24},
    {kPlayerMeasureBack, "B_LEFT", 24, 24},
    {kPlayerStepBack, "B_LEFTSTEP", 24, 24},
    {kPlayerStepForward, "B_RIGHTSTEP", 24, 24},
    {kPlayerMeasureForward, "B_RIGHT", 24, 24},
    {kPlayerPlay, "B_PLAY", 40, 24},
    {kPlayerStop, "B_STOP", 40, 24},
};

QFont PositionFont() {
  QFont font("Arial Black");
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels keeps the figures in proportion to the fields whatever the screen's point
  // scaling.
  font.setPixelSize(18);
  // Where Arial Black is missing, a bold sans stands in for its heavy figures.
  if (!QFontInfo(font).exactMatch()) font.setBold(true);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

PlayerBar::PlayerBar(QWidget* owner, CommandSink sink)
    : ToolWindow(owner, "PLAYER"), sink_(std::move(sink)) {
  setFixedSize(UnitsX(201), UnitsY(20));

  AddButton(kPlayerStart, "Start", 8, 15);
  // These four stand edge to edge: 29 + 15 = 44, then 59 and 74.
  AddButton(kPlayerMeasureBack, "", 29, 15);
  AddButton(kPlayerStepBack, "", 44, 15);
  AddButton(kPlayerStepForward, "", 59, 15);
  AddButton(kPlayerMeasureForward, "", 74, 15);
  AddButton(kPlayerPlay, "Play", 90, 23);
  AddButton(kPlayerStop, "Stop", 114, 23);

  auto* label = new QLabel("Meas", this);
  QFont small = label->font();
  small.setPixelSize(10);  // the label is drawn in the bar's small dialog font
  label->setFont(small);
  label->setGeometry(UnitsX(141), UnitsY(5), UnitsX(17), UnitsY(12));

  const QFont font = PositionFont();
  // The step field starts where this one ends, at 158 + 22 = 180.
  measure_ = AddField(kPlayerMeasureField, 158, 22);
  step_ = AddField(kPlayerStepField, 180, 20);
  measure_->setFont(font);
  step_->setFont(font);
  // Needs both fields, so it follows their creation.
  ShowPosition(0, 0);
  LoadButtonPictures({});
}

QPushButton* PlayerBar::AddButton(int id, const char* text, int x, int w) {
  // The sink is tested at each press, so a bar made with an empty one ignores its buttons.
  QPushButton* button = AddIdButton(id, text, [this](int pressed) {
    if (sink_) sink_(pressed);
  });
  button->setGeometry(UnitsX(x), UnitsY(2), UnitsX(w), UnitsY(16));
  return button;
}

QLineEdit* PlayerBar::AddField(int id, int x, int w) {
  QLineEdit* field = AddDisplayField(id);
  // Starts four pixels higher and is four taller, so the bottom edge stays at UnitsY(3) +
  // UnitsY(15) while the large figures gain room.
  field->setGeometry(UnitsX(x), UnitsY(3) - 4, UnitsX(w), UnitsY(15) + 4);
  return field;
}

void PlayerBar::LoadButtonPictures(const std::string& theme_path) {
  LoadPictures(kPictures, theme_path);
}

void PlayerBar::ShowPosition(int32_t measure, int32_t step) {
  measure_->setText(QString::number(measure));
  step_->setText(QString::number(step));
}

QString PlayerBar::MeasureText() const {
  return measure_->text();
}
QString PlayerBar::StepText() const {
  return step_->text();
}

// Null when no push button has this id; the two field ids give null too, since the type must
// match.
QPushButton* PlayerBar::Button(int id) const {
  return findChild<QPushButton*>(QString::number(id));
}

}  // namespace zym::ui
