// A generated model of the build's art, loaded through the game's loader and played on
// a clock the test sets, as the game's animation code plays it.
#pragma once
#include "models/ms3d_model.h"
#include "models/timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct PlayedModel {
    Ms3dModel model;
    GameClock clock;
};

inline const std::filesystem::path kGeneratedData = std::filesystem::path(KEGRUSH_GAME_DIR) / "data";

inline std::unique_ptr<PlayedModel> loadPlayed(const std::string& name)
{
    auto played = std::make_unique<PlayedModel>();
    EXPECT_TRUE(played->model.load((kGeneratedData / name).string(), reportToStandardError)) << name;
    played->model.setTimer(std::make_unique<GameTimeTimer>(played->clock));
    return played;
}

// The pose a running animation is drawn in `ms` after it started.
inline void poseAtMs(PlayedModel& p, int64_t ms)
{
    p.clock.nowMs = 0;
    p.model.restartAnimation();
    p.model.animating = true;
    p.clock.nowMs = ms;
    p.model.advanceAnimation();
}
