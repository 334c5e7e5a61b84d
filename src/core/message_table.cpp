/*
 * Keeps the program's texts in one constant array and offers them whole, split into items, or with
 * fields filled in. A number goes through MessageText, whose bounds check the list functions
 * share; FormatMessage takes the text itself, so it works on any text. The views point into the
 * array's literals and stay valid for the whole run, while FormatMessage builds a string of its
 * own.
 */
#include "core/message_table.h"

namespace zym {

namespace {

// The program's own texts, by number. Entry 0 is unused.
constexpr std::array<std::string_view, kMessageCount + 1> kTexts{{
    "",
    /* 1 */ "Currently, messages are grouped into a StringTable for easy multilingual support.",
    /* 2 */ " - Zymbala 3",
    /* 3 */ "Canceled.",
    /* 4 */ "Changed the key for the specified range.",
    /* 5 */ "Changed the pan for the specified range.",
    /* 6 */ "The volume of the specified range has been changed.",
    /* 7 */ "Clear Recent Files",
    /* 8 */ "Copied",
    /* 9 */ "Error",
    /* 10 */ "Error",
    /* 11 */ "Export Failed",
    /* 12 */ "The file is corrupt or in an invalid format.",
    /* 13 */ "Error",
    /* 14 */ "Load Error",
    /* 15 */ "Left Track Error",
    /* 16 */ "Error",
    /* 17 */ "Error",
    /* 18 */ "Right Track Error",
    /* 19 */ "Error",
    /* 20 */ "Error",
    /* 21 */ "Error",
    /* 22 */ "Error",
    /* 23 */ "Error",
    /* 24 */ "Error",
    /* 25 */ "Cleared",
    /* 26 */ "I'm white as a sheet, man.",
    /* 27 */
    "After prolonged use, the notes will be scattered in memory. This function rearranges the "
    "notes in the order of the score. The same effect can be achieved by reloading the data. Do "
    "you want to run it?",
    /* 28 */ "Rearranged and restructured.",
    /* 29 */ "File Already Exists",
    /* 30 */ "Notice (Frequency)",
    /* 31 */ "Any unsaved changes will be lost. Are you sure you want to exit?",
    /* 32 */ "Any unsaved changes will be lost. Are you sure you want to initialize?",
    /* 33 */ "Any unsaved changes will be lost. Are you sure you want to load?",
    /* 34 */ "Overwrite?",
    /* 35 */ "Are you sure you want to clear your Recent Files list?",
    /* 36 */ "Notice",
    /* 37 */ "Unsaved Changes",
    /* 38 */ "Unsaved Changes",
    /* 39 */ "Unsaved Changes",
    /* 40 */ "Replaced the designated Track.",
    /* 41 */ "Usage",
    /* 42 */ "Value must be in range (0-12).",
    /* 43 */ "Value must be in range (0-254).",
    /* 44 */ "Recommended value is in range (100-1900).",
    /* 45 */ "Value must be in range (1-2000).",
    /* 46 */ "Couldn't access file.",
    /* 47 */ "The numbers for the division are wrong.",
    /* 48 */ "Invalid copy range",
    /* 49 */ "Invalid copy count",
    /* 50 */ "Invalid From Beat",
    /* 51 */ "Invalid head (head < end)",
    /* 52 */ "Invalid From Track",
    /* 53 */ "Invalid range",
    /* 54 */ "Invalid beat values",
    /* 55 */ "Invalid To Beat",
    /* 56 */ "Invalid To Track",
    /* 57 */ "Invalid Track",
    /* 58 */ "Error",
    /* 59 */ "File modified",
    /* 60 */ "Untitled Zymbala Symphony No. 1 1st Movement &#34;Yasagure Sanitizer&#34;",
    /* 61 */ "Load (.zym format)",
    /* 62 */ "Save As (.zym format)",
    /* 63 */ "Export in standard MIDI format",
    /* 64 */ "The file cannot be opened or is in an invalid format.",
    /* 65 */ "Save default pan/volume data",
    /* 66 */ "Load default pan/volume data",
    /* 67 */ "You must specify a range.",
    /* 68 */ " Deleted.",
    /* 69 */ "Since no range has been specified, one dot from the left edge of the screen is",
    /* 70 */ " Deleted and filled.",
    /* 71 */ " Shifted back.",
    /* 72 */ " Copied %d times in %d measures-%d measures.",
    /* 73 */ " Copied %d times to measure %d-%d of track %c.",
    /* 74 */ "Track %c from measure %d-%d",
    /* 75 */ "All tracks from measure %d-%d",
    /* 76 */ "(none)",
    /* 77 */ "Untitled",
    /* 78 */ "*Please be careful when using it.",
    /* 79 */ "Bonus feature",
    /* 80 */ "Only the window size of the Open dialog can be remembered.",
    /* 81 */ "Save as .zym format",
    /* 82 */ "Goodbye!",
    /* 83 */ "Waveform and frequency can be selected.",
    /* 84 */ "You can select the tempo, loop range, beat, and frequency of the song.",
    /* 85 */ "Pan and Vol default values can be set for each track.",
    /* 86 */ "Manipulates the Vol of each existing note in the selected range.",
    /* 87 */ "Add a dummy note for the length of the note in the selection.",
    /* 88 */ "Displays the remaining amount of note (including dummies).",
    /* 89 */ "The drum track is dimmed when editing the melody track.",
    /* 90 */ "Shift one dot so that overlapping notes can be displayed (subtle).",
    /* 91 */ "Expands the display area.",
    /* 92 */ "Reduces the display area.",
    /* 93 */ "The behavior changes when you click on the head of a note.",
    /* 94 */ "The range selection is always in beats per minute.",
    /* 95 */ "Always align the range selection track with the edit track.",
    /* 96 */ "Stretch out and replace the tail",
    /* 97 */ "Naturally, the sound will be strange.",
    /* 98 */ "Sort internal list structure (for development)",
    /* 99 */ "Stops the sound when it is left on (for development).",
    /* 100 */ "What about clearing history (for development)?",
    /* 101 */ "Automatically save/load *.pvi in the same folder as *.zym",
    /* 102 */ "*.chm help is tasteless because I spared the time to create it",
    /* 103 */ "Meow!",
    /* 104 */ "Track%c's",
    /* 105 */ "The selected range",
    /* 106 */ "The selected range of all tracks",
    /* 107 */
    "Custom Setting!4 Beat:4 Step!4 Beat:3 Step!3 Beat:4 Step!3 Beat:3 Step!4 Beat:6 Step!3 Beat:6 "
    "Step!4 Beat:2 Step!4 Beat:8 Step!4 Beat:12 Step!5 Beat:4 Step!!",
    /* 108 */ "Default Pan/Volume Data [*.pvi]!*.pvi!All Formats [*.*]!*.*!!",
    /* 109 */ "Zymbala Data [*.zym]!*.zym!All Formats [*.*]!*.*!!",
    /* 110 */ "Standard MIDI File [*.mid]!*.mid!All Formats [*.*]!*.*!!",
    /* 111 */ "Zymbala Data [*.zym]!*.zym!All Formats [*.*]!*.*!!",
    /* 112 */ "1!2!3!4!5!6!7!8!Q!W!E!R!T!Y!U!I!!",
    /* 113 */ "[1]![2]![3]![4]![5]![6]![7]![8]![Q]![W]![E]![R]![T]![Y]![U]![I]!!",
    /* 114 */ "Created with Zymbala 3",
    /* 115 */ " from beginning to end",
    /* 116 */ "All tracks from beginning to end",
    /* 117 */ "Wave-%02d*",
    /* 118 */ "Wave-%02d",
}};

}  // namespace

// The array has one slot more than kMessageCount, so message n sits at index n without an offset.
std::string_view MessageText(int number) {
  // Testing the sign here matters because a negative number cast to size_t would become a huge
  // index. 0 is refused as well, as entry 0 belongs to no message.
  if (number < 1 || number > kMessageCount) return {};
  return kTexts[static_cast<size_t>(number)];
}

bool IsMessageList(int number) {
  // A number out of range yields an empty text, which holds no "!!" and so counts as plain.
  const std::string_view text = MessageText(number);
  // Two "!" in a row among the last three characters mark a list.
  const std::string_view tail = text.substr(text.size() < 3 ? 0 : text.size() - 3);
  // Message 107 ends in "p!!" and is a list; message 103, "Meow!", has a single mark and stays
  // plain text.
  return tail.find("!!") != std::string_view::npos;
}

// Splits at each "!" into views of the table's text; no characters are copied. An unknown number
// gives one empty item, not an empty vector.
std::vector<std::string_view> MessageItems(int number) {
  const std::string_view text = MessageText(number);
  // This must come before the split: "Meow!" would lose its mark, and a text without "!" would
  // give no items at all.
  if (!IsMessageList(number)) return {text};
  std::vector<std::string_view> items;
  size_t start = 0;
  // Each pass takes the text between start and the next "!". What follows the last mark is not
  // collected, so a list has to end in "!" to keep its last item. Message 108 gives four items, a
  // label and a pattern twice over, plus the empty one between its two closing marks.
  for (size_t bang = text.find('!'); bang != std::string_view::npos; bang = text.find('!', start)) {
    items.push_back(text.substr(start, bang - start));
    start = bang + 1;
  }
  // The list ends with an empty item; callers get the real items only.
  while (!items.empty() && items.back().empty()) items.pop_back();
  return items;
}

// front() needs at least one item. A plain or unknown message supplies exactly one, and the lists
// in the table all begin with a text, so message 107 gives "Custom Setting". A list made of marks
// alone would break this.
std::string_view MessageFirstItem(int number) {
  return MessageItems(number).front();
}

// With letter Q and the numbers 3 and 8, message 74 becomes "Track Q from measure 3-8". The same
// letter goes into every %c, and numbers left over are ignored.
std::string FormatMessage(std::string_view text, char letter,
                          std::initializer_list<int64_t> numbers) {
  std::string out;
  auto number = numbers.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" at the very end has no letter after it to test, so it is copied like other text.
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 'c') {
        out += letter;
        ++i;
        continue;
      }
      // Once the numbers run out, a further %d stays in the output as written, and the iterator is
      // never read at its end.
      if (text[i + 1] == 'd' && number != numbers.end()) {
        out += std::to_string(*number++);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace zym
