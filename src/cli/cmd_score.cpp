// zymbala-cli score SONG -o OUT.png [...]: the score as the editor draws it for that view.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/png_writer.h"
#include "core/atomic_file.h"
#include "core/input_file.h"
#include "view/picture_loader.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::cli {

namespace {

// The range is checked before the cast, so "2147483648" is refused instead of wrapping to a
// negative number. `out` keeps its old value on failure.
bool ParseInt(const std::string& text, int32_t& out) {
  const auto v = ParseWholeNumber(text);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
  out = static_cast<int32_t>(*v);
  return true;
}

// "1180x432" splits at the first x into 1180 and 432. "1180x" fails because its second half is
// empty, and "10x20x30" because "20x30" is not a whole number. `w` may already be changed when `h`
// fails, so neither counts after a false.
bool ParseSize(const std::string& text, int32_t& w, int32_t& h) {
  const size_t x = text.find_first_of("xX");
  return x != std::string::npos && ParseInt(text.substr(0, x), w) &&
         ParseInt(text.substr(x + 1), h);
}

// A track by its one-character name, "1" to "8" or "Q" to "I".
int ParseTrack(const std::string& text) {
  if (text.size() != 1) return -1;
  // toupper is undefined for a negative char, hence the unsigned cast. Upper-casing lets "q" name
  // the same track as "Q".
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  for (int t = 0; t < kTrackCount; ++t)
    if (TrackName(t) == c) return t;
  return -1;
}

// Loads the four score pictures as the editor does: a theme picture that is missing quietly
// leaves the built-in one; one that cannot be used leaves it too, with a line naming it.
void LoadPictures(ScoreRenderer& renderer, const std::string& theme) {
  for (int slot = 0; slot < kPictureSlots; ++slot) {
    const char* name = kScorePictureNames[static_cast<size_t>(slot)];
    // theme_path is decided anew for each slot. Left empty, it makes the load at the end of the
    // loop use the built-in picture.
    renderer.theme_path.clear();
    if (!theme.empty()) {
      const std::string file = ThemePicturePath(theme, name);
      std::error_code ec;
      // The error_code overload does not throw. A path that cannot be examined counts as missing
      // and is passed over quietly.
      if (std::filesystem::exists(file, ec)) {
        // Only a regular file is read: a FIFO would block the program.
        std::string problem = CheckRegularFile(file);
        if (problem.empty()) {
          // A trial load: `loaded` is dropped after telling whether the theme's picture was used,
          // and LoadScoreBitmap then does the load that counts.
          const LoadedPicture loaded = LoadScorePicture(theme, name);
          if (loaded.source == PictureSource::kTheme)
            renderer.theme_path = theme;
          else
            problem = loaded.theme_problem.empty() ? "cannot be used" : loaded.theme_problem;
        }
        if (!problem.empty())
          std::cerr << "zymbala-cli: " << file << ": not used (" << problem
                    << "); the built-in picture stands in\n";
      }
    }
    renderer.LoadScoreBitmap(name, slot);
  }
  // The loop leaves theme_path as the last slot needed it, perhaps empty, so the chosen folder is
  // put back.
  renderer.theme_path = theme;
}

// Arguments are parsed in full before a file is touched, so usage errors return kUsage with
// nothing loaded. Later failures return kBadInput. A repeated option overrides its earlier value,
// while a second song file is refused.
int RunScore(std::span<const std::string> args) {
  std::string song_path, out_path, theme;
  int32_t width = 1180, height = 432, step = 0, row = kDefaultVpos, zoom = kMaxNoteWidth;
  int track = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Guards each args[++i] below. An option in last place has no value and falls through to the
    // '-' branch, which ends in a usage error.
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
      // The increment takes the value out of the loop's sight, so "--row -3" reads -3 as a row and
      // not as an option.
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
  // The view stops at the score's end; a step past it would be moved back without a word.
  const int64_t step_limit = song->info.ScoreExtent();
  // With an extent of 96, step 96 is accepted and 97 refused.
  if (step > step_limit)
    return UsageError(
        "score", "--step takes a step from 0 to " + std::to_string(step_limit) + " for this song");
  // LoadPictures says nothing about missing pictures, so a mistyped folder has to be caught here
  // or the built-in look would appear without explanation.
  if (!theme.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(theme, ec)) {
      std::cerr << "zymbala-cli: " << theme << ": the theme folder "
                << (std::filesystem::exists(theme, ec) ? "is not a folder" : "does not exist")
                << "; nothing was written\n";
      return kBadInput;
    }
  }
  // Without --track, `track` is still -1 and the song's own current track stands. The change
  // touches the loaded copy alone; the song file is not written.
  if (track >= 0) song->current_track = static_cast<int8_t>(track);

  ScoreView view(*song);
  ScoreRenderer renderer(*song, view);
  // The renderer is built from the view, so the link back can be set once both exist.
  view.drawer = &renderer;
  view.note_width = zoom;
  renderer.BringTrackToFront(song->current_track);
  renderer.CreateBackSurface(width, height);
  LoadPictures(renderer, theme);
  // The limit goes in before SetLeftStep, whose step has to lie within it.
  view.SetStepLimit(static_cast<int32_t>(step_limit));
  view.ResizeView(width, height);
  view.row_offset = row;
  view.SetLeftStep(step);

  // The output is opened after the song and theme have been accepted, so a bad input leaves OUT
  // untouched. If a return below comes before the commit, the destructor of `file` removes the
  // temporary file.
  AtomicFile file;
  if (!OpenOutputOrReport(file, out_path, song_path)) return kBadInput;
  std::string error;
  if (!WritePng(file, renderer.BackSurface(), width, height, error)) {
    // The text comes from WritePng and not from file.Error(), because encoding can fail while the
    // file itself is fine.
    ReportWriteFailure(out_path, error);
    return kBadInput;
  }
  return CommitOrReport(file, out_path) ? kOk : kBadInput;
}

// The constructor registers the command during static initialization; main then finds RunScore by
// name through the registry.
const RegisterCommand kScore({"score",
                              "SONG -o OUT.png [--size WxH] [--step S] [--row R] [--zoom W] "
                              "[--track T] [--theme DIR]",
                              "draw the score as the editor shows it", RunScore});

}  // namespace

}  // namespace zym::cli
