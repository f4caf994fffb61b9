/*
 * Decides which directory the game runs in and lays out a per-player directory for an installed
 * copy. ChooseGameDirectory calls InstalledShareDirectory to tell an installed program from a
 * build. A build runs in the current directory or beside its executable. An installed copy runs in
 * an XDG data directory, which LayOutUserDirectory fills with symbolic links to the share
 * directory's content plus a copied high-score file. SettingsFilePath picks the matching place for
 * settings.ini.
 */
#include "assets/GameDirectory.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "data", ec);
}

// Points `link` at `target`, replacing an older link; a real file or directory in its place
// is the player's and stays.
bool PlaceLink(const fs::path& target, const fs::path& link, std::string& error) {
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link from an earlier installation is
    // still seen as a link and is replaced.
    const fs::file_status status = fs::symlink_status(link, ec);
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(link, ec) == target) return true;
        fs::remove(link, ec);
    } else if (fs::exists(status)) {
        return true;
    }
    fs::create_symlink(target, link, ec);
    if (ec) {
        error = "cannot link " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::string InstalledShareDirectory(const std::string& exePath) {
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(exePath, ec);
    if (ec) return std::string();
    // The executable's directory counts as a build when it holds "data" itself. Otherwise its
    // parent is taken as the prefix, so /usr/games/saltmariner looks in /usr/share/saltmariner and
    // then in /usr/share/games/saltmariner.
    const fs::path bin = exe.parent_path();
    if (HasContent(bin)) return std::string();  // a build directory holds its content itself
    for (const fs::path& share : {bin.parent_path() / "share" / "saltmariner",
                                  bin.parent_path() / "share" / "games" / "saltmariner"}) {
        if (HasContent(share)) return fs::weakly_canonical(share, ec).string();
    }
    return std::string();
}

std::string SettingsFilePath(bool perUser, const std::string& gameDirectory,
                             const std::string& xdgConfigHome, const std::string& home) {
    if (!perUser) return (fs::path(gameDirectory) / "settings.ini").string();
    fs::path base;
    // A relative XDG_CONFIG_HOME is passed over in favour of ~/.config.
    if (!xdgConfigHome.empty() && fs::path(xdgConfigHome).is_absolute()) {
        base = xdgConfigHome;
    } else if (!home.empty()) {
        base = fs::path(home) / ".config";
    } else {
        return std::string();
    }
    return (base / "saltmariner" / "settings.ini").string();
}

GameDirectoryChoice ChooseGameDirectory(const std::string& exePath, const std::string& cwd,
                                        const std::string& xdgDataHome, const std::string& home) {
    GameDirectoryChoice choice;
    // The share path found here is not kept. The choice only names the player's own directory,
    // which is ~/.local/share/saltmariner when XDG_DATA_HOME is empty or relative.
    if (!InstalledShareDirectory(exePath).empty()) {
        fs::path base;
        if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
            base = xdgDataHome;
        } else if (!home.empty()) {
            base = fs::path(home) / ".local" / "share";
        } else {
            return choice;
        }
        choice.directory = (base / "saltmariner").string();
        choice.perUser = true;
        return choice;
    }
    // A build started from its own directory stays put, with an empty directory in the result.
    // Otherwise the executable's directory is taken if it holds "data"; if not, the result stays
    // empty as well.
    if (HasContent(cwd)) return choice;
    std::error_code ec;
    const fs::path exeDir = fs::weakly_canonical(exePath, ec).parent_path();
    if (!ec && HasContent(exeDir)) choice.directory = exeDir.string();
    return choice;
}

bool LayOutUserDirectory(const std::string& shareDir, const std::string& userDir, std::string& error) {
    const fs::path share(shareDir);
    const fs::path user(userDir);
    std::error_code ec;
    // data/Levels and data/textures are made as real directories, so files written there land in
    // the player's directory rather than in the installation.
    for (const char* sub : {"data/Levels", "data/textures"}) {
        fs::create_directories(user / sub, ec);
        if (ec) {
            error = "cannot create " + (user / sub).string() + ": " + ec.message();
            return false;
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(share, ec)) {
        const std::string name = entry.path().filename().string();
        // "data" is walked entry by entry below rather than linked whole, because the game writes
        // some of the files inside it.
        if (name == "data") continue;
        if (!PlaceLink(entry.path(), user / name, error)) return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(share / "data", ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "Levels") {
            for (const fs::directory_entry& level : fs::directory_iterator(entry.path(), ec)) {
                const fs::path link = user / "data" / "Levels" / level.path().filename();
                if (!PlaceLink(level.path(), link, error)) return false;
            }
        } else if (name == "hiscores.dat") {
            // The game rewrites the high scores, so the player gets a copy of the defaults.
            const fs::path own = user / "data" / name;
            if (!fs::exists(fs::symlink_status(own, ec))) fs::copy_file(entry.path(), own, ec);
        } else if (name != "textures" && name != "images" && name != "profiles.dat") {
            if (!PlaceLink(entry.path(), user / "data" / name, error)) return false;
        }
    }
    return true;
}
