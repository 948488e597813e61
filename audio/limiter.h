#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The last stage of the mix: a look-ahead peak limiter that keeps the output a decibel
// under full scale when many sounds land together (a full rack falling, a voice line
// over the sweeper), where a plain sum would clip. It sees each peak coming, lowers
// the gain smoothly over the look-ahead so the peak just meets the ceiling, and lets
// it back up over the release. Below the ceiling it is transparent: the gain is exactly
// 1 and every sample comes out as it went in, only later by the look-ahead. Both
// channels share one gain, so the stereo image stays put. Nothing but the samples fed
// in decides the gain, so the same mix gives the same output on every run, however
// the device cuts it into buffers.
inline constexpr float kMixCeilingDb = -1.0f;
inline constexpr double kLimiterLookAheadSeconds = 0.0015;
inline constexpr double kLimiterReleaseSeconds = 0.08;

struct PeakLimiter {
    int ceiling = 32767;   // the largest sample value that comes out
    size_t window = 1;     // frames of look-ahead; the output is window - 1 frames late
    float releaseKeep = 0; // how much of the gain's distance below 1 remains after a frame

    // Rings over the last `window` frames, all indexed by `pos`.
    std::vector<int16_t> input; // interleaved stereo
    std::vector<float> need;    // the gain each of those frames needs
    std::vector<float> held;    // the gain the release lets each have
    size_t pos = 0;
    float rising = 1.0f;

    float deepestGain = 1.0f; // since the start, for measurements
};

PeakLimiter makePeakLimiter(float ceilingDb = kMixCeilingDb, double lookAheadSeconds = kLimiterLookAheadSeconds,
                            double releaseSeconds = kLimiterReleaseSeconds);

// The frames by which the output trails the input.
size_t limiterDelayFrames(const PeakLimiter& limiter);

// Limits `frames` interleaved stereo frames in place: what comes out is the input of
// limiterDelayFrames earlier, no sample above the ceiling.
void limitPeaks(PeakLimiter& limiter, int16_t* samples, size_t frames);
