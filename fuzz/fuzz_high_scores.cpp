// The high-score file: loaded, ranked against, inserted into and shown.
#include <cstring>

#include "FuzzSupport.h"
#include "assets/HighScores.h"
#include "shell/Menus.h"
#include "state/Shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    FuzzWriteFile(kHighScorePath, data, size);
    LoadHighScores(kHighScorePath, HighScoreTable);
    int score = 0;
    // The first four bytes double as the score to rank, copied raw in host byte order; an input
    // shorter than four bytes ranks a score of zero.
    if (size >= 4) std::memcpy(&score, data, 4);
    const int rank = HighScoreRank(kHighScorePath, score);
    // Puts the menu on its high-score page, so that DrawMainMenu draws the table loaded just
    // above.
    GameState = MainMenu;
    MenuPage = HighScorePage;
    if (Sys->BeginScene()) {
        DrawMainMenu();
        Sys->EndScene();
    }
    InsertHighScore(kHighScorePath, rank, score, "FUZZ");
    // Reads back the file that InsertHighScore has just written.
    LoadHighScores(kHighScorePath, HighScoreTable);
    return 0;
}
