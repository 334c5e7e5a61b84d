#include "sound/playback_display.h"

#include <algorithm>

#include "sound/sound_engine.h"

namespace zym {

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
  // A slow display timer can miss the first step of a measure: page to the measure heard.
  int32_t target = heard;
  if (mode == ScrollMode::kPageAtMeasures) {
    target = heard - step;
    if (target + 1 == info.loop_end) return;
  }
  if (target == info.loop_end) target = info.loop_start;
  if (target == followed_) return;
  if (static_cast<uint32_t>(now_ms - last_move_ms_) < 8) return;
  listener.ScrollViewTo(target);
  followed_ = target;
  last_move_ms_ = now_ms;
}

void PlaybackFollower::Poll(const SoundEngine& engine, const SongInfo& info, ScrollMode mode,
                            uint32_t now_ms, SongListener& listener) {
  Show(engine.HeardStep(), info, mode, now_ms, listener);
}

}  // namespace zym
