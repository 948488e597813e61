/*
 * Turns loosely spelled file names into real paths, split into components and walked one folder at
 * a time, and decides which folders the game reads and writes. Name lookups share componentsOf and
 * findEntryIgnoringCase; resolveInside puts its refusals in front of the same walk. For the
 * folders, gameFoldersFor collects facts from the disk and the environment and hands them to
 * chooseGameFolders, which asks the file system nothing, so its result depends on its arguments
 * alone. makeUserFolders acts on that result and has to come after it.
 */
#include "base/paths.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Unlike std::tolower this does not depend on the locale, and the bytes of a UTF-8 sequence pass
// through unchanged.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> componentsOf(std::string_view spelled)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : spelled) {
        if (c == '\\' || c == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    // Leading, doubled and trailing separators leave empty parts: ".\tunes\\a.wma" splits into
    // ".", "tunes", "" and "a.wma", of which two stay. A spelling of separators alone leaves an
    // empty list, which the callers must handle.
    std::erase_if(parts, [](const std::string& p) { return p.empty() || p == "."; });
    return parts;
}

bool isAbsoluteSpelling(std::string_view spelled)
{
    // A drive letter does not count: "C:\x" is taken as a relative spelling whose first component
    // is "C:".
    return !spelled.empty() && (spelled.front() == '/' || spelled.front() == '\\');
}

std::optional<fs::path> findEntryIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    fs::path exact = folder / name;
    // symlink_status looks at the entry itself, so a link whose target is missing still counts as
    // an exact match.
    if (fs::exists(fs::symlink_status(exact, error))) return exact;
    std::vector<fs::path> matches;
    // A folder that is missing or cannot be read sets the error instead of throwing, and the
    // search ends with whatever matched so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (equalsIgnoringAsciiCase(it->path().filename().string(), name)) matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    // Directory order is arbitrary; name order makes the choice among several
    // spellings of one name the same on every machine.
    return *std::min_element(matches.begin(), matches.end());
}
} // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

std::optional<fs::path> normalizeSpelling(std::string_view spelled)
{
    std::vector<std::string> parts = componentsOf(spelled);
    if (parts.empty()) return std::nullopt;
    fs::path result = isAbsoluteSpelling(spelled) ? fs::path("/") : fs::path();
    for (const std::string& part : parts) result /= part;
    return result;
}

std::optional<fs::path> resolvePath(std::string_view spelled, const fs::path& base)
{
    std::vector<std::string> parts = componentsOf(spelled);
    if (parts.empty()) return std::nullopt;
    fs::path current = isAbsoluteSpelling(spelled) ? fs::path("/") : base;
    for (const std::string& part : parts) {
        // Joined without a lookup. In "a/../b" the component a has been resolved by then, so it
        // must exist even though the path leaves it again.
        if (part == "..") {
            current /= part;
            continue;
        }
        std::optional<fs::path> entry = findEntryIgnoringCase(current, part);
        if (!entry) return std::nullopt;
        current = *entry;
    }
    return current;
}

fs::path pathForSpelling(std::string_view spelled, const fs::path& base)
{
    if (std::optional<fs::path> found = resolvePath(spelled, base)) return *found;
    std::optional<fs::path> normal = normalizeSpelling(spelled);
    // Nothing is left to append when the spelling holds no component, so the result is the base
    // folder itself.
    if (!normal) return base;
    return normal->is_absolute() ? *normal : base / *normal;
}

std::optional<fs::path> resolveInside(const fs::path& folder, std::string_view name)
{
    // A colon in second place marks a drive, with or without a separator after it, so "C:ball.bmp"
    // is refused too.
    if (isAbsoluteSpelling(name) || (name.size() >= 2 && name[1] == ':')) return std::nullopt;
    std::vector<std::string> parts = componentsOf(name);
    if (parts.empty()) return std::nullopt;
    // The whole name is checked before the first lookup, so a refused name never touches the disk.
    for (const std::string& part : parts) {
        if (part == "..") return std::nullopt;
    }
    fs::path current = folder;
    for (const std::string& part : parts) {
        std::optional<fs::path> entry = findEntryIgnoringCase(current, part);
        if (!entry) return std::nullopt;
        current = *entry;
    }
    return current;
}

namespace {
constexpr char kGameName[] = "kegrush";

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The XDG rule: a variable that is unset, empty or relative is ignored.
fs::path xdgFolder(const std::string& variableValue, const std::string& home, const char* fallbackUnderHome)
{
    // An empty path is not absolute, so this one test covers all three cases.
    if (fs::path(variableValue).is_absolute()) return fs::path(variableValue) / kGameName;
    if (fs::path(home).is_absolute()) return fs::path(home) / fallbackUnderHome / kGameName;
    return {};
}
} // namespace

UserEnvironment userEnvironmentFromProcess()
{
    return {variable("HOME"), variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME")};
}

std::optional<fs::path> installedDataFolder(const fs::path& programFolder)
{
    std::error_code error;
    // Data beside the program wins over an installed tree. With an error code passed in, a failed
    // query reads as "no" and does not throw.
    if (fs::is_directory(programFolder / "data", error)) return std::nullopt;
    // For /usr/lib/kegrush the candidate is /usr/share/kegrush. A trailing slash would make
    // filename() empty and the test fail.
    if (programFolder.filename() != kGameName || programFolder.parent_path().filename() != "lib") return std::nullopt;
    const fs::path share = programFolder.parent_path().parent_path() / "share" / kGameName;
    if (!fs::is_directory(share / "data", error)) return std::nullopt;
    return share;
}

GameFolders chooseGameFolders(const fs::path& programFolder, const ProgramFolderFacts& facts,
                              const UserEnvironment& environment)
{
    GameFolders folders;
    folders.data = facts.installedData ? *facts.installedData : programFolder;
    if (!facts.installedData && (facts.writable || facts.holdsSettings)) {
        folders.config = programFolder;
        folders.saves = programFolder;
        return folders;
    }
    folders.beside = false;
    folders.config = xdgFolder(environment.xdgConfigHome, environment.home, ".config");
    folders.saves = xdgFolder(environment.xdgDataHome, environment.home, ".local/share");
    // The guard matters: joining "Tunes" to an empty path would give a relative folder under the
    // current directory.
    if (!folders.saves.empty()) folders.userTunes = folders.saves / "Tunes";
    return folders;
}

GameFolders gameFoldersFor(const fs::path& programFolder, std::string_view settingsFile)
{
    ProgramFolderFacts facts;
    facts.installedData = installedDataFolder(programFolder);
    // An installed tree decides the choice alone, so no probe file is written into its folder.
    if (!facts.installedData) {
        facts.writable = canWriteIn(programFolder);
        facts.holdsSettings = resolvePath(settingsFile, programFolder).has_value();
    }
    return chooseGameFolders(programFolder, facts, userEnvironmentFromProcess());
}

bool canWriteIn(const fs::path& folder)
{
    const fs::path probe = folder / ".kegrush-write-probe";
    bool made = false;
    {
        // Opening a file tests what mode bits alone do not show, such as a read-only mount. The
        // inner scope closes the stream before the probe is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        made = static_cast<bool>(out);
    }
    std::error_code error;
    if (made) fs::remove(probe, error);
    return made;
}

std::string makeUserFolders(const GameFolders& folders)
{
    if (folders.beside) return {};
    if (folders.config.empty() || folders.saves.empty())
        return "Neither HOME nor the XDG folders name an absolute folder, so nothing can be saved.";
    // Stops at the first failure; folders made before it stay. userTunes is set whenever
    // chooseGameFolders found a folder for saves, so it is not empty here.
    for (const fs::path& folder : {folders.config, folders.saves, folders.userTunes}) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error || !fs::is_directory(folder))
            return "The folder " + folder.string() + " cannot be made (" +
                   (error ? error.message() : std::string("not a folder")) + "), so nothing can be saved.";
    }
    return {};
}
