// zymbala-cli score SONG -o OUT.png [...]: the score as the editor draws it for that view.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/command.h"
#include "cli/png_writer.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::cli {

namespace {

bool ParseInt(const std::string& text, int32_t& out) {
  const auto v = ParseWholeNumber(text);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
  out = static_cast<int32_t>(*v);
  return true;
}

bool ParseSize(const std::string& text, int32_t& w, int32_t& h) {
  const size_t x = text.find_first_of("xX");
  return x != std::string::npos && ParseInt(text.substr(0, x), w) &&
         ParseInt(text.substr(x + 1), h);
}

// A track by its one-character name, "1" to "8" or "Q" to "I".
int ParseTrack(const std::string& text) {
  if (text.size() != 1) return -1;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  for (int t = 0; t < kTrackCount; ++t)
    if (TrackName(t) == c) return t;
  return -1;
}

int RunScore(std::span<const std::string> args) {
  std::string song_path, out_path, theme;
  int32_t width = 1180, height = 432, step = 0, row = kDefaultVpos, zoom = kMaxNoteWidth;
  int track = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-o" && has_value) {
      out_path = args[++i];
    } else if (a == "--size" && has_value) {
      if (!ParseSize(args[++i], width, height) || width < 1 || height < 1 ||
          width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return UsageError("score", "--size expects WxH, each 1 to 16384");
    } else if (a == "--step" && has_value) {
      if (!ParseInt(args[++i], step) || step < 0)
        return UsageError("score", "--step expects a step of 0 or more");
    } else if (a == "--row" && has_value) {
      if (!ParseInt(args[++i], row)) return UsageError("score", "--row expects a number");
    } else if (a == "--zoom" && has_value) {
      if (!ParseInt(args[++i], zoom) || zoom < kMinNoteWidth || zoom > kMaxNoteWidth)
        return UsageError("score", "--zoom expects a note width of 4 to 16");
    } else if (a == "--track" && has_value) {
      track = ParseTrack(args[++i]);
      if (track < 0) return UsageError("score", "--track expects a track name, 1-8 or Q-I");
    } else if (a == "--theme" && has_value) {
      theme = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("score", "unknown option " + a);
    } else if (song_path.empty()) {
      song_path = a;
    } else {
      return UsageError("score", "expects one song file");
    }
  }
  if (song_path.empty() || out_path.empty())
    return UsageError("score", "expects a song file and -o OUT.png");

  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, song_path)) return kBadInput;
  if (track >= 0) song->current_track = static_cast<int8_t>(track);

  ScoreView view(*song);
  ScoreRenderer renderer(*song, view);
  view.drawer = &renderer;
  view.note_width = zoom;
  renderer.theme_path = theme;
  renderer.BringTrackToFront(song->current_track);
  renderer.CreateBackSurface(width, height);
  renderer.LoadScoreBitmaps();
  view.SetStepLimit(song->info.StepsPerMeasure() * 256);
  view.ResizeView(width, height);
  view.row_offset = row;
  view.SetLeftStep(step);

  std::string error;
  if (!WritePng(out_path, renderer.BackSurface(), width, height, error)) {
    std::cerr << "zymbala-cli: " << out_path << ": " << error << "\n";
    return kBadInput;
  }
  return kOk;
}

const RegisterCommand kScore({"score",
                              "SONG -o OUT.png [--size WxH] [--step S] [--row R] [--zoom W] "
                              "[--track T] [--theme DIR]",
                              "draw the score as the editor shows it", RunScore});

}  // namespace

}  // namespace zym::cli
