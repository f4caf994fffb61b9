// The whole game, played as a player would: the title, a new profile, the story, all fifteen
// levels one after the other through the level choice, the end pictures, a new high score
// under the profile's name, and the exit item. Each level is played by its committed solution,
// shifted to the frame its level-ready screen is answered in this run.
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "assets/HighScores.h"
#include "assets/Profiles.h"
#include "state/Shell.h"

namespace {

constexpr int kLevels = 15;

struct ScriptEvent {
    long frame = 0;
    std::string action;  // the rest of the line: "tap RETURN", "click 750 575", ...
};

std::vector<ScriptEvent> ReadScript(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        ScriptEvent event;
        if (!(words >> event.frame)) continue;
        std::getline(words >> std::ws, event.action);
        events.push_back(event);
    }
    return events;
}

std::string LevelSource(int level) {
    return std::string(SM_SOURCE_DIR) + "/levels/level" + std::to_string(level);
}

// Per-frame lines of a --trace file.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The first traced frame on which the level counts as completed, or -1.
long ExitFrame(const std::vector<std::string>& trace) {
    for (const std::string& line : trace) {
        if (JsonNumber(line, "LevelCompleted") == 1) return static_cast<long>(JsonNumber(line, "frame"));
    }
    return -1;
}

TEST(FullGame, FromTheTitleThroughAllLevelsToANewHighScore) {
    for (int level = 1; level <= kLevels; ++level) {
        if (!PathExists(LevelSource(level) + ".lvl") || !PathExists(LevelSource(level) + ".solution")) {
            GTEST_SKIP() << "level " << level << " has no source or solution yet";
        }
    }
    if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";

    // Where each solution touches its exit when the level is started on its own.
    std::vector<std::vector<ScriptEvent>> solutions(kLevels + 1);
    std::vector<long> exitFrames(kLevels + 1);
    for (int level = 1; level <= kLevels; ++level) {
        solutions[level] = ReadScript(ReadFile(LevelSource(level) + ".solution"));
        ASSERT_FALSE(solutions[level].empty()) << "level " << level;
        TempDir dir;
        MakeGameDirFromBuild(dir.path);
        const long frames = solutions[level].back().frame + 300;
        const GameRun run = RunGame(dir.path, {"--start-level", std::to_string(level), "--input",
                                               LevelSource(level) + ".solution", "--seed", "1",
                                               "--frames", std::to_string(frames), "--trace",
                                               "trace.jsonl"}, false);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        exitFrames[level] = ExitFrame(ReadLines(dir / "trace.jsonl"));
        ASSERT_GT(exitFrames[level], 0) << "level " << level << " is not finished by its solution";
    }

    // Title, a new profile MARE chosen, "new game", the level choice's Go, two pages of story.
    std::ostringstream script;
    script << "545 click 20 20\n550 click 650 365\n"
              "555 tap M\n557 tap A\n559 tap R\n561 tap E\n565 click 650 365\n"
              "570 click 200 300\n575 click 650 315\n"
              "580 move 300 265\n585 click 300 265\n590 click 750 575\n"
              "900 tap RETURN\n1200 tap RETURN\n";
    // The level-ready screen waits for Return, so answering it late keeps every later frame
    // of the level where its solution expects it.
    long ready = 1400;
    long end = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const long shift = ready - solutions[level].front().frame;
        for (const ScriptEvent& event : solutions[level]) {
            script << event.frame + shift << ' ' << event.action << '\n';
        }
        const long exit = exitFrames[level] + shift;
        if (level < kLevels) {
            // Leave the tally for the level choice, then Go to the next level.
            script << exit + 200 << " tap RETURN\n" << exit + 220 << " click 750 575\n";
            ready = exit + 620;
        } else {
            // Through the three end pictures to the new high score, stored under the profile's
            // name with OK, then out through the exit item.
            long at = exit + 300;
            for (int page = 0; page < 3; ++page, at += 200) script << at << " tap RETURN\n";
            script << at + 20 << " click 720 310\n"
                   << at + 80 << " tap ESCAPE\n"
                   << at + 100 << " move 300 450\n" << at + 105 << " click 300 450\n";
            end = at + 600;
        }
    }

    TempDir dir;
    MakeGameDirFromBuild(dir.path);
    WriteFile(dir / "full.txt", script.str());
    const GameRun run = RunGame(dir.path, {"--input", "full.txt", "--seed", "1", "--frames",
                                           std::to_string(end), "--trace", "trace.jsonl"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Every level was completed, in order, each entered through the level choice.
    const std::vector<std::string> trace = ReadLines(dir / "trace.jsonl");
    int completed = 0;
    bool wasCompleted = false;
    for (const std::string& line : trace) {
        const bool now = JsonNumber(line, "LevelCompleted") == 1;
        if (now && !wasCompleted) {
            ++completed;
            ASSERT_EQ(JsonNumber(line, "CurrentLevel"), completed)
                << "level " << completed << " was not the one finished at frame "
                << JsonNumber(line, "frame");
        }
        wasCompleted = now;
    }
    EXPECT_EQ(completed, kLevels) << "the run stopped in level " << completed + 1;
    EXPECT_GT(JsonNumber(run.dump, "Lives"), 0);
    EXPECT_LT(JsonNumber(run.dump, "frame"), end) << "the exit item ended the game";

    // The profile has every level open, and the final score went into the high-score table
    // under the name typed for the profile.
    const std::string profiles = ReadFile(dir / "data/profiles.dat");
    int reached = 0;
    for (std::size_t at = 0; at + sizeof(PlayerProfile) <= profiles.size();
         at += sizeof(PlayerProfile)) {
        PlayerProfile p;
        std::memcpy(&p, profiles.data() + at, sizeof p);
        if (std::string(p.name, strnlen(p.name, sizeof p.name)) == "MARE") reached = p.reachedLevel;
    }
    EXPECT_EQ(reached, kLevels);
    const std::string scores = ReadFile(dir / "data/hiscores.dat");
    long stored = -1;
    for (std::size_t at = 0; at + sizeof(HighScoreEntry) <= scores.size();
         at += sizeof(HighScoreEntry)) {
        HighScoreEntry e;
        std::memcpy(&e, scores.data() + at, sizeof e);
        if (std::string(e.name, strnlen(e.name, sizeof e.name)) == "MARE") stored = e.score;
    }
    EXPECT_EQ(stored, static_cast<long>(JsonNumber(run.dump, "Score")));
}

}  // namespace
