#include "sound/playback_display.h"

#include <algorithm>
#include <optional>

#include "sound/sound_engine.h"

namespace zym {

namespace {

int32_t FloorDiv(int32_t a, int32_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

void PlaybackFollower::Reset() {
  *this = PlaybackFollower();
}

void PlaybackFollower::Show(int32_t heard, const SongInfo& info, ScrollMode mode, uint32_t now_ms,
                            SongListener& listener) {
  if (heard < 0) return;
  const int32_t per_measure = std::max<int32_t>(1, info.StepsPerMeasure());
  const int32_t measure = heard / per_measure, step = heard % per_measure;
  if (measure != shown_measure_ || step != shown_step_) {
    listener.ShowPlayerPosition(measure, step);
    shown_measure_ = measure;
    shown_step_ = step;
  }
  // The view follows at each new step heard, as the tick would have moved it.
  if (heard == last_heard_) return;
  const int32_t previous = last_heard_ < 0 ? heard - 1 : last_heard_;
  last_heard_ = heard;
  int32_t target = heard;
  if (mode == ScrollMode::kPageAtMeasures) {
    // The latest measure start played since the last poll (a slow display timer can miss
    // it), not counting one that the loop end follows at once.
    auto latest_start = [&](int64_t after, int32_t upto) -> std::optional<int32_t> {
      int64_t start = int64_t{FloorDiv(upto, per_measure)} * per_measure;
      if (start + 1 == info.loop_end) start -= per_measure;
      if (start > after) return static_cast<int32_t>(start);
      return std::nullopt;
    };
    std::optional<int32_t> start;
    if (heard > previous) {
      start = latest_start(previous, heard);
    } else {  // the loop jumped back
      start = latest_start(int64_t{info.loop_start} - 1, heard);
      if (!start)
        start = latest_start(previous, static_cast<int32_t>(std::max<int64_t>(
                                           int64_t{info.loop_end} - 1, previous)));
    }
    if (!start) return;
    target = *start;
  }
  if (target == info.loop_end) target = info.loop_start;
  if (static_cast<uint32_t>(now_ms - last_move_ms_) < 8) return;
  listener.ScrollViewTo(target);
  last_move_ms_ = now_ms;
}

void PlaybackFollower::Poll(const SoundEngine& engine, const SongInfo& info, ScrollMode mode,
                            uint32_t now_ms, SongListener& listener) {
  Show(engine.HeardStep(), info, mode, now_ms, listener);
}

}  // namespace zym
