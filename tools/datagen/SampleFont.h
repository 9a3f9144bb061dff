#pragma once
// The render layer's debug font "CourierNew10.NFF": the printable ASCII characters of a
// fixed-pitch face at 10 points (13 pixels), drawn with the program's own text drawing into one
// 256 x 128 page, white with the coverage as alpha, in the engine's bitmap-font format
// (version 3). Glyph 0 is '?', the glyph unknown characters are drawn with.
#include <cstdint>
#include <vector>

namespace datagen
{
// The whole file; empty when no face could be found or a glyph does not fit the page.
std::vector<uint8_t> EncodeSampleDebugFont();
} // namespace datagen
