#include "midi_in/midi_input_port.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zym::midi_in {
namespace {

struct MessageCase {
  std::vector<uint8_t> bytes;
  std::optional<NoteEvent> expected;
};

TEST(ParseNoteMessage, ReadsNotesOfEveryChannelAndNothingElse) {
  const std::vector<MessageCase> cases = {
      {{0x90, 60, 100}, NoteEvent{60, 100, true}},
      {{0x9F, 127, 1}, NoteEvent{127, 1, true}},  // channel 16, the extremes
      {{0x90, 69, 0}, NoteEvent{69, 0, false}},   // on with velocity 0 is an off
      {{0x83, 69, 64}, NoteEvent{69, 0, false}},  // off velocity is not a volume
      {{0xB0, 64, 127}, std::nullopt},            // sustain pedal
      {{0xE0, 0, 64}, std::nullopt},              // pitch bend
      {{0xC0, 5}, std::nullopt},                  // program change
      {{0x90, 60}, std::nullopt},                 // cut short
      {{0x90, 200, 100}, std::nullopt},           // data byte with the status bit
      {{0xF0, 0x7E, 0xF7}, std::nullopt},         // system exclusive
      {{}, std::nullopt},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(ParseNoteMessage(c.bytes.data(), c.bytes.size()), c.expected);
  }
}

TEST(StablePortName, DropsOnlyTheTrailingAddress) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Keystation 49:Keystation 49 MIDI 1 24:0", "Keystation 49:Keystation 49 MIDI 1"},
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
      {"USB Keys 128:15", "USB Keys"},
      {"Plain", "Plain"},
      {"Ends in 24:", "Ends in 24:"},
      {"Ends in :0", "Ends in :0"},
      {"24:0", "24:0"},
      {"", ""},
  };
  for (const auto& [system, stable] : cases) EXPECT_EQ(StablePortName(system), stable) << system;
}

// The ports offered are those RtMidi can open, under the names StablePortName gives its own:
// not the system client's, not one that is not MIDI, not one others cannot read.
TEST(InputPorts, OffersWhatAnInputCanOpenUnderItsStableName) {
  const std::vector<SequencerPort> ports = {
      {0, "System", "Announce", true, true},
      {14, "Midi Through", "Midi Through Port-0", true, true},
      {20, "Keystation 49", "Keystation 49 MIDI 1", true, true},
      {20, "Keystation 49", "Keystation 49 Out", true, false},
      {128, "Zymbala port watch", "announcements", true, false},
      {130, "Timer", "Ticks", false, true},
  };
  const std::vector<PortInfo> expected = {
      {"Midi Through:Midi Through Port-0", true},
      {"Keystation 49:Keystation 49 MIDI 1", false},
  };
  EXPECT_EQ(InputPorts(ports), expected);
  EXPECT_EQ(StablePortName("Keystation 49:Keystation 49 MIDI 1 20:0"), expected[1].name);
}

// CI containers have no /dev/snd/seq: the system input must say so and refuse quietly, not
// throw or abort.
TEST(SystemMidiInput, WithoutASequencerIsUnavailableAndSaysWhy) {
  if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has a sequencer";
  auto in = MakeSystemMidiInput();
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(in->Available());
  EXPECT_FALSE(in->Error().empty());
  EXPECT_TRUE(in->ListPorts().empty());
  EXPECT_FALSE(in->Open("Anything"));
  in->Close();
  EXPECT_EQ(in->OpenName(), "");
  EXPECT_FALSE(in->PollNote().has_value());
}

TEST(SystemMidiInput, WithASequencerListsPortsAndOpensNone) {
  if (!std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "no sequencer here";
  auto in = MakeSystemMidiInput();
  ASSERT_TRUE(in->Available()) << in->Error();
  for (const PortInfo& p : in->ListPorts()) EXPECT_FALSE(p.name.empty());
  EXPECT_FALSE(in->Open("no such port at all"));
  EXPECT_EQ(in->OpenName(), "");
  // Its announcements can be waited for, and once taken the descriptor is quiet.
  const int descriptor = in->PortChangeDescriptor();
  ASSERT_GE(descriptor, 0);
  in->TakePortChanges();
  pollfd waiting{descriptor, POLLIN, 0};
  EXPECT_EQ(poll(&waiting, 1, 0), 0);
}

// Without its module (zymbala-midi.so) the input is as one without a sequencer: unavailable,
// saying why, every call refused quietly. In a process of its own, since the module is looked
// for once a process.
TEST(SystemMidiInput, WithoutItsModuleIsUnavailableAndSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ZYMBALA_MODULE_DIR", "/nonexistent/zymbala-modules", 1);
        auto in = MakeSystemMidiInput();
        in->SetArrivalHandler([](void*) {}, nullptr);
        const bool refused = !in->Available() && in->ListPorts().empty() && !in->Open("Anything") &&
                             in->OpenName().empty() && !in->PollNote() &&
                             in->PortChangeDescriptor() == -1;
        in->Close();
        in->TakePortChanges();
        const bool said = in->Error().find(
                              "zymbala-midi.so was not found in "
                              "/nonexistent/zymbala-modules") == 0;
        std::exit(refused && said ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Through the build tree's module the input is the system's, whatever the machine has.
TEST(SystemMidiInput, ComesFromTheBuildTreesModule) {
  auto in = MakeSystemMidiInput();
  in->Available();
  EXPECT_EQ(in->Error().find("zymbala-midi.so"), std::string::npos) << in->Error();
}

}  // namespace
}  // namespace zym::midi_in
