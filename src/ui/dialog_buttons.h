// The OK and Cancel buttons every dialog ends with: OK is the default (Enter presses it) with
// the id "1", Cancel rejects with the id "2", as the dialogs' controls are found. And what
// makes a dialog readable and keyboard-worked: a track's control named for a screen reader,
// and the Tab order laid down, and room for every text as it is drawn. UI thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include <QString>

#include "core/own_texts.h"

class QBoxLayout;
class QDialog;
class QFontMetrics;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace zym::ui {

enum class CancelButton { kShown, kNone };

// Appends OK (and Cancel) to `row`; `on_ok` runs when OK is pressed. Returns the OK button.
QPushButton* AddOkButtons(QDialog* dialog, QHBoxLayout* row, std::function<void()> on_ok,
                          CancelButton cancel = CancelButton::kShown);
// The same in a row of their own, at its right end, appended to `layout`.
QPushButton* AddOkRow(QDialog* dialog, QBoxLayout* layout, std::function<void()> on_ok,
                      CancelButton cancel = CancelButton::kShown);

// One of the own texts with a track's name ("1" .. "8", "Q" .. "I") in its field.
QString TrackControlName(OwnText text, int track);
// Tab visits `order` in turn, the controls left out keeping their places after them.
void ChainTabOrder(const std::vector<QWidget*>& order);

// The width `text` takes when drawn, mnemonic and line breaks as a label draws them. The
// underlined letter of a mnemonic is shaped apart from its neighbours, so a kerning pair across
// it ("T&o") is drawn wider than the font measures the whole text, and the last glyph's ink
// may reach past its advance; a control as wide as its size hint then cuts the text's end.
int DrawnTextWidth(const QFontMetrics& metrics, const QString& text);
// Gives each label, button and group box under `root` whose text is drawn wider than its
// size hint measures the difference as well. Called once a dialog's texts are set.
void LeaveRoomForDrawnTexts(QWidget& root);

}  // namespace zym::ui
