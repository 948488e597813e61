// How steadily the tick thread keeps its 4 ms period: runs it for 10 s (or the
// seconds given as the first argument) and prints the mean period and the lateness
// of each call after its deadline (median, 99th percentile, worst).
#include "shell/tick_thread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    std::vector<Clock::time_point> calls;
    calls.reserve(static_cast<size_t>(seconds * 300) + 100);

    TickThread thread;
    Clock::time_point started = Clock::now();
    thread.start([&calls] { calls.push_back(Clock::now()); });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    thread.stop();

    if (calls.size() < 3) {
        std::printf("too few ticks\n");
        return 1;
    }
    double meanPeriodMs = std::chrono::duration<double, std::milli>(calls.back() - calls.front()).count() /
                          static_cast<double>(calls.size() - 1);
    std::vector<double> lateness;
    for (size_t i = 0; i < calls.size(); ++i) {
        auto deadline = started + std::chrono::milliseconds(4 * static_cast<int>(i + 1));
        lateness.push_back(std::chrono::duration<double, std::micro>(calls[i] - deadline).count());
    }
    std::sort(lateness.begin(), lateness.end());
    auto percentile = [&lateness](double p) { return lateness[static_cast<size_t>(p * static_cast<double>(lateness.size() - 1))]; };
    std::printf("ticks %zu over %.1f s\n", calls.size(), seconds);
    std::printf("mean period %.4f ms (goal 4.000 +- 0.004)\n", meanPeriodMs);
    std::printf("lateness median %.0f us, p99 %.0f us (goal < 1000), worst %.0f us\n", percentile(0.5), percentile(0.99),
                lateness.back());
    return 0;
}
