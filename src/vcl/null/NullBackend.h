// The back end that shows nothing: the layer's core, its description reader, its controls and
// its command queue, driven without any toolkit or display, for the layer's own tests and for
// the fuzzing of the reader. What a toolkit would show or hand over is kept here for the tests
// to read.
//
// Texts measure eight pixels a byte and a line the font's height plus two (13 for the window
// font); a list's rows lie inside a frame of two pixels; calls posted to the loop run, in order,
// when the loop handles its messages; a modal loop with nothing left to run and not ended is a
// test that forgot to end it, and throws.
#pragma once

#include "Accessibility.h"
#include "Forms.h"
#include "Graphics.h"

#include <string>
#include <vector>

namespace vcl::null {

// A message box as it was asked for.
struct ShownMessage {
    String title;
    String text;
    bool error = false;
    bool operator==(const ShownMessage&) const = default;
};

// What the screen readers were told.
struct Told {
    access::Event event;
    access::Element element;
    bool operator==(const Told&) const = default;
};

// A file the program carries ("forms/Unit1.dfm", "resources/titre.png", "VERSIONINFO": its
// version block as "Key=Value" lines): a picture is a bitmap file, or a PNG file, which only
// gives its size (its pixels are grey).
void AddResource(const String& name, std::string bytes);
// What the program showed and opened since the last Forget.
[[nodiscard]] const std::vector<ShownMessage>& Messages();
[[nodiscard]] const std::vector<String>& Opened();
[[nodiscard]] const String& Language();
[[nodiscard]] const std::vector<Told>& ToldScreenReader();
void Forget();
// The screen's pixels per inch the windows are told from now on (96 at first).
void SetScreenDpi(int dpi);
// What the native objects were told: a window's client size, a windowed control's place, where
// a list paints its rows (all in the screen's pixels).
[[nodiscard]] TSize ClientSize(const TForm& form);
[[nodiscard]] TRect PeerBounds(const TWinControl& control);
[[nodiscard]] TRect PeerRowArea(const TListBox& list);
// How many posted calls wait for the loop.
[[nodiscard]] int Waiting();

} // namespace vcl::null
