// The range selection: one track or all tracks, from the first to the last step inclusive.
#pragma once

#include <cstdint>

namespace zym {

struct Selection {
  static constexpr int32_t kNoTrack = -256;
  int32_t track = kNoTrack;  // any negative value means no selection
  int32_t first_step = 0;
  int32_t last_step = 0;
  bool all_tracks = false;

  bool Active() const { return track >= 0; }
};

}  // namespace zym
