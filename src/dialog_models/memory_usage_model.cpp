/*
 * Gathers one pool count per track, indexed by track number, and leaves the song unchanged.
 */
#include "dialog_models/memory_usage_model.h"

namespace zym {

std::array<PoolUsage, kTrackCount> CountMemoryUsage(const SongData& song) {
  std::array<PoolUsage, kTrackCount> usage{};
  for (int t = 0; t < kTrackCount; ++t) usage[static_cast<size_t>(t)] = CountPoolUsage(song, t);
  return usage;
}

}  // namespace zym
