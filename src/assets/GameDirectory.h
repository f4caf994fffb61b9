#pragma once
// Which directory the game runs in. The game reads and writes everything relative to its
// working directory; an installed copy therefore runs in a directory of the player's own,
// laid out with links to the read-only content of the installation.
#include <string>

struct GameDirectoryChoice {
    std::string directory;  // where to run; empty: stay in the current directory
    bool perUser = false;   // the player's own directory of an installed game
};

// Decides where to run. `exePath` is the program's own path, `cwd` the current directory,
// `xdgDataHome` and `home` the environment's values (may be empty).
GameDirectoryChoice ChooseGameDirectory(const std::string& exePath, const std::string& cwd,
                                        const std::string& xdgDataHome, const std::string& home);

// Creates the player's directory and links the installation's read-only content into it,
// refreshing links from an earlier installation. Files the game writes (profiles, high
// scores, the save point, the log, unpacked images) are never touched. False with a reason
// when the directory cannot be made.
bool LayOutUserDirectory(const std::string& shareDir, const std::string& userDir, std::string& error);

// The share directory of an installed program at `exePath` (<prefix>/share/saltmariner, or
// /usr/share/games/saltmariner beside /usr/games as Debian's package has it), or empty when the
// program is not installed.
std::string InstalledShareDirectory(const std::string& exePath);

// Where settings.ini lives: for an installed game in $XDG_CONFIG_HOME/saltmariner (by default
// ~/.config/saltmariner), for a build in the directory it runs in (`gameDirectory`). Empty when
// an installed game finds neither variable.
std::string SettingsFilePath(bool perUser, const std::string& gameDirectory,
                             const std::string& xdgConfigHome, const std::string& home);
