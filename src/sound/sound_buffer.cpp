#include "sound/sound_buffer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zym {

SampleData::SampleData(std::span<const uint8_t> bytes, uint32_t rate)
    : length(static_cast<uint32_t>(bytes.size())), nominal_rate(rate) {
  auto value = [&](size_t i) {
    return (static_cast<float>(bytes[i % bytes.size()]) - 128.0f) / 128.0f;
  };
  constexpr size_t kMinPoints = 512;
  const size_t copies = bytes.empty() ? 0 : (kMinPoints + bytes.size() - 1) / bytes.size();
  points.resize(bytes.size() * copies);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {value(i), value(i + 1) - value(i)};
}

float AmplitudeOf(int32_t hundredths_db) {
  if (hundredths_db <= kSilentVolume) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

void SoundBuffer::Attach(const SampleData* data) {
  data_ = data;
  position_ = 0;
  playing_ = false;
  looping_ = false;
  frequency_ = data ? static_cast<int32_t>(data->nominal_rate) : 22050;
  pan_ = 0;
  volume_ = 0;
  UpdateGains();
}

void SoundBuffer::SetFrequency(int32_t hz) {
  frequency_ = std::clamp(hz, kMinFrequency, kMaxFrequency);
}

void SoundBuffer::SetPan(int32_t hundredths_db) {
  pan_ = std::clamp(hundredths_db, -10000, 10000);
  UpdateGains();
}

void SoundBuffer::SetVolume(int32_t hundredths_db) {
  volume_ = std::clamp(hundredths_db, kSilentVolume, 0);
  UpdateGains();
}

void SoundBuffer::UpdateGains() {
  gain_left_ = AmplitudeOf(volume_ - std::max(pan_, 0));
  gain_right_ = AmplitudeOf(volume_ + std::min(pan_, 0));
}

void SoundBuffer::Play(PlayMode mode) {
  if (Empty()) return;
  looping_ = mode == PlayMode::kLooping;
  playing_ = true;
}

uint32_t SoundBuffer::Position() const {
  return Empty() ? 0 : static_cast<uint32_t>(position_ >> 32) % data_->length;
}

void SoundBuffer::Mix(float* out, int frames, int output_rate) {
  if (!playing_ || Empty() || output_rate <= 0) return;
  const SamplePoint* d = data_->points.data();
  const uint64_t pass = static_cast<uint64_t>(data_->length) << 32;
  // Looping wraps at the end of the copies; a once-play stops at the end of the current pass.
  const uint64_t end =
      looping_ ? static_cast<uint64_t>(data_->points.size()) << 32 : (position_ / pass + 1) * pass;
  const uint64_t step =
      (static_cast<uint64_t>(frequency_) << 32) / static_cast<uint64_t>(output_rate);
  const float gl = gain_left_, gr = gain_right_;
  // The fraction is the top 31 bits of the position's low word, so that the vector and
  // the scalar code convert it alike and a block split anywhere gives the same samples.
  constexpr float kFraction = 1.0f / 2147483648.0f;
  auto fraction = [](uint64_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p) >> 1); };
  uint64_t pos = position_;
  // Interpolate a run of mono samples, then pan them in a loop the compiler can vectorise.
  constexpr int kRun = 256;
  float mono[kRun];
  for (int k = 0; k < frames && playing_;) {
    const int n = std::min(kRun, frames - k);
    int made = 0;
#if defined(__SSE2__)
    // Four frames at a time while the end of the data is out of reach.
    const __m128 scale = _mm_set1_ps(kFraction);
    while (made + 4 <= n && end - pos > 4 * step) {
      const uint64_t p1 = pos + step, p2 = p1 + step, p3 = p2 + step;
      const __m128 f = _mm_mul_ps(
          _mm_cvtepi32_ps(_mm_set_epi32(fraction(p3), fraction(p2), fraction(p1), fraction(pos))),
          scale);
      __m128 a = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&d[pos >> 32])));
      a = _mm_loadh_pi(a, reinterpret_cast<const __m64*>(&d[p1 >> 32]));
      __m128 b = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&d[p2 >> 32])));
      b = _mm_loadh_pi(b, reinterpret_cast<const __m64*>(&d[p3 >> 32]));
      const __m128 values = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
      const __m128 slopes = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
      _mm_storeu_ps(mono + made, _mm_add_ps(values, _mm_mul_ps(slopes, f)));
      pos = p3 + step;
      made += 4;
    }
#endif
    // The end test is one well-predicted branch a sample.
    for (; made < n; ++made) {
      const SamplePoint& point = d[pos >> 32];
      mono[made] = point.value + point.slope * (static_cast<float>(fraction(pos)) * kFraction);
      pos += step;
      if (pos >= end) [[unlikely]] {
        if (!looping_) {
          playing_ = false;
          pos = 0;
          ++made;
          break;
        }
        pos %= end;
      }
    }
    float* o = out + 2 * k;
    for (int j = 0; j < made; ++j) {
      o[2 * j] += mono[j] * gl;
      o[2 * j + 1] += mono[j] * gr;
    }
    k += made;
  }
  position_ = pos;
}

}  // namespace zym
