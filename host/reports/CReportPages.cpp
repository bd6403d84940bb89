// How a report's pieces fall onto pages: breaks only where allowed, a table's header again atop each page it goes on.
#include "CReportPages.h"

namespace {

// The table whose header a page must repeat when it starts with this piece.
int RepeatedHeader(const CPagePiece& piece) { return piece.isTableHeader ? -1 : piece.table; }

}  // namespace

QList<CPageSlice> PaginatePieces(const QList<CPagePiece>& pieces, double pageHeight,
                                 const QList<double>& headerHeights) {
  QList<CPageSlice> pages;
  const int count = int(pieces.size());
  int pageStart = 0;
  double used = 0;
  int i = 0;
  while (i < count) {
    if (i == pageStart) {
      const int header = RepeatedHeader(pieces[i]);
      used = header >= 0 && header < headerHeights.size() ? headerHeights[header] : 0;
    }
    if (i == pageStart || used + pieces[i].height <= pageHeight) {
      used += pieces[i].height;
      ++i;
      continue;
    }
    // Move the break back to the start of the chain the piece is kept with, unless the chain fills the page.
    int breakAt = i;
    while (breakAt > pageStart && pieces[breakAt].keepWithPrevious) --breakAt;
    if (breakAt == pageStart) breakAt = i;
    pages.append({pageStart, breakAt, RepeatedHeader(pieces[pageStart])});
    pageStart = i = breakAt;
  }
  if (pageStart < count || pages.isEmpty())
    pages.append({pageStart, count, count ? RepeatedHeader(pieces[pageStart]) : -1});
  return pages;
}
