// The small dialogs' windows: Memory Usage's read-only fields by id, the about box's texts and
// its icon, both closed by OK alone; the help window modeless, resizable and only hidden by
// CLOSE, Esc and the close box; the themes list with nothing chosen, its folder button, OK and
// Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "ui/about_dialog.h"
#include "ui/help_window.h"
#include "ui/memory_usage_dialog.h"
#include "ui/themes_dialog.h"

namespace zym::ui {
namespace {

// Looks a control up by object name, which holds the control's id in decimal: id 1004 is searched
// for as "1004", nested children included. The result is null when no child of that name is a W,
// so a control of the wrong class fails a test just as a wrong id does. It is not checked here;
// callers that go on to use the pointer must expect null.
template <typename W>
W* Control(const QWidget& dialog, int id) {
  return dialog.findChild<W*>(QString::number(id));
}

// Esc and the close box, as the user gives them to a shown dialog.
void PressEscAndClose(QDialog& dialog) {
  // Two separate routes: the key reaches the dialog's key handling, while close() sends a close
  // event. A dialog that refuses only one of them would still vanish here.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  dialog.close();
}

TEST(MemoryUsageWindow, ShowsEachTracksCountsInReadOnlyFields) {
  std::array<PoolUsage, kTrackCount> usage{};
  // Each track gets its own split of NOTES_PER_TRACK: track index 2 has 20 used and the rest free.
  // Fields wired to a neighbouring track, or used and free swapped, would then show a wrong
  // number.
  for (int t = 0; t < kTrackCount; ++t)
    usage[static_cast<size_t>(t)] = {t * 10, int{NOTES_PER_TRACK} - t * 10};
  MemoryUsageDialog dialog(usage, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Memory Usage");
  EXPECT_EQ(dialog.objectName(), "DLGUSED");
  for (size_t t = 0; t < kTrackCount; ++t) {
    SCOPED_TRACE(t);
    auto* used = Control<QLineEdit>(dialog, memory_ids::kUsed[t]);
    auto* free = Control<QLineEdit>(dialog, memory_ids::kFree[t]);
    // Stops the test before a missing field is dereferenced below.
    ASSERT_TRUE(used && free);
    EXPECT_EQ(used->text(), QString::number(t * 10));
    EXPECT_EQ(free->text(), QString::number(NOTES_PER_TRACK - t * 10));
    EXPECT_TRUE(used->isReadOnly());
    EXPECT_TRUE(free->isReadOnly());
  }
  // The fields of tracks "1" and "Q" sit where the counts of those tracks belong.
  EXPECT_EQ(Control<QLineEdit>(dialog, 1004)->text(), "0");
  EXPECT_EQ(Control<QLineEdit>(dialog, 1063)->text(), "4096");
  // Literal ids check the id tables themselves, which the loop above simply follows. The value 80
  // is 8 * 10, so this pair belongs to track index 8, and its free count is 4096 - 80 = 4016.
  EXPECT_EQ(Control<QLineEdit>(dialog, 1043)->text(), "80");
  EXPECT_EQ(Control<QLineEdit>(dialog, 1051)->text(), "4016");
}

TEST(MemoryUsageWindow, OnlyOkClosesIt) {
  std::array<PoolUsage, kTrackCount> usage{};
  MemoryUsageDialog dialog(usage, nullptr);
  dialog.show();
  PressEscAndClose(dialog);
  // Still visible after both attempts, so the click on button 1 below is what closes it.
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  // Accepted shows that the button ended the dialog through accept and did not merely hide it.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(AboutWindow, ShowsNameVersionAndDateAndItsIconPlaysTheSound) {
  int played = 0;
  AboutDialog dialog([&] { ++played; }, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "About Zymbala");
  EXPECT_EQ(dialog.objectName(), "DLGMEMO");
  EXPECT_EQ(dialog.findChild<QLabel*>("ProgramName")->text(), "Zymbala 3");
  EXPECT_EQ(dialog.findChild<QLabel*>("Version")->text(), "Version " + AboutVersion());
  EXPECT_FALSE(AboutVersion().isEmpty());
  EXPECT_EQ(dialog.findChild<QLabel*>("BuildDate")->text(), "Built " + AboutBuildDate());
  // __DATE__ is expanded when this test is compiled, as month, day and year with a one-digit day
  // padded by a space. The dialog has to give the same day in that same form.
  EXPECT_EQ(AboutBuildDate(), QString(__DATE__));

  auto* icon = Control<QPushButton>(dialog, kAboutIconId);
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->icon().isNull());  // our own picture
  dialog.show();
  // Two clicks must give two calls, and the dialog must stay open: the icon is a push button, but
  // it may not accept or reject the dialog.
  QTest::mouseClick(icon, Qt::LeftButton);
  QTest::mouseClick(icon, Qt::LeftButton);
  EXPECT_EQ(played, 2);
  EXPECT_TRUE(dialog.isVisible());

  PressEscAndClose(dialog);
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(HelpWindowTest, IsModelessResizableAndShowsTheTextFromItsStart) {
  QWidget owner;
  QString text;
  // Far more lines than the window can show, so there is something to scroll. With a short text
  // the scroll value would be 0 whatever the window did.
  for (int i = 0; i < 400; ++i) text += QString("Line %1 of the help\n").arg(i);
  // The owner is the QObject parent and deletes the window at the end of the test, so there is no
  // delete here.
  auto* help = new HelpWindow(&owner, text);
  EXPECT_EQ(help->parentWidget(), &owner);
  EXPECT_EQ(help->windowTitle(), "Help");
  EXPECT_EQ(help->objectName(), "DLGHELP");
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(help->windowModality(), Qt::NonModal);
  EXPECT_TRUE(help->isSizeGripEnabled());
  EXPECT_EQ(help->minimumSize(), QSize(kHelpMinWidth, kHelpMinHeight));
  EXPECT_EQ(Control<QPushButton>(*help, 2)->text(), "CLOSE");

  auto* field = Control<QPlainTextEdit>(*help, kHelpTextId);
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->isReadOnly());
  EXPECT_EQ(field->toPlainText(), text);
  help->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  // Checked once the window is exposed, because gaining the focus on show could select the text or
  // move the cursor.
  EXPECT_FALSE(field->textCursor().hasSelection());
  EXPECT_EQ(field->textCursor().position(), 0);
  EXPECT_EQ(field->verticalScrollBar()->value(), 0);

  // The text follows the window's size.
  help->resize(900, 700);
  QApplication::processEvents();
  // A copy, since the field's own size changes with the next resize.
  const QSize large = field->size();
  help->resize(kHelpMinWidth, kHelpMinHeight);
  QApplication::processEvents();
  EXPECT_GT(large.width(), field->width());
  EXPECT_GT(large.height(), field->height());
  // Qt raises a requested size to the minimum, so asking for 100 by 100 must leave at least
  // kHelpMinWidth by kHelpMinHeight.
  help->resize(100, 100);  // not below the smallest size
  EXPECT_GE(help->width(), kHelpMinWidth);
  EXPECT_GE(help->height(), kHelpMinHeight);

  // The owner still takes input while the help is shown.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(HelpWindowTest, CloseEscAndTheCloseBoxOnlyHideIt) {
  QWidget owner;
  // A QPointer turns null when its object is destroyed, which lets the test tell a hidden window
  // from a deleted one. A plain pointer would dangle instead.
  QPointer<HelpWindow> help = new HelpWindow(&owner, "Some help");
  // Set once, before the first show; the check at the end compares with it after three rounds of
  // hiding and showing.
  help->resize(800, 600);
  auto* field = Control<QPlainTextEdit>(*help, kHelpTextId);
  field->verticalScrollBar()->setValue(0);
  const auto show_again = [&] {
    help->show();
    EXPECT_TRUE(help->isVisible());
  };
  show_again();
  QTest::mouseClick(Control<QPushButton>(*help, 2), Qt::LeftButton);
  EXPECT_FALSE(help->isVisible());
  show_again();
  QTest::keyClick(help.data(), Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
  show_again();
  help->close();
  EXPECT_FALSE(help->isVisible());
  QApplication::processEvents();
  ASSERT_FALSE(help.isNull());  // the same window, not made again
  show_again();
  EXPECT_EQ(help->size(), QSize(800, 600));  // as the user left it
  EXPECT_EQ(field->toPlainText(), "Some help");
}

TEST(ThemesWindow, ListsTheEntriesWithNothingChosen) {
  int opened = 0;
  // The order is neither alphabetical nor its reverse, so a list that sorted its entries would
  // fail the comparison by row.
  const std::vector<std::string> entries{"Zymbala 3 (default)", "aqua", "Night"};
  ThemesDialog dialog(
      entries, [&] { ++opened; }, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Themes");
  EXPECT_EQ(dialog.objectName(), "DLGTHEMES");
  auto* list = Control<QListWidget>(dialog, kThemeListId);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list->item(i)->text().toStdString(), entries[static_cast<size_t>(i)]);
  // Row numbers start at 0, so -1 is the value for no choice and must not be used as an index into
  // the entries.
  EXPECT_EQ(dialog.SelectedRow(), -1);
  EXPECT_EQ(Control<QPushButton>(dialog, kOpenThemeFolderId)->text(), "Open Theme Folder");
  EXPECT_EQ(Control<QPushButton>(dialog, 1)->text(), "OK");
  EXPECT_EQ(Control<QPushButton>(dialog, 2)->text(), "Cancel");

  // The folder button keeps the dialog open.
  dialog.show();
  QTest::mouseClick(Control<QPushButton>(dialog, kOpenThemeFolderId), Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(dialog.isVisible());
}

TEST(ThemesWindow, OkGivesTheChosenRowAndCancelRejects) {
  const std::vector<std::string> entries{"Zymbala 3 (default)", "aqua", "Night"};
  {
    // The folder callback may be null here because its button is not pressed.
    ThemesDialog dialog(entries, nullptr, nullptr);
    dialog.show();
    Control<QListWidget>(dialog, kThemeListId)->setCurrentRow(2);
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The chosen row can still be read after the dialog has closed, which a caller needs in order
    // to act on OK.
    EXPECT_EQ(dialog.SelectedRow(), 2);
  }
  {
    // A fresh dialog for each way of closing, so that neither the result nor the chosen row
    // carries over.
    ThemesDialog dialog(entries, nullptr, nullptr);
    dialog.show();
    Control<QListWidget>(dialog, kThemeListId)->setCurrentRow(1);
    QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Rejected is 0, which is also the result of a QDialog that has not been closed yet, so it
    // takes this check to show that Cancel closed it.
    EXPECT_FALSE(dialog.isVisible());
  }
  {
    ThemesDialog dialog(entries, nullptr, nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace zym::ui
