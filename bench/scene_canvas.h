// The window and render state the frame benches draw the game's scenes in: the canvas
// made current, the game's GL state, a full-window view and the art's textures.
#pragma once
#include "headless/frame_scenes.h"
#include "models/gl_canvas.h"
#include "render/asset_textures.h"
#include "render/render.h"
#include "shell/window.h"

#include <cstdio>

// False (with the reason on standard error) when there is no OpenGL window to draw in.
inline bool prepareSceneCanvas(const GlCanvas& canvas, FrameScenes& scenes, int width, int height)
{
    if (!canvas.ok()) {
        std::fprintf(stderr, "no OpenGL window: %s\n", canvas.error().c_str());
        return false;
    }
    initRenderState();
    resizeViewport(width, height);
    loadAllTextures(scenes.assets(), scenes.folder());
    return true;
}
