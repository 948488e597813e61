/*
 * Moves a decibel level towards ducked or full by a fixed step per frame, writes it out as gains,
 * and scales samples by them.
 */
#include "audio/ducking.h"

#include <algorithm>
#include <cmath>

#include "audio/decoder.h"

namespace {
// 10 dB over 0.06 * 44100 = 2646 frames is about 0.0038 dB a frame.
constexpr float kAttackDbPerFrame = -kDuckDepthDb / (kDuckAttackSeconds * kMixRate);
constexpr float kReleaseDbPerFrame = -kDuckDepthDb / (kDuckReleaseSeconds * kMixRate);
} // namespace

bool duckingGains(DuckingEnvelope& envelope, bool voiceSounding, float* gains, size_t frames)
{
    // The release is clamped to precisely 0, so the exact comparison works.
    if (!voiceSounding && envelope.levelDb == 0) {
        std::fill(gains, gains + frames, 1.0f);
        return true;
    }
    for (size_t i = 0; i < frames; ++i) {
        float& level = envelope.levelDb;
        level = voiceSounding ? std::max(kDuckDepthDb, level - kAttackDbPerFrame)
                              : std::min(0.0f, level + kReleaseDbPerFrame);
        gains[i] = std::pow(10.0f, level / 20.0f);
    }
    return false;
}

void applyDucking(int16_t* samples, size_t frames, const float* gains)
{
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < kMixChannels; ++c) {
            int16_t& sample = samples[i * kMixChannels + size_t(c)];
            // Gains from duckingGains never exceed 1, so the product fits 16 bits.
            sample = static_cast<int16_t>(std::lrint(float(sample) * gains[i]));
        }
    }
}
