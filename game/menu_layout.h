#pragma once
#include <array>
#include <cstdint>

// Where the title screen's main buttons stand: shared by the menus, which move them,
// and the renderer, which draws them, without the renderer seeing the menus' state.

// The four main buttons stand on an arc: Play, High Scores, Options, Quit. A larger
// arc parameter moves a button along the arc off the right edge. When the menu slides
// out, button i < 3 starts once button i + 1 has passed its stagger value.
inline constexpr std::array<float, 4> kMenuArcShown{5.425f, 6.725f, 7.9f, 9.0f};
inline constexpr std::array<float, 4> kMenuArcHidden{11.425f, 14.025f, 16.375f, 18.575f};
inline constexpr std::array<float, 4> kMenuArcStagger{5.425f, 8.025f, 9.2f, 10.3f};

enum MainButton : int16_t { MainPlay = 0, MainHighScores = 1, MainOptions = 2, MainQuit = 3 };

struct ButtonPosition {
    float x;
    float y;
};

// Where main button i stands for its arc parameter (defined with the menus).
ButtonPosition mainButtonPosition(float arc);
