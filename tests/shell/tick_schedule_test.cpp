#include "shell/tick_thread.h"

#include <gtest/gtest.h>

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
} // namespace
