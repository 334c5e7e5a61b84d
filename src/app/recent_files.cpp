/*
 * Keeps the recent songs in a fixed array whose unused positions hold kEmptyRecent. Entries from
 * the settings that are empty or begin with '@' are brought to that one form on construction. Add
 * reorders the array, and the menu text and the clearing dialog work on the result.
 */
#include "app/recent_files.h"
#include "core/message_ids.h"

#include "core/message_table.h"

namespace zym::app {

namespace {

constexpr int kNoneText = 76;
constexpr int kClearQuestion = 35;
constexpr int kClearCaption = 7;
constexpr int kClearedText = 26;

bool IsEmptyEntry(const std::string& entry) {
  return entry.empty() || entry.front() == '@';
}

}  // namespace

RecentFileList::RecentFileList() {
  entries_.fill(kEmptyRecent);
}

RecentFileList::RecentFileList(const std::array<std::string, kRecentCount>& entries) {
  for (size_t p = 0; p < entries_.size(); ++p)
    entries_[p] = IsEmptyEntry(entries[p]) ? kEmptyRecent : entries[p];
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Starting at the last index lets a new path overwrite the oldest entry. A listed path only
  // closes its own gap: adding C to A, B, C, D gives C, A, B, D.
  size_t found = entries_.size() - 1;
  for (size_t p = 0; p < entries_.size(); ++p) {
    if (entries_[p] == path) {
      found = p;
      break;
    }
  }
  // Runs from the back so that each entry is moved on before its slot is overwritten.
  for (size_t p = found; p > 0; --p) entries_[p] = std::move(entries_[p - 1]);
  entries_[0] = path;
}

void RecentFileList::Clear() {
  entries_.fill(kEmptyRecent);
}

const std::string& RecentFileList::Entry(int position) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kEmpty = kEmptyRecent;
  if (position < 0 || position >= kRecentCount) return kEmpty;
  return entries_[static_cast<size_t>(position)];
}

bool RecentFileList::IsEmpty(int position) const {
  return IsEmptyEntry(Entry(position));
}

std::string RecentFileList::MenuText(int position) const {
  // Position 0 gets the digit 1, and position 9 gets 10 % 10 = 0.
  std::string text = "  &" + std::to_string((position + 1) % 10) + " ";
  text +=
      IsEmpty(position) ? std::string(MessageText(kNoneText)) : RecentDisplayName(Entry(position));
  if (position == 0) text += "\tCtrl+Shift+Home";
  return text;
}

std::string RecentDisplayName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return path;
  return path.substr(slash + 1);
}

bool ClearRecentFiles(RecentFileList& list, MessagePresenter& messages,
                      const std::function<void()>& refresh_menu) {
  if (messages.ShowMessage(kClearQuestion, kClearCaption, MessageStyle::Confirm) !=
      MessageButton::Ok) {
    messages.ShowMessage(msg::kCanceled, caption::kNotice, MessageStyle::Plain);
    return false;
  }
  list.Clear();
  // Called after Clear so that the menu is rebuilt from the emptied list; an empty function is
  // skipped.
  if (refresh_menu) refresh_menu();
  messages.ShowMessage(kClearedText, caption::kNotice, MessageStyle::Plain);
  return true;
}

}  // namespace zym::app
