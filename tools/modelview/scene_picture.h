#pragma once
#include <filesystem>
#include <string>

// Draws one of the built-in scenes (FrameScenes::viewerSceneNames) with the game's own
// renderer and the game folder's models into a PNG of width x height: what the player
// sees, for judging the art in context.
int drawScenePicture(const std::string& scene, const std::filesystem::path& gameFolder, const std::string& out,
                     int width, int height);
