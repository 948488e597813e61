// The speech synthesiser's rate brought to the game's: a tone must keep its pitch and
// level, the length must scale by the rates, and what lies above the source's band
// must not fold back in.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/sound/dsp.h"

namespace {
dsp::Signal tone(double hz, int rate, double seconds)
{
    dsp::Signal s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

struct Case {
    int fromRate;
    double hz;
};

TEST(Resample, AToneKeepsItsPitchLevelAndDurationFromEverySpeechRate)
{
    for (const Case c : {Case{16000, 1000}, Case{16000, 6500}, Case{22050, 440}, Case{8000, 3000}, Case{48000, 12000}}) {
        SCOPED_TRACE(c.fromRate);
        const dsp::Signal in = tone(c.hz, c.fromRate, 1.0);
        const dsp::Signal out = dsp::resample(in, c.fromRate);
        EXPECT_NEAR(double(out.size()) / dsp::kRate, 1.0, 1.0 / c.fromRate);
        const std::vector<float> modes = dsp::strongestModes(out, 0, 1, 20);
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_NEAR(modes[0], c.hz, 2.0);
        // Away from the edges, where the kernel runs past the signal.
        const size_t edge = dsp::samplesFor(0.01);
        EXPECT_NEAR(dsp::rmsOf(out, edge, out.size() - edge), 0.5 / std::sqrt(2.0), 0.005);
    }
}

TEST(Resample, NothingAboveTheSourcesBandFoldsBack)
{
    // Just under 8 kHz at 16 kHz: a zero-stuffed or linearly interpolated signal would
    // carry images at 16 kHz minus the tone, around 8 kHz and up.
    const dsp::Signal out = dsp::resample(tone(7000, 16000, 1.0), 16000);
    EXPECT_LT(dsp::bandShare(out, 8500, 22000), 1e-4);
}
} // namespace
