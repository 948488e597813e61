// Long runs: 200 whole headless games back to back through the real tick, the title
// screen between them, with a Tunes folder of seven files so every game draws and
// loads a playlist. After every delivery and on every title visit, every value stays
// in its range; the sound bank grows by at most five entries per game started.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "audio/audio.h"
#include "audio/playlist.h"
#include "audio/sound_ids.h"
#include "headless/headless_game.h"
#include "support/recording_audio.h"
#include "support/temp_folder.h"

namespace {
// A sound call that names no bank entry loaded by then, or gives a stream a volume
// out of 0..100.
std::string badSoundCall(const RecordingAudio& audio)
{
    size_t loaded = audio.loads() - audio.callsOf(RecordingAudio::Op::Load).size(); // before the calls kept
    for (const RecordingAudio::Call& call : audio.calls) {
        if (call.op == RecordingAudio::Op::Load) ++loaded;
        const bool bank = call.op == RecordingAudio::Op::Play || call.op == RecordingAudio::Op::Stop;
        if (bank && (call.index < 0 || size_t(call.index) >= loaded))
            return "sound " + std::to_string(call.index) + " beyond the bank";
        if (call.op == RecordingAudio::Op::SetStreamVolume && (call.volume < 0 || call.volume > 100))
            return "stream volume " + std::to_string(call.volume);
    }
    return "";
}

// The first value out of its range, or an empty string.
std::string outOfRange(const GameState& s)
{
    std::ostringstream out;
    auto finite = [&](const char* name, float v) {
        if (!std::isfinite(v)) out << name << " is " << v << "; ";
    };
    auto within = [&](const char* name, double v, double low, double high) {
        if (!(v >= low && v <= high)) out << name << " = " << v << " outside " << low << ".." << high << "; ";
    };
    const BallState& b = s.lane.ball;
    for (float v : {b.ballX, b.ballY, b.ballZ, b.ballLift, b.ballDropSpeed, b.ballLateralVelocity, b.ballForwardSpeed,
                    b.ballSideSpin, b.ballForwardSpin, b.gutterPosition})
        finite("a ball value", v);
    within("ballZ", b.ballZ, -200, lane::kBallRestZ);
    for (const Pin& p : s.lane.pins) {
        for (float v : {p.x, p.y, p.z, p.velocityX, p.velocityZ, p.tiltX, p.tiltZ, p.tiltRateX, p.tiltRateZ, p.pitDrop})
            finite("a pin value", v);
        within("pin inPlay", p.inPlay, 0, 1);
        within("pin tiltX", p.tiltX, -90, 90);
        within("pin tiltZ", p.tiltZ, -90, 90);
    }
    const CameraState& c = s.camera;
    for (float v : {c.cameraX, c.cameraY, c.cameraZ, c.cameraTargetX, c.cameraTargetY, c.cameraTargetZ})
        finite("a camera value", v);
    const ThrowState& t = s.throwing;
    within("aimX", t.aimX, -21, 21);
    within("power", t.power, 0, 1);
    within("spin", t.spin, -45, 90);
    finite("aimAngle", t.aimAngle);
    finite("bowlerX", t.bowlerX);
    const TickState& k = s.tick;
    within("fadeAlpha", k.fadeAlpha, 0, 1);
    within("titleWobblePhase", k.titleWobblePhase, 0, 2 * M_PI);
    within("titleScroll", k.titleScroll, 0, 16);
    within("titlePinAngle", k.titlePinAngle, 0, 360);
    within("physicsPeriod", k.physicsPeriod, 1, 100);
    for (int16_t m : s.score.marks) within("a mark", m, -1, 12);
    for (int16_t f : s.score.frameTotals) within("a frame total", f, -1, 300);
    within("ballIndex", s.delivery.ballIndex, 0, kDeliveries); // one past the last once complete
    for (const auto& row : s.highScores.highScoreMarks)
        for (int16_t m : row) within("a high-score mark", m, -1, 12);
    for (size_t e = 1; e < s.highScores.highScoreTotals.size(); ++e)
        if (s.highScores.highScoreTotals[e][9] > s.highScores.highScoreTotals[e - 1][9])
            out << "the high-score table is out of order at row " << e << "; ";
    const MusicState& m = s.music;
    within("trackPos", m.trackPos, 0, std::max<int>(0, m.playlistSize - 1));
    for (int32_t i : m.playlist) within("a playlist entry", i, 0, std::max<int>(0, int(m.musicFileCount) - 1));
    for (float a : s.title.menuArc) finite("a menu arc", a);
    return out.str();
}

constexpr int kGames = 200;

TEST(Soak, TwoHundredGamesBackToBackKeepEveryValueInRange)
{
    TempFolder folder;
    for (int i = 0; i < 7; ++i) folder.write("Tunes/tune" + std::to_string(i) + ".wma", "x");
    RecordingAudio audio;
    HeadlessGame game(audio, 2024);
    scanMusicFolder(game.state().music, folder.path());
    ASSERT_EQ(game.state().music.playlistSize, 5);
    // What the start-up loads before the first game.
    for (size_t i = 0; i < SoundBankStartupCount; ++i) audio.loadSound("", SoundKind::Sample, 1, 0);

    const Strategy strategies[] = {Strategy::Random, Strategy::Pocket, Strategy::Straight, Strategy::Gutter};
    int64_t deliveries = 0;
    for (int g = 0; g < kGames; ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        AutoPlayer player(strategies[g % 4], static_cast<uint32_t>(g + 1));
        ASSERT_TRUE(game.startGame()) << game.failure();
        int inGame = 0;
        while (!game.state().delivery.gameComplete) {
            ASSERT_LT(inGame, 21);
            ASSERT_TRUE(game.playDelivery(player.nextThrow(game.state()))) << game.failure();
            ++inGame;
            ASSERT_EQ(outOfRange(game.state()), "") << "after delivery " << inGame;
        }
        deliveries += inGame;
        // The game-over click ranks the game and goes back to the title; the title
        // screen runs a while (its animations) before the next Play.
        game.click();
        ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.onTitle == 1 && s.tick.fadeAlpha == 0; },
                                  2000));
        EXPECT_EQ(game.state().screen.highScoresOpen, 1);
        game.runUntil([](const GameState&) { return false; }, 1500);
        ASSERT_EQ(outOfRange(game.state()), "") << "on the title screen";
        game.state().screen.highScoresOpen = 0;

        ASSERT_LE(audio.loads(), SoundBankStartupCount + 5u * static_cast<uint32_t>(g + 1))
            << "the sound bank grows by at most five entries a game";
        ASSERT_EQ(badSoundCall(audio), "");
        ASSERT_LE(audio.playingStreams.size(), 2u) << "streams left playing";
        audio.clear(); // checked once: 200 games of calls need not pile up
    }
    EXPECT_GE(deliveries, 11 * kGames);
    EXPECT_EQ(audio.loads(), SoundBankStartupCount + 5u * kGames);
    std::printf("%d games, %lld deliveries, %.0f simulated hours, %zu bank entries\n", kGames,
                static_cast<long long>(deliveries), game.simulatedSeconds() / 3600, audio.loads());
}
} // namespace

namespace {
// An hour on the title screen: the wrapped animation phases stay in their ranges and
// keep moving at their rates (float steps added for an hour must not stall).
TEST(Soak, AnHourOnTheTitleScreenKeepsItsAnimationsInRange)
{
    SilentAudio audio;
    HeadlessGame game(audio, 7);
    constexpr int kTicks = 3600 * 1000 / 4;
    float lastScroll = game.state().tick.titleScroll;
    int stalls = 0;
    for (int i = 0; i < kTicks; ++i) {
        game.tick();
        const TickState& t = game.state().tick;
        if (t.titleScroll == lastScroll) ++stalls;
        lastScroll = t.titleScroll;
        if (i % 1000 == 0) {
            ASSERT_EQ(outOfRange(game.state()), "") << "after " << i << " ticks";
        }
    }
    EXPECT_EQ(stalls, 0);
    EXPECT_EQ(game.state().delivery.onTitle, 1);
}
} // namespace
