// The Default Pan/Volume dialog's model: its fields, OK's validation in track order, the fill
// buttons, and Load and Save of .pvi files through a scripted chooser.
#include "dialog_models/default_pan_volume_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym {
namespace {

namespace id = pan_volume_ids;

// Answers the file dialogs with the names it holds (nothing: cancelled) and records the asks.
struct ScriptedChooser : PviChooser {
  std::optional<std::string> answer;
  bool create = true;              // the answer to "create it?"
  std::vector<std::string> asked;  // "open 66 name", "save 65 name" or "create name"
  std::optional<std::string> ChoosePviToOpen(int title, const std::string& offered) override {
    // The title number and the offered path go into one string, so a test can check both, and the
    // order of the questions, by comparing one list.
    asked.push_back("open " + std::to_string(title) + " " + offered);
    return answer;
  }
  std::optional<std::string> ChoosePviToSave(int title, const std::string& offered) override {
    asked.push_back("save " + std::to_string(title) + " " + offered);
    return answer;
  }
  bool ConfirmCreate(const std::string& path) override {
    asked.push_back("create " + path);
    return create;
  }
};

// Builds a .pvi text in the layout Save writes: for each track the pan and then the volume, each
// on a line ending in CR LF.
std::string Numbers(int pan, int volume) {
  std::string text;
  for (int t = 0; t < kTrackCount; ++t)
    text += std::to_string(pan) + "\r\n" + std::to_string(volume) + "\r\n";
  return text;
}

void WriteText(const std::string& path, const std::string& text) {
  test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

class PanVolumeModel : public ::testing::Test {
 protected:
  // Gives the tracks values that mostly differ, so that a mixed-up track or column shows. Pans run
  // 0 to 12 and start again, so track 13 has 0 and track 15 has 2; volumes run from 100 to 115.
  // All of them are values that OK accepts.
  PanVolumeModel() {
    for (size_t t = 0; t < kTrackCount; ++t) {
      song->default_pan[t] = static_cast<uint8_t>(t % 13);
      song->default_volume[t] = static_cast<uint8_t>(100 + t);
    }
  }
  // Makes a fresh model from the song as it stands now. `false` says that the song is not
  // untitled, so song_path counts as a real file. OK writes into the same song that the tests then
  // look at.
  DefaultPanVolumeModel Model() { return DefaultPanVolumeModel(*song, song_path, false, random); }
  void SetAll(DefaultPanVolumeModel& m, const std::string& pan, const std::string& volume) {
    for (int t = 0; t < kTrackCount; ++t) {
      m.SetField(PanFieldId(t), pan);
      m.SetField(VolumeFieldId(t), volume);
    }
  }

  // Members are initialized in the order they are declared, so `dir` has to stay above
  // `song_path`, which asks it for a path.
  test::TempDir dir;
  std::string song_path = dir.File("theme.zym");
  std::unique_ptr<SongData> song = test::NewSong();
  RandomSource random;
  ScriptedChooser chooser;
};

// The ids lie in blocks of eight tracks: pans 1004 to 1011, volumes 1012 to 1019, then pans 1020
// to 1027 and volumes 1028 to 1035. Track 8's pan is therefore 1020 and not 1012, and code that
// adds the track number to one base goes wrong from there on.
TEST_F(PanVolumeModel, FieldsShowTheSongsDefaultsUnderTheirIds) {
  const DefaultPanVolumeModel m = Model();
  const std::pair<int, int> ids[] = {{0, 1004}, {7, 1011}, {8, 1020}, {15, 1027}};
  for (const auto& [track, pan_id] : ids) EXPECT_EQ(PanFieldId(track), pan_id);
  const std::pair<int, int> volume_ids[] = {{0, 1012}, {7, 1019}, {8, 1028}, {15, 1035}};
  for (const auto& [track, volume_id] : volume_ids) EXPECT_EQ(VolumeFieldId(track), volume_id);
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(m.Field(PanFieldId(t)), std::to_string(t % 13));
    EXPECT_EQ(m.Field(VolumeFieldId(t)), std::to_string(100 + t));
  }
  // 1003 and 1036 sit just outside the blocks on either side. An id that is no field reads as
  // empty text.
  for (const int other : {1003, 1036, 1078, 1112}) EXPECT_EQ(m.Field(other), "");
}

TEST_F(PanVolumeModel, SetFieldIgnoresIdsThatAreNoField) {
  DefaultPanVolumeModel m = Model();
  for (const int other : {1003, 1036, 1080}) m.SetField(other, "99");
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(m.PanText(t), std::to_string(t % 13));
    EXPECT_EQ(m.VolumeText(t), std::to_string(100 + t));
  }
}

// Blanks and one sign may come before the digits, and reading stops at the first other character.
// Text without a number gives 0 and not an error, and a number too large for 32 bits stops at the
// nearest limit instead of wrapping.
TEST(PanVolumeField, ReadsAsTheDecimalConversionWithinItsFirst31Characters) {
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"12", 12},
      {"  \t7", 7},
      {"+5", 5},
      {"-3", -3},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" - 4", 0},
      {std::string(30, ' ') + "5", 5},
      {std::string(31, ' ') + "5", 0},  // the digit is the 32nd character
      {"99999999999999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int32_t>::min()},
  };
  // The limit of 31 characters counts leading blanks too: 30 blanks and "5" read as 5, while with
  // 31 blanks the digit is cut off and the result is 0.
  for (const auto& c : cases)
    EXPECT_EQ(ReadFieldNumber(c.text, 31), c.value) << '"' << c.text << '"';
}

TEST_F(PanVolumeModel, OkRefusesTheFirstFieldOutOfRangeInTrackOrderAndStoresNothing) {
  const struct {
    const char* name;
    int track;
    bool pan;
    std::string text;
    int message;
    int caption;
  } cases[] = {
      {"pan 13", 4, true, "13", 42, 16},
      {"pan -1", 0, true, "-1", 42, 16},
      {"pan far too large", 15, true, "99999999999999", 42, 16},
      {"volume 255", 9, false, "255", 43, 23},
      {"volume -1", 15, false, "-1", 43, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DefaultPanVolumeModel m = Model();
    // These values are valid but differ from the song's 0 and 100 on the first track, so the
    // checks below would notice if OK stored tracks before it reached the bad one.
    SetAll(m, "3", "30");
    m.SetField(c.pan ? PanFieldId(c.track) : VolumeFieldId(c.track), c.text);
    const PanVolumeNotice n = m.Ok();
    EXPECT_EQ(n.text, c.message);
    EXPECT_EQ(n.caption, c.caption);
    EXPECT_FALSE(n.stored);
    EXPECT_EQ(song->default_pan[0], 0) << "not even the tracks before it are stored";
    EXPECT_EQ(song->default_volume[0], 100);
  }

  // Track 2's volume comes before track 5's pan; within a track, the pan comes first.
  DefaultPanVolumeModel m = Model();
  // Pan 13 and volume 255 are each one past the largest accepted value. The message tells which
  // was met first: 43 is for a volume, 42 for a pan.
  m.SetField(PanFieldId(5), "13");
  m.SetField(VolumeFieldId(2), "255");
  EXPECT_EQ(m.Ok().text, 43);
  m.SetField(PanFieldId(2), "13");
  EXPECT_EQ(m.Ok().text, 42);
}

TEST_F(PanVolumeModel, OkStoresEveryFieldWhenAllPassTextWithoutDigitsCountingAsZero) {
  DefaultPanVolumeModel m = Model();
  // 12 and 254 are the largest values OK accepts, so this also tests the upper ends of both
  // ranges.
  SetAll(m, "12", "254");
  m.SetField(PanFieldId(3), "abc");
  // Reading skips the blank, takes the 0 and stops at the x; there is no hexadecimal form.
  m.SetField(VolumeFieldId(14), " 0x");
  const PanVolumeNotice n = m.Ok();
  EXPECT_TRUE(n.stored);
  EXPECT_EQ(n.text, 0);
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(song->default_pan[static_cast<size_t>(t)], t == 3 ? 0 : 12);
    EXPECT_EQ(song->default_volume[static_cast<size_t>(t)], t == 14 ? 0 : 254);
  }
}

// PressFill returns whether the id belongs to a fill button. Load is a button as well but needs a
// chooser, so it is not handled there. After six fills the song must still hold the fixture's
// values, because the fields reach it through OK alone.
TEST_F(PanVolumeModel, FillButtonsChangeOnlyTheFields) {
  DefaultPanVolumeModel m = Model();
  for (const int button :
       {id::kCopyFirst, id::kPreset, id::kVolume95, id::kRandomPan, id::kRandomVolume, id::kReset})
    EXPECT_TRUE(m.PressFill(button));
  EXPECT_FALSE(m.PressFill(id::kLoad));
  EXPECT_FALSE(m.PressFill(1));
  for (size_t t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(song->default_pan[t], t % 13);
    EXPECT_EQ(song->default_volume[t], 100 + t);
  }
}

TEST_F(PanVolumeModel, ResetThenOkGivesPans6AndVolumes200) {
  DefaultPanVolumeModel m = Model();
  // OK would refuse 999 and would read "junk" as 0, so the stored result can match only if Reset
  // has overwritten both columns.
  SetAll(m, "junk", "999");
  m.Reset();
  ASSERT_TRUE(m.Ok().stored);
  EXPECT_EQ(DefaultsOf(*song), ResetPanVolume());
}

TEST_F(PanVolumeModel, PresetFillsTheTable) {
  DefaultPanVolumeModel m = Model();
  m.Preset();
  const int pans[] = {6, 6, 5, 4, 8, 9, 3, 7, 6, 7, 5, 5, 6, 6, 8, 4};
  const int volumes[] = {180, 210, 170, 150, 150, 190, 120, 140,
                         180, 190, 225, 230, 195, 200, 180, 190};
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(m.PanText(t), std::to_string(pans[t]));
    EXPECT_EQ(m.VolumeText(t), std::to_string(volumes[t]));
  }
}

// The numbers are copied, not the typed text. "abc" becomes "0" and " 150x" becomes "150", and
// track 1's own fields are rewritten in that form too.
TEST_F(PanVolumeModel, CopyFirstWritesTrack1sConvertedPairEverywhere) {
  DefaultPanVolumeModel m = Model();
  m.SetField(PanFieldId(0), "abc");
  m.SetField(VolumeFieldId(0), " 150x");
  m.CopyFirstToAll();
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(m.PanText(t), "0");
    EXPECT_EQ(m.VolumeText(t), "150");
  }
}

// Each press works on the number now in the field, so the loss adds up: -5 * 95 / 100 is -4.75 and
// gives -4, then -3.8 gives -3. For 2147483647 the product is 204010946465, which does not fit in
// 32 bits and needs a wider type.
TEST_F(PanVolumeModel, Volume95DropsTheRemainderTowardZeroWithoutClamp) {
  const struct {
    std::string before;
    std::string once;
    std::string twice;
  } cases[] = {
      {"200", "190", "180"},  // 190 * 95 / 100 = 180.5
      {"1", "0", "0"},
      {"-5", "-4", "-3"},  // toward zero, not down
      {"abc", "0", "0"},
      {"2147483647", "2040109464", "1938103990"},  // no overflow on the way
      {"9999", "9499", "9024"},                    // out of range stays out of range
  };
  for (const auto& c : cases) {
    DefaultPanVolumeModel m = Model();
    SetAll(m, "6", c.before);
    m.Volume95();
    // SetAll gave the tracks the same text, so track 7 can stand for the others.
    EXPECT_EQ(m.VolumeText(7), c.once) << c.before;
    m.Volume95();
    EXPECT_EQ(m.VolumeText(7), c.twice) << c.before;
    EXPECT_EQ(m.PanText(7), "6") << "pans stay";
  }
}

TEST(PanVolumeRandom, NormalRandomIsBoxMullerOverTwoDrawsOfTheSource) {
  RandomSource source;
  source.Reseed(12345);
  for (int i = 0; i < 200; ++i) {
    // The copy starts from the same state as the source, so it yields the very draws that
    // NormalRandom is about to take.
    RandomSource copy = source;
    const double u1 = copy.Next() / 32767.0;
    const double u2 = copy.Next() / 32767.0;
    // The logarithm of 0 is minus infinity, and the formula below would give no usable expected
    // value for such a draw.
    ASSERT_NE(u1, 0.0);  // this seed never draws 0 first in 200 tries
    const double expected = std::sqrt(-2.0 * std::log(u1)) * std::sin(2.0 * std::numbers::pi * u2);
    EXPECT_DOUBLE_EQ(NormalRandom(source), expected);
    // If NormalRandom took more or fewer than two draws, the two sources would be out of step
    // here. This comparison takes a third draw from the source, so the next round starts from a
    // new state.
    EXPECT_EQ(source.Next(), copy.Next()) << "exactly two draws were taken";
  }
}

TEST_F(PanVolumeModel, RandomPanAndVolumeStayInTheirRangesNever254) {
  DefaultPanVolumeModel m = Model();
  double sum = 0, squares = 0;
  int count = 0;
  for (int round = 0; round < 400; ++round) {
    m.RandomVolume();
    m.RandomPan();
    for (int t = 0; t < kTrackCount; ++t) {
      const int pan = std::stoi(m.PanText(t));
      const int volume = std::stoi(m.VolumeText(t));
      ASSERT_GE(pan, 0);
      ASSERT_LE(pan, 12);
      ASSERT_GE(volume, 0);
      ASSERT_LE(volume, 253);
      sum += volume;
      squares += double{1.0} * volume * volume;
      ++count;
    }
  }
  // 18 z + 185: the mean and spread tell the constants apart.
  const double mean = sum / count;
  EXPECT_NEAR(mean, 184.5, 1.0);  // truncation toward zero takes half a unit off
  // The spread is the root of the mean square less the square of the mean. The limits 0 and 253
  // lie more than three spreads from 185, so clamping hardly changes it.
  EXPECT_NEAR(std::sqrt(squares / count - mean * mean), 18.0, 1.0);
}

TEST_F(PanVolumeModel, RandomButtonsFillOnlyTheirColumnFromTheGivenSource) {
  DefaultPanVolumeModel m = Model();
  // The copy is taken before RandomPan draws, so the loop below can repeat the same draws in track
  // order and work out each pan.
  RandomSource before = random;
  m.RandomPan();
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(m.VolumeText(t), std::to_string(100 + t));
  for (int t = 0; t < kTrackCount; ++t) {
    // The cast cuts toward zero before the clamp: a normal value of 0.7 gives 7.4 and so 7, and
    // one of -3.5 gives -1, which the clamp raises to 0.
    const int expected = std::clamp(static_cast<int>(2.0 * NormalRandom(before) + 6.0), 0, 12);
    EXPECT_EQ(m.PanText(t), std::to_string(expected)) << t;
  }
  // "x" is no number, so it would survive only if RandomVolume leaves the pan column unread and
  // unwritten.
  m.SetField(PanFieldId(0), "x");
  m.RandomVolume();
  EXPECT_EQ(m.PanText(0), "x");
}

TEST_F(PanVolumeModel, LoadFillsTheFieldsFromTheChosenFileUncheckedUntilOk) {
  const std::string pvi = dir.File("theme.pvi");
  WriteText(pvi, Numbers(12, 254));
  chooser.answer = pvi;
  DefaultPanVolumeModel m = Model();
  const PanVolumeNotice n = m.Load(chooser);
  EXPECT_EQ(n.text, 0);
  // The offered name is the song's path with its extension changed to .pvi, which here happens to
  // be the very file that is answered.
  EXPECT_EQ(chooser.asked, std::vector<std::string>{"open 66 " + pvi});
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(m.PanText(t), "12");
    EXPECT_EQ(m.VolumeText(t), "254");
  }
  // Load fills the fields only. The song keeps its 100 until OK is pressed, so leaving the dialog
  // after a Load changes nothing.
  EXPECT_EQ(song->default_volume[0], 100) << "stored only by OK";
}

// A file that Save wrote from fields OK would refuse comes back as it was written, so that the
// user can correct it; OK then tests it.
TEST_F(PanVolumeModel, LoadBringsBackValuesOutOfRangeForOkToTest) {
  const std::string pvi = dir.File("odd.pvi");
  chooser.answer = pvi;
  DefaultPanVolumeModel saved = Model();
  saved.SetField(PanFieldId(0), "13");
  saved.SetField(VolumeFieldId(15), "300");
  ASSERT_EQ(saved.Save(chooser).text, 0);

  DefaultPanVolumeModel m = Model();
  EXPECT_EQ(m.Load(chooser).text, 0);
  EXPECT_EQ(m.PanText(0), "13");
  EXPECT_EQ(m.VolumeText(15), "300");
  // Both bad values came back, and OK names them one at a time in track order: first the pan of
  // track 0, then, once that is put right, the volume of track 15.
  EXPECT_EQ(m.Ok().text, 42);
  m.SetField(PanFieldId(0), "12");
  EXPECT_EQ(m.Ok().text, 43);
  m.SetField(VolumeFieldId(15), "254");
  EXPECT_TRUE(m.Ok().stored);
  EXPECT_EQ(song->default_pan[0], 12);
  EXPECT_EQ(song->default_volume[15], 254);
}

TEST_F(PanVolumeModel, LoadOfAMissingDamagedOrSongFileShows46AndKeepsTheFields) {
  // Writes a file and returns its path, so that the cases below can be made in place.
  auto write = [&](const std::string& name, const std::string& text) {
    WriteText(dir.File(name), text);
    return dir.File(name);
  };
  // The short file has 3 numbers where two for each track are needed. The last case has perfectly
  // good contents and is refused because its path is the song's own, so that test must go by the
  // path and not by what the file holds.
  const std::string cases[] = {
      dir.File("missing.pvi"), write("short.pvi", "6 200 6"), write("words.pvi", "six two hundred"),
      write("theme.zym", Numbers(6, 200)),  // the song file itself, even one that would parse
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    chooser.answer = path;
    DefaultPanVolumeModel m = Model();
    // The typed text differs from anything in the song or the files. If it is still there
    // afterwards, the failed Load has neither filled some of the fields nor set them back.
    m.SetField(PanFieldId(1), "typed");
    const PanVolumeNotice n = m.Load(chooser);
    EXPECT_EQ(n.text, 46);
    EXPECT_EQ(n.caption, 58);
    EXPECT_FALSE(n.stored);
    EXPECT_EQ(m.PanText(1), "typed");
    EXPECT_EQ(m.VolumeText(15), "115");
  }
}

// The chooser holds no answer, which stands for a cancelled dialog. A text of 0 means that there
// is no message to show, and the empty folder proves that Save wrote nothing.
TEST_F(PanVolumeModel, CancelledFileDialogsDoNothing) {
  DefaultPanVolumeModel m = Model();
  EXPECT_EQ(m.Load(chooser).text, 0);
  EXPECT_EQ(m.Save(chooser).text, 0);
  EXPECT_EQ(m.PanText(3), "3");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Range is not checked, but the fields are still converted to numbers: 13 and 300 go out as they
// are, "abc" as 0 and "-7z" as -7. The file therefore always holds numbers that Load can read
// back.
TEST_F(PanVolumeModel, SaveWritesTheFieldsAsTheyStandEvenOnesOkWouldRefuse) {
  const std::string pvi = dir.File("out.pvi");
  chooser.answer = pvi;
  DefaultPanVolumeModel m = Model();
  m.SetField(PanFieldId(0), "13");
  m.SetField(VolumeFieldId(0), "300");
  m.SetField(PanFieldId(1), "abc");
  m.SetField(VolumeFieldId(1), "-7z");
  EXPECT_EQ(m.Save(chooser).text, 0);
  // The path does not exist yet, so the question about creating it follows the save dialog.
  EXPECT_EQ(chooser.asked,
            (std::vector<std::string>{"save 65 " + dir.File("theme.pvi"), "create " + pvi}));
  std::string expected = "13\r\n300\r\n0\r\n-7\r\n";
  for (int t = 2; t < kTrackCount; ++t)
    expected += std::to_string(t % 13) + "\r\n" + std::to_string(100 + t) + "\r\n";
  const std::vector<uint8_t> bytes = test::ReadBytes(pvi);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(song->default_pan[0], 0) << "saving stores nothing";
}

// The save dialog asks before replacing a file; Save asks before creating one, and a no
// writes nothing.
TEST_F(PanVolumeModel, SaveAsksBeforeCreatingANewFile) {
  const std::string pvi = dir.File("new.pvi");
  chooser.answer = pvi;
  chooser.create = false;
  DefaultPanVolumeModel m = Model();
  EXPECT_EQ(m.Save(chooser).text, 0);
  EXPECT_EQ(chooser.asked.back(), "create " + pvi);
  EXPECT_FALSE(std::filesystem::exists(pvi));

  chooser.create = true;
  EXPECT_EQ(m.Save(chooser).text, 0);
  ASSERT_TRUE(std::filesystem::exists(pvi));

  // Replacing it is the save dialog's question alone.
  chooser.asked.clear();
  // A no is ready in case Save asks again. The file exists now, so the question must not come up,
  // and the new 9 must reach the file all the same.
  chooser.create = false;
  m.SetField(PanFieldId(0), "9");
  EXPECT_EQ(m.Save(chooser).text, 0);
  EXPECT_EQ(chooser.asked, std::vector<std::string>{"save 65 " + dir.File("theme.pvi")});
  EXPECT_EQ(ReadPviFile(pvi).values.pan[0], 9);
}

TEST_F(PanVolumeModel, SaveThatCannotWriteShows46AndNeverReplacesTheSong) {
  // These three bytes stand for the song's contents and are compared again at the end, after a
  // Save was aimed at this very path.
  test::WriteBytes(song_path, {'Z', 'y', 'm'});
  std::filesystem::create_directory(dir.File("folder.pvi"));
  // Three ways to fail: the path is a folder, it is the open song itself, or its folder does not
  // exist. The chooser would say yes to creating a file, so the refusal has to come from Save.
  for (const std::string& path : {dir.File("folder.pvi"), song_path, dir.File("no/such.pvi")}) {
    SCOPED_TRACE(path);
    chooser.answer = path;
    DefaultPanVolumeModel m = Model();
    const PanVolumeNotice n = m.Save(chooser);
    EXPECT_EQ(n.text, 46);
    EXPECT_EQ(n.caption, 58);
  }
  EXPECT_EQ(test::ReadBytes(song_path), (std::vector<uint8_t>{'Z', 'y', 'm'}));
}

// The song's extension is replaced and not added to, so theme.zym gives theme.pvi. A song already
// named x.pvi keeps its name, and an untitled one, which has no folder, gives a bare file name.
TEST_F(PanVolumeModel, BothButtonsOfferTheSongsNameWithPvi) {
  EXPECT_EQ(Model().OfferedFileName(), dir.File("theme.pvi"));
  const DefaultPanVolumeModel named_pvi(*song, dir.File("x.pvi"), false, random);
  EXPECT_EQ(named_pvi.OfferedFileName(), dir.File("x.pvi")) << "not doubled";
  const DefaultPanVolumeModel untitled(*song, "Untitled", true, random);
  EXPECT_EQ(untitled.OfferedFileName(), "Untitled.pvi");
}

TEST_F(PanVolumeModel, AnUntitledSongGuardsNoFileOfItsName) {
  // "Untitled" is not a song file: a .pvi that happens to be named so can still be read.
  const std::string pvi = dir.File("Untitled");
  WriteText(pvi, Numbers(1, 2));
  // The path equals the song's name, which would make Load refuse it for a saved song. The `true`
  // for untitled lifts that guard, and the file is read like any other.
  DefaultPanVolumeModel m(*song, pvi, true, random);
  chooser.answer = pvi;
  EXPECT_EQ(m.Load(chooser).text, 0);
  EXPECT_EQ(m.PanText(0), "1");
}

}  // namespace
}  // namespace zym
