// Text crosses the widget edge as Windows-1250: the engine and the material keep bytes, Qt keeps QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString FromCp1250(std::string_view text);
std::string ToCp1250(const QString& text);  // a character without a Windows-1250 form becomes 0x1A (SUB)
                                            // or, when Unicode deems it ignorable, nothing
