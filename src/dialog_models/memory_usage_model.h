// The Memory Usage dialog's counts. UI thread.
#pragma once

#include <array>
#include <string_view>

#include "core/song_data.h"
#include "dialog_models/dialog_model.h"

namespace zym {

// The used and free records of every track's pool, as Memory Usage shows them.
std::array<PoolUsage, kTrackCount> CountMemoryUsage(const SongData& song);

// Memory Usage: read-only counts; only OK closes it.
class MemoryUsageRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGUSED";
  explicit MemoryUsageRun(const SongData& song) : usage(CountMemoryUsage(song)) {}
  std::string_view Name() const override { return kName; }

  std::array<PoolUsage, kTrackCount> usage;
};

}  // namespace zym
