#include "core/volume_curves.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/note_lists.h"
#include "core/random_source.h"

namespace zym {

namespace {

constexpr double kEMinus1 = 1.718281828459045;
constexpr double kTwoPi = 6.283185307179586;

// Falls from 1 at x = 0 to 0 at x = 1.
double Decay(double x, int k) {
  return 1.0 - (std::exp(std::pow(x, k)) - 1.0) / kEMinus1;
}
// Rises from 0 at x = 0 to 1 at x = 1.
double Rise(double x, int k) {
  return (std::exp(std::pow(x, k)) - 1.0) / kEMinus1;
}

uint8_t Stored(double value, double high = kMaxVolume) {
  return static_cast<uint8_t>(std::clamp(value, 0.0, high));
}

// What the curves know of their range.
struct CurveRange {
  std::vector<NoteIndex> events;  // every event of the range, in list order
  double peak = 0;                // V: the highest volume set
  bool has_volume = false;
  double first_volume = 0, last_volume = 0;  // F and L
  int64_t first_step = 0, last_step = 0;     // p_F and p_L
};

CurveRange Gather(const SongData& song, int track, NoteIndex start, int32_t to) {
  CurveRange r;
  for (NoteIndex i = start; i != kNone && song.At(track, i).pos <= to; i = song.At(track, i).next) {
    r.events.push_back(i);
    const Note& e = song.At(track, i);
    if (e.volume == NO_CHANGE) continue;
    r.peak = std::max(r.peak, static_cast<double>(e.volume));
    if (!r.has_volume) {
      r.first_volume = e.volume;
      r.first_step = e.pos;
    }
    r.has_volume = true;
    r.last_volume = e.volume;
    r.last_step = e.pos;
  }
  return r;
}

// Fade Out (small, at end): the factor for the event at `step`.
double SmallEndFactor(const CurveRange& r, int64_t step) {
  const int64_t d = r.last_step - r.first_step;
  const int64_t pf = r.first_step, pl = r.last_step;
  if (d == 1) return step == pf + 1 ? 0.92 : 1.0;
  if (d == 2) return step == pf + 1 ? 0.95 : step == pf + 2 ? 0.87 : 1.0;
  if (d == 3) return step == pf + 1 ? 0.95 : step == pf + 2 ? 0.9 : step == pf + 3 ? 0.75 : 1.0;
  if (d > 3) return step == pl - 2 ? 0.92 : step == pl - 1 ? 0.87 : step == pl ? 0.55 : 1.0;
  return 1.0;
}

double RandomVariation(int volume, int i) {
  RandomSource& random = ProcessRandom();
  double u = 0;
  while (u == 0) u = random.Next() / 32767.0;
  const double angle = kTwoPi * (random.Next() / 32767.0);
  const double s = i % 2 == 0 ? std::sin(angle) : std::cos(angle);
  return volume + 12.0 * std::sqrt(-2.0 * std::log(u)) * s;
}

// What curve `curve` sets event `index` of the range to, at step `pos`; none for a curve
// that sets nothing.
std::optional<double> CurveValue(int curve, const CurveRange& r, int index, int32_t pos,
                                 double default_volume) {
  const int count = static_cast<int>(r.events.size());
  const double n = count;
  const double v = r.peak;
  const double i = index;
  double value = 0;
  switch (curve) {
    case kFadeOutVerySlow: {
      const double d = count < 4    ? n - 0.4000000059604645
                       : count == 4 ? 3.5
                                    : double{static_cast<float>(count) - 0.8f};
      value = v * Decay(i / d, 4);
      break;
    }
    case kFadeOutSlow: {
      const double d = count < 4 ? n : count == 4 ? 3.5 : n - 1;
      value = v * Decay(i / d, 2);
      break;
    }
    case kFadeOutLinear:
      value = (v / n) * (n - i);
      break;
    case kFadeOutFast:
      value = v * Rise((n - i) / n, 2);
      break;
    case kFadeOutVeryFast:
      value = v * Rise((n - i) / n, 4);
      break;
    case kDefaultValue:
      value = default_volume;
      break;
    case kFadeOutSCurve: {
      const int h = std::max((count + 1) / 2, 1);
      const double half = n * 0.5;
      if (index < h) {
        value = v * 0.5 + v * 0.5 * Decay(i / half, 2);
      } else {
        const double j = index - h;
        value = v * Rise((half - j) / half, 2) * 0.5;
      }
      break;
    }
    case kFadeOutSmallAtEnd:
      value = r.first_volume * SmallEndFactor(r, pos);
      break;
    case kTremoloDecay: {
      const double t = std::min(1.3, 1.02 + 0.0075 * (i + 1));
      const double b = v * Decay(i / (n - 0.800000011920929), 2);
      value = index % 2 == 0 ? b * t : b / t;
      break;
    }
    case kFadeStartToEnd:
      value = ((r.first_volume - r.last_volume) / (n - 1)) * (n - 1 - i) + r.last_volume;
      break;
    case kFadeInSlow:
      // V / (n - 1)^2 x i^2 as one exact quotient: dividing first rounds, and the last
      // event would end below V (four events at 100 gave 99, six at 29 gave 28).
      value = count == 1 ? v : v * (i * i) / ((n - 1) * (n - 1));
      break;
    case kFadeInLinear:
      value = count == 1 ? v : (v / (n - 1)) * i;
      break;
    default:
      return std::nullopt;
  }
  return value;
}

}  // namespace

void ApplyVolumeCurve(SongData& song, int track, NoteIndex start, int32_t to, int mode) {
  if (!IsCurveMode(mode)) return;
  const CurveRange r = Gather(song, track, start, to);
  const int count = static_cast<int>(r.events.size());
  if (count == 0 || !r.has_volume) return;
  const int curve = mode - kCurveModeBase;
  if ((curve == kTremoloDecay || curve == kFadeStartToEnd) && count < 2) return;

  for (int index = 0; index < count; ++index) {
    Note& e = song.At(track, r.events[static_cast<size_t>(index)]);
    if (e.volume == NO_CHANGE) continue;
    if (curve == kRandom) {
      e.volume = Stored(RandomVariation(e.volume, index), 250);
      continue;
    }
    const std::optional<double> value =
        CurveValue(curve, r, index, e.pos, song.default_volume[static_cast<size_t>(track)]);
    if (!value) return;
    e.volume = Stored(*value);
  }
}

int AddVolumeEvents(SongData& song, int track, int32_t from, int32_t to, int type) {
  if (track < 0 || track >= kTrackCount) return 0;
  NoteIndex e = FirstEventAtOrAfter(song, track, from);
  if (e == kNone || song.At(track, e).pos > to) return 0;
  NotePool& pool = song.Pool(track);
  // Records are only taken here (never freed while adding), so the first free record only
  // moves forward and the scan can go on from where it stopped.
  size_t scan = 0;

  while (e != kNone && song.At(track, e).pos <= to) {
    const Note head = song.At(track, e);
    const NoteIndex next_before = head.next;
    const int64_t end = int64_t{head.pos} + head.length;  // first step after the event
    NoteIndex before = e;                                 // the last event before step s
    NoteIndex cursor = head.next;                         // the first event at or after step s
    for (int64_t s = int64_t{head.pos} + 1; s < end && s <= to; ++s) {
      while (cursor != kNone && song.At(track, cursor).pos < s) {
        before = cursor;
        cursor = song.At(track, cursor).next;
      }
      const bool occupied = cursor != kNone && song.At(track, cursor).pos == s;
      if (type == kClearVolumeEvents) {
        if (!occupied) continue;
        const NoteIndex after = song.At(track, cursor).next;
        Unlink(song, track, cursor);
        cursor = after;
        continue;
      }
      if (type > kClearVolumeEvents || occupied) continue;
      if (type == kFadeOutSmallAtEnd && s < end - 3) continue;
      while (scan < pool.notes.size() && pool.notes[scan].length != 0) ++scan;
      if (scan == pool.notes.size()) return 0;
      const NoteIndex r = static_cast<NoteIndex>(scan);
      Note& added = pool[r];
      added.pos = static_cast<int32_t>(s);
      added.length = 1;
      added.key = NO_CHANGE;
      added.volume = head.volume;
      added.pan = NO_CHANGE;
      LinkAfter(song, track, r, before);
      before = r;
    }
    if (type >= 1 && type < kClearVolumeEvents && head.key != NO_CHANGE)
      ApplyVolumeCurve(song, track, e, static_cast<int32_t>(end - 1), kCurveModeBase + type);
    // Events added inside the event are not visited; removed ones are gone from the list.
    e = type == kClearVolumeEvents ? song.At(track, e).next : next_before;
  }
  return 1;
}

}  // namespace zym
