#pragma once
// The pictures of each archive.
#include <string>

class Output;

// data/images: font, items, screens, menus, title pictures.
void MakeImages(Output& out);
// data/textures/texessentials: hero sheets, shots, bursts, story and offer pictures.
void MakeEssentials(Output& out);
// data/textures/loadtex: the loading screens of the fifteen levels in both languages.
void MakeLoadingScreens(Output& out);
// data/textures/<theme>: everything a level of the theme draws.
void MakeTheme(Output& out, const std::string& theme);
