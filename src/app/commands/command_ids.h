// Names for the command numbers of the menu, its keys and the keys without an item (the
// message and caption numbers are named in core/message_ids.h, the range operations' in
// core/range_commands.h). The menu table (command_table.cpp) uses these names and holds the
// complete list. Plain data; any thread.
#pragma once

#include "core/message_ids.h"

namespace zym::app {

namespace cmd {
// File (the recent entries are kFirstRecentCommand.. in app/recent_files.h)
inline constexpr int kNew = 40011;
inline constexpr int kNewKey = 40266;  // Ctrl+Alt+I
inline constexpr int kOpen = 40007;
inline constexpr int kOpenKey = 40022;  // Ctrl+O
inline constexpr int kImportMidi = 40292;
inline constexpr int kSave = 40016;
inline constexpr int kSaveKey = 40023;  // Ctrl+S
inline constexpr int kSaveAs = 40006;
inline constexpr int kSaveAsKey = 40024;  // Ctrl+Shift+S
inline constexpr int kExportHeader = 40262;
inline constexpr int kExportMidi = 40259;
inline constexpr int kExportMidiKey = 40264;  // Ctrl+Alt+M
inline constexpr int kExportAudio = 40293;
inline constexpr int kRecentFilesHeader = 40135;
inline constexpr int kQuit = 40008;
inline constexpr int kOpenFirstRecent = 40137;
inline constexpr int kClearRecentFiles = 40134;
// Edit
inline constexpr int kUndo = 40106;
inline constexpr int kUndoKey = 40107;  // Ctrl+Z
inline constexpr int kRedo = 40108;
inline constexpr int kRedoKey = 40109;  // Ctrl+Y
inline constexpr int kSelectAll = 40110;
inline constexpr int kSelectAllKey = 40112;  // Ctrl+A
inline constexpr int kDeselect = 40111;
inline constexpr int kDeselectKey = 40113;  // Ctrl+D
inline constexpr int kCopyDialog = 40012;
inline constexpr int kCopyKey = 40047;  // Ctrl+F2
inline constexpr int kBulkCopyDialog = 40019;
inline constexpr int kBulkCopyKey = 40048;  // Ctrl+F3
inline constexpr int kPanDialog = 40013;
inline constexpr int kPanKey = 40073;  // Ctrl+F4
inline constexpr int kVolumeDialog = 40015;
inline constexpr int kVolumeKey = 40072;  // F4
inline constexpr int kTransposeDialog = 40014;
inline constexpr int kTransposeKey = 40074;  // Shift+F4
inline constexpr int kDeleteDialog = 40010;
inline constexpr int kDeleteRangeKey = 40046;  // Ctrl+Del
inline constexpr int kSwapTracksDialog = 40257;
inline constexpr int kSwapTracksKey = 40260;  // Ctrl+Shift+F4
inline constexpr int kEscape = 40178;
inline constexpr int kNumpadDecimal = 40172;
// Note Volume (1) and (2): the headers, and the second menu's keys (the curves themselves
// are range operations)
inline constexpr int kExistingNotesHeader = 40190;
inline constexpr int kAddVolumeEventsHeader = 40210;
inline constexpr int kFirstFadeOutKey = 40241;       // Ctrl+1 to Ctrl+9
inline constexpr int kFirstFadeInKey = 40270;        // Ctrl+Alt+0 to Ctrl+Alt+3
inline constexpr int kClearVolumeEventsKey = 40240;  // Ctrl+0
// The inactive "|" between the volume menus and Operations.
inline constexpr int kMenuDivider = 40254;
// Operations: the headers and the keys of the range operations
inline constexpr int kCurrentTrackHeader = 40145;
inline constexpr int kMelodyTracksHeader = 40146;
inline constexpr int kDrumTracksHeader = 40147;
inline constexpr int kResolutionNote = 40265;
inline constexpr int kEmptyResolutionItem = 1;  // an empty item that does nothing
inline constexpr int kCurrentPanRightKey = 40096;
inline constexpr int kCurrentPanLeftKey = 40095;
inline constexpr int kCurrentPanInvertKey = 40267;
inline constexpr int kCurrentVolumeUpKey = 40066;
inline constexpr int kCurrentVolumeDownKey = 40067;
inline constexpr int kCurrentVolumeUpEighthKey = 40183;
inline constexpr int kCurrentVolumeDownEighthKey = 40184;
inline constexpr int kCurrentTransposeUpKey = 40097;
inline constexpr int kCurrentTransposeDownKey = 40098;
inline constexpr int kCurrentOctaveUpKey = 40186;
inline constexpr int kCurrentOctaveDownKey = 40185;
inline constexpr int kMelodyVolumeUpKey = 40068;
inline constexpr int kMelodyVolumeDownKey = 40069;
inline constexpr int kMelodyTransposeUpKey = 40141;
inline constexpr int kMelodyTransposeDownKey = 40142;
inline constexpr int kDrumsVolumeUpKey = 40070;
inline constexpr int kDrumsVolumeDownKey = 40071;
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
// Preferences (its four headers share one number)
inline constexpr int kPreferencesHeader = 40256;
inline constexpr int kZoomIn = 40282;
inline constexpr int kZoomInKey = 40284;  // F7
inline constexpr int kZoomOut = 40283;
inline constexpr int kZoomOutKey = 40285;  // F8
inline constexpr int kExtendNoteHeads = 40286;
inline constexpr int kShowAllTracks = 40121;
inline constexpr int kShowAllTracksKey = 40122;  // Ctrl+F9
inline constexpr int kSlideOverlappingNotes = 40251;
inline constexpr int kSlideOverlappingNotesKey = 40280;  // Shift+F9
inline constexpr int kSmoothScrolling = 40291;
inline constexpr int kToggleEditToolbar = 40104;
inline constexpr int kToggleEditToolbarKey = 40105;  // F9
inline constexpr int kConfirmUnsavedChanges = 40144;
inline constexpr int kSnapToGrid = 40114;
inline constexpr int kSnapToGridKey = 40115;  // Ctrl+G
inline constexpr int kAlwaysCurrentTrack = 40118;
inline constexpr int kAlwaysCurrentTrackKey = 40119;  // Ctrl+T
inline constexpr int kDragToExtend = 40139;
inline constexpr int kDragToExtendKey = 40140;  // Ctrl+Alt+F9
inline constexpr int kClickToExtend = 40287;
inline constexpr int kClickToExtendKey = 40288;  // Ctrl+Alt+F10
inline constexpr int kKeyboardDuringPlayback = 40143;
inline constexpr int kEditWhilePlaying = 40294;
inline constexpr int kRebuildNoteMemory = 40103;
inline constexpr int kStopAllNotes = 40138;
inline constexpr int kAutoPviFile = 40255;
inline constexpr int kMetronome = 40289;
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

// The current-track and mute commands of track 0..15 (keys 1 to 8 and Q to I; with Shift).
inline constexpr int kFirstTrackCommand = 40028;
inline constexpr int kFirstMuteCommand = 40075;
inline constexpr int kTrackKeyCount = 16;

}  // namespace zym::app
