// How a report's pieces fall onto pages: breaks only where allowed, a table's header again atop each page it goes on.
#pragma once

#include <QList>

struct CPagePiece {
  double height = 0;
  bool keepWithPrevious = false;  // no page break right before it: a note's first line, a table's first row
  int table = -1;                 // the table the piece belongs to, -1 for none
  bool isTableHeader = false;
};

struct CPageSlice {
  int first = 0;  // the pieces [first, end) of the page
  int end = 0;
  int repeatedHeader = -1;  // the table whose header is drawn again above the first piece, -1 for none
};

// headerHeights[t] is the height of table t's header. A piece taller than a page gets a page of its own; a chain of
// pieces kept together that is taller than a page is broken where it runs out of room.
QList<CPageSlice> PaginatePieces(const QList<CPagePiece>& pieces, double pageHeight,
                                 const QList<double>& headerHeights);
