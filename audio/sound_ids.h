#pragma once

// Bank indices of the start-up load list; the position in the list is the index.
enum SoundId : int {
    SoundRolling = 0,
    SoundBackWall = 1,
    SoundStartRolling = 2,
    SoundRollingGutter = 3,
    SoundStep = 4,
    SoundTitleMusic = 5,
    SoundFirstTune = 6, // 6..10, the start-up tunes
    SoundPinHitPin = 11,
    SoundPinLand = 12,
    SoundPinHitWall = 13,
    SoundBallHitPin = 14,
    SoundExcitement0 = 15, // 15..20
    SoundLetDown0 = 21,    // 21..26
    SoundButtonPicked = 27,
    SoundButtonOver = 28,
    SoundBallReturnClick = 29,
    SoundBallReturnSpit = 30,
    SoundPinSweeperDown = 31,
    SoundPinSweeperBack = 32,
    SoundPinSweeperForward = 33,
    SoundEndgame0 = 34, // 34..37
    // The celebrations' stings, in the order of their kinds: strike, spare, split,
    // gutter, turkey, the final total; then the final total that makes the table.
    SoundFirstSting = 38, // 38..43
    SoundStingHighScore = 44,
    SoundBankStartupCount = 45,
};
