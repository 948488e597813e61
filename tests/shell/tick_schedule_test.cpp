#include "shell/tick_thread.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace std::chrono_literals;
using Clock = TickSchedule::Clock;

TEST(TickSchedule, RunsOneTickPerPeriodOnAbsoluteDeadlines)
{
    TickSchedule schedule;
    Clock::time_point t0{};
    schedule.start(t0);
    EXPECT_EQ(schedule.ticksDue(t0 + 3ms), 0);
    EXPECT_EQ(schedule.ticksDue(t0 + 4ms), 1);
    // Woken late: the lateness is not carried into the next deadline.
    EXPECT_EQ(schedule.ticksDue(t0 + 8ms + 900us), 1);
    EXPECT_EQ(schedule.nextDeadline, t0 + 12ms);
    EXPECT_EQ(schedule.ticksDue(t0 + 20ms), 3);
    EXPECT_EQ(schedule.nextDeadline, t0 + 24ms);
}

TEST(TickSchedule, StallCatchesUpAtMost25TicksThenStartsAgainFromNow)
{
    TickSchedule schedule;
    Clock::time_point t0{};
    schedule.start(t0);
    EXPECT_EQ(schedule.ticksDue(t0 + 100ms), 25); // exactly 25 due: all run, no re-base
    EXPECT_EQ(schedule.nextDeadline, t0 + 104ms);
    EXPECT_EQ(schedule.ticksDue(t0 + 10s), TickSchedule::kMaxCatchUp);
    EXPECT_EQ(schedule.nextDeadline, t0 + 10s + 4ms);
    EXPECT_EQ(schedule.ticksDue(t0 + 10s + 4ms), 1);
}

TEST(TickSchedule, RunningFastEveryTickIsDueAndTheScheduleGoesOnFromTheLastOne)
{
    TickSchedule schedule;
    Clock::time_point t0{};
    schedule.start(t0);
    EXPECT_EQ(schedule.ticksDue(t0 + 4ms), 1);
    // Five seconds of wall time running fast: one tick at every call, however close.
    for (auto t = t0 + 4ms; t < t0 + 5s; t += 50us) ASSERT_EQ(schedule.ticksDue(t, true), 1);
    const Clock::time_point lastFast = t0 + 5s;
    EXPECT_EQ(schedule.ticksDue(lastFast, true), 1);
    // Back on the clock: no catch-up for the time spent fast, the next tick a period on.
    EXPECT_EQ(schedule.ticksDue(lastFast + 3ms), 0);
    EXPECT_EQ(schedule.ticksDue(lastFast + 4ms), 1);
    EXPECT_EQ(schedule.nextDeadline, lastFast + 8ms);
}

TEST(TickSchedule, RunningFastAFrameIsDueEveryInterval)
{
    TickSchedule schedule;
    Clock::time_point t0{};
    schedule.start(t0);
    EXPECT_FALSE(schedule.frameDue(t0 + 1s)); // on the clock frames come by themselves
    std::vector<Clock::time_point> frames;
    for (auto t = t0; t <= t0 + 350ms; t += 1ms) {
        schedule.ticksDue(t, true);
        if (schedule.frameDue(t)) frames.push_back(t);
    }
    EXPECT_EQ(frames, (std::vector<Clock::time_point>{t0 + 100ms, t0 + 200ms, t0 + 300ms}));
    // A new fast run counts its interval from its own start.
    schedule.ticksDue(t0 + 400ms);
    schedule.ticksDue(t0 + 420ms, true);
    EXPECT_FALSE(schedule.frameDue(t0 + 500ms));
    EXPECT_TRUE(schedule.frameDue(t0 + 520ms));
}

TEST(TickThread, CallsTheTickRepeatedlyAndStops)
{
    std::atomic<int> calls{0};
    TickThread thread;
    thread.start([&calls] { calls++; });
    std::this_thread::sleep_for(100ms);
    thread.stop();
    int afterStop = calls;
    EXPECT_GT(afterStop, 5);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls, afterStop);
    EXPECT_FALSE(thread.running());
}

// A tick that asks for the next at once keeps the thread from sleeping between them;
// one that stops asking puts it back on the clock.
TEST(TickThread, RunsTicksAtOnceWhileAskedAndStandsAsideForFrames)
{
    std::atomic<int> calls{0};
    TickThread thread;
    constexpr int kFastTicks = 3000; // 12 s of game time on the clock
    thread.startPaced([&calls] { return ++calls < kFastTicks ? TickPace::AtOnce : TickPace::OnSchedule; });
    // The main thread's frames: each lets the fast run go on at once.
    while (calls < kFastTicks) {
        thread.framePresented();
        std::this_thread::sleep_for(5ms);
    }
    thread.stop();
    EXPECT_GE(calls, kFastTicks);
}
} // namespace
