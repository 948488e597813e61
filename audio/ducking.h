#pragma once
#include <cstddef>
#include <cstdint>

// While a voice line plays, the music and every other effect step down so the line
// is heard over the machinery: about 10 dB, reached in 60 ms once the line starts,
// and back to full over 400 ms after it ends. The level moves in a straight line in
// decibels, which the ear hears as an even fade; it depends on nothing but the frames
// mixed, so the same sounds give the same output on every run.
inline constexpr float kDuckDepthDb = -10.0f;
inline constexpr float kDuckAttackSeconds = 0.06f;
inline constexpr float kDuckReleaseSeconds = 0.4f;

struct DuckingEnvelope {
    float levelDb = 0; // 0 is full level, kDuckDepthDb fully ducked
};

// The gain of each of the next `frames` output frames, while a voice line sounds or
// not. Returns true when every one of them is exactly 1 (nothing to duck).
bool duckingGains(DuckingEnvelope& envelope, bool voiceSounding, float* gains, size_t frames);

// Interleaved stereo samples times one gain per frame, rounded to the nearest step.
void applyDucking(int16_t* samples, size_t frames, const float* gains);
