// The edit toolbar's control ids (objectName), which its window reports for a click. Plain
// constants, so that the Qt-free edit toolbar model can name them. Any thread.
#pragma once

namespace zym::ui {

// The measure buttons "+1" .. "+16", in the order of kEditMeasureCounts.
inline constexpr int kEditMeasureButtonCount = 6;
inline constexpr int kEditMeasureCounts[kEditMeasureButtonCount] = {1, 2, 3, 4, 8, 16};
inline constexpr int kEditCurrentTrackButtons[kEditMeasureButtonCount] = {1053, 1056, 1057,
                                                                          1058, 1059, 1060};
inline constexpr int kEditAllTracksButtons[kEditMeasureButtonCount] = {1061, 1062, 1063,
                                                                       1064, 1065, 1066};
// "x1" .. "x4".
inline constexpr int kEditDuplicateCount = 4;
inline constexpr int kEditDuplicateButtons[kEditDuplicateCount] = {1067, 1068, 1069, 1070};
inline constexpr int kEditInsert = 1075;          // "Insert"
inline constexpr int kEditDelete = 1072;          // "Del"
inline constexpr int kEditDeleteAndClose = 1076;  // "Delete and Close"
inline constexpr int kEditHide = 1073;            // the small button without text
inline constexpr int kEditMessageLine = 1074;
inline constexpr int kEditInfoLine = 1117;
inline constexpr int kEditIndicatorCurrent = 1082;
inline constexpr int kEditIndicatorGrid = 1083;
inline constexpr int kEditIndicatorDrag = 1084;

}  // namespace zym::ui
