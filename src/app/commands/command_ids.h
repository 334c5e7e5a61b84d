// Names for the command numbers the editor's code uses (the message and caption numbers are
// named in core/message_ids.h). The numbers are
// those of the menu, the keys and the message table; the menu table (command_table.cpp)
// holds the complete list. Plain data; any thread.
#pragma once

#include "core/message_ids.h"

namespace zym::app {

namespace cmd {
// File
inline constexpr int kNew = 40011;
inline constexpr int kOpen = 40007;
inline constexpr int kImportMidi = 40292;
inline constexpr int kSave = 40016;
inline constexpr int kSaveAs = 40006;
inline constexpr int kExportMidi = 40259;
inline constexpr int kExportAudio = 40293;
inline constexpr int kQuit = 40008;
inline constexpr int kOpenFirstRecent = 40137;
inline constexpr int kClearRecentFiles = 40134;
// Edit
inline constexpr int kUndo = 40106;
inline constexpr int kRedo = 40108;
inline constexpr int kSelectAll = 40110;
inline constexpr int kDeselect = 40111;
inline constexpr int kCopyDialog = 40012;
inline constexpr int kBulkCopyDialog = 40019;
inline constexpr int kPanDialog = 40013;
inline constexpr int kVolumeDialog = 40015;
inline constexpr int kTransposeDialog = 40014;
inline constexpr int kDeleteDialog = 40010;
inline constexpr int kSwapTracksDialog = 40257;
inline constexpr int kEscape = 40178;
inline constexpr int kNumpadDecimal = 40172;
// Song configuration and Help
inline constexpr int kInstrumentsDialog = 40005;
inline constexpr int kInstrumentsKey = 40027;  // F1
inline constexpr int kSongPropertiesDialog = 1002;
inline constexpr int kSongPropertiesKey = 40044;  // F2
inline constexpr int kDefaultPanVolumeDialog = 40020;
inline constexpr int kDefaultPanVolumeKey = 40045;  // F3
inline constexpr int kMemoryUsageDialog = 40017;
inline constexpr int kAboutDialog = 40018;
inline constexpr int kHelpWindow = 40100;
inline constexpr int kHelpWindowKey = 40268;  // Ctrl+Alt+H
inline constexpr int kThemesDialog = 40290;
// Preferences
inline constexpr int kZoomIn = 40282;
inline constexpr int kZoomOut = 40283;
inline constexpr int kToggleEditToolbar = 40104;
inline constexpr int kRebuildNoteMemory = 40103;
inline constexpr int kStopAllNotes = 40138;
inline constexpr int kEditWhilePlaying = 40294;
// Keys without a menu item
inline constexpr int kPressLeft = 40025;   // P
inline constexpr int kPressRight = 40026;  // O
inline constexpr int kPlay = 40101;        // Alt+Right
inline constexpr int kToHead = 40102;      // Alt+Left
inline constexpr int kToHeadCtrl = 40123;  // Ctrl+Left
inline constexpr int kSpace = 40136;
// The keys that press the edit toolbar's buttons: keypad 1 to 6 alone and with Ctrl (four
// numbers apart), keypad 7, 8, 9 and plus, Delete, Insert and Backspace.
inline constexpr int kFirstKeypadMeasure = 40148;
inline constexpr int kFirstCtrlKeypadMeasure = 40150;
inline constexpr int kKeypadMeasureStride = 4;
inline constexpr int kFirstKeypadDuplicate = 40173;
inline constexpr int kDeleteKey = 40177;
inline constexpr int kInsertKey = 40180;
inline constexpr int kBackspaceKey = 40179;
}  // namespace cmd

}  // namespace zym::app
