#pragma once
// Decoding image files into ARGB pixels for textures.
#include <string>

#include "platform/Platform.h"

// Decodes a BMP, JPEG or PNG file (recognised by content) and turns the colour key
// (opaque red 0, green 255, blue 100) into transparent black. False on failure.
bool DecodeImageFile(const std::string& path, Image& out);
