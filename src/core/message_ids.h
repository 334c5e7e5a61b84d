// Names for the message table's numbers, each named once: the messages (msg) and the
// captions of the boxes that show them (caption). The texts are in message_table.cpp.
// Plain data; any thread.
#pragma once

namespace zym {

namespace msg {
inline constexpr int kCanceled = 3;
inline constexpr int kRebuildQuestion = 27;
inline constexpr int kRebuilt = 28;
inline constexpr int kAskBeforeQuit = 31;
inline constexpr int kAskBeforeNew = 32;
inline constexpr int kAskBeforeLoad = 33;
inline constexpr int kPanRange = 42;        // "Value must be in range (0-12)."
inline constexpr int kVolumeRange = 43;     // "Value must be in range (0-254)."
inline constexpr int kFrequencyRange = 44;  // "Recommended value is in range (100-1900)."
inline constexpr int kCouldNotAccess = 46;  // "Couldn't access file."
inline constexpr int kDefaultTitle = 60;    // the title a new song's MIDI export offers
inline constexpr int kOpenTitle = 61;
inline constexpr int kSaveTitle = 62;
inline constexpr int kMidiTitle = 63;
inline constexpr int kNotASong = 64;
inline constexpr int kSavePviTitle = 65;
inline constexpr int kLoadPviTitle = 66;
// The InfoLine's help lines of the menu items (and of two menu headers).
inline constexpr int kHelpChangeResolution = 78;
inline constexpr int kHelpExportMidi = 79;
inline constexpr int kHelpSaveAs = 81;
inline constexpr int kHelpQuit = 82;
inline constexpr int kHelpInstruments = 83;
inline constexpr int kHelpSongProperties = 84;
inline constexpr int kHelpDefaultPanVolume = 85;
inline constexpr int kHelpExistingNotes = 86;
inline constexpr int kHelpAddVolumeEvents = 87;
inline constexpr int kHelpMemoryUsage = 88;
inline constexpr int kHelpShowAllTracks = 89;
inline constexpr int kHelpSlideOverlappingNotes = 90;
inline constexpr int kHelpZoomIn = 91;
inline constexpr int kHelpZoomOut = 92;
inline constexpr int kHelpClickToExtend = 93;
inline constexpr int kHelpSnapToGrid = 94;
inline constexpr int kHelpAlwaysCurrentTrack = 95;
inline constexpr int kHelpDragToExtend = 96;
inline constexpr int kHelpKeyboardDuringPlayback = 97;
inline constexpr int kHelpRebuildNoteMemory = 98;
inline constexpr int kHelpStopAllNotes = 99;
inline constexpr int kHelpClearRecentFiles = 100;
inline constexpr int kHelpAutoPviFile = 101;
inline constexpr int kHelpHelpWindow = 102;
inline constexpr int kHelpAbout = 103;
// "!"-separated name filters of the file dialogs.
inline constexpr int kPviFilters = 108;
inline constexpr int kSaveSongFilters = 109;
inline constexpr int kMidiFilters = 110;
inline constexpr int kOpenSongFilters = 111;
}  // namespace msg

namespace caption {
inline constexpr int kPanError = 16;
inline constexpr int kVolumeError = 23;
inline constexpr int kFrequencyNotice = 30;  // "Notice (Frequency)"
inline constexpr int kNotice = 36;
inline constexpr int kQuit = 37;
inline constexpr int kNew = 38;
inline constexpr int kLoad = 39;
inline constexpr int kRebuild = 41;
inline constexpr int kError = 58;
}  // namespace caption

}  // namespace zym
