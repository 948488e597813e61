#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The title pages and the game's HUD drawn by the game's own renderer from a fixed
// view of the game state, with the game folder's models: what the player sees.
std::vector<std::string> interfaceSceneNames();
int drawInterfaceScene(const std::string& scene, const std::filesystem::path& gameFolder, const std::string& out,
                       int width, int height);
