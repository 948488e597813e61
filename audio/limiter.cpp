#include "audio/limiter.h"

#include <algorithm>
#include <cmath>

#include "audio/decoder.h"

namespace {
// Within this of 1 the released gain is 1: a third of the last step at full scale.
constexpr float kSnapToUnity = 1e-5f;

float gainNeeded(int ceiling, const int16_t* frame)
{
    int loudest = 0;
    for (int c = 0; c < kMixChannels; ++c) loudest = std::max(loudest, std::abs(int(frame[c])));
    return loudest <= ceiling ? 1.0f : float(ceiling) / float(loudest);
}
} // namespace

PeakLimiter makePeakLimiter(float ceilingDb, double lookAheadSeconds, double releaseSeconds)
{
    PeakLimiter limiter;
    limiter.ceiling = static_cast<int>(std::floor(32768.0 * std::pow(10.0, ceilingDb / 20.0)));
    limiter.ceiling = std::min(limiter.ceiling, 32767);
    limiter.window = std::max<size_t>(1, size_t(std::lround(lookAheadSeconds * kMixRate)));
    limiter.releaseKeep = static_cast<float>(std::exp(-1.0 / (releaseSeconds * kMixRate)));
    limiter.input.assign(limiter.window * kMixChannels, 0);
    limiter.need.assign(limiter.window, 1.0f);
    limiter.held.assign(limiter.window, 1.0f);
    return limiter;
}

size_t limiterDelayFrames(const PeakLimiter& limiter) { return limiter.window - 1; }

// Frame by frame: the newest frame's need joins the look-ahead; the least need over
// the look-ahead, let back up no faster than the release, is the held gain of the
// oldest frame still waiting; the gain that frame leaves with is the mean of the held
// gains over the look-ahead up to it. Every held gain in that mean already counts the
// frame's own need, so the mean never lets it through above the ceiling, and it glides
// down over the whole look-ahead instead of jumping.
void limitPeaks(PeakLimiter& limiter, int16_t* samples, size_t frames)
{
    const size_t window = limiter.window;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * kMixChannels;
        const size_t newest = limiter.pos;
        const size_t oldest = (newest + 1) % window;
        limiter.need[newest] = gainNeeded(limiter.ceiling, frame);
        const float least = *std::min_element(limiter.need.begin(), limiter.need.end());
        float released = 1.0f - (1.0f - limiter.rising) * limiter.releaseKeep;
        if (1.0f - released < kSnapToUnity) released = 1.0f;
        limiter.rising = std::min(least, released);
        limiter.held[newest] = limiter.rising;

        double sum = 0;
        for (float h : limiter.held) sum += h;
        const auto gain = static_cast<float>(sum / double(window));
        limiter.deepestGain = std::min(limiter.deepestGain, gain);

        // The frame that leaves is the oldest in the ring; the newest takes its place.
        int16_t leaving[kMixChannels];
        for (int c = 0; c < kMixChannels; ++c) {
            leaving[c] = window == 1 ? frame[c] : limiter.input[oldest * kMixChannels + size_t(c)];
            limiter.input[newest * kMixChannels + size_t(c)] = frame[c];
        }
        for (int c = 0; c < kMixChannels; ++c) {
            const long scaled = gain == 1.0f ? leaving[c] : std::lrint(float(leaving[c]) * gain);
            frame[c] = static_cast<int16_t>(std::clamp<long>(scaled, -limiter.ceiling, limiter.ceiling));
        }
        limiter.pos = oldest;
    }
}
