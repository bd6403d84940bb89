// Checks a bitmap file's headers and pixel data against its bytes before anything decodes it, and expands
// run-length coded ones into plain rows.
#pragma once

#include <cstddef>
#include <vector>

// True when the bytes start with a bitmap file header and an info header, the colour table lies within the bytes,
// and so does the pixel data: every row the headers announce for an uncompressed or bit-field bitmap, or for a
// run-length coded one (8 or 4 bits, bottom-up, at most 16 Mi pixels) a run stream within the bytes whose every
// run stays inside its row, whose deltas stay inside the picture, and which reaches the end of the bitmap.
bool IsCompleteBitmapFile(const unsigned char* bytes, std::size_t size);

// For a run-length coded bitmap that passes the check: the same picture as an uncompressed 8-bit bitmap file with
// the same colour table, every pixel the runs skip in colour 0. Empty for any other bytes. Qt's reader neither
// sets the skipped pixels nor keeps every run in its row, so decoders get these plain rows instead.
std::vector<unsigned char> ExpandRunLengthBitmap(const unsigned char* bytes, std::size_t size);
