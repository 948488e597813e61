// The game program: start-up in a fixed order, the main loop on this thread, the
// simulation tick on a thread of its own, and the shutdown.
#include "audio/mixer_audio.h"
#include "audio/playlist.h"
#include "audio/sound_bank.h"
#include "base/paths.h"
#include "game/assets.h"
#include "game/delivery.h"
#include "game/flow.h"
#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/statistics.h"
#include "game/skip.h"
#include "game/tick.h"
#include "game/user_files.h"
#include "physics/lane.h"
#include "render/asset_textures.h"
#include "shell/command_line.h"
#include "shell/display_settings.h"
#include "shell/frame_cycle.h"
#include "shell/game_tick.h"
#include "shell/message_box.h"
#include "shell/open_display.h"
#include "shell/tick_thread.h"
#include "shell/window.h"

#include <SDL.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr char kNothingSavedCaption[] = "Kegrush: nothing is saved";

fs::path programFolder()
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

// Everything the two threads share, behind one lock: the tick holds it for one tick,
// the main thread while it feeds input in and while it copies what it draws.
struct Shared {
    std::mutex lock;
    GameState state;
};

// The record to write when a finished game changed it, taken under the lock so the
// write itself happens outside it.
std::optional<Statistics> takeUnsavedStatistics(GameState& state)
{
    if (state.statistics.unsaved == 0) return std::nullopt;
    state.statistics.unsaved = 0;
    return state.statistics.record;
}

void runMainLoop(Shared& shared, Assets& assets, Audio& audio, TickThread& tick, const fs::path& savesFolder)
{
    RendererState own;
    auto view = std::make_unique<FrameView>();
    for (;;) {
        bool active = true;
        bool inPlay = false;
        std::optional<Statistics> unsaved;
        {
            std::lock_guard guard(shared.lock);
            WindowEvents events;
            pumpWindowEvents(shared.state.input, events);
            takeSkipInput(shared.state);
            if (events.quit) shared.state.session.quitRequested = 1;
            applyHouseSizeKey(shared.state.input, shared.state.session, shared.state.options);
            active = shared.state.input.windowActive != 0;
            inPlay = shared.state.delivery.onTitle == 0;
            if (shared.state.session.quitRequested) break;
            unsaved = takeUnsavedStatistics(shared.state);
        }
        holdMouseWhileInPlay(inPlay);
        if (unsaved) saveStatistics(savesFolder, *unsaved);
        if (active) drawLockedFrame(shared.lock, shared.state, assets, audio, own, *view);
        presentFrame();
        tick.framePresented();
    }
}
} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = parseCommandLine(std::span<char* const>(argv, static_cast<size_t>(argc)));
    if (std::optional<int> answered = answerCommandLine(line, stdout, stderr)) return *answered;

    // Measuring only: bench/window_fps.py runs the real loop as fast as it goes.
    if (line.noFrameCap) turnOffFrameCap();

    const fs::path folder = programFolder();
    const GameFolders folders = gameFoldersFor(folder, kDisplaySettingsFile);
    // The data is read by spellings relative to the working folder (data/Ball.ms3d); the
    // player's files are named by their full paths.
    if (::chdir(folders.data.c_str()) != 0) return 1;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_Init(0);
    const std::string unmade = makeUserFolders(folders);
    if (!unmade.empty()) {
        std::fprintf(stderr, "kegrush: %s\n", unmade.c_str());
        showMessageBox(kNothingSavedCaption, unmade + " The game runs without keeping scores or settings.");
    }

    auto shared = std::make_unique<Shared>();
    GameState& state = shared->state;
    state.session.savesFolder = folders.saves;
    const fs::path optionsFile = pathForSpelling(kUserOptionsFile, folders.config);
    const fs::path playersFile = pathForSpelling(kPlayersFile, folders.config);
    const fs::path highScoreFile = pathForSpelling(kHighScoreFile, folders.saves);
    loadUserOptions(optionsFile, state.options);

    // The game always shows a chosen ball; without any ball design it cannot run. Asked
    // first, so a missing data folder gives this one box, not one per model.
    auto assets = std::make_unique<Assets>();
    if (ballDesignFound()) loadAssetModels(*assets, state.options.ballChoice, reportModelFailureInBox);
    if (assets->ballCount == 0) {
        showMessageBox("Error", "No ball design was found: the game needs at least data/ball0000.bmp.");
        SDL_Quit();
        return 1;
    }
    ensureBowlerAnimations(*assets);
    loadPlayers(playersFile, state.players, assets->ballCount);

    OpenedDisplay display = openDisplay("Kegrush", folder / "config", folders.config, line.windowMode);
    if (!display.windowCreated) {
        SDL_Quit();
        return 1;
    }
    clearMouseButtons(state.input);
    seedRandom(state.random, static_cast<uint32_t>(std::time(nullptr)));

    scanMusicFolder(state.music, ".", folders.userTunes);
    loadHighScores(highScoreFile, state.highScores);
    state.statistics.record = loadStatistics(folders.saves);
    std::unique_ptr<Audio> audio = startAudio(display.settings.soundEnabled == 1);
    loadStartupSounds(*audio, state.music);

    enterTitle(state);
    newGame(state);
    prepareDelivery(state, *assets);
    loadAllTextures(*assets);
    startTitleMusic(*audio, state.music, state.options.musicVolume);
    state.session.tickStep = 4;
    initPhysicsConstants(state.lane, state.session.tickStep);

    EffectsMutedAudio skipAudio(*audio);
    TickThread tick;
    tick.startPaced([&shared, &assets, &audio, &skipAudio] {
        std::lock_guard guard(shared->lock);
        return runGameTick(shared->state, *assets, *audio, skipAudio);
    });

    runMainLoop(*shared, *assets, *audio, tick, folders.saves);

    {
        std::lock_guard guard(shared->lock);
        saveHighScores(highScoreFile, state.highScores);
        saveUserOptions(optionsFile, state.options);
        savePlayers(playersFile, state.players);
        if (std::optional<Statistics> unsaved = takeUnsavedStatistics(state)) saveStatistics(folders.saves, *unsaved);
    }
    tick.stop();
    audio.reset();
    destroyGameWindow();
    SDL_Quit();
    return 0;
}
