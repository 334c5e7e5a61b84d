// The sound buffer's control: attaching data, frequency, pan and volume, play, stop and
// rewind, and the mix of one buffer's passes and fading tail. A buffer's play state belongs
// to the audio thread (or to whoever renders when no output runs); nothing here allocates.
#include "sound/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sound/buffer_mix.h"

namespace zym {

float AmplitudeOf(int32_t hundredths_db) {
  if (hundredths_db <= kSilentVolume) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

namespace {

int RampFrames(int rate) {
  return std::max(1, static_cast<int>(std::lround(kRampSeconds * rate)));
}

}  // namespace

void SoundBuffer::Attach(const SampleData* data) {
  data_ = data && data->levels ? data : nullptr;
  head_ = Head{};
  tail_frames_ = 0;
  playing_ = false;
  looping_ = false;
  fresh_ = false;
  retarget_ = false;
  frequency_ = data ? static_cast<int32_t>(data->nominal_rate) : 22050;
  tuned_frequency_ = 0;
  tuned_rate_ = 0;
  pan_ = 0;
  volume_ = 0;
  UpdateTarget();
}

void SoundBuffer::SetFrequency(int32_t hz) {
  frequency_ = std::clamp(hz, kMinFrequency, kMaxFrequency);
}

void SoundBuffer::SetPan(int32_t hundredths_db) {
  pan_ = std::clamp(hundredths_db, -10000, 10000);
  UpdateTarget();
}

void SoundBuffer::SetVolume(int32_t hundredths_db) {
  volume_ = std::clamp(hundredths_db, kSilentVolume, 0);
  UpdateTarget();
}

void SoundBuffer::UpdateTarget() {
  // The cells' scale is folded into the gains.
  target_left_ = AmplitudeOf(volume_ - std::max(pan_, 0)) / kCellScale;
  target_right_ = AmplitudeOf(volume_ + std::min(pan_, 0)) / kCellScale;
  const bool periodic = data_ && data_->levels->periodic;
  // Nothing has sounded yet at the old gains: a drum's volume set with its strike applies
  // from its first sample. A periodic start fades in, towards whatever is set now.
  if (!playing_ || (fresh_ && !periodic)) {
    head_.left = target_left_;
    head_.right = target_right_;
    head_.ramp = 0;
    retarget_ = false;
  } else {
    retarget_ = true;
  }
}

namespace {

// The gain now, also in the middle of a ramp.
float Current(float from, float step, int done, int remaining, float to) {
  return remaining > 0 ? from + step * static_cast<float>(done) : to;
}

}  // namespace

void SoundBuffer::StartRamp(int output_rate) {
  const int frames = RampFrames(output_rate);
  head_.left = Current(head_.left, head_.left_step, head_.ramp_done, head_.ramp, head_.left);
  head_.right = Current(head_.right, head_.right_step, head_.ramp_done, head_.ramp, head_.right);
  head_.ramp = frames;
  head_.ramp_done = 0;
  head_.left_step = (target_left_ - head_.left) / static_cast<float>(frames);
  head_.right_step = (target_right_ - head_.right) / static_cast<float>(frames);
  retarget_ = false;
}

void SoundBuffer::Play(PlayMode mode) {
  if (Empty()) return;
  if (!playing_) {
    fresh_ = true;
    if (data_->levels->periodic) {
      // A cycle may start away from the centre line.
      head_.left = head_.right = 0.0f;
      head_.ramp = 0;
      retarget_ = true;
    } else {
      head_.left = target_left_;
      head_.right = target_right_;
      head_.ramp = 0;
      retarget_ = false;
    }
  }
  looping_ = mode == PlayMode::kLooping;
  playing_ = true;
}

void SoundBuffer::StartTail() {
  if (!playing_ || fresh_ || tuned_rate_ == 0) return;
  tail_ = head_;
  tail_.left = Current(head_.left, head_.left_step, head_.ramp_done, head_.ramp, head_.left);
  tail_.right = Current(head_.right, head_.right_step, head_.ramp_done, head_.ramp, head_.right);
  tail_frames_ = RampFrames(tuned_rate_);
  tail_.ramp = tail_frames_;
  tail_.ramp_done = 0;
  tail_.left_step = -tail_.left / static_cast<float>(tail_frames_);
  tail_.right_step = -tail_.right / static_cast<float>(tail_frames_);
  const uint64_t pass = Pass(tail_);
  tail_end_ = looping_ && data_->levels->periodic ? std::numeric_limits<uint64_t>::max()
                                                  : (tail_.position / pass + 1) * pass;
}

void SoundBuffer::Stop() {
  StartTail();
  playing_ = false;
  fresh_ = false;
}

void SoundBuffer::Rewind() {
  StartTail();
  head_.position = 0;
}

uint32_t SoundBuffer::Position() const {
  if (Empty()) return 0;
  const int shift = head_.cells_per_sample_log2;
  const uint64_t cells = head_.position >> 32;
  const uint64_t samples = shift >= 0 ? cells >> shift : (head_.position << -shift) >> 32;
  return static_cast<uint32_t>(samples % data_->length);
}

uint64_t SoundBuffer::Pass(const Head& h) const {
  // Whole cells: a periodic level has a whole number of cells a cycle (at least one) and a
  // pass is whole cycles.
  const uint64_t samples = static_cast<uint64_t>(data_->length) << 32;
  const int shift = h.cells_per_sample_log2;
  return shift >= 0 ? samples << shift : samples >> -shift;
}

bool SoundBuffer::Tune(int output_rate) {
  const SampleLevels& levels = *data_->levels;
  const SampleLevel* level = levels.BuiltLevelFor(frequency_, output_rate);
  if (level == nullptr) return false;
  int rate_log2 = 0;
  if (levels.periodic) {
    head_.mask = (uint64_t{1} << level->cell_shift) - 1;
    rate_log2 = level->cell_shift - levels.cycle_shift;
  } else {
    head_.mask = std::numeric_limits<uint64_t>::max();
    rate_log2 = level->cell_shift;
  }
  // Keep the place when the cells change size.
  const int change = rate_log2 - head_.cells_per_sample_log2;
  head_.position = change >= 0 ? head_.position << change : head_.position >> -change;
  head_.cells_per_sample_log2 = rate_log2;
  head_.cells = level->cells.data();
  const uint64_t hz = static_cast<uint64_t>(frequency_) << 32;
  head_.step =
      (rate_log2 >= 0 ? hz << rate_log2 : hz >> -rate_log2) / static_cast<uint64_t>(output_rate);
  tuned_frequency_ = frequency_;
  tuned_rate_ = output_rate;
  return true;
}

void SoundBuffer::Mix(float* out, int frames, int output_rate) {
  if (output_rate <= 0 || Empty()) return;
  if (tail_frames_ > 0) {
    int n = std::min(frames, tail_frames_);
    if (tail_end_ != std::numeric_limits<uint64_t>::max())
      n = static_cast<int>(std::min<uint64_t>(
          static_cast<uint64_t>(n), (tail_end_ - tail_.position + tail_.step - 1) / tail_.step));
    MixHead(tail_, 0.0f, 0.0f, out, n);
    tail_frames_ = tail_.position >= tail_end_ ? 0 : tail_frames_ - n;
  }
  if (!playing_) return;
  if ((frequency_ != tuned_frequency_ || output_rate != tuned_rate_) && !Tune(output_rate)) {
    playing_ = false;
    return;
  }
  if (retarget_) StartRamp(output_rate);
  fresh_ = false;
  const bool periodic = data_->levels->periodic;
  const uint64_t pass = Pass(head_);
  for (int k = 0; k < frames;) {
    int n = frames - k;
    uint64_t end = std::numeric_limits<uint64_t>::max();
    // A looping cycle wraps by itself; anything else runs to the end of its pass.
    if (!looping_ || !periodic) {
      end = (head_.position / pass + 1) * pass;
      n = static_cast<int>(std::min<uint64_t>(
          static_cast<uint64_t>(n), (end - head_.position + head_.step - 1) / head_.step));
    }
    MixHead(head_, target_left_, target_right_, out + 2 * k, n);
    k += n;
    if (head_.position >= end) {
      if (!looping_) {
        playing_ = false;
        head_.position = 0;
        return;
      }
      head_.position -= pass;
    }
  }
  if (looping_ && periodic) head_.position %= pass;
}

}  // namespace zym
