#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Built-in scenes of the lane drawn the way the game's renderer places its models,
// for judging the art in context: the bowler's view, the aiming views, the pin deck.
std::vector<std::string> sceneNames();
// Draws `scene` from the game folder's data into a PNG of width x height.
int drawScene(const std::string& scene, const std::filesystem::path& gameFolder, const std::string& out, int width,
              int height);
