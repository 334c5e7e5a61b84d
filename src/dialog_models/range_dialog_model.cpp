/*
 * Fills the fields of the range dialogs, checks what was typed and carries out the edit on the
 * song. The constructor takes its defaults from the selection, the current track and the player's
 * measure; Ok chooses a handler by kind_, and the handler parses the field texts. Refusals return
 * before the snapshot, so they leave the song as it was. An accepted edit runs in a fixed order:
 * snapshot, edit, SongChanged, then the success notice. Typed end positions are exclusive, while
 * the range operations take inclusive ones, hence the subtractions of 1.
 */
#include "dialog_models/range_dialog_model.h"
#include "core/message_ids.h"

#include <algorithm>
#include <vector>

#include "core/note_lists.h"
#include "core/range_ops.h"
#include "core/song_file.h"

namespace zym {

namespace {

using RC = RangeControlType;
namespace id = range_ids;

// Message and caption numbers of the dialogs.
constexpr int kMsgPanChanged = 5;
constexpr int kMsgKeyChanged = 4;
constexpr int kMsgVolumeChanged = 6;
constexpr int kMsgCopied = 8;
constexpr int kMsgLeftTrack = 15;
constexpr int kMsgRightTrack = 18;
constexpr int kMsgCleared = 25;
constexpr int kMsgSwapped = 40;
constexpr int kMsgCopyRange = 48;
constexpr int kMsgCopyCount = 49;
constexpr int kMsgFromBeat = 50;
constexpr int kMsgFromTrack = 52;
constexpr int kMsgRange = 53;
constexpr int kMsgToBeat = 55;
constexpr int kMsgToTrack = 56;
constexpr int kMsgTrack = 57;
constexpr int kCaptionCopyError = 10;
constexpr int kCaptionSwapError = 20;
constexpr int kCaptionDeleteError = 21;
constexpr int kCaptionTransposeError = 22;

constexpr RangeControl kCopyControls[] = {
    {id::kFromTrack, RC::kField, "From &Track", 0}, {id::kFromMeasure, RC::kField, "From &Meas", 1},
    {id::kFromBeat, RC::kField, "&Beat", 1},        {id::kToMeasure, RC::kField, "to Mea&s", 2},
    {id::kToBeat, RC::kField, "B&eat", 2},          {id::kDestTrack, RC::kField, "To T&rack", 3},
    {id::kDestMeasure, RC::kField, "T&o Meas", 4},  {id::kDestBeat, RC::kField, "Be&at", 4},
    {id::kTimes, RC::kField, "T&imes", 5},
};

// The boxes show the track names without mnemonics: Q to I would collide with the labels'.
constexpr RangeControl kBulkCopyControls[] = {
    {id::kFromMeasure, RC::kField, "From &Meas", 0}, {id::kFromBeat, RC::kField, "&Beat", 0},
    {id::kToMeasure, RC::kField, "to Mea&s", 1},     {id::kToBeat, RC::kField, "B&eat", 1},
    {id::kDestMeasure, RC::kField, "T&o Meas", 2},   {id::kDestBeat, RC::kField, "Be&at", 2},
    {id::kTimes, RC::kField, "T&imes", 3},           {id::kTrackBoxes[0], RC::kCheckBox, "1", 4},
    {id::kTrackBoxes[1], RC::kCheckBox, "2", 4},     {id::kTrackBoxes[2], RC::kCheckBox, "3", 4},
    {id::kTrackBoxes[3], RC::kCheckBox, "4", 4},     {id::kTrackBoxes[4], RC::kCheckBox, "5", 4},
    {id::kTrackBoxes[5], RC::kCheckBox, "6", 4},     {id::kTrackBoxes[6], RC::kCheckBox, "7", 4},
    {id::kTrackBoxes[7], RC::kCheckBox, "8", 4},     {id::kTrackBoxes[8], RC::kCheckBox, "Q", 5},
    {id::kTrackBoxes[9], RC::kCheckBox, "W", 5},     {id::kTrackBoxes[10], RC::kCheckBox, "E", 5},
    {id::kTrackBoxes[11], RC::kCheckBox, "R", 5},    {id::kTrackBoxes[12], RC::kCheckBox, "T", 5},
    {id::kTrackBoxes[13], RC::kCheckBox, "Y", 5},    {id::kTrackBoxes[14], RC::kCheckBox, "U", 5},
    {id::kTrackBoxes[15], RC::kCheckBox, "I", 5},    {id::kAll, RC::kButton, "A&ll", 6},
    {id::kCurrent, RC::kButton, "&Current", 6},
};

// Shared by Edit Pan, Edit Volume and Transpose, so a change here shows in all three.
constexpr RangeControl kRangeValueControls[] = {
    {id::kTrack, RC::kField, "&Track", 0},     {id::kRangeFrom, RC::kField, "&From Meas", 1},
    {id::kRangeTo, RC::kField, "t&o Meas", 1}, {id::kValue, RC::kField, "&Value", 2},
    {id::kUp, RC::kRadio, "&Up", 3},           {id::kDown, RC::kRadio, "&Dn", 3},
};

constexpr RangeControl kDeleteControls[] = {
    {id::kDeleteTrack, RC::kField, "&Track", 0},
    {id::kDeleteFrom, RC::kField, "&From Meas", 1},
    {id::kDeleteTo, RC::kField, "T&o Meas", 1},
};

constexpr RangeControl kSwapControls[] = {
    {id::kSwapLeft, RC::kField, "&Left Track", 0},
    {id::kSwapRight, RC::kField, "&Right Track", 0},
};

// The default track fields are filled with this text and parsed again on OK, so ParseTrackLetter
// must understand each name it gives.
std::string TrackText(int track) {
  return std::string(1, TrackName(track));
}

bool ValidTrack(int track) {
  return track >= 0 && track < kTrackCount;
}

// Wraps negative numbers too: -1 gives 255, and 300 gives 44.
uint8_t Modulo256(int value) {
  return static_cast<uint8_t>(((value % 256) + 256) % 256);
}

// Saturates instead of wrapping, so an end far past the song stays a large positive step.
int32_t ClampStep(int64_t step) {
  return static_cast<int32_t>(std::clamp<int64_t>(step, INT32_MIN, INT32_MAX));
}

// CopyRange refuses a copy that would leave the steps a song can hold, and clears the
// destination before it finds out that the pool is too small. The dialogs check both first,
// so that a copy they call "Copied" did happen and a refused one changes nothing. 0 when the
// copy can be made (or finds no event to copy), else the message to show.
int CopyRefusal(const SongData& song, const CopyArgs& args) {
  std::vector<int32_t> positions;
  // Collects the events from args.from to args.to, both included. Stopping at the first later
  // event relies on the list being in order of position.
  for (NoteIndex i = FirstEventAtOrAfter(song, args.track, args.from);
       i != kNone && song.At(args.track, i).pos <= args.to; i = song.At(args.track, i).next)
    positions.push_back(song.At(args.track, i).pos);
  if (positions.empty()) return 0;
  // Both ends count: steps 16 to 31 are 16 wide.
  const int64_t width = int64_t{args.to} - args.from + 1;
  const int64_t shift = int64_t{args.dst_pos} - args.from;
  const int64_t first = positions.front() + shift;
  // The limits are tested on the events themselves, not on the ends of the range. With source 16
  // to 31, destination 64, three times and a last event at 30, that event ends up at 30 + 48 + 32
  // = 110.
  const int64_t last = positions.back() + shift + width * (args.times - 1);
  if (first < 0 || last > kMaxEventPos) return kMsgCopyRange;
  // Every repetition needs records of its own: 5 events copied 3 times need 15.
  const int64_t needed = static_cast<int64_t>(positions.size()) * args.times;
  const int32_t clear_end = ClampStep(int64_t{args.dst_pos} + width * args.times - 1);
  // Events in the destination range are cleared before the copy, so their records count as
  // available along with the free ones. In the example above that range is 64 to 111.
  const int64_t available = CountPoolUsage(song, args.dst_track).free +
                            CountEvents(song, args.dst_track, args.dst_pos, clear_end);
  return needed > available ? kMsgCopyCount : 0;
}

}  // namespace

int ParseTrackLetter(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == text.size()) return kInvalidTrack;
  const char c = text[i];
  if (c >= '1' && c <= '8') return c - '1';
  constexpr std::string_view kDrumLetters = "QWERTYUI";
  const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  const size_t drum = kDrumLetters.find(upper);
  if (drum == std::string_view::npos) return kInvalidTrack;
  return kMelodyTracks + static_cast<int>(drum);
}

// Only the first three characters count, blanks and sign included: "1234" reads 123 and "-123"
// reads -12. Text without digits reads 0, so an empty field is the same as a typed 0. Results
// therefore lie within -99 .. 999.
int ReadDialogNumber(std::string_view text) {
  const std::string_view head = text.substr(0, 3);
  size_t i = 0;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  bool negative = false;
  if (i < head.size() && (head[i] == '-' || head[i] == '+')) negative = head[i++] == '-';
  int value = 0;
  for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i)
    value = value * 10 + (head[i] - '0');
  return negative ? -value : value;
}

std::string_view ResourceName(RangeDialogKind kind) {
  switch (kind) {
    case RangeDialogKind::kCopy:
      return "DLGCOPY";
    case RangeDialogKind::kBulkCopy:
      return "DLGCOPY2";
    case RangeDialogKind::kPan:
      return "DLGPAN";
    case RangeDialogKind::kVolume:
      return "DLGVOLUME";
    case RangeDialogKind::kTranspose:
      return "DLGTRANS";
    case RangeDialogKind::kDelete:
      return "DLGDELETE";
    case RangeDialogKind::kSwap:
      return "DLGSWAP";
  }
  return {};
}

std::string_view WindowTitle(RangeDialogKind kind) {
  switch (kind) {
    case RangeDialogKind::kCopy:
      return "Copy";
    case RangeDialogKind::kBulkCopy:
      return "Bulk Copy";
    case RangeDialogKind::kPan:
      return "Edit Pan";
    case RangeDialogKind::kVolume:
      return "Edit Volume";
    case RangeDialogKind::kTranspose:
      return "Transpose";
    case RangeDialogKind::kDelete:
      return "Delete";
    case RangeDialogKind::kSwap:
      return "Swap Tracks";
  }
  return {};
}

// The spans point to constant tables that live as long as the program, so callers may keep them.
// An unknown kind gives an empty span, and so a dialog without fields.
std::span<const RangeControl> RangeDialogControls(RangeDialogKind kind) {
  switch (kind) {
    case RangeDialogKind::kCopy:
      return kCopyControls;
    case RangeDialogKind::kBulkCopy:
      return kBulkCopyControls;
    case RangeDialogKind::kPan:
    case RangeDialogKind::kVolume:
    case RangeDialogKind::kTranspose:
      return kRangeValueControls;
    case RangeDialogKind::kDelete:
      return kDeleteControls;
    case RangeDialogKind::kSwap:
      return kSwapControls;
  }
  return {};
}

RangeDialogModel::RangeDialogModel(RangeDialogKind kind, SongData& song, const Selection& sel,
                                   std::string_view player_measure)
    : kind_(kind), song_(song) {
  // Gives each text field of this kind an entry. SetField accepts only ids that have one, so a new
  // field must be in the control table before it can be edited.
  for (const RangeControl& c : RangeDialogControls(kind))
    if (c.type == RangeControlType::kField) fields_.emplace(c.id, std::string());
  // Bulk Copy starts with every track ticked.
  ticked_.fill(true);

  const bool selected = sel.Active();
  const std::string current = TrackText(song.current_track);
  const std::string selected_track = selected ? TrackText(sel.track) : current;
  // Kinds 1 to 4 stand for the selection's start measure, start beat, end measure and end beat, as
  // the fields filled from them show.
  const auto measure = [&](int selection_kind) {
    return std::to_string(SelectionToMeasure(sel, song, selection_kind, 1));
  };
  // Without a selection the range fields stay empty, except the copy dialogs' start.
  const auto from_measure = [&] { return selected ? measure(1) : std::string(player_measure); };
  const auto range_start = [&] { return selected ? measure(1) : std::string(); };
  const auto range_end = [&] { return selected ? measure(3) : std::string(); };
  const auto step_in = [&](int selection_kind) {
    return selected ? measure(selection_kind) : std::string("0");
  };

  switch (kind) {
    // Copy adds its two track fields and then shares the rest with Bulk Copy, so the two cases
    // must stay next to each other in this order.
    case RangeDialogKind::kCopy:
      fields_[id::kFromTrack] = selected_track;
      fields_[id::kDestTrack] = current;
      [[fallthrough]];
    case RangeDialogKind::kBulkCopy:
      fields_[id::kFromMeasure] = from_measure();
      fields_[id::kFromBeat] = step_in(2);
      fields_[id::kToMeasure] = range_end();
      fields_[id::kToBeat] = step_in(4);
      fields_[id::kDestMeasure] = "";
      fields_[id::kDestBeat] = "0";
      fields_[id::kTimes] = "1";
      break;
    case RangeDialogKind::kPan:
    case RangeDialogKind::kVolume:
    case RangeDialogKind::kTranspose:
      fields_[id::kTrack] = current;
      fields_[id::kRangeFrom] = range_start();
      fields_[id::kRangeTo] = range_end();
      fields_[id::kValue] = "1";
      break;
    case RangeDialogKind::kDelete:
      fields_[id::kDeleteTrack] = current;
      fields_[id::kDeleteFrom] = range_start();
      fields_[id::kDeleteTo] = range_end();
      break;
    case RangeDialogKind::kSwap:
      fields_[id::kSwapLeft] = selected_track;
      fields_[id::kSwapRight] = current;
      break;
  }
}

const std::string& RangeDialogModel::Field(int field_id) const {
  // Static, because the function returns a reference that must stay valid when the id is unknown.
  static const std::string kEmpty;
  const auto it = fields_.find(field_id);
  return it == fields_.end() ? kEmpty : it->second;
}

void RangeDialogModel::SetField(int field_id, std::string_view text) {
  const auto it = fields_.find(field_id);
  // An id without a field is ignored; writing through operator[] would add a field the dialog
  // doesn't have.
  if (it != fields_.end()) it->second = text;
}

bool RangeDialogModel::Ticked(int track) const {
  return ValidTrack(track) && ticked_[static_cast<size_t>(track)];
}

void RangeDialogModel::SetTicked(int track, bool ticked) {
  if (ValidTrack(track)) ticked_[static_cast<size_t>(track)] = ticked;
}

void RangeDialogModel::TickAll() {
  ticked_.fill(true);
}

// Uses the song's current track at the moment of the call, not the one at the opening.
void RangeDialogModel::TickCurrent() {
  ticked_.fill(false);
  SetTicked(song_.current_track, true);
}

// The fields are kept after a refusal, so the user can correct one and press OK again.
DialogNotice RangeDialogModel::Ok(RangeDialogHost& host) {
  switch (kind_) {
    case RangeDialogKind::kCopy:
    case RangeDialogKind::kBulkCopy:
      return OkCopy(host);
    case RangeDialogKind::kPan:
    case RangeDialogKind::kVolume:
    case RangeDialogKind::kTranspose:
      return OkRangeValue(host);
    case RangeDialogKind::kDelete:
      return OkDelete(host);
    case RangeDialogKind::kSwap:
      return OkSwap(host);
  }
  return {};
}

DialogNotice RangeDialogModel::OkCopy(RangeDialogHost& host) {
  const auto refuse = [](int text) { return DialogNotice{text, kCaptionCopyError, false}; };
  const bool bulk = kind_ == RangeDialogKind::kBulkCopy;
  // 64 bits wide, so that the products of measure and steps below are computed without overflow.
  const int64_t s = song_.info.StepsPerMeasure();

  const int times = Number(id::kTimes);
  // Shares its message with a copy that needs more records than the pool has.
  if (times < 1) return refuse(kMsgCopyCount);
  int source = 0, dest_track = 0;
  // Bulk Copy has no track fields: each ticked track is copied onto itself at the new position.
  if (!bulk) {
    source = ParseTrackLetter(Field(id::kFromTrack));
    if (!ValidTrack(source)) return refuse(kMsgFromTrack);
    dest_track = ParseTrackLetter(Field(id::kDestTrack));
    if (!ValidTrack(dest_track)) return refuse(kMsgToTrack);
  }
  const int from_beat = Number(id::kFromBeat);
  // A beat must lie inside its measure: with 16 steps per measure, 15 is the last one accepted.
  if (from_beat >= s) return refuse(kMsgFromBeat);
  const int64_t from = Number(id::kFromMeasure) * s + from_beat;
  // The typed end is exclusive; both beats of the source share one message.
  const int to_beat = Number(id::kToBeat);
  if (to_beat >= s) return refuse(kMsgFromBeat);
  // With 16 steps, measure 1 to measure 3 at beat 0 gives steps 16 to 47.
  const int64_t to = Number(id::kToMeasure) * s + to_beat - 1;
  const int dest_beat = Number(id::kDestBeat);
  if (dest_beat >= s) return refuse(kMsgToBeat);
  // The end is already inclusive here, so a range of a single step is refused as well: measure 1
  // beat 0 to measure 1 beat 1 gives 16 and 16.
  if (from >= to) return refuse(kMsgCopyRange);
  const int64_t dest = Number(id::kDestMeasure) * s + dest_beat;

  // Three-character numbers keep every position well inside 32 bits.
  CopyArgs args;
  args.from = static_cast<int32_t>(from);
  args.to = static_cast<int32_t>(to);
  args.dst_pos = static_cast<int32_t>(dest);
  args.times = times;
  std::vector<int> tracks;
  if (bulk) {
    for (int t = 0; t < kTrackCount; ++t)
      if (ticked_[static_cast<size_t>(t)]) tracks.push_back(t);
  } else {
    tracks.push_back(source);
  }
  // Completes the shared arguments for one track. The check and the copy both use it, so what was
  // checked is exactly what is copied.
  const auto args_for = [&](int t) {
    CopyArgs a = args;
    a.track = static_cast<int8_t>(t);
    a.dst_track = static_cast<int8_t>(bulk ? t : dest_track);
    return a;
  };
  // All tracks are checked before the first one changes; otherwise a refusal at a later track
  // would leave a bulk copy half done.
  for (const int t : tracks)
    if (const int text = CopyRefusal(song_, args_for(t)); text != 0) return refuse(text);

  host.TakeSnapshot();
  for (const int t : tracks) {
    const CopyArgs a = args_for(t);
    CopyRange(song_, a);
    // Only the destination receives events, so it alone needs fixing.
    FixOverlaps(song_, a.dst_track);
  }
  host.SongChanged();
  return {kMsgCopied, caption::kNotice, true};
}

DialogNotice RangeDialogModel::OkRangeValue(RangeDialogHost& host) {
  struct Flavour {
    int caption;
    int success;
    int (*operation)(SongData&, const RangeArgs&);
  };
  // Whatever is neither pan nor volume runs Transpose, so a further kind sent here by Ok needs a
  // branch of its own.
  const Flavour f = kind_ == RangeDialogKind::kPan
                        ? Flavour{caption::kPanError, kMsgPanChanged, ChangePan}
                    : kind_ == RangeDialogKind::kVolume
                        ? Flavour{caption::kVolumeError, kMsgVolumeChanged, ChangeVolume}
                        : Flavour{kCaptionTransposeError, kMsgKeyChanged, Transpose};
  const int64_t s = song_.info.StepsPerMeasure();
  const uint8_t mode = direction_ == RangeDirection::kUp ? kRaise : kLower;
  const int track = ParseTrackLetter(Field(id::kTrack));
  if (!ValidTrack(track)) return {kMsgTrack, f.caption, false};
  const int64_t from = Number(id::kRangeFrom) * s;
  // With 16 steps, measures 2 to 4 cover steps 32 to 63. Equal measures put the end before the
  // start and are refused below.
  const int64_t to = Number(id::kRangeTo) * s - 1;
  if (from >= to) return {kMsgRange, f.caption, false};

  RangeArgs args;
  args.track = static_cast<int8_t>(track);
  args.from = static_cast<int32_t>(from);
  args.to = static_cast<int32_t>(to);
  // Modulo 256, so that 254 in Edit Pan mirrors the pans.
  args.amount = Modulo256(Number(id::kValue));
  args.mode = mode;
  // Taken only after the checks, so a refused entry adds no undo step.
  host.TakeSnapshot();
  f.operation(song_, args);
  host.SongChanged();
  return {f.success, caption::kNotice, true};
}

DialogNotice RangeDialogModel::OkDelete(RangeDialogHost& host) {
  const int track = ParseTrackLetter(Field(id::kDeleteTrack));
  if (!ValidTrack(track)) return {};  // ignored without a message
  const int first = Number(id::kDeleteFrom);
  const int last = Number(id::kDeleteTo);
  // Compares the measures themselves: the end is exclusive, so equal numbers would name an empty
  // range.
  if (first >= last) return {kMsgRange, kCaptionDeleteError, false};
  const int64_t s = song_.info.StepsPerMeasure();
  host.TakeSnapshot();
  // With 16 steps, 2 and 4 clear steps 32 to 63; measure 4 itself stays.
  DeleteRange(song_, track, static_cast<int32_t>(first * s), static_cast<int32_t>(last * s - 1));
  host.SongChanged();
  return {kMsgCleared, caption::kNotice, true};
}

DialogNotice RangeDialogModel::OkSwap(RangeDialogHost& host) {
  const int a = ParseTrackLetter(Field(id::kSwapLeft));
  if (!ValidTrack(a)) return {kMsgLeftTrack, kCaptionSwapError, false};
  const int b = ParseTrackLetter(Field(id::kSwapRight));
  if (!ValidTrack(b)) return {kMsgRightTrack, kCaptionSwapError, false};
  host.TakeSnapshot();
  SwapTracks(song_, a, b);
  // Must follow SwapTracks, so that each voice is rebuilt from the track now in that place.
  host.RebuildTrackVoice(a);
  // The same track on both sides is accepted, and its voice is then rebuilt just once.
  if (b != a) host.RebuildTrackVoice(b);
  host.SongChanged();
  return {kMsgSwapped, caption::kNotice, true};
}

}  // namespace zym
