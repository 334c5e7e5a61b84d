// Small fixtures shared by the tests: a song with a recording listener, direct event
// placement, event dumps and a temporary folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/edit_history.h"
#include "core/note_lists.h"
#include "core/song_data.h"

namespace zym::test {

// Records each call as text, e.g. "drum 0 5" or "preview 0 45 1000 100".
struct RecordingListener : SongListener {
  std::vector<std::string> calls;
  void Add(std::string s) { calls.push_back(std::move(s)); }
  static std::string N(long v) { return std::to_string(v); }

  void SetScoreExtent(int32_t steps) override { Add("extent " + N(steps)); }
  void RebuildGridPictures(int b, int s) override { Add("grid " + N(b) + " " + N(s)); }
  void ScrollViewTo(int32_t step) override { Add("scroll " + N(step)); }
  void RebuildMelodyVoice(int t, int i, int p) override {
    Add("melody " + N(t) + " " + N(i) + " " + N(p));
  }
  void RebuildDrumVoice(int d, int i) override { Add("drum " + N(d) + " " + N(i)); }
  void PreviewNote(int t, int k, int f, int ms) override {
    Add("preview " + N(t) + " " + N(k) + " " + N(f) + " " + N(ms));
  }
  void SetPlayPosition(int32_t pos) override { Add("play " + N(pos)); }
  void ShowWait(int wait) override { Add("wait " + N(wait)); }
  void ShowPlayerPosition(int32_t m, int32_t s) override { Add("player " + N(m) + " " + N(s)); }
};

// A new song as the editor makes one: history cleared, then reset.
inline std::unique_ptr<SongData> NewSong(SongListener* listener = nullptr) {
  auto song = std::make_unique<SongData>();
  if (listener) song->listener = listener;
  ClearHistory(*song);
  ResetSong(*song);
  return song;
}

// Appends an event to the end of `track` in the first free record, bypassing the editing
// rules (the caller keeps the order).
inline NoteIndex AppendEvent(SongData& song, int track, int32_t pos, int key, int length,
                             int volume = 200, int pan = 6) {
  const NoteIndex r = FindFreeRecord(song.Pool(track));
  Note& n = song.At(track, r);
  n.pos = pos;
  n.key = static_cast<uint8_t>(key);
  n.length = static_cast<uint8_t>(length);
  n.volume = static_cast<uint8_t>(volume);
  n.pan = static_cast<uint8_t>(pan);
  LinkAfter(song, track, r, LastEvent(song, track));
  return r;
}

// (pos, key, length, volume, pan) of each event, in list order.
using Event = std::tuple<int, int, int, int, int>;
inline std::vector<Event> Events(const SongData& song, int track) {
  std::vector<Event> out;
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next) {
    const Note& n = song.At(track, i);
    out.emplace_back(n.pos, n.key, n.length, n.volume, n.pan);
  }
  return out;
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zymtest.XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::string DemoSongPath() {
  return std::string(ZYM_SOURCE_DIR) + "/examples/demo.zym";
}

}  // namespace zym::test
