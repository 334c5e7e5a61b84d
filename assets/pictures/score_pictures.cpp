// "MUSIC" (keyboard, grid columns, lit keys), "NUMBER" (digits) and "PAN" (lanes, labels).
#include "canvas.h"

namespace zym::pictures {

namespace {

constexpr Colour kWhiteKey = 0xFFFFF7;
constexpr Colour kBlackKey = 0x072442;
constexpr Colour kPink = 0xFA9ED8;
constexpr Colour kOrange = 0xFFF0DB;
constexpr Colour kGlow = 0xA24158;
constexpr Colour kWhiteRow = 0x2E3838;
constexpr Colour kBlackRow = 0x1F2425;
constexpr Colour kSeparator = 0x222B32;
constexpr Colour kMeasureLine = 0x7E9F77;
constexpr Colour kBeatDot = 0x6A8A64;
constexpr Colour kStepDot = 0x4A5C4C;
constexpr Colour kKeyEdge = 0xB4B4AA;
constexpr int kBlackKeyLength = 40;

// The pitch shown by picture row r of an octave (the highest pitch at the top).
int PitchOfRow(int r) {
  return 11 - r / 12;
}

// One octave of keyboard at (ox, 0); the key `lit` (or -1) in `lit_colour`.
void DrawKeyboard(Canvas& c, int ox, int lit, Colour lit_colour) {
  for (int r = 0; r < 144; ++r) {
    const int n = PitchOfRow(r);
    const int in_row = r % 12;
    for (int x = 0; x < 64; ++x) {
      Colour col = kWhiteKey;
      if (IsBlackKey(n) && x < kBlackKeyLength) {
        col = n == lit ? lit_colour : kBlackKey;
        if (in_row == 0) col = Lighter(col, 0.18);
        if (in_row == 11) col = Darker(col, 0.35);
        if (x == kBlackKeyLength - 1) col = Darker(col, 0.3);  // the key's rounded end
      } else {
        // The white key that covers this point: a black row is shared by its two neighbours.
        int white = n;
        if (IsBlackKey(n)) white = in_row < 6 ? n + 1 : n - 1;
        if (white == lit) col = lit_colour;
        // Joins between white keys: mid-way across a black key, and where two white keys meet.
        const bool join = (IsBlackKey(n) && in_row == 6) || (in_row == 11 && (n == 5 || n == 0)) ||
                          (in_row == 0 && n == 11);
        if (join) col = kKeyEdge;
        if (x >= 60) col = Darker(col, 0.06 * (x - 59));  // shade towards the grid
      }
      c.Set(ox + x, r, col);
    }
  }
}

Colour RowBackground(int r) {
  if (r % 12 == 11) return kSeparator;
  return IsBlackKey(PitchOfRow(r)) ? kBlackRow : kWhiteRow;
}

// One step column, 16 px, with its line in the leftmost column: measures draw a solid line,
// beats a dot every 4 rows, steps a dot every `step_dot_every` rows at `step_dot_at`.
enum class Line { kMeasure, kBeat, kStep };
struct ColumnStyle {
  int rows;
  Colour (*background)(int row);
  int step_dot_every;
  int step_dot_at;
  bool (*keeps_background)(int row);  // rows where the line is not drawn
};
void DrawColumn(Canvas& c, int ox, Line line, const ColumnStyle& style) {
  for (int r = 0; r < style.rows; ++r) {
    const Colour back = style.background(r);
    for (int x = 0; x < 16; ++x) c.Set(ox + x, r, back);
    Colour ink = back;
    switch (line) {
      case Line::kMeasure:
        ink = kMeasureLine;
        break;
      case Line::kBeat:
        ink = r % 4 == 0 ? kBeatDot : ink;
        break;
      case Line::kStep:
        ink = r % style.step_dot_every == style.step_dot_at ? kStepDot : ink;
        break;
    }
    if (!style.keeps_background(r)) c.Set(ox, r, ink);
  }
}
constexpr ColumnStyle kGridColumn{144, RowBackground, 12, 5, [](int) { return false; }};

void MakeMusic(std::vector<NamedCanvas>& out) {
  Canvas c(272, 144, 0x000000);
  DrawKeyboard(c, 0, -1, 0);
  DrawColumn(c, 64, Line::kMeasure, kGridColumn);
  DrawColumn(c, 80, Line::kBeat, kGridColumn);
  DrawColumn(c, 96, Line::kStep, kGridColumn);
  // Lit keys: each pitch's own row taken from a keyboard with that key coloured.
  for (int n = 0; n < 12; ++n) {
    Canvas pink(64, 144, 0), orange(64, 144, 0);
    DrawKeyboard(pink, 0, n, kPink);
    DrawKeyboard(orange, 0, n, kOrange);
    const int top = 132 - 12 * n;
    c.Paste(112, top, pink, 0, top, 64, 12);
    c.Paste(208, top, orange, 0, top, 64, 12);
  }
  // The glow that runs from a pink key into the note area, fading into each row.
  for (int r = 0; r < 144; ++r)
    for (int x = 0; x < 32; ++x) {
      const double t = static_cast<double>(x) / 31.0;
      c.Set(176 + x, r, Mix(kGlow, RowBackground(r), t * t * 0.9 + t * 0.1));
    }
  out.push_back({"MUSIC", std::move(c)});
}

constexpr Colour kDigitPanel = 0x151B1C;
constexpr Colour kDigitWhite = 0xF2F4EA;
constexpr Colour kDigitBlue = 0x2350B8;

void MakeNumber(std::vector<NamedCanvas>& out) {
  Canvas c(80, 24, kDigitPanel);
  Canvas keys(64, 144, 0);
  DrawKeyboard(keys, 0, -1, 0);
  for (int d = 0; d < 10; ++d) {
    // White digits on a dark tab for the measure numbers.
    DrawGlyph(c, 8 * d + 1, 3, static_cast<char>('0' + d), kDigitWhite, true);
    // Blue digits on the lowest key of an octave: its own pixels behind them.
    c.Paste(8 * d, 12, keys, 55, 132, 8, 12);
    DrawGlyph(c, 8 * d + 1, 14, static_cast<char>('0' + d), kDigitBlue);
  }
  out.push_back({"NUMBER", std::move(c)});
}

constexpr Colour kLaneBack = 0x182024;
constexpr Colour kSelectBack = 0x1E2528;
constexpr Colour kLaneBorder = 0x4A5A58;
constexpr Colour kLevelMain = 0x34423F;
constexpr Colour kLevelFaint = 0x232C2E;
constexpr Colour kLabelBack = 0x12181A;
constexpr Colour kLabelText = 0xC4CEC6;

Colour LaneBackground(int r) {
  if (r == 0 || r == 72 || r == 144) return kLaneBorder;
  if (r > 144) return kSelectBack;
  if (r == 35) return kLevelMain;                                   // centre pan
  if (r == 5 || r == 20 || r == 50 || r == 65) return kLevelFaint;  // pans 12, 9, 3, 0
  if (r == 108) return kLevelMain;                                  // volume 128
  if (r == 92 || r == 124 || r == 140) return kLevelFaint;          // volumes 192, 64, 0
  return kLaneBack;
}

constexpr ColumnStyle kLaneColumn{160, LaneBackground, 8, 4,
                                  [](int r) { return r == 0 || r == 72 || r == 144; }};

void CentredText(Canvas& c, int y, std::string_view text, Colour colour) {
  DrawText(c, (63 - TextWidth(text)) / 2, y, text, colour);
}

}  // namespace

// The lane labels, plain or lit; shared with "NOTE", which holds the lit ones.
void DrawLaneLabels(Canvas& c, int oy, int first_row, int rows, Colour back, Colour text) {
  for (int r = first_row; r < first_row + rows; ++r)
    for (int x = 0; x < 64; ++x) {
      Colour col = back;
      if (r == 0 || r == 72 || r == 144) col = kLaneBorder;
      if (x == 63) col = Darker(back, 0.5);
      c.Set(x, oy + r - first_row, col);
    }
  Canvas labels(64, 160, 0x000000);
  CentredText(labels, 4, "Right", 1);
  CentredText(labels, 32, "Pan", 1);
  CentredText(labels, 61, "Left", 1);
  CentredText(labels, 104, "Volume", 1);
  CentredText(labels, 148, "Select", 1);
  // Little level ticks beside the pan and volume words.
  for (int r = first_row; r < first_row + rows; ++r)
    for (int x = 0; x < 64; ++x)
      if (labels.Get(x, r) == 1) c.Set(x, oy + r - first_row, text);
}

void MakeScorePictures(std::vector<NamedCanvas>& out) {
  MakeMusic(out);
  MakeNumber(out);
  Canvas pan(112, 160, 0);
  DrawLaneLabels(pan, 0, 0, 160, kLabelBack, kLabelText);
  DrawColumn(pan, 64, Line::kMeasure, kLaneColumn);
  DrawColumn(pan, 80, Line::kBeat, kLaneColumn);
  DrawColumn(pan, 96, Line::kStep, kLaneColumn);
  out.push_back({"PAN", std::move(pan)});
}

}  // namespace zym::pictures
