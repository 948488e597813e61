// Every sound the art generator ships, decoded and measured: channels, length, level,
// a clean start, seamless loops, and the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/decoder.h"
#include "support/temp_folder.h"
#include "tools/assetgen/sound/dsp.h"
#include "tools/assetgen/sound/sounds.h"

namespace fs = std::filesystem;

namespace {
const fs::path kGame = KEGRUSH_GAME_DIR;

struct Expected {
    const char* file;  // as the load list spells it
    int channels;
    double minSeconds, maxSeconds;
    bool loops;
};

// The load list's 45 files: effects, voice lines, the title music, five tunes and the
// celebrations' stings.
const Expected kSounds[] = {
    {"data/sound/rolling.mp3", 1, 1.5, 3.0, true},
    {"data/sound/BackWall.mp3", 1, 0.3, 1.2, false},
    {"data/sound/StartRolling.mp3", 1, 0.15, 0.8, false},
    {"data/sound/RollingGutter.mp3", 1, 1.5, 3.0, true},
    {"data/sound/Step.mp3", 1, 0.1, 0.5, false},
    {"data/sound/09 if you please.wma", 2, 50, 70, true},
    {"Tunes/Song04-1.wma", 2, 60, 120, false},
    {"Tunes/Song05-1.wma", 2, 60, 120, false},
    {"Tunes/Song06-1.wma", 2, 60, 120, false},
    {"Tunes/Song07-1.wma", 2, 60, 120, false},
    {"Tunes/Song08-1.wma", 2, 60, 120, false},
    {"data/sound/PinHitPin.mp3", 1, 0.08, 0.5, false},
    {"data/sound/PinLand.mp3", 1, 0.1, 0.6, false},
    {"data/sound/PinHitWall.mp3", 1, 0.08, 0.6, false},
    {"data/sound/BallHitPin.mp3", 1, 0.1, 0.7, false},
    {"data/sound/vocals/Excitement0.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/Excitement1.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/Excitement2.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/Excitement3.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/Excitement4.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/Excitement5.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/LetDown0.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/LetDown1.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/LetDown2.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/LetDown3.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/LetDown4.mp3", 1, 0.8, 4.0, false},
    {"data/sound/vocals/LetDown5.mp3", 1, 0.8, 4.0, false},
    {"data/sound/ButtonPicked.wav", 1, 0.03, 0.3, false},
    {"data/sound/ButtonOver.wav", 1, 0.02, 0.2, false},
    {"data/sound/BallReturnClick.mp3", 1, 0.1, 0.8, false},
    {"data/sound/BallReturnSpit.mp3", 1, 0.6, 1.6, false},
    {"data/sound/PinSweeperDown.mp3", 1, 0.4, 1.0, false},
    {"data/sound/PinSweeperBack.mp3", 1, 1.4, 2.2, false},
    {"data/sound/PinSweeperForward.mp3", 1, 1.0, 1.8, false},
    {"data/sound/vocals/Endgame0.mp3", 1, 1.0, 5.0, false},
    {"data/sound/vocals/Endgame1.mp3", 1, 1.0, 5.0, false},
    {"data/sound/vocals/Endgame2.mp3", 1, 1.0, 5.0, false},
    {"data/sound/vocals/Endgame3.mp3", 1, 1.0, 5.0, false},
    {"data/sound/StingStrike.mp3", 1, 0.3, 1.0, false},
    {"data/sound/StingSpare.mp3", 1, 0.3, 1.0, false},
    {"data/sound/StingSplit.mp3", 1, 0.3, 1.0, false},
    {"data/sound/StingGutter.mp3", 1, 0.3, 1.0, false},
    {"data/sound/StingTurkey.mp3", 1, 0.3, 1.0, false},
    {"data/sound/StingGameOver.mp3", 1, 0.3, 1.0, false},
    {"data/sound/StingHighScore.mp3", 1, 0.3, 1.0, false},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

std::vector<Expected> loopingSounds()
{
    std::vector<Expected> loops;
    std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(loops), [](const Expected& e) { return e.loops; });
    return loops;
}

std::string testName(const testing::TestParamInfo<Expected>& param)
{
    std::string name = fs::path(param.param.file).stem().string();
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

constexpr int kRate = 44100;
constexpr int kAudible = 328;  // -40 dBFS

// Decoded by the game's own backend: stereo at the mixer's rate, whatever the file
// holds; the file's own layout is kept beside it.
struct Decoded {
    int sourceChannels = 0;
    int sourceRate = 0;
    int channels = kMixChannels;
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / kMixChannels; }
};

Decoded decode(const fs::path& file)
{
    std::string error;
    auto sound = decodeSoundFile(file, &error);
    EXPECT_TRUE(sound) << file << ": " << error;
    if (!sound) return {};
    return {sound->sourceChannels, sound->sourceRate, kMixChannels, std::move(sound->samples)};
}

int peakOf(const Decoded& pcm)
{
    int peak = 0;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

size_t firstAudibleFrame(const Decoded& pcm)
{
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        if (std::abs(int(pcm.samples[i])) >= kAudible) return i / static_cast<size_t>(pcm.channels);
    return pcm.frames();
}

double rmsOf(const Decoded& pcm, size_t fromFrame, size_t toFrame)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = fromFrame * pcm.channels; i < toFrame * pcm.channels && i < pcm.samples.size(); ++i, ++count)
        sum += double(pcm.samples[i]) * pcm.samples[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// The step from one sample to the next that only 1 % of the sound's own steps exceed.
int typicalLargeStep(const Decoded& pcm, int channel)
{
    std::vector<int> steps;
    for (size_t i = 1; i < pcm.frames(); ++i) {
        size_t at = i * pcm.channels + channel;
        steps.push_back(std::abs(pcm.samples[at] - pcm.samples[at - pcm.channels]));
    }
    auto nth = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), nth, steps.end());
    return *nth;
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class GeneratedSound : public testing::TestWithParam<Expected> {};

TEST_P(GeneratedSound, DecodesWithItsLayoutLengthLevelAndACleanStart)
{
    const Expected& e = GetParam();
    const fs::path file = kGame / e.file;
    ASSERT_TRUE(fs::exists(file)) << file;
    Decoded pcm = decode(file);
    ASSERT_GT(pcm.frames(), 0u);
    EXPECT_EQ(pcm.sourceRate, kRate);
    EXPECT_EQ(pcm.sourceChannels, e.channels);
    const double seconds = double(pcm.frames()) / kMixRate;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    const int peak = peakOf(pcm);
    EXPECT_LT(peak, 32767) << "clips";
    EXPECT_GT(peak, 3000) << "far too quiet";
    EXPECT_LE(firstAudibleFrame(pcm), size_t(kRate / 100)) << "silence before the attack";
}

INSTANTIATE_TEST_SUITE_P(LoadList, GeneratedSound, testing::ValuesIn(kSounds), testName);

TEST(GeneratedSounds, TheStingsLeaveHeadroomForTheLaneAndTheVoice)
{
    for (const Expected& e : kSounds) {
        if (std::string(e.file).find("/Sting") == std::string::npos) continue;
        const double peakDb = 20 * std::log10(peakOf(decode(kGame / e.file)) / 32768.0);
        EXPECT_NEAR(peakDb, -9.0, 1.0) << e.file;
    }
}

class LoopingSound : public testing::TestWithParam<Expected> {};

TEST_P(LoopingSound, JoinsWithoutAStep)
{
    const Expected& e = GetParam();
    Decoded pcm = decode(kGame / e.file);
    ASSERT_GT(pcm.frames(), size_t(kRate));
    for (int c = 0; c < pcm.channels; ++c) {
        int last = pcm.samples[(pcm.frames() - 1) * pcm.channels + c];
        int first = pcm.samples[c];
        EXPECT_LE(std::abs(last - first), typicalLargeStep(pcm, c)) << "channel " << c;
    }
    if (pcm.sourceChannels == 1) {
        // A steady rumble: the level at the end and at the start of the loop match.
        const size_t window = kRate / 20;
        double head = rmsOf(pcm, 0, window), tail = rmsOf(pcm, pcm.frames() - window, pcm.frames());
        EXPECT_LT(std::abs(20 * std::log10(head / tail)), 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(LoadList, LoopingSound, testing::ValuesIn(loopingSounds()), testName);

TEST(GeneratedSounds, TheTunesAreDifferentPieces)
{
    // Different lengths (tempo and form) and different sounds at the same moment.
    std::vector<Decoded> tunes;
    for (int i = 4; i <= 8; ++i) tunes.push_back(decode(kGame / "Tunes" / ("Song0" + std::to_string(i) + "-1.wma")));
    for (size_t a = 0; a < tunes.size(); ++a)
        for (size_t b = a + 1; b < tunes.size(); ++b) {
            EXPECT_NE(tunes[a].frames() / kRate, tunes[b].frames() / kRate) << a << " and " << b;
            const size_t from = 20 * kRate, to = 30 * kRate;
            double dot = 0, na = 0, nb = 0;
            for (size_t i = from * 2; i < to * 2; ++i) {
                dot += double(tunes[a].samples[i]) * tunes[b].samples[i];
                na += double(tunes[a].samples[i]) * tunes[a].samples[i];
                nb += double(tunes[b].samples[i]) * tunes[b].samples[i];
            }
            EXPECT_LT(std::abs(dot) / std::sqrt(na * nb), 0.3) << a << " and " << b;
        }
}

double dbfs(double rms) { return 20 * std::log10(rms / 32768); }

TEST(GeneratedSounds, VoiceLinesAreOneLoudnessAboveTheImpactsAndUnderTheCeiling)
{
    const char* impacts[] = {"BallHitPin", "PinHitPin", "PinLand", "PinHitWall", "BackWall"};
    double loudestImpact = -100;
    for (const char* name : impacts) {
        Decoded pcm = decode(kGame / "data/sound" / (std::string(name) + ".mp3"));
        loudestImpact = std::max(loudestImpact, dbfs(rmsOf(pcm, 0, pcm.frames())));
    }
    double quietest = 0, loudest = -100;
    for (const Expected& e : kSounds) {
        if (std::string(e.file).find("/vocals/") == std::string::npos) continue;
        SCOPED_TRACE(e.file);
        Decoded pcm = decode(kGame / e.file);
        const double rms = dbfs(rmsOf(pcm, 0, pcm.frames()));
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
        // The limiter's ceiling is -1.5 dBFS; the MP3 encoder adds a little.
        EXPECT_LT(dbfs(peakOf(pcm)), -0.5);
    }
    EXPECT_GT(quietest, loudestImpact + 1.0);
    EXPECT_LT(loudest - quietest, 2.5) << "the lines are not brought to one loudness";
}

TEST(GeneratedSounds, AreTheSameBytesOnEveryRun)
{
    TempFolder again;
    ASSERT_TRUE(generateSounds(again.path()));
    for (const Expected& e : kSounds) {
        ASSERT_TRUE(fs::exists(again.path() / e.file)) << e.file;
        EXPECT_EQ(bytesOf(again.path() / e.file), bytesOf(kGame / e.file)) << e.file << " differs between runs";
    }
}
} // namespace

namespace {
dsp::Signal monoOf(const fs::path& file)
{
    const Decoded pcm = decode(file);
    dsp::Signal s(pcm.frames());
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(pcm.samples[2 * i]) / 32768.0f;
    return s;
}

// A harmonic series has its modes at whole-number ratios; a struck pin does not.
// Ratios under 1.5 are two modes side by side, not a series.
bool nearAWholeRatio(float low, float high)
{
    const float ratio = high / low;
    return ratio >= 1.5f && std::abs(ratio - std::round(ratio)) < 0.1f;
}

// The lane's sounds, which pile up when a rack falls: each mastered with headroom and
// without the sub-bass that only adds to the peaks.
TEST(GeneratedSounds, TheLanesSoundsKeepHeadroomAndCarryNoSubBass)
{
    for (const char* name :
         {"BallHitPin", "PinHitPin", "PinLand", "PinHitWall", "BackWall", "StartRolling", "rolling", "RollingGutter"}) {
        SCOPED_TRACE(name);
        const dsp::Signal s = monoOf(kGame / "data/sound" / (std::string(name) + ".mp3"));
        const double peakDb = 20 * std::log10(dsp::peakOf(s));
        EXPECT_LT(peakDb, -8.0);
        EXPECT_GT(peakDb, -12.0);
        EXPECT_LT(dsp::bandShare(s, 0, 50), 0.05f);
    }
}

TEST(GeneratedSounds, PinsCrackBroadbandThenRingInInharmonicModesOverAWoodenBody)
{
    for (const char* name : {"BallHitPin", "PinHitPin"}) {
        SCOPED_TRACE(name);
        const dsp::Signal s = monoOf(kGame / "data/sound" / (std::string(name) + ".mp3"));
        EXPECT_GE(dsp::attackShare(s, 2000, 0.02), 0.25f) << "no crack in the first 20 ms";
        const std::vector<float> modes = dsp::strongestModes(s, dsp::samplesFor(0.005), 4, 800);
        ASSERT_EQ(modes.size(), 4u);
        for (float a : modes)
            for (float b : modes) EXPECT_FALSE(a < b && nearAWholeRatio(a, b)) << a << " Hz and " << b << " Hz";
        // The body: some energy in the wood's and the deck's low modes.
        EXPECT_GT(dsp::bandShare(s, 100, 600), 0.03f);
    }
}

TEST(GeneratedSounds, AFallingOrAKickedPinCracksToo)
{
    for (const char* name : {"PinLand", "PinHitWall"}) {
        const dsp::Signal s = monoOf(kGame / "data/sound" / (std::string(name) + ".mp3"));
        EXPECT_GE(dsp::attackShare(s, 2000, 0.02), 0.25f) << name << ": a thud, no crack";
        EXPECT_GT(dsp::bandShare(s, 0, 600), 0.2f) << name << ": the deck or the panel under the crack is gone";
    }
}

TEST(GeneratedSounds, TheRollingBallRoarsInTheMidRangeAndStillRumbles)
{
    const dsp::Signal s = monoOf(kGame / "data/sound/rolling.mp3");
    EXPECT_GE(dsp::bandShare(s, 300, 2000), 0.1f) << "nothing a small speaker can play";
    EXPECT_GE(dsp::bandShare(s, 0, 200), 0.5f) << "no longer a rumble";
}
} // namespace

namespace {
// The music, as the game decodes it: both sides summed.
dsp::Signal mixOf(const fs::path& file)
{
    const Decoded pcm = decode(file);
    dsp::Signal s(pcm.frames());
    for (size_t i = 0; i < s.size(); ++i) s[i] = (float(pcm.samples[2 * i]) + float(pcm.samples[2 * i + 1])) / 65536.0f;
    return s;
}

double windowDb(const dsp::Signal& s, size_t from, size_t length) { return 20 * std::log10(std::max(dsp::rmsOf(s, from, from + length), 1e-9f)); }

// The share of a whole tune's energy between loHz and hiHz: a second in every four.
float tuneBandShare(const dsp::Signal& s, float loHz, float hiHz)
{
    const size_t chunk = size_t(kRate);
    double band = 0, total = 0;
    for (size_t from = 0; from + chunk <= s.size(); from += 4 * chunk) {
        const dsp::Signal part(s.begin() + std::ptrdiff_t(from), s.begin() + std::ptrdiff_t(from + chunk));
        const double energy = double(dsp::rmsOf(part)) * dsp::rmsOf(part);
        band += energy * dsp::bandShare(part, loHz, hiHz);
        total += energy;
    }
    return total > 0 ? float(band / total) : 0.0f;
}

struct DemoTune {
    const char* file;
    int tonic;  // pitch class of the key: 0 is C
};
const DemoTune kDemoTunes[] = {
    {"Tunes/Song04-1.wma", 9}, {"Tunes/Song05-1.wma", 4}, {"Tunes/Song06-1.wma", 0},
    {"Tunes/Song07-1.wma", 5}, {"Tunes/Song08-1.wma", 11},
};

int pitchClassOf(float hz) { return ((int(std::lround(12 * std::log2(hz / 440.0f))) + 9) % 12 + 12) % 12; }

TEST(GeneratedSounds, TheTunesLeadsAndSnareCarryInThePresenceBand)
{
    for (const DemoTune& tune : kDemoTunes) {
        const dsp::Signal s = mixOf(kGame / tune.file);
        EXPECT_GE(tuneBandShare(s, 2000, 6000), 0.03f) << tune.file << ": a dull mix";
        EXPECT_LE(tuneBandShare(s, 0, 250), 0.75f) << tune.file << ": the bass drowns the band";
    }
}

TEST(GeneratedSounds, TheTunesEndOnTheTonicHeldAndLetRingNotOnAFade)
{
    // A fifth of a second: long enough to even out the leads' vibrato and tremolo.
    const size_t window = kRate / 5;
    for (const DemoTune& tune : kDemoTunes) {
        SCOPED_TRACE(tune.file);
        const dsp::Signal s = mixOf(kGame / tune.file);
        // Back from the end for as long as the level keeps rising: the ring, the held
        // chord, and its attack, where the band came in on the last downbeat.
        size_t hit = s.size() / window * window - window;
        while (hit >= window && windowDb(s, hit - window, window) > windowDb(s, hit, window) - 1) hit -= window;
        const double hitDb = windowDb(s, hit, window);
        EXPECT_GT(hitDb, windowDb(s, 0, s.size()) - 3) << "the ending is not a full-band chord";
        EXPECT_GT(double(s.size() - hit) / kRate, 2.5) << "cut, not let ring";
        for (size_t at = hit; at < hit + size_t(kRate); at += window) EXPECT_GT(windowDb(s, at, window), hitDb - 9) << "not held";
        EXPECT_LT(windowDb(s, s.size() - window, window), -45) << "the file ends before the ring does";
        // What rings is the tonic: it is among the strongest notes of the chord's last
        // two seconds, when nothing but the chord sounds.
        const dsp::Signal ring(s.end() - std::ptrdiff_t(kRate * 2), s.end() - std::ptrdiff_t(kRate));
        std::vector<int> classes;
        for (float hz : dsp::strongestModes(ring, 0, 6, 60)) classes.push_back(pitchClassOf(hz));
        EXPECT_NE(std::find(classes.begin(), classes.end(), tune.tonic), classes.end()) << testing::PrintToString(classes);
    }
}

TEST(GeneratedSounds, TheTitleLoopsThroughADrumPickupNotAHole)
{
    const dsp::Signal s = mixOf(kGame / "data/sound/09 if you please.wma");
    const double loopDb = windowDb(s, 0, s.size());
    // The last beat at 100 bpm, in 50 ms windows, up to the codec's last frame (which
    // the decoder fades out itself), then the first beat of bar one.
    const size_t window = kRate / 20, beat = size_t(0.6 * kRate), lastFrame = 2304;
    for (size_t at = s.size() - beat; at + window <= s.size() - lastFrame; at += window)
        EXPECT_GT(windowDb(s, at, window), loopDb - 15) << "a hole " << double(s.size() - at) / kRate << " s before the seam";
    for (size_t at = 0; at < beat; at += window) EXPECT_GT(windowDb(s, at, window), loopDb - 10);
}
} // namespace
