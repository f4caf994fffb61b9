#pragma once
// The look the menu pages share: title and body text, buttons, the page frame.
#include <string>

#include "Output.h"
#include "Paint.h"

TextStyle TitleStyle(double size);
TextStyle BodyStyle(double size);
void Button(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
            const Rgba& colour, double textSize);
// A night sky over the sea, a panel over most of it and the page's title at the top.
void PageFrame(cairo_t* cr, const std::string& title);

// The options page in English and German, and the sheet of its sliders and highlights.
void DrawOptionsPages(Output& out);
