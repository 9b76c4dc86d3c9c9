#pragma once

namespace tovrin::jobrunner {

// The printed abstracts' shared measures: the left margin (mm), the characters of a line of the
// two-column room and of the compact list, and the compact list's last page line.
inline constexpr double kAbstractLeft = 17.0;
inline constexpr int kRoomWidth = 26;
inline constexpr int kCompactWidth = 56;
inline constexpr int kCompactLastLine = 69;

} // namespace tovrin::jobrunner
