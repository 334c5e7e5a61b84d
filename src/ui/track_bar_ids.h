// The track bar's control ids (objectName), which its window reports for a click. Plain
// constants, so that the Qt-free track bar model can name them.
#pragma once

#include "core/song_types.h"

namespace zym::ui {

inline constexpr int kTrackEditButtons[kTrackCount] = {
    1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030};
inline constexpr int kTrackMuteBoxes[kTrackCount] = {
    1009, 1043, 1013, 1022, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042};
inline constexpr int kTrackSolo = 1076;
inline constexpr int kTrackMuteMelody = 1077;
inline constexpr int kTrackMuteDrums = 1078;
inline constexpr int kTrackMuteAll = 1081;
inline constexpr int kTrackZoomIn = 1079;
inline constexpr int kTrackZoomOut = 1080;
inline constexpr int kTrackInstruments = 1083;     // "Tr"
inline constexpr int kTrackSongProperties = 1084;  // "Wait"
inline constexpr int kTrackNameField = 1005;
inline constexpr int kTrackWaitField = 1004;

}  // namespace zym::ui
