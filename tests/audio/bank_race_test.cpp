// Two threads play and stop sounds while the bank grows and streams are loaded,
// played and freed; meant for the ThreadSanitizer build.
#include "disk_output.h"
#include "wav_fixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
TEST(BankRace, PlaysFromTwoThreadsWhileTheBankGrows)
{
    DiskOutput output(0);
    writeLevelWav(output.folder() / "hit.wav", 1000, 441);
    writeLevelWav(output.folder() / "tune.wav", 500, 4410, 2);
    std::unique_ptr<MixerAudio> audio = output.open();
    ASSERT_TRUE(audio);
    ASSERT_NE(audio->loadSound("hit.wav", SoundKind::Sample, 4, kSampleOverPos), 0u);
    const SoundHandle firstTune = audio->loadSound("tune.wav", SoundKind::Stream, 1, 0);
    ASSERT_NE(firstTune, 0u);

    std::atomic<bool> done{false};
    // Both threads run this closure; its captures are references, so they share audio and done,
    // while round is each thread's own.
    auto player = [&](int pan) {
        int round = 0;
        while (!done) {
            audio->playSound(0, 50, pan);
            // Indices run from 0 to 39. The bank starts with 2 entries and gains 2 per pass below,
            // so 39 exists only after 19 passes.
            audio->playSound(round % 40, -1, pan); // also entries appended meanwhile
            if (audio->isStreamPlaying(firstTune)) audio->setStreamVolume(firstTune, round % 100);
            if (++round % 7 == 0) audio->stopSound(0);
        }
    };
    // No ASSERT from here to the joins: its early return would destroy a joinable thread, which
    // terminates the process.
    std::thread tick(player, -100);
    std::thread renderer(player, 100);

    for (int i = 0; i < 40; ++i) {
        audio->loadSound("hit.wav", SoundKind::Sample, 3, i % 2 ? kSampleOverPos : 0);
        const SoundHandle tune = audio->loadSound("tune.wav", SoundKind::Stream, 1, kSampleLoop);
        audio->playStream(tune, true);
        audio->playStream(firstTune, false);
        output.waitFrames(512);
        audio->rewindStream(tune);
        audio->freeStream(tune);
    }
    // Must come before the joins, since the players loop until they see it.
    done = true;
    tick.join();
    renderer.join();
    // Freed streams keep their entries: 2 + 40 passes * 2 = 82.
    EXPECT_EQ(audio->soundBankCount(), 2 + 80);
}
} // namespace
