#pragma once
// Run state shared by the controller, the reader, the engine and the display: the run
// flags, the in-memory setting values and the action codes.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace corvane::model {

using platform::Point;

// A point that one thread may store while another loads it. Both coordinates travel
// together in one 64-bit word, so a reader never sees half of a move.
class AtomicPoint {
  public:
    explicit AtomicPoint(Point p = platform::kNoPoint) : bits_(pack(p)) {}
    Point load(std::memory_order order = std::memory_order_acquire) const {
        return unpack(bits_.load(order));
    }
    void store(Point p, std::memory_order order = std::memory_order_release) { bits_.store(pack(p), order); }

  private:
    static std::uint64_t pack(Point p) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
               static_cast<std::uint32_t>(p.y);
    }
    static Point unpack(std::uint64_t v) {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xFFFFFFFFu))};
    }
    std::atomic<std::uint64_t> bits_;
};

// The user's settings as loaded from the settings file; names are those of the file's keys.
struct SettingValues {
    std::int32_t PlaySpeed = 2;  // 1 (fast) .. 10; auto-play step every PlaySpeed * 301 ms
    bool AlwaysHint = true;
    bool MinimizeToTray = false;
    bool AlwaysOnTop = true;
    bool AlwaysPlayAgain = true;
    std::int32_t PlayTime = 6;  // 0..5 = 1, 2, 4, 8, 16, 24 hours; 6 = no limit
    bool PlaySoundOnStart = false;
    std::string SoundFile = "Tavrin.wav";

    friend bool operator==(const SettingValues&, const SettingValues&) = default;
};

// Pause between two actions of one list, and the auto-play step interval.
constexpr std::uint32_t stepIntervalMs(std::int32_t playSpeed) {
    return static_cast<std::uint32_t>(playSpeed) * 301u;
}

// Action codes: 0..12 press the fixed control (region) N, 13 clicks bestMove.
using ActionList = std::vector<int>;
inline constexpr int kActionClickBestMove = 13;

// The process-wide run flags. Everything but engineBusy and bestMove belongs to the UI
// thread. The engine's worker stores bestMove and then clears engineBusy with release
// order; a reader that sees engineBusy false (acquire) then sees the stored move.
struct RunState {
    bool autoPlayOn = false;
    bool playHintPending = false;
    std::uint32_t playHintTick = 0;
    std::atomic<bool> engineBusy{false};
    AtomicPoint bestMove{platform::kNoPoint};
    bool forceSearch = false;

    SettingValues settings;

    void resetBestMove() { bestMove.store(platform::kNoPoint); }
    // Auto-play off and no played hint pending: a step still pausing between its clicks makes
    // no more. Every way of closing the program calls this first.
    void stopPlaying() {
        autoPlayOn = false;
        playHintPending = false;
    }
    bool isEngineBusy() const { return engineBusy.load(std::memory_order_acquire); }
};

}  // namespace corvane::model
