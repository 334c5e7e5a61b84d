// The module's tagger: TagLib over a copy of the file in memory.
#include "audio_file/module_parts.h"

#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tdebuglistener.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <charconv>

namespace zym {
namespace {

// Puts a title and loop points into an encoded file held in memory, and reads them back.
// AddTagsNow lets TagLib save into its own copy and replaces the caller's bytes only after that
// succeeded, so a failure leaves them as they were. ReadTagsNow opens the same file classes and
// returns default tags for a stream that is not valid. FLAC, Ogg and Opus use Xiph comments and
// MP3 uses ID3v2 frames, yet both keep the loop under these two keys, so writer and reader must
// change together.
constexpr const char* kLoopStart = "LOOPSTART";
constexpr const char* kLoopLength = "LOOPLENGTH";

// TagLib tells its troubles on stderr; ours come back as values.
class Quiet : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

void Silence() {
  static Quiet quiet;
  // The initialiser of a static runs once, even when threads arrive together, so the listener is
  // set on the first call. TagLib keeps the pointer, which is why `quiet` is static too.
  static const bool set = (TagLib::setDebugListener(&quiet), true);
  (void)set;
}

TagLib::String Text(const std::string& s) {
  return TagLib::String(s, TagLib::String::UTF8);
}

TagLib::String Number(uint64_t n) {
  return Text(std::to_string(n));
}

uint64_t ParseNumber(const TagLib::String& s) {
  const std::string text = s.to8Bit(true);
  uint64_t v = 0;
  // Parsing stops at the first character that is not a digit, and a failure leaves v at 0: "4410x"
  // gives 4410, while "", "abc" and a number too large for 64 bits give 0.
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

void SetComments(TagLib::Ogg::XiphComment& c, const AudioTags& tags) {
  // The last argument replaces fields of the same name, so tagging a file again leaves one title,
  // not two.
  if (!tags.title.empty()) c.addField("TITLE", Text(tags.title), true);
  // A length of 0 means there is no loop, so the start is not written either.
  if (tags.loop_length == 0) return;
  c.addField(kLoopStart, Number(tags.loop_start), true);
  c.addField(kLoopLength, Number(tags.loop_length), true);
}

void ReadComments(const TagLib::Ogg::XiphComment* c, AudioTags& tags) {
  if (!c) return;
  const TagLib::Ogg::FieldListMap& fields = c->fieldListMap();
  auto first = [&](const char* key) {
    const auto it = fields.find(key);
    // A missing key becomes an empty string, which ParseNumber reads as 0.
    return it == fields.end() || it->second.isEmpty() ? TagLib::String() : it->second.front();
  };
  tags.title = first("TITLE").to8Bit(true);
  tags.loop_start = ParseNumber(first(kLoopStart));
  tags.loop_length = ParseNumber(first(kLoopLength));
}

void SetUserText(TagLib::ID3v2::Tag& tag, const char* key, uint64_t value) {
  auto* frame = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
  frame->setDescription(key);
  frame->setText(Number(value));
  // The tag owns the frame from here and deletes it, hence the bare `new` above.
  tag.addFrame(frame);
}

void SetId3(TagLib::ID3v2::Tag& tag, const AudioTags& tags) {
  if (!tags.title.empty()) tag.setTitle(Text(tags.title));
  if (tags.loop_length == 0) return;
  SetUserText(tag, kLoopStart, tags.loop_start);
  SetUserText(tag, kLoopLength, tags.loop_length);
}

void ReadId3(TagLib::ID3v2::Tag* tag, AudioTags& tags) {
  if (!tag) return;
  tags.title = tag->title().to8Bit(true);
  // The choice of field below compares pointers, which works because `key` is taken from the
  // constants themselves.
  for (const char* key : {kLoopStart, kLoopLength}) {
    const auto* frame = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, key);
    // In a user text frame, entry 0 is the description, here the key, and entry 1 the value; a
    // frame with one entry has no value and counts as 0.
    const uint64_t v =
        frame && frame->fieldList().size() > 1 ? ParseNumber(frame->fieldList()[1]) : 0;
    (key == kLoopStart ? tags.loop_start : tags.loop_length) = v;
  }
}

TagLib::ByteVector Bytes(const std::vector<uint8_t>& bytes) {
  return TagLib::ByteVector(reinterpret_cast<const char*>(bytes.data()),
                            static_cast<unsigned>(bytes.size()));
}

std::string AddTagsNow(std::vector<uint8_t>& bytes, Container container, const AudioTags& tags) {
  // A WAV gets its title and loop from the encoder, in its header, so its bytes are left alone.
  if (tags.Empty() || container == Container::kWav) return {};
  Silence();
  TagLib::ByteVectorStream stream(Bytes(bytes));
  // A Xiph file's comments are set alike whatever the codec; MP3 takes ID3v2 frames.
  auto xiph = [&](auto& file, const char* codec, auto comment) -> std::string {
    if (!file.isValid()) return std::string("the ") + codec + " stream could not be read";
    // `comment` is a callable so that the tag is fetched after the validity check, not before it.
    SetComments(*comment(), tags);
    return file.save() ? "" : "its tags could not be written";
  };
  std::string problem;
  switch (container) {
    case Container::kFlac: {
      // The final false skips reading the audio properties, which tagging does not need.
      TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
      // True creates the comment block if the file has none; the reader passes false and may get
      // null, which ReadComments accepts.
      problem = xiph(file, "FLAC", [&] { return file.xiphComment(true); });
      break;
    }
    case Container::kOgg: {
      TagLib::Ogg::Vorbis::File file(&stream, false);
      problem = xiph(file, "Ogg", [&] { return file.tag(); });
      break;
    }
    case Container::kOpus: {
      TagLib::Ogg::Opus::File file(&stream, false);
      problem = xiph(file, "Opus", [&] { return file.tag(); });
      break;
    }
    case Container::kMp3: {
      TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
      if (!file.isValid()) return "the MP3 stream could not be read";
      SetId3(*file.ID3v2Tag(true), tags);
      // Writes the ID3v2 tag and leaves any other kind of tag in the file as it is.
      if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone))
        problem = "its tags could not be written";
      break;
    }
    case Container::kWav:
      break;
  }
  if (!problem.empty()) return problem;
  // Tags change the file's length, so the whole of the stream's copy replaces the old bytes.
  const TagLib::ByteVector* out = stream.data();
  bytes.assign(out->data(), out->data() + out->size());
  return {};
}

AudioTags ReadTagsNow(const std::vector<uint8_t>& bytes, Container container) {
  AudioTags tags;
  Silence();
  TagLib::ByteVectorStream stream(Bytes(bytes));
  switch (container) {
    case Container::kFlac: {
      TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
      if (file.isValid()) ReadComments(file.xiphComment(false), tags);
      break;
    }
    case Container::kOgg: {
      TagLib::Ogg::Vorbis::File file(&stream, false);
      if (file.isValid()) ReadComments(file.tag(), tags);
      break;
    }
    case Container::kOpus: {
      TagLib::Ogg::Opus::File file(&stream, false);
      if (file.isValid()) ReadComments(file.tag(), tags);
      break;
    }
    case Container::kMp3: {
      TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
      if (file.isValid()) ReadId3(file.ID3v2Tag(false), tags);
      break;
    }
    case Container::kWav:
      break;
  }
  return tags;
}

}  // namespace

void AddTagger(AudioModule& module) {
  module.add_tags = AddTagsNow;
  module.read_tags = ReadTagsNow;
}

}  // namespace zym
