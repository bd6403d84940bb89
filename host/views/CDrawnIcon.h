// An icon the program draws itself, drawn when it is first shown rather than when it is made.
#pragma once

#include <QIcon>
#include <QSize>

#include <functional>

class QPainter;

// A small icon of one size (smaller sizes are scaled down, the disabled look comes from the style). Widgets made at
// the start take their icons at once though most of them are not shown then; drawing is left until one is: a
// stroked line with round ends maps the trigonometry of libm, which nothing else on the start path needs.
QIcon DrawnIcon(QSize size, std::function<void(QPainter&)> draw);
