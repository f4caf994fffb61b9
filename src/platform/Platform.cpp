#include "platform/Platform.h"

Platform* Sys = nullptr;
