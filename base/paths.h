#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

// The game's data names files the way its original platform did: backslashes or
// slashes, an optional leading ".\", and any letter case ("data\sound\x.mp3",
// "data/Ball.ms3d", ".\tunes\Song04-1.wma"). These helpers turn such a spelling into
// a real path on a case-sensitive file system.

// Splits a spelling into its components: backslashes count as separators, "." and
// empty components are dropped. ".." is kept (callers decide whether to allow it).
std::optional<std::filesystem::path> normalizeSpelling(std::string_view spelled);

// Finds an existing file or folder for the spelling, relative to `base` unless the
// spelling is absolute. Each component matches exactly if that entry exists,
// otherwise the first entry of its folder (in name order) that is equal ignoring
// ASCII case. Nothing found: nullopt.
std::optional<std::filesystem::path> resolvePath(std::string_view spelled,
                                                 const std::filesystem::path& base = ".");

// The path to open for a spelling: the resolved one when the file exists, else the
// normalised spelling itself (so opening it fails the usual way, or creates it).
std::filesystem::path pathForSpelling(std::string_view spelled, const std::filesystem::path& base = ".");

// A name taken from a data file (a texture name inside a model) resolved inside
// `folder`: absolute names and any ".." component are refused, so data cannot
// reach outside its folder.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& folder, std::string_view name);

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
