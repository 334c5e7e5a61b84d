/*
 * Lays out the track window and passes what the user does in it to two callbacks: on_button_ gets
 * a pressed button's id, on_box_ a track index and its new tick. State comes back through
 * SetMuteBoxes, ShowTrackName and ShowWait, which change the widgets without setting off those
 * callbacks. Buttons are found by objectName, their id in decimal, so the constructor makes them
 * all before it calls the methods that look them up.
 */
#include "ui/track_bar.h"

#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>

#include "core/song_types.h"
#include "ui/surface_image.h"
#include "view/picture_loader.h"

namespace zym::ui {

namespace {

// Columns of the sixteen tracks: the melody run, then the drum run after a gap.
constexpr double kColumnWidth = 8;
// In dialog units, like the rest of the layout: columns 8 wide at a pitch of 9 leave a gap of 1.
constexpr double kColumnPitch = 9;
constexpr double kMelodyLeft = 20;
constexpr double kDrumLeft = 95;
// Eight columns from the first left edge to the last right edge: 7 * 9 + 8 = 71. The melody run
// thus spans 20 to 91, and the drum run starts at 95.
constexpr double kRunWidth = 7 * kColumnPitch + kColumnWidth;
// Track 3 starts at 20 + 9 * 3 = 47; the third drum track at 95 + 9 * 2 = 113.
double ColumnLeft(int track) {
  return track < kMelodyTracks ? kMelodyLeft + kColumnPitch * track
                               : kDrumLeft + kColumnPitch * (track - kMelodyTracks);
}

// Sizes are in pixels. An edit picture fills its button exactly, as 8 x 12 units at 1.75 make 14 x
// 21; the solo and zoom pictures are a little smaller than theirs. Changing the button layout
// means checking these too.
constexpr ButtonPicture kPictures[] = {
    {kTrackEditButtons[0], "B_TRACK_1", 14, 21},
    {kTrackEditButtons[1], "B_TRACK_2", 14, 21},
    {kTrackEditButtons[2], "B_TRACK_3", 14, 21},
    {kTrackEditButtons[3], "B_TRACK_4", 14, 21},
    {kTrackEditButtons[4], "B_TRACK_5", 14, 21},
    {kTrackEditButtons[5], "B_TRACK_6", 14, 21},
    {kTrackEditButtons[6], "B_TRACK_7", 14, 21},
    {kTrackEditButtons[7], "B_TRACK_8", 14, 21},
    {kTrackEditButtons[8], "B_TRACK_Q", 14, 21},
    {kTrackEditButtons[9], "B_TRACK_W", 14, 21},
    {kTrackEditButtons[10], "B_TRACK_E", 14, 21},
    {kTrackEditButtons[11], "B_TRACK_R", 14, 21},
    {kTrackEditButtons[12], "B_TRACK_T", 14, 21},
    {kTrackEditButtons[13], "B_TRACK_Y", 14, 21},
    {kTrackEditButtons[14], "B_TRACK_U", 14, 21},
    {kTrackEditButtons[15], "B_TRACK_I", 14, 21},
    {kTrackSolo, "B_SOLO", 31, 17},
    {kTrackZoomIn, "B_LOUPE_PLUS", 24, 24},
    {kTrackZoomOut, "B_LOUPE_MINUS", 24, 24},
};

}  // namespace

TrackBar::TrackBar(QWidget* owner, ButtonSink on_button, BoxSink on_box)
    : ToolWindow(owner, "TRACK"), on_button_(std::move(on_button)), on_box_(std::move(on_box)) {
  // 229 x 36 units come to 401 x 63 pixels.
  setFixedSize(UnitsX(229), UnitsY(36));
  QFont small = font();
  small.setPixelSize(10);  // the window's small dialog font
  setFont(small);

  auto* edit = new QLabel("Edit", this);
  PlaceInUnits(edit, 1, 3, 18, 8);
  auto* mute = new QLabel("Mute", this);
  PlaceInUnits(mute, 1, 15, 18, 8);

  // The Tab chain follows the order of making: the row of edit buttons, then the row of boxes.
  for (int t = 0; t < kTrackCount; ++t) {
    // AddButton takes a C string, so the single letter needs its terminator. The button copies the
    // text, so the array may go at the end of the pass.
    const char name[] = {TrackName(t), '\0'};
    // The current track's button shows pressed, and reads as checked to screen readers.
    AddButton(kTrackEditButtons[t], name, ColumnLeft(t), 1, kColumnWidth, 12)->setCheckable(true);
  }
  for (int t = 0; t < kTrackCount; ++t) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::number(kTrackMuteBoxes[t]));
    PlaceInUnits(box, ColumnLeft(t), 14, kColumnWidth, 9);
    // Holds outside keyboard mode only: EnterKeyboard gives the boxes Tab focus and LeaveKeyboard
    // takes it away again.
    box->setFocusPolicy(Qt::NoFocus);
    // `clicked` comes from the user only, so the boxes the editor sets report nothing.
    connect(box, &QCheckBox::clicked, this, [this, t](bool checked) {
      if (on_box_) on_box_(t, checked);
    });
    boxes_[static_cast<size_t>(t)] = box;
  }
  AddButton(kTrackMuteMelody, "", kMelodyLeft, 24, kRunWidth, 4);
  AddButton(kTrackMuteDrums, "", kDrumLeft, 24, kRunWidth, 4);
  // Reaches from the left edge of the melody run to the right edge of the drum run, 95 + 71 - 20 =
  // 146 units.
  AddButton(kTrackMuteAll, "", kMelodyLeft, 29, kDrumLeft + kRunWidth - kMelodyLeft, 4);

  AddButton(kTrackSolo, "Solo", 170, 1, 19, 11);
  AddButton(kTrackZoomIn, "", 190, 1, 15, 15);
  AddButton(kTrackZoomOut, "", 206, 1, 15, 15);
  AddButton(kTrackInstruments, "Tr", 170, 19, 12, 13);
  name_ = AddField(kTrackNameField, 183, 10);
  AddButton(kTrackSongProperties, "Wait", 195, 19, 17, 13);
  wait_ = AddField(kTrackWaitField, 213, 15);

  // Has to follow the making of name_ and all the edit buttons, which it uses without a check.
  ShowTrackName(TrackName(0));
  // Their dialogs are not there yet.
  SetDialogButtonsEnabled(false);
  LoadButtonPictures({});
}

// Places the button in dialog units and routes its press to on_button_, which may be empty. The
// button is returned so that the caller can set it up further.
QPushButton* TrackBar::AddButton(int id, const char* text, double x, double y, double w, double h) {
  QPushButton* button = AddIdButton(id, text, [this](int pressed) {
    if (on_button_) on_button_(pressed);
  });
  PlaceInUnits(button, x, y, w, h);
  return button;
}

QLineEdit* TrackBar::AddField(int id, double x, double w) {
  QLineEdit* field = AddDisplayField(id);
  PlaceInUnits(field, x, 20, w, 12);
  return field;
}

void TrackBar::LoadButtonPictures(const std::string& theme_path) {
  LoadPictures(kPictures, theme_path);
  // The picture covers the whole button, so the style's sunken look would not show: the
  // pressed picture of an edit button is framed in white and black.
  for (const int id : kTrackEditButtons) {
    QPushButton* button = Button(id);
    QIcon icon = button->icon();
    // A button whose picture could not be loaded has its text and no icon to work on.
    if (icon.isNull()) continue;
    const QSize size = button->iconSize();
    QPixmap pressed = icon.pixmap(size, devicePixelRatioF(), QIcon::Normal, QIcon::Off);
    QPainter paint(&pressed);
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    paint.setPen(QPen(Qt::black, 4));
    paint.drawRect(frame);
    paint.setPen(QPen(Qt::white, 2));
    paint.drawRect(frame.adjusted(1, 1, -1, -1));
    paint.end();
    icon.addPixmap(pressed, QIcon::Normal, QIcon::On);
    button->setIcon(icon);
  }
}

void TrackBar::SetMuteBoxes(const std::array<bool, kTrackCount>& ticked) {
  for (size_t t = 0; t < boxes_.size(); ++t) boxes_[t]->setChecked(ticked[t]);
}

// Sets every edit button, not just the new one: they form no exclusive group, so the former
// track's button would stay checked, and a click toggles a checkable button by itself. A name that
// belongs to no track leaves them all unchecked.
void TrackBar::ShowTrackName(char name) {
  name_->setText(QString(QChar::fromLatin1(name)));
  for (int t = 0; t < kTrackCount; ++t)
    Button(kTrackEditButtons[t])->setChecked(TrackName(t) == name);
}

void TrackBar::ShowWait(int wait) {
  wait_->setText(QString::number(wait));
}

// A disabled button emits no click, so on_button_ does not get these two ids while they are off.
void TrackBar::SetDialogButtonsEnabled(bool enabled) {
  Button(kTrackInstruments)->setEnabled(enabled);
  Button(kTrackSongProperties)->setEnabled(enabled);
}

// Null when no push button has this id, including ids that belong to a box or a field. The methods
// here use the result at once, so they may pass only ids the constructor has made.
QPushButton* TrackBar::Button(int id) const {
  return findChild<QPushButton*>(QString::number(id));
}

// Takes a track index, not a control id; anything outside 0 to kTrackCount - 1 gives null.
QCheckBox* TrackBar::MuteBox(int track) const {
  if (track < 0 || track >= kTrackCount) return nullptr;
  return boxes_[static_cast<size_t>(track)];
}

QLineEdit* TrackBar::Field(int id) const {
  return findChild<QLineEdit*>(QString::number(id));
}

QString TrackBar::TrackNameText() const {
  return name_->text();
}

// Empty until ShowWait is first called, whereas the track name is already filled in by the
// constructor.
QString TrackBar::WaitText() const {
  return wait_->text();
}

}  // namespace zym::ui
