// The real mixer, listened to through SDL's disk driver: what comes out of the
// device file is analysed sample by sample.
#include "audio/mixer_audio.h"
#include "audio/playlist.h"
#include "audio/sound_bank.h"
#include "audio/voice_lines.h"
#include "disk_output.h"
#include "wav_fixture.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
const std::filesystem::path kAudio = std::filesystem::path(KEGRUSH_TESTDATA) / "audio";

// Runs of non-silent output, each with the median level of both sides.
struct Burst {
    size_t frames;
    int left;
    int right;
};

std::vector<Burst> burstsOf(const std::vector<int16_t>& samples)
{
    std::vector<Burst> bursts;
    std::vector<int> left, right;
    auto close = [&] {
        if (left.empty()) return;
        std::nth_element(left.begin(), left.begin() + left.size() / 2, left.end());
        std::nth_element(right.begin(), right.begin() + right.size() / 2, right.end());
        bursts.push_back({left.size(), left[left.size() / 2], right[right.size() / 2]});
        left.clear();
        right.clear();
    };
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0) {
            close();
            continue;
        }
        left.push_back(samples[i]);
        right.push_back(samples[i + 1]);
    }
    close();
    return bursts;
}

std::vector<Step> nonSilentSteps(const std::vector<int16_t>& samples, size_t shortest)
{
    std::vector<Step> steps = stepsOf(samples, 0, shortest);
    while (!steps.empty() && steps.front().level == 0) steps.erase(steps.begin());
    while (!steps.empty() && steps.back().level == 0) steps.pop_back();
    return steps;
}

TEST(Mixer, PanPicksTheSidesAndTheLevelFollowsTheVolume)
{
    DiskOutput output;
    writeLevelWav(output.folder() / "data/sound/PinLand.wav", 8000, 2205);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    // Missing files still take their indices, so the sound lands at 12.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(audio->loadSound(".\\data\\sound\\missing" + std::to_string(i) + ".mp3", SoundKind::Sample, 1, 0), 0u);
    }
    EXPECT_EQ(audio->loadSound(".\\DATA\\Sound\\pinland.WAV", SoundKind::Sample, 10, kSampleOverPos), 13u);
    EXPECT_EQ(audio->soundBankCount(), 13);

    struct Play {
        int volume, pan;
        int left, right;
    };
    // Volume 30 is 38/128 of full in the mixer's steps; pan 50 halves the left side.
    const Play plays[] = {
        {100, 100, 0, 8000}, {30, 100, 0, 2375}, {30, 500, 0, 2375},
        {-1, -100, 8000, 0}, {100, 0, 8000, 8000}, {100, 50, 4016, 8000},
    };
    for (const Play& play : plays) {
        audio->playSound(12, play.volume, play.pan);
        ASSERT_TRUE(DiskOutput::waitUntil([&] { return audio->voicesPlaying() == 0; }));
        output.waitFrames(4096);
    }
    audio.reset();

    std::vector<Burst> bursts = burstsOf(output.samples());
    ASSERT_EQ(bursts.size(), std::size(plays));
    for (size_t i = 0; i < bursts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bursts[i].frames, 2205u);
        EXPECT_NEAR(bursts[i].left, plays[i].left, 40);
        EXPECT_NEAR(bursts[i].right, plays[i].right, 40);
    }
    // Fully right leaves exactly nothing on the left.
    EXPECT_EQ(bursts[0].left, 0);
}

TEST(Mixer, PlaybacksStopAtTheSampleLimitAndTheNewestReplaceTheOldest)
{
    // In real time, so a busy machine cannot stretch the 0.2 s gaps past the second
    // the first playbacks last.
    DiskOutput output(-1);
    writeLevelWav(output.folder() / "hit.wav", 1000, 44100); // one second
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    ASSERT_NE(audio->loadSound("hit.wav", SoundKind::Sample, 25, kSampleOverPos), 0u);
    ASSERT_NE(audio->loadSound("other.wav", SoundKind::Sample, 1, 0), 1u);

    // 20 at once, 5 more 0.2 s later (25 busy), 5 more 0.2 s after that: these must
    // cut off five of the first 20, not the five that started later.
    auto play = [&](int times) {
        for (int i = 0; i < times; ++i) {
            audio->playSound(0, -1, 0);
            EXPECT_LE(audio->voicesPlaying(), 25);
        }
    };
    play(20);
    output.waitFrames(8820);
    play(5);
    output.waitFrames(8820);
    play(5);
    EXPECT_EQ(audio->voicesPlaying(), 25);
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return audio->voicesPlaying() == 0; }));
    audio.reset();

    std::vector<int16_t> samples = output.samples();
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), 25000);
    std::vector<int> levels;
    for (const Step& step : nonSilentSteps(samples, 2048)) levels.push_back(step.level);
    // 20, then 25; when the first second ends 15 of the first 20 stop (10 left: the
    // middle five and the newest five), then the middle five, then the newest.
    EXPECT_EQ(levels, (std::vector<int>{20000, 25000, 10000, 5000}));
}

TEST(Mixer, EffectsThatSumPastFullScaleComeOutAtTheCeilingAndOneAloneUntouched)
{
    DiskOutput output;
    writeLevelWav(output.folder() / "hit.wav", 20000, 8820);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    ASSERT_NE(audio->loadSound("hit.wav", SoundKind::Sample, 2, kSampleOverPos), 0u);
    audio->playSound(0, -1, 0);
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return audio->voicesPlaying() == 0; }));
    output.waitFrames(4096);
    audio->playSound(0, -1, 0);
    audio->playSound(0, -1, 0);
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return audio->voicesPlaying() == 0; }));
    output.waitFrames(4096);
    audio.reset();

    const int ceiling = makePeakLimiter().ceiling;
    std::vector<int> levels;
    for (const Step& step : nonSilentSteps(output.samples(), 2048)) levels.push_back(step.level);
    // Two playbacks may start a buffer apart; wherever they overlap they meet the ceiling.
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels.front(), 20000);
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), ceiling);
    const std::vector<int16_t> samples = output.samples();
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), ceiling);
}

TEST(Mixer, LoopingSampleSoundsUntilStopSoundStopsEveryPlayback)
{
    DiskOutput output;
    writeLevelWav(output.folder() / "rolling.wav", 2000, 2205); // 50 ms
    writeLevelWav(output.folder() / "once.wav", 2000, 2205);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    ASSERT_EQ(audio->loadSound("rolling.wav", SoundKind::Sample, 3, kSampleLoop), 1u);
    ASSERT_EQ(audio->loadSound("once.wav", SoundKind::Sample, 3, kSampleOverPos), 2u);

    for (int i = 0; i < 3; ++i) audio->playSound(0, -1, 0);
    audio->playSound(1, -1, 0); // plays once and ends by itself
    output.waitFrames(22050);   // ten lengths of the sample
    EXPECT_EQ(audio->voicesPlaying(), 3);
    audio->stopSound(0);
    EXPECT_EQ(audio->voicesPlaying(), 0);
    output.waitFrames(4410);
    audio.reset();

    std::vector<Step> steps = nonSilentSteps(output.samples(), 1024);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].level, 8000); // the three loops and the single play
    EXPECT_EQ(steps[0].frames, 2205u);
    EXPECT_EQ(steps[1].level, 6000); // no gap where the loops wrap
    EXPECT_GE(steps[1].frames, 18000u);
}

TEST(Mixer, StreamPlaysToItsEndThenReportsNotPlayingAndCanLoop)
{
    DiskOutput output;
    writeLevelWav(output.folder() / "Tunes/tune.wav", 3000, 8820, 2); // 0.2 s
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    const SoundHandle tune = audio->loadSound(".\\tunes\\TUNE.wav", SoundKind::Stream, 1, kSampleLoop);
    ASSERT_NE(tune, 0u);
    EXPECT_FALSE(audio->isStreamPlaying(tune));

    audio->setStreamVolume(tune, 50);
    audio->playStream(tune, false);
    EXPECT_TRUE(audio->isStreamPlaying(tune));
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return !audio->isStreamPlaying(tune); }));
    output.waitFrames(4096);
    // Played again after its end, it starts from the top.
    audio->playStream(tune, false);
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return !audio->isStreamPlaying(tune); }));
    output.waitFrames(4096);
    // Looped it goes on until stopped; rewound, it starts again from 0.
    audio->setStreamVolume(tune, 100);
    audio->playStream(tune, true);
    output.waitFrames(44100);
    EXPECT_TRUE(audio->isStreamPlaying(tune));
    audio->stopStream(tune);
    EXPECT_FALSE(audio->isStreamPlaying(tune));
    audio->rewindStream(tune);
    output.waitFrames(4096);
    audio->freeStream(tune);
    audio->playStream(tune, false); // freed: nothing
    EXPECT_FALSE(audio->isStreamPlaying(tune));
    output.waitFrames(4096);
    audio.reset();

    std::vector<Burst> bursts = burstsOf(output.samples());
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(bursts[0].frames, 8820u);
    EXPECT_EQ(bursts[0].left, 1500);
    EXPECT_EQ(bursts[1].frames, 8820u);
    EXPECT_EQ(bursts[2].left, 3000);
    EXPECT_GE(bursts[2].frames, 5u * 8820u);
}

TEST(Mixer, WmaStreamIsDecodedWhilePlayingAndEnds)
{
    // Paced at a few times real time: a device running flat out could write more
    // than a second tune's worth while a busy machine keeps this thread waiting.
    DiskOutput output;
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    const SoundHandle tune = audio->loadSound((kAudio / "wma/silence-1.wma").string(), SoundKind::Stream, 1, 0);
    ASSERT_NE(tune, 0u);
    const size_t start = output.framesWritten();
    audio->playStream(tune, false);
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return !audio->isStreamPlaying(tune); }));
    const size_t played = output.framesWritten() - start;
    // 3.712 s at 44100 Hz at least. The free-running disk device goes on writing
    // silence between the end and the poll that sees it, so only the lower bound is
    // exact; the upper one only says the end was noticed at all.
    EXPECT_GE(double(played), 163704.0 - 8192.0);
    EXPECT_LT(double(played), 2 * 163704.0);
}

TEST(Mixer, RefusedFilesLeaveSilentEntriesAtTheirIndices)
{
    DiskOutput output(0);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    struct Load {
        const char* file;
        SoundKind kind;
        bool loads;
    };
    const Load loads[] = {
        {"wav/segfault.wav", SoundKind::Sample, false},    {"mp3/bladeenc.mp3", SoundKind::Sample, true},
        {"wav/alaw.wav", SoundKind::Sample, false},        {"wma/lossless.wma", SoundKind::Stream, false},
        {"mp3/incomplete.mp3", SoundKind::Sample, false},  {"wma/xmp_data.wma", SoundKind::Stream, true},
        {"wav/zero-size-chunk.wav", SoundKind::Sample, false}, {"wav/coin.wav", SoundKind::Sample, true},
    };
    for (size_t i = 0; i < std::size(loads); ++i) {
        const SoundHandle handle = audio->loadSound((kAudio / loads[i].file).string(), loads[i].kind, 2, 0);
        EXPECT_EQ(handle, loads[i].loads ? SoundHandle(i + 1) : 0u) << loads[i].file;
    }
    EXPECT_EQ(audio->soundBankCount(), int(std::size(loads)));
    for (int index : {0, 2, 3, 4, 5, 6}) audio->playSound(index, -1, 0);
    EXPECT_EQ(audio->voicesPlaying(), 0);
    audio->playSound(7, -1, 0);
    EXPECT_EQ(audio->voicesPlaying(), 1);
    audio->playSound(99, -1, 0); // past the bank: ignored
    audio->stopSound(-1);
}

TEST(Mixer, AnEffectLongerThanTheLimitStaysSilentAtItsIndexWithItsReason)
{
    DiskOutput output(0);
    // Two minutes at 100 Hz: 24 KB on disk, 21 MB if it were decoded whole.
    writeWav(output.folder() / "data/sound/ButtonPicked.wav", 100, 1, std::vector<int16_t>(12000, 1000));
    writeLevelWav(output.folder() / "data/sound/ButtonOver.wav", 1000, 44100); // long enough to be still playing when counted on a busy machine
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio->loadSound(".\\data\\sound\\ButtonPicked.wav", SoundKind::Sample, 1, kSampleOverPos), 0u);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "kegrush: sound \".\\data\\sound\\ButtonPicked.wav\" stays silent: longer than 30 s, the most "
                    "an effect may last\n");
    EXPECT_EQ(audio->loadSound(".\\data\\sound\\ButtonOver.wav", SoundKind::Sample, 1, kSampleOverPos), 2u);
    audio->playSound(0, -1, 0);
    EXPECT_EQ(audio->voicesPlaying(), 0);
    audio->playSound(1, -1, 0);
    EXPECT_EQ(audio->voicesPlaying(), 1);
}

TEST(Mixer, StartupListLoadsThroughTheResolverAndStartsTheTitleMusic)
{
    DiskOutput output;
    writeLevelWav(output.folder() / "Data/SOUND/PINLAND.mp3", 1000, 4410);
    writeLevelWav(output.folder() / "Data/SOUND/09 If You Please.wma", 500, 44100, 2);
    writeLevelWav(output.folder() / "Tunes/song04-1.WMA", 500, 4410, 2);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    MusicState music;
    loadStartupSounds(*audio, music);
    EXPECT_EQ(audio->soundBankCount(), SoundBankStartupCount);
    EXPECT_EQ(music.titleMusic, SoundHandle(SoundTitleMusic + 1));
    EXPECT_EQ(music.musicStreams[0], SoundHandle(SoundFirstTune + 1));
    EXPECT_EQ(music.musicStreams[1], 0u);

    startTitleMusic(*audio, music, 3);
    EXPECT_TRUE(audio->isStreamPlaying(music.titleMusic));
    audio->playSound(SoundTitleMusic, -1, 0); // a stream is not played as a sample
    EXPECT_EQ(audio->voicesPlaying(), 0);
    output.waitFrames(8192);
    audio->playSound(SoundPinLand, -1, 0);
    EXPECT_EQ(audio->voicesPlaying(), 1);
    output.waitFrames(8192);
    audio.reset();

    std::vector<Step> steps = nonSilentSteps(output.samples(), 1024);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].level, 300); // the title music at 60
    EXPECT_EQ(steps[1].level, 1300);
    EXPECT_EQ(steps[2].level, 300);
}

TEST(Mixer, AVoiceLineDucksTheMusicAndEveryOtherEffectThenTheyRiseBackEvenly)
{
    DiskOutput output;
    // The effect loops 300 frames, shorter than a device buffer, so the mixer hands it
    // to its effects in pieces; the line is half a second at 1000.
    writeLevelWav(output.folder() / "effect.wav", 6000, 300);
    writeLevelWav(output.folder() / "line.wav", 1000, 22050);
    writeLevelWav(output.folder() / "Tunes/tune.wav", 4000, 44100, 2);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    // The line at the first cheer's index; the effect at 38, the first slot after the
    // start-up list.
    for (int index = 0; index <= 38; ++index) {
        audio->loadSound(index == SoundExcitement0 ? "line.wav" : "effect.wav", SoundKind::Sample, 1, kSampleLoop * (index == 38));
    }
    const SoundHandle tune = audio->loadSound("Tunes/tune.wav", SoundKind::Stream, 1, kSampleLoop);
    ASSERT_NE(tune, 0u);

    // The player's settings stay under the ducking: the tune at 50, the effect at 50
    // (64/128 in the mixer's steps): 2000 + 3000.
    audio->setStreamVolume(tune, 50);
    audio->playStream(tune, true);
    audio->playSound(38, 50, 0);
    output.waitFrames(8820);
    audio->playSound(SoundExcitement0, -1, 0);
    ASSERT_TRUE(DiskOutput::waitUntil([&] { return audio->voicesPlaying() == 1; })); // the line is over
    output.waitFrames(44100);
    audio.reset();

    std::vector<int> left;
    const std::vector<int16_t> samples = output.samples();
    for (size_t i = 0; i < samples.size(); i += 2) left.push_back(samples[i]);
    const auto full = std::find(left.begin(), left.end(), 5000);
    const auto lineStart = std::find_if(full, left.end(), [](int v) { return v != 5000; });
    ASSERT_NE(lineStart, left.end());
    EXPECT_NEAR(*lineStart, 6000, 5) << "the line starts over the rest at full level";

    // 10 dB down under the line: 5000 to 1581, and the line itself not lowered.
    const auto start = size_t(lineStart - left.begin());
    std::vector<int> under(left.begin() + long(start + 4410), left.begin() + long(start + 17640));
    std::nth_element(under.begin(), under.begin() + long(under.size() / 2), under.end());
    EXPECT_NEAR(under[under.size() / 2], 1581 + 1000, 12);
    // Ducked within 50 to 80 ms of frames.
    const auto ducked = std::find_if(lineStart, left.end(), [](int v) { return v <= 2581 + 12; });
    EXPECT_GE(ducked - lineStart, 2205);
    EXPECT_LE(ducked - lineStart, 3528);

    // After the line the rest rises steadily, without a step back (the looping
    // effect's pieces follow one curve), back to full within 300 to 500 ms.
    const auto lineEnd = std::find_if(left.begin() + long(start + 4410), left.end(), [](int v) { return v < 2000; });
    ASSERT_NE(lineEnd, left.end());
    const auto back = std::find(lineEnd, left.end(), 5000);
    ASSERT_NE(back, left.end());
    EXPECT_GE(back - lineEnd, 13230);
    EXPECT_LE(back - lineEnd, 22050);
    for (auto it = lineEnd + 1; it != back; ++it) {
        ASSERT_GE(*it, *(it - 1)) << "frame " << (it - left.begin());
        ASSERT_LE(*it - *(it - 1), 3) << "frame " << (it - left.begin());
    }
    EXPECT_TRUE(std::all_of(back, back + 8820, [](int v) { return v == 5000; }));
}

TEST(Mixer, TheVoiceLinesAreTheBanksVocalsAndNothingElse)
{
    // The stings and anything else added after the start-up list are ducked too.
    for (int index = 0; index < SoundBankStartupCount + 8; ++index) {
        const bool vocal = index < SoundBankStartupCount &&
                           std::string(kStartupSounds[size_t(index)].path).find("\\vocals\\") != std::string::npos;
        EXPECT_EQ(isVoiceLine(index), vocal) << index;
    }
}

TEST(Mixer, SoundOffOpensNothing)
{
    DiskOutput output(0);
    writeLevelWav(output.folder() / "a.wav", 1000, 441);
    MixerSettings settings;
    settings.folder = output.folder().path();
    std::unique_ptr<Audio> audio = startAudio(false, settings);
    EXPECT_EQ(dynamic_cast<MixerAudio*>(audio.get()), nullptr);
    EXPECT_EQ(audio->loadSound("a.wav", SoundKind::Sample, 1, 0), 0u);
    audio->playSound(0, 100, 0);
    audio->stopSound(0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    audio.reset();
    EXPECT_FALSE(std::filesystem::exists(output.file()));
}
// Every frame as the file has it, across the device's buffers and a loop's wrap: a
// file whose channels are equal is kept as one channel and played out on both, one
// whose channels differ as it is.
TEST(Mixer, SamplesComeOutFrameForFrameWhetherKeptMonoOrStereo)
{
    constexpr int kFrames = 3001; // no whole number of device buffers
    auto ramp = [](int frame) { return static_cast<int16_t>(100 + frame); };
    struct Case {
        const char* name;
        int channels;
        bool loop;
    };
    for (const Case& c : {Case{"mono once", 1, false}, Case{"mono looped", 1, true}, Case{"stereo looped", 2, true}}) {
        SCOPED_TRACE(c.name);
        DiskOutput output;
        std::vector<int16_t> file;
        for (int f = 0; f < kFrames; ++f) {
            file.push_back(ramp(f));
            if (c.channels == 2) file.push_back(static_cast<int16_t>(-ramp(f)));
        }
        writeWav(output.folder() / "ramp.wav", 44100, c.channels, file);
        std::unique_ptr<MixerAudio> audio = output.open();
        ASSERT_TRUE(audio);
        ASSERT_EQ(audio->loadSound("ramp.wav", SoundKind::Sample, 1, c.loop ? kSampleLoop : 0), 1u);
        audio->playSound(0, -1, 0);
        if (c.loop) {
            output.waitFrames(4 * kFrames);
            audio->stopSound(0);
        } else {
            ASSERT_TRUE(DiskOutput::waitUntil([&] { return audio->voicesPlaying() == 0; }));
        }
        output.waitFrames(1024);
        audio.reset();

        const std::vector<int16_t> samples = output.samples();
        size_t start = 0;
        while (start < samples.size() && samples[start] == 0) start += 2;
        const size_t checked = c.loop ? 3 * kFrames : kFrames;
        ASSERT_GE(samples.size(), start + 2 * checked);
        size_t wrong = 0;
        for (size_t k = 0; k < checked; ++k) {
            const int16_t level = ramp(static_cast<int>(k % kFrames));
            const int16_t right = c.channels == 2 ? static_cast<int16_t>(-level) : level;
            wrong += samples[start + 2 * k] != level || samples[start + 2 * k + 1] != right;
        }
        EXPECT_EQ(wrong, 0u);
        if (!c.loop) {
            EXPECT_EQ(samples[start + 2 * kFrames], 0);
        }
    }
}
} // namespace
