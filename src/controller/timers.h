#pragma once
// The main window's timers that drive the controller, and their fixed intervals.

#include <cstdint>
#include <optional>

namespace corvane::controller {

inline constexpr int TIMER_TO_TRAY = 103;        // once, 100 ms after a minimise to the tray
inline constexpr int TIMER_TICK = 104;           // main tick, 500 ms, from start-up to exit
inline constexpr int TIMER_AUTOPLAY_STEP = 105;  // auto-play tick: 500 ms first, then PlaySpeed * 301 ms
inline constexpr int TIMER_PLAY_TIME = 106;      // once, when the chosen play time is over
inline constexpr int TIMER_CLOCK = 107;          // elapsed-time clock, every 1000 ms during auto-play
inline constexpr int TIMER_CLOCK_ENABLE = 108;   // once, 60000 ms after start-up
inline constexpr int TIMER_FOREGROUND = 109;     // foreground keeper, 500 ms or a 3000 ms grace period
inline constexpr int TIMER_HINT_WAIT = 110;      // 20 ms polls for the search started by Show Hint
inline constexpr int TIMER_MOVE_WAIT = 112;      // 20 ms polls for the search started by an auto-play step

inline constexpr std::uint32_t kToTrayDelayMs = 100;
inline constexpr std::uint32_t kTickMs = 500;
inline constexpr std::uint32_t kFirstStepMs = 500;
inline constexpr std::uint32_t kClockMs = 1000;
inline constexpr std::uint32_t kClockEnableMs = 60000;
inline constexpr std::uint32_t kForegroundCheckMs = 500;
inline constexpr std::uint32_t kForegroundGraceMs = 3000;
inline constexpr std::uint32_t kSearchPollMs = 20;
inline constexpr std::uint32_t kHoldMs = 3000;  // a still press this long ends auto-play
inline constexpr float kHoldSlackPx = 15.0f;    // ... unless it moves further than this
inline constexpr std::uint32_t kPlayHintGiveUpMs = 3000;
inline constexpr int kCursorLiftPx = 25;    // AutoPlay lifts the pointer off the button
inline constexpr int kCollapseDelta = 232;  // height Collapse removes from the window

// Interval of the play-time timer for a PlayTime setting: 0..5 mean 1, 2, 4, 8, 16 and 24
// hours. 6 (no limit) and any other value give no interval; the caller tells them apart.
constexpr std::optional<std::uint32_t> playTimeIntervalMs(std::int32_t playTime) {
    constexpr std::uint32_t kHours[] = {1, 2, 4, 8, 16, 24};
    if (playTime < 0 || playTime > 5)
        return std::nullopt;
    return kHours[playTime] * 3'600'000u;
}
inline constexpr std::int32_t kPlayTimeUnlimited = 6;

}  // namespace corvane::controller
