// The player bar's command numbers, which are also its controls' ids (objectName). Plain
// constants, so that the Qt-free playback model can name them.
#pragma once

namespace zym::ui {

inline constexpr int kPlayerStart = 1017;
inline constexpr int kPlayerMeasureBack = 1041;
inline constexpr int kPlayerStepBack = 1215;
inline constexpr int kPlayerStepForward = 1216;
inline constexpr int kPlayerMeasureForward = 1044;
inline constexpr int kPlayerPlay = 1002;
inline constexpr int kPlayerStop = 1003;
inline constexpr int kPlayerMeasureField = 1006;
inline constexpr int kPlayerStepField = 1005;

}  // namespace zym::ui
