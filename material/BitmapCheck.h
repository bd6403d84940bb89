// Checks a bitmap file's headers against its bytes before anything decodes it.
#pragma once

#include <cstddef>

// True when the bytes start with a bitmap file header and an info header, and the colour table and every
// pixel row the headers announce lie within the bytes. Only uncompressed and bit-field bitmaps pass: the
// rows of a run-length coded one cannot be checked before decoding.
bool IsCompleteBitmapFile(const unsigned char* bytes, std::size_t size);
