/*
 * Carries the Settings between the program and an INI file. Loading parses the file and then
 * replaces the defaults key by key, so a missing file or key leaves the default standing, and some
 * values are checked against their range on the way. Saving reads the present file first, lays the
 * settings over it and replaces the file as a whole. Section and key names are spelled out
 * separately for reading and storing, so a name changed on one side must be changed on the other.
 */
#include "app/settings.h"
#include "core/message_ids.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/features/audio_export.h"
#include "core/atomic_file.h"
#include "core/message_table.h"

namespace zym::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWindow = "WINDOW";
constexpr std::string_view kMidi = "STANDARD_MIDI_EXPORT";
constexpr std::string_view kRecent = "Recent";
constexpr std::string_view kAudio = "AUDIO_EXPORT";

// Position p is kept under File(p + 1); the tenth position under File0.
std::string RecentKey(int position) {
  // Position 0 gives File1, position 8 gives File9, and position 9 gives 10 % 10 = 0, so File0.
  return "File" + std::to_string((position + 1) % 10);
}

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 character.
std::string CutText(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to go. While it is a continuation byte (10xxxxxx) the cut would
  // fall inside a character, so it moves back. With limit 4, "abcé" has 5 bytes and text[4] is the
  // second byte of "é"; end becomes 3 and "abc" remains.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// The same test that RecentFileList applies to its entries; the two have to agree on what counts
// as empty.
bool IsEmptyRecent(const std::string& entry) {
  return entry.empty() || entry.front() == '@';
}

// Each key on its own: a value the dialog could not have chosen gives that key's default.
ExportSettings ReadAudioExport(const IniFile& ini) {
  const ExportSettings d;
  ExportSettings s = d;
  // One key names both container and sample format, so they change together or, for an unknown
  // key, both keep their defaults.
  if (const auto format = AudioFormatFromKey(ini.GetString(kAudio, "Format", ""))) {
    s.container = format->first;
    s.sample = format->second;
  }
  // The permitted rates depend on the container, so Format has to be read before Rate. A rate that
  // the container does not offer becomes the default rate.
  const std::vector<int> rates = DialogRates(s.container);
  const int32_t rate = ini.GetInt(kAudio, "Rate", d.rate);
  s.rate = std::find(rates.begin(), rates.end(), rate) != rates.end() ? rate : d.rate;
  const int32_t loops = ini.GetInt(kAudio, "Loops", d.loops);
  if (loops >= AudioExportModel::kMinLoops && loops <= AudioExportModel::kMaxLoops) s.loops = loops;
  const std::string fade = ini.GetString(kAudio, "Fade", "");
  double seconds = 0;
  // from_chars ignores the locale, so the decimal point is a "." everywhere. It stops at the first
  // character it cannot use, hence the check that the whole text was consumed: "2.5s" parses as
  // 2.5 but is refused. It also accepts "inf" and "nan", which isfinite turns away.
  const auto [end, error] = std::from_chars(fade.data(), fade.data() + fade.size(), seconds);
  if (error == std::errc() && end == fade.data() + fade.size() && std::isfinite(seconds) &&
      seconds >= 0 && seconds <= AudioExportModel::kMaxFade)
    s.fade_seconds = seconds;
  auto flag = [&ini](std::string_view key, bool fallback) {
    // Only 0 and 1 are taken as answers; a 2, for example, gives the fallback instead of counting
    // as true.
    const int32_t v = ini.GetInt(kAudio, key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
  };
  s.stems = flag("Stems", d.stems);
  s.honour_mutes = flag("Mutes", d.honour_mutes);
  s.seamless = flag("Seamless", d.seamless);
  s.normalise = flag("Normalise", d.normalise);
  const std::string lufs = ini.GetString(kAudio, "Loudness", "");
  double target = 0;
  const auto [lufs_end, lufs_error] =
      std::from_chars(lufs.data(), lufs.data() + lufs.size(), target);
  // A NaN fails both comparisons, so the range test refuses it without a separate isfinite.
  if (lufs_error == std::errc() && lufs_end == lufs.data() + lufs.size() &&
      target >= kLowestLoudness && target <= kHighestLoudness)
    s.loudness = target;
  return s;
}

std::string NumberText(double seconds) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // repeated loading and saving does not make the value drift. The buffer holds the longest such
  // text.
  const auto [end, error] = std::to_chars(text, text + sizeof text, seconds);
  return error == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

std::string DefaultMidiAuthor(int year) {
  return "(C) AUTHOR xxxxx, " + std::to_string(year);
}

int CurrentLocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 1970;
  // tm_year counts from 1900: 124 means 2024.
  return local.tm_year + 1900;
}

Settings DefaultSettings(int year) {
  Settings s;
  s.midi_author = DefaultMidiAuthor(year);
  s.midi_title = std::string(MessageText(msg::kDefaultTitle));
  s.recent.fill(kEmptyRecent);
  return s;
}

Settings ReadSettings(const IniFile& ini, int year) {
  const Settings d = DefaultSettings(year);
  // Starting from a copy of the defaults means that a field not assigned below still has a usable
  // value.
  Settings s = d;
  auto get = [&ini](std::string_view section, std::string_view key, int32_t fallback) {
    return ini.GetInt(section, key, fallback);
  };
  // A width out of range goes to the nearest limit, unlike the autosave interval below, which goes
  // back to its default.
  s.note_width = std::clamp(get(kWindow, "NoteWidth", d.note_width), kMinNoteWidth, kMaxNoteWidth);
  s.window_left = get(kWindow, "left", d.window_left);
  s.window_top = get(kWindow, "top", d.window_top);
  // The keys "right" and "bottom" hold the width and height, not edges: a window at left 100 that
  // is 800 wide is stored with right=800.
  s.window_width = get(kWindow, "right", d.window_width);
  s.window_height = get(kWindow, "bottom", d.window_height);
  s.window_state = get(kWindow, "WindowState", d.window_state);
  for (const PrefInfo& p : AllPrefs())
    s.preferences[Index(p.pref)] = get(p.section, p.key, p.default_value);
  // A path is taken whole: cutting it short could name some other folder.
  s.theme_path = ini.GetString(kWindow, "CurrentThemePath", "");
  s.vpos = get(kWindow, "VPOS", d.vpos);
  // 0 passes the check below; a negative value or one above kMaxAutosaveSeconds gives the default.
  s.autosave_seconds = get(kWindow, "AutosaveSeconds", d.autosave_seconds);
  if (s.autosave_seconds < 0 || s.autosave_seconds > kMaxAutosaveSeconds)
    s.autosave_seconds = d.autosave_seconds;

  s.track_window = {get("TRACK", "left", d.track_window.left),
                    get("TRACK", "top", d.track_window.top)};
  s.play_window = {get("PLAYWINDOW", "left", d.play_window.left),
                   get("PLAYWINDOW", "top", d.play_window.top)};
  s.copy_window = {get("COPYWINDOW", "left", d.copy_window.left),
                   get("COPYWINDOW", "top", d.copy_window.top)};
  s.copy_window_show = get("COPYWINDOW", "show", d.copy_window_show);

  s.dialog_left = get("COMMONDIALOG", "left", d.dialog_left);
  s.dialog_top = get("COMMONDIALOG", "top", d.dialog_top);
  s.dialog_right = get("COMMONDIALOG", "right", d.dialog_right);
  s.dialog_bottom = get("COMMONDIALOG", "bottom", d.dialog_bottom);

  s.midi_repeat = get(kMidi, "Repeat", d.midi_repeat);
  s.midi_author = CutText(ini.GetString(kMidi, "Author", d.midi_author), kMidiTextLimit);
  s.midi_title = CutText(ini.GetString(kMidi, "Title", d.midi_title), kMidiTextLimit);

  s.midi_input_port = ini.GetString("MIDI_INPUT", "Port", d.midi_input_port);
  // An empty port name counts as no choice and gives the default port.
  if (s.midi_input_port.empty()) s.midi_input_port = d.midi_input_port;
  // Any value other than 0 turns this on, whereas the audio export flags accept only 0 and 1.
  s.midi_step_input = get("MIDI_INPUT", "StepInput", 0) != 0;

  s.audio_export = ReadAudioExport(ini);

  for (int p = 0; p < kRecentCount; ++p) {
    std::string entry = ini.GetString(kRecent, RecentKey(p), kEmptyRecent);
    s.recent[static_cast<size_t>(p)] = IsEmptyRecent(entry) ? kEmptyRecent : std::move(entry);
  }
  return s;
}

void StoreSettings(const Settings& s, IniFile& ini) {
  ini.SetInt(kWindow, "left", s.window_left);
  ini.SetInt(kWindow, "top", s.window_top);
  ini.SetInt(kWindow, "right", s.window_width);
  ini.SetInt(kWindow, "bottom", s.window_height);
  ini.SetInt(kWindow, "WindowState", s.window_state);
  auto pref = [&](Pref p) {
    const PrefInfo& info = InfoOf(p);
    ini.SetInt(info.section, info.key, s.preferences[Index(p)]);
  };
  // Reading goes through AllPrefs(), but storing names each preference. A new one has to be added
  // to one of these lists or to a pref call of its own, or its changes are not written.
  for (Pref p : {Pref::GridMode, Pref::AlwaysCurrent, Pref::DrawDouble, Pref::DragMode,
                 Pref::EnablePressNoteStretch, Pref::EnablePlaying, Pref::QuitMessage,
                 Pref::SlideOverlapNoteMode})
    pref(p);
  ini.SetInt(kWindow, "NoteWidth", s.note_width);
  for (Pref p : {Pref::NoteEnlarge, Pref::Metronome, Pref::SmoothScroll, Pref::EditWhilePlaying})
    pref(p);
  ini.Set(kWindow, "CurrentThemePath", s.theme_path);
  ini.SetInt(kWindow, "AutosaveSeconds", s.autosave_seconds);

  ini.SetInt("TRACK", "left", s.track_window.left);
  ini.SetInt("TRACK", "top", s.track_window.top);
  ini.SetInt("PLAYWINDOW", "left", s.play_window.left);
  ini.SetInt("PLAYWINDOW", "top", s.play_window.top);
  ini.SetInt("COPYWINDOW", "left", s.copy_window.left);
  ini.SetInt("COPYWINDOW", "top", s.copy_window.top);
  ini.SetInt("COPYWINDOW", "show", s.copy_window_show);

  ini.SetInt("COMMONDIALOG", "left", s.dialog_left);
  ini.SetInt("COMMONDIALOG", "top", s.dialog_top);
  ini.SetInt("COMMONDIALOG", "right", s.dialog_right);
  ini.SetInt("COMMONDIALOG", "bottom", s.dialog_bottom);

  ini.SetInt(kMidi, "Repeat", s.midi_repeat);
  ini.Set(kMidi, "Author", s.midi_author);
  ini.Set(kMidi, "Title", s.midi_title);
  ini.Set("MIDI_INPUT", "Port", s.midi_input_port);
  ini.SetInt("MIDI_INPUT", "StepInput", s.midi_step_input ? 1 : 0);
  pref(Pref::Autosave);

  for (int p = 0; p < kRecentCount; ++p) {
    const std::string& entry = s.recent[static_cast<size_t>(p)];
    // A name with a line break cannot be stored whole, so it is not stored at all.
    const bool storable = !IsEmptyRecent(entry) && entry.find_first_of("\r\n") == entry.npos;
    // The empty mark is written out rather than skipped: ini may still hold the entry from the
    // earlier file, which would otherwise come back at the next start.
    ini.Set(kRecent, RecentKey(p), storable ? entry : kEmptyRecent);
  }
  ini.SetInt(kWindow, "VPOS", s.vpos);

  const ExportSettings& audio = s.audio_export;
  // Joins container and sample format into the single key that ReadAudioExport splits again.
  ini.Set(kAudio, "Format", AudioFormatKey(audio.container, audio.sample));
  ini.SetInt(kAudio, "Rate", audio.rate);
  ini.SetInt(kAudio, "Loops", audio.loops);
  ini.Set(kAudio, "Fade", NumberText(audio.fade_seconds));
  ini.SetInt(kAudio, "Stems", audio.stems ? 1 : 0);
  ini.SetInt(kAudio, "Mutes", audio.honour_mutes ? 1 : 0);
  ini.SetInt(kAudio, "Seamless", audio.seamless ? 1 : 0);
  ini.SetInt(kAudio, "Normalise", audio.normalise ? 1 : 0);
  ini.Set(kAudio, "Loudness", NumberText(audio.loudness));
}

Settings LoadSettingsFile(const std::string& path, int year) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened is not reported; the caller simply gets the defaults, as on a
  // first start.
  if (!in) return DefaultSettings(year);
  return ReadSettings(IniFile::Read(in), year);
}

WriteResult SaveSettingsFile(const std::string& path, const Settings& settings) {
  std::error_code ec;
  fs::path target(path);
  // Replace what a link points at, not the link.
  if (fs::is_symlink(target, ec)) {
    // If the link cannot be resolved, the path stays as it was given.
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  // The result is not looked at here: if the folder is still missing, the write below fails and
  // its message reaches the caller.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  // Keys of other programs in the same file are kept.
  IniFile ini;
  // Without a readable file ini stays empty, and the new file holds only the keys that
  // StoreSettings sets.
  if (std::ifstream in(target, std::ios::binary); in) ini = IniFile::Read(in);
  StoreSettings(settings, ini);
  const std::string bytes = ini.Serialize();

  // The span only views bytes, which therefore has to live until the call returns. An empty string
  // means success; any other text is the reason for the failure.
  const std::string error = WriteFileAtomically(
      target.string(), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (!error.empty()) return {false, "cannot write " + target.string() + ": " + error};
  return {true, ""};
}

void DropMissingThemePath(Settings& settings) {
  std::error_code ec;
  // The overload with ec returns false instead of throwing, so a folder that cannot be examined is
  // dropped like one that is gone. ReadSettings does not make this check; it takes the path as
  // written.
  if (!settings.theme_path.empty() && !fs::is_directory(settings.theme_path, ec))
    settings.theme_path.clear();
}

}  // namespace zym::app
