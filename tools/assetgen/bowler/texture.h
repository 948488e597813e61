#pragma once
#include "tools/assetgen/common/image.h"

// The bowler's one picture: every part of his body has a tile of it, so the whole
// character draws from a single texture.
namespace bowler {

inline constexpr const char* kTextureFile = "Bowler.bmp";
inline constexpr int kTextureSize = 256;

// A rectangle of the picture in texture coordinates (t = 0 at the top). Models map
// into it a texel and a half inside its edges, so filtering never reaches the tile
// beside it.
struct Tile {
    float s0, t0, s1, t1;
    static constexpr float kInset = 1.5f / kTextureSize;
    float s(float u) const { return mix(s0 + kInset, s1 - kInset, u); }
    float t(float v) const { return mix(t0 + kInset, t1 - kInset, v); }
};

// Turned parts wrap a tile once around, the front (+z) in its middle column; tiles
// of the torso and the head run from their top to their bottom.
inline constexpr Tile kShirtTile{0, 0, 0.375f, 0.5f};
inline constexpr Tile kSleeveTile{0.375f, 0, 0.5f, 0.5f};
inline constexpr Tile kHeadTile{0.5f, 0, 1, 0.5f};
inline constexpr Tile kSkinTile{0, 0.5f, 0.25f, 0.75f};
inline constexpr Tile kTrousersTile{0.25f, 0.5f, 0.5f, 0.75f};
inline constexpr Tile kHairTile{0.5f, 0.5f, 0.75f, 0.75f};
inline constexpr Tile kShoeTile{0.75f, 0.5f, 1, 0.75f};
inline constexpr Tile kSoleTile{0, 0.75f, 0.25f, 1};
inline constexpr Tile kBeltTile{0.25f, 0.75f, 0.5f, 1};

// Where the face's features sit on the head's tile, as the head's ellipsoid maps it
// (u: 0.5 at the front; v: 0 at the crown).
inline constexpr float kEyeU = 0.068f, kEyeV = 0.43f;

// The colours the character is meant to show on screen; the picture holds them as
// they are, and the materials bring the game's lights back to them.
Rgb shirtColour();

Image bowlerTexture();

} // namespace bowler
