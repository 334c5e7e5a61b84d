// The ten most recently loaded or saved songs, newest first, as the File menu shows them.
// UI thread.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/message_box.h"
#include "app/settings.h"

namespace zym::app {

inline constexpr int kFirstRecentCommand = 40124;

class RecentFileList {
 public:
  RecentFileList();
  explicit RecentFileList(const std::array<std::string, kRecentCount>& entries);

  // Puts `path` at position 0. A path already listed (compared byte for byte) moves up from
  // its place; a new one pushes the entry at position 9 out. An empty path is not listed.
  void Add(const std::string& path);
  void Clear();

  // Positions outside 0..9 read as empty.
  const std::string& Entry(int position) const;
  bool IsEmpty(int position) const;
  const std::array<std::string, kRecentCount>& Entries() const { return entries_; }

  // The menu item text of a position: "  &1 theme.zym\tCtrl+Shift+Home", "  &0 (none)".
  std::string MenuText(int position) const;

 private:
  std::array<std::string, kRecentCount> entries_;
};

// The part of `path` after its last "/"; a "/" in the first character does not count, and a
// path without one is taken whole.
std::string RecentDisplayName(const std::string& path);

// Clear Recent Files: asks first; OK empties the list, calls `refresh_menu` and says so;
// Cancel says "Canceled.". Returns whether the list was cleared.
bool ClearRecentFiles(RecentFileList& list, MessagePresenter& messages,
                      const std::function<void()>& refresh_menu = {});

}  // namespace zym::app
