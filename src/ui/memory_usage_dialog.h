// Memory Usage (DLGUSED): the used and the free records of each track's pool, in read-only
// fields whose objectNames are their ids. Only OK closes it; Esc and the close box do
// nothing. UI thread.
#pragma once

#include <array>
#include <span>

#include <QDialog>

#include "core/song_data.h"

namespace zym::ui {

namespace memory_ids {
// The used and the free field of tracks 0 to 15 ("1" to "8", then "Q" to "I").
inline constexpr std::array<int, kTrackCount> kUsed{1004, 1012, 1013, 1014, 1015, 1016, 1017, 1018,
                                                    1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050};
inline constexpr std::array<int, kTrackCount> kFree{1063, 1071, 1072, 1073, 1074, 1075, 1076, 1077,
                                                    1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058};
}  // namespace memory_ids

class MemoryUsageDialog : public QDialog {
 public:
  MemoryUsageDialog(std::span<const PoolUsage, kTrackCount> usage, QWidget* owner);

  // Esc and the close box end here: the dialog stays.
  void reject() override {}
};

}  // namespace zym::ui
