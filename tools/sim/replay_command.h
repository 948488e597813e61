#pragma once
#include <memory>
#include <string>

namespace CLI {
class App;
}
class HeadlessLane;

// `replay FILE [--from pins|throw] [--trace FILE]`: the shot of a "saveshot.000" run
// headless on a fresh lane, its outcome printed as `throw` prints it.
struct ReplayOptions {
    std::string file;
    std::string from = "pins";
    std::string tracePath;
};
struct ReplayCommand {
    CLI::App* command = nullptr;
    std::shared_ptr<ReplayOptions> options = std::make_shared<ReplayOptions>();
};
ReplayCommand addReplayCommand(CLI::App& app);
// The exit status when the command was given, else -1.
int runReplayCommand(const ReplayCommand& replay);

// Plays the delivery set up on the lane to its scoring and prints the outcome as JSON
// (main.cpp, shared with `throw`).
int reportDelivery(HeadlessLane& lane, const std::string& tracePath);
