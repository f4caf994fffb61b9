#pragma once
// settings.ini: the player's settings as text, one "name = value" a line under [audio],
// [video] and [keys]. A file that is missing, unreadable or damaged never stops the game:
// whatever cannot be read keeps its default, and every bad entry gets one line in the log.
#include <string>

#include "state/Settings.h"

constexpr const char* kSettingsFileName = "settings.ini";

// The settings in `text`; `shownName` names the file in the log lines.
PlayerSettings ParseSettings(const std::string& text, const std::string& shownName);
// The settings in the file at `path`; the defaults, with a log line, when it cannot be read.
PlayerSettings LoadSettings(const std::string& path);
// The text of a settings file that holds `settings`.
std::string SettingsText(const PlayerSettings& settings);
// Writes `settings` to `path` with the crash-safe writer, making its directory when missing.
// False (with a log line) when it could not be written.
bool SaveSettings(const std::string& path, const PlayerSettings& settings);
