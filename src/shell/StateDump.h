#pragma once
// The key values of the game as JSON, for scripted runs and tests.
#include <string>

std::string StateJson();
// Writes the state to the --dump-state file, when one was given.
void WriteStateDump();
// Appends one line to the --trace file, when one was given.
void AppendTrace();
