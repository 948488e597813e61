#include "game/lane_sounds.h"

#include <array>

#include "audio/audio.h"
#include "audio/sound_ids.h"

namespace {
constexpr int kDefaultVolume = -1;
constexpr int kClinkVolume = 50;

// Pans run -100..100. The ball's sounds follow its whole-inch x; the pins' are
// gentler, half of three times x; a gutter plays from its own side.
enum class Pan : uint8_t { Ball, Pins, GutterSide };

int panFor(Pan pan, const StepEvent& event)
{
    switch (pan) {
    case Pan::Ball:
        return 3 * static_cast<int>(event.x);
    case Pan::Pins:
        return static_cast<int>(3 * event.x) / 2;
    case Pan::GutterSide:
        return event.gutterSide == 1 ? 63 : -63;
    }
    return 0;
}

enum class Call : uint8_t { None, Play, Stop };

struct SoundCall {
    Call call = Call::None;
    SoundId sound = SoundRolling;
    int volume = kDefaultVolume;
    Pan pan = Pan::Ball;
};

constexpr SoundCall play(SoundId sound, Pan pan, int volume = kDefaultVolume)
{
    return {Call::Play, sound, volume, pan};
}
constexpr SoundCall stop(SoundId sound) { return {Call::Stop, sound, kDefaultVolume, Pan::Ball}; }

struct LaneSoundRule {
    StepEventKind kind;
    std::array<SoundCall, 3> calls;
    // A pin striking a side wall is drowned out once the ball has reached the back wall.
    bool silentAfterBackWall = false;
};

// A ball that lands or drops into a gutter starts its rolling loop; the back wall ends
// both rolling loops.
constexpr std::array<LaneSoundRule, 7> kLaneSounds{{
    {StepEventKind::BallLanded, {play(SoundRolling, Pan::Ball), play(SoundStartRolling, Pan::Ball)}},
    {StepEventKind::BallEnteredGutter, {play(SoundRollingGutter, Pan::GutterSide), play(SoundStartRolling, Pan::Ball)}},
    {StepEventKind::BallHitBackWall,
     {stop(SoundRolling), stop(SoundRollingGutter), play(SoundBackWall, Pan::Ball)}},
    {StepEventKind::BallHitPin, {play(SoundBallHitPin, Pan::Pins)}},
    {StepEventKind::PinHitWall, {play(SoundPinHitWall, Pan::Pins)}, true},
    {StepEventKind::PinLanded, {play(SoundPinLand, Pan::Pins)}},
    {StepEventKind::PinHitPin, {play(SoundPinHitPin, Pan::Pins, kClinkVolume)}},
}};
} // namespace

void playLaneSound(Audio& audio, const StepEvent& event)
{
    for (const LaneSoundRule& rule : kLaneSounds) {
        if (rule.kind != event.kind) continue;
        if (rule.silentAfterBackWall && event.ballAtBackWall) return;
        for (const SoundCall& c : rule.calls) {
            if (c.call == Call::Play) audio.playSound(c.sound, c.volume, panFor(c.pan, event));
            if (c.call == Call::Stop) audio.stopSound(c.sound);
        }
        return;
    }
}
