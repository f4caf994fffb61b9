#pragma once
// Start-up of the platform, the window's messages, error boxes and shutdown.
#include "platform/Platform.h"

bool InitPlatform();
void GameWindowProc(const PlatformEvent& event);
[[noreturn]] void FatalError(const char* text);
[[noreturn]] void FatalErrorCode(int code, const char* text);
// The symbolic name of a graphics result code ("D3DERR_DEVICELOST", "E_FAIL", ...).
const char* GraphicsResultName(int code);
int ShutdownGame();
void ReleaseDevices();
// Ends the process with `code` after writing the state dump (when asked for).
[[noreturn]] void ExitGame(int code);
// After a fatal device or input failure: no drawing or input is possible, so the program ends
// with exit code 5.
[[noreturn]] void EndWithoutDevices();
