// String-table ids of the PostScript job texts.
#pragma once

namespace vantor {

constexpr int kStringTrue = 59;              // "true"
constexpr int kStringFalse = 60;             // "false"
constexpr int kStringVersion = 104;          // "VantorPrint v1.2"
constexpr int kStringTrailer = 57345;        // written after the image data
constexpr int kStringRowTooWide = 57400;     // an image whose band row the prolog cannot read

}  // namespace vantor
