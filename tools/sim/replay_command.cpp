/*
 * Replays a saved shot by loading one of its records into a headless lane and handing that lane to
 * reportDelivery, which prints the same JSON as a throw. addReplayCommand binds the options before
 * parsing, and runReplayCommand does the work afterwards, returning -1 if another subcommand was
 * given.
 */
#include "replay_command.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "audio/audio.h"
#include "base/binary_io.h"
#include "game/shot_replay.h"
#include "headless/headless_lane.h"

ReplayCommand addReplayCommand(CLI::App& app)
{
    ReplayCommand replay;
    replay.command = app.add_subcommand("replay", "run the shot saved in a saveshot.000 file");
    replay.command
        ->add_option("file", replay.options->file, "the saved shot file (204 bytes will do for --from pins, 408 for throw)")
        ->required();
    replay.command->add_option("--from", replay.options->from, "which record to replay")
        ->check(CLI::IsMember({"pins", "throw"}));
    replay.command->add_option("--trace", replay.options->tracePath, "write every step's ball and pin positions as CSV");
    return replay;
}

int runReplayCommand(const ReplayCommand& replay)
{
    if (!replay.command->parsed()) return -1;
    const ReplayOptions& options = *replay.options;
    const std::optional<std::vector<uint8_t>> bytes = readFileBytes(options.file, kShotFileSize);
    if (!bytes) {
        std::cerr << "kegrush-sim replay: cannot read '" << options.file << "'\n";
        return 1;
    }
    const bool fromPins = options.from == "pins";
    // The kind asked for decides how much of the file must be sound: the pins record alone, or
    // both.
    const std::optional<SavedShot> saved = readSavedShot(*bytes, fromPins ? ShotKind::AtPins : ShotKind::AtThrow);
    if (!saved) {
        std::cerr << "kegrush-sim replay: '" << options.file << "' is not a saved shot (" << bytes->size()
                  << " bytes; replaying from the " << options.from << " record needs "
                  << (fromPins ? "a sound 204-byte pins record at its start" : "both 204-byte records, sound")
                  << ")\n";
        return 1;
    }
    // atThrow is dereferenced only when the throw record was requested from readSavedShot above.
    const ShotRecord& chosen = fromPins ? saved->atPins : *saved->atThrow;
    // A readable record may still be an empty slot, so this is checked apart from the file's
    // soundness.
    if (chosen.valid != 1) {
        std::cerr << "kegrush-sim replay: the " << options.from << " record of '" << options.file
                  << "' holds no shot\n";
        return 1;
    }

    SilentAudio audio;
    HeadlessLane lane(audio);
    // Default inputs suffice here, because the lane only has to be set up before the chosen record
    // is loaded into it.
    lane.prepare(ThrowInputs{});
    GameState& state = lane.state();
    if (fromPins) replayFromPins(state, lane.assets(), audio, chosen);
    else replayFromThrow(state, lane.assets(), audio, chosen);
    // Must be set before reportDelivery starts stepping the lane.
    state.delivery.ballPhysicsOn = 1; // as the R and T keys leave it
    return reportDelivery(lane, options.tracePath);
}
