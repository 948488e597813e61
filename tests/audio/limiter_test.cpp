// The mix's peak limiter on made-up signals: transparent under the ceiling, never
// over it, smooth on the way down, back to exactly 1 after the release, and blind to
// how the device cuts the mix into buffers.
#include "audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {
// Interleaved stereo noise up to `peak`, the right side a little quieter.
std::vector<int16_t> noise(size_t frames, int peak, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-peak, peak);
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 2 ? value(random) * 9 / 10 : value(random));
    return samples;
}

std::vector<int16_t> limited(std::vector<int16_t> samples, PeakLimiter limiter = makePeakLimiter())
{
    limitPeaks(limiter, samples.data(), samples.size() / 2);
    return samples;
}

// The output shifted back by the limiter's delay, so it lines up with the input.
std::vector<int16_t> realigned(const std::vector<int16_t>& out)
{
    const size_t delay = limiterDelayFrames(makePeakLimiter());
    return {out.begin() + static_cast<std::ptrdiff_t>(2 * delay), out.end()};
}

TEST(PeakLimiter, UnderTheCeilingEverySampleComesOutAsItWentInOnlyLater)
{
    const PeakLimiter limiter = makePeakLimiter();
    EXPECT_EQ(limiter.ceiling, 29204); // -1 dBFS, rounded down
    EXPECT_EQ(limiterDelayFrames(limiter), 65u);
    const std::vector<int16_t> in = noise(20000, limiter.ceiling, 1);
    const std::vector<int16_t> out = realigned(limited(in));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin()));
}

TEST(PeakLimiter, PeaksMeetTheCeilingSmoothlyAndTheGainComesBackToExactlyOne)
{
    // A quiet hum, and in the middle a burst at full scale: a sum that clipped.
    const size_t frames = 2 * 44100, burstAt = 10000, burstLength = 300;
    std::vector<int16_t> in(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const bool burst = i >= burstAt && i < burstAt + burstLength;
        const double value = burst ? (i % 2 ? 32767 : -32767) : 4000 * std::sin(2 * M_PI * 220 * double(i) / 44100);
        in[2 * i] = in[2 * i + 1] = static_cast<int16_t>(std::lrint(value));
    }
    PeakLimiter limiter = makePeakLimiter();
    std::vector<int16_t> out = in;
    limitPeaks(limiter, out.data(), frames);
    out = realigned(out);
    const int ceiling = limiter.ceiling;
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](int16_t v) { return std::abs(int(v)) <= ceiling; }));
    EXPECT_NEAR(-20 * std::log10(limiter.deepestGain), 20 * std::log10(32767.0 / ceiling), 0.01);
    // The hum just before the burst is already lowered, by less than the burst is:
    // the gain glides down over the look-ahead instead of jumping.
    auto gainAt = [&](size_t frame) { return double(out[2 * frame]) / double(in[2 * frame]); };
    const size_t before = burstAt - 30;
    EXPECT_LT(gainAt(before), 0.99);
    EXPECT_GT(gainAt(before), double(ceiling) / 32767);
    // A second after the burst the hum is bit for bit the input again.
    const size_t later = burstAt + 44100;
    EXPECT_TRUE(std::equal(out.begin() + 2 * later, out.end(), in.begin() + 2 * later));
}

TEST(PeakLimiter, TheSameMixGivesTheSameOutputHoweverItIsCutIntoBuffers)
{
    const std::vector<int16_t> in = noise(30000, 32767, 2);
    const std::vector<int16_t> whole = limited(in);
    std::vector<int16_t> pieces = in;
    PeakLimiter limiter = makePeakLimiter();
    std::mt19937 random(3);
    for (size_t at = 0; at < 30000;) {
        const size_t length = std::min<size_t>(30000 - at, 1 + random() % 700);
        limitPeaks(limiter, pieces.data() + 2 * at, length);
        at += length;
    }
    EXPECT_EQ(pieces, whole);
    const int ceiling = limiter.ceiling;
    EXPECT_TRUE(std::all_of(whole.begin(), whole.end(), [&](int16_t v) { return std::abs(int(v)) <= ceiling; }));
}
} // namespace
