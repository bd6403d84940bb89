// A report for the patient's file, one training or a patient's trainings over a range of days, on A4 pages.
//
// Laid out by hand on purpose, not through QTextDocument: the report is paper for the patient's file, and what it
// promises is about pages. One training fits one A4 page (its settings table laid in two halves side by side); a
// table is never cut so that its last rows stand alone, a note's first line stays under its caption, the chart
// stays whole and keeps the same fonts as on screen (the same 96 dpi painter); a table that does run onto the next
// page repeats its header there. QTextDocument repeats header rows but decides page breaks itself: it may cut a row
// group, leave a chart's caption at the foot of a page, and gives no way to ask "does this fit on one page" before
// drawing. CReportPages holds the page breaking, tested on its own.
#include "CTrainingReport.h"

#include <QFileInfo>
#include <QHash>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <memory>
#include <numeric>

#include "CCsvExport.h"
#include "CPanelSettings.h"
#include "CPrivateFiles.h"
#include "CRecordFormat.h"
#include "CReportPages.h"
#include "CTaskAnalysis.h"
#include "CTaskFormat.h"

namespace {

// The layout is in pixels of 96 dpi, the resolution the chart widget paints in, so its fonts come out the same.
constexpr int kResolution = 96;
// The order is left, top, right, bottom, so the wider 18 mm margin is the left one.
const QMarginsF kMarginsMm(18, 15, 15, 15);
// Kept free on both sides of a cell's text, so text wraps at the column's width less 8, and a row
// is 8 taller than its lines.
constexpr double kCellPadding = 4;
constexpr double kSectionGap = 14;
constexpr double kHalvesGap = 18;  // between the halves of a table laid side by side
const QColor kRuleColour(0xc8, 0xc8, 0xc8);
const QColor kHeaderBackground(0xe6, 0xea, 0xf0);
const QColor kGroupBackground(0xf3, 0xf3, 0xf3);

using CPiecePainter = std::function<void(QPainter&, const QRectF&)>;

struct CFonts {
  QFont heading, head, caption, text, bold, small, note;
  CFonts() : heading(CTrainingReport::FontFamily()) {
    // The copies are taken before heading gets its size and weight, so neither leaks into the
    // others; bold and note are copied from text later, once its size is set.
    head = caption = text = small = heading;
    heading.setPointSizeF(16);
    heading.setBold(true);
    head.setPointSizeF(10.5);
    caption.setPointSizeF(11);
    caption.setBold(true);
    text.setPointSizeF(9);
    bold = text;
    bold.setBold(true);
    small.setPointSizeF(8);
    note = text;
    note.setItalic(true);
  }
};

// The pieces of the report in reading order, with what paints each and the tables' headers.
struct CLaidOut {
  // Entry i here and entry i of painters describe the same piece, so both lists grow through Add
  // alone.
  QList<CPagePiece> pieces;
  QList<CPiecePainter> painters;
  // Indexed by the table number a piece carries, in step with headerPainters; PaginatePieces reads
  // the heights and Paint calls the painters.
  QList<double> headerHeights;
  QList<CPiecePainter> headerPainters;

  void Add(const CPagePiece& piece, CPiecePainter painter) {
    pieces.append(piece);
    painters.append(std::move(painter));
  }
};

// A text broken into lines no wider than width, at word boundaries (inside a word only when it is longer), kept
// laid out: measured once for the page breaks, then drawn from the same glyphs, never shaped a second time.
class CWrappedText {
 public:
  CWrappedText(const QString& text, const QFont& font, double width, const QPaintDevice* device,
               Qt::Alignment align = Qt::AlignLeft) {
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(u'\n')) {
      auto layout = std::make_shared<QTextLayout>(paragraph, font, device);
      layout->setTextOption(option);
      layout->setCacheEnabled(true);  // else the glyphs go at endLayout and drawing shapes them again
      layout->beginLayout();
      const qsizetype before = lines_.size();
      for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        lines_.append({layout, line.lineNumber()});
      }
      layout->endLayout();
      if (lines_.size() == before) lines_.append({nullptr, 0});  // an empty line keeps its place
    }
  }

  int LineCount() const { return int(lines_.size()); }
  QString Line(int i) const {
    const CLine& at = lines_[i];
    if (!at.layout) return QString();
    const QTextLine line = at.layout->lineAt(at.number);
    return at.layout->text().mid(line.textStart(), line.textLength()).trimmed();
  }
  // Line i with its top at y, in the width it was laid out for from x.
  void DrawLine(QPainter& p, int i, double x, double y) const {
    if (const CLine& at = lines_[i]; at.layout) at.layout->lineAt(at.number).draw(&p, QPointF(x, y));
  }
  // Every line, each lineHeight below the one before.
  void Draw(QPainter& p, double x, double y, double lineHeight) const {
    for (int i = 0; i < LineCount(); ++i) DrawLine(p, i, x, y + i * lineHeight);
  }

 private:
  struct CLine {
    std::shared_ptr<QTextLayout> layout;  // shared by the lines of one paragraph; none for an empty one
    int number;
  };
  QList<CLine> lines_;
};

// Uses the area's left, top and width but not its height, so callers may pass a height of 0; line
// i is drawn i line heights below the top.
void DrawLines(QPainter& p, const QFont& font, const QStringList& lines, const QRectF& area, Qt::Alignment align) {
  p.setFont(font);
  const double lineHeight = QFontMetricsF(font, p.device()).height();
  for (int i = 0; i < lines.size(); ++i)
    p.drawText(QRectF(area.left(), area.top() + i * lineHeight, area.width(), lineHeight), align | Qt::AlignVCenter,
               lines[i]);
}

struct CWrapKey {
  QString text;
  const QFont* font;  // one of the layouter's own
  double width;
  int align;
  bool operator==(const CWrapKey&) const = default;
};

size_t qHash(const CWrapKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.text, quintptr(key.font), key.width, key.align);
}

class CReportLayouter {
 public:
  CReportLayouter(const QPaintDevice* device, double width, double pageHeight)
      : device_(device), width_(width), pageHeight_(pageHeight) {}

  double LineHeight(const QFont& font) const { return QFontMetricsF(font, device_).height(); }

  // Takes the text as one line, without wrapping. The gap below counts in the piece's height but
  // not in the area drawn, so the text stays at the top.
  void AddLine(const QFont& font, const QString& text, double gapBelow = 0, bool keepWithPrevious = false) {
    const double height = LineHeight(font);
    out_.Add({height + gapBelow, keepWithPrevious}, [font, text, height](QPainter& p, const QRectF& r) {
      DrawLines(p, font, {text}, QRectF(r.left(), r.top(), r.width(), height), Qt::AlignLeft);
    });
  }

  void AddCaption(const QString& caption) {
    const double height = LineHeight(fonts_.caption);
    // The gap above the caption is part of its piece, so the text starts kSectionGap below the
    // piece's top and 4 units remain under it.
    out_.Add({kSectionGap + height + 4}, [this, caption, height](QPainter& p, const QRectF& r) {
      DrawLines(p, fonts_.caption, {caption}, QRectF(r.left(), r.top() + kSectionGap, r.width(), height),
                Qt::AlignLeft);
    });
    // The next piece that asks for it is tied to this caption, so a page cannot end with a caption
    // whose content starts on the following one, unless the tied chain is too tall for a page.
    keepNext_ = true;
  }

  // A paragraph's lines may go onto two pages; its first line stays with a caption above it.
  void AddParagraph(const QFont& font, const QString& text, double gapAbove = 0) {
    const double height = LineHeight(font);
    double gap = gapAbove;
    const CWrappedText lines(text, font, width_, device_);
    for (int i = 0; i < lines.LineCount(); ++i) {
      out_.Add({gap + height, TakeKeepNext()},
               [lines, i, gap](QPainter& p, const QRectF& r) { lines.DrawLine(p, i, r.left(), r.top() + gap); });
      gap = 0;
    }
  }

  void AddChart(const CTrainingReport::CChartPainter& chart, const QList<CTrainingRecord>& trainings) {
    // At most 330, less on a short page: a page height of 800 gives 304, one of 900 would give 342
    // and is held to 330.
    const double height = std::min(330.0, pageHeight_ * 0.38);
    out_.Add({height + 6, TakeKeepNext()}, [this, chart, trainings, height](QPainter& p, const QRectF& r) {
      const QRectF area(r.left(), r.top(), r.width(), height);
      // Save and restore confine the clip and whatever pen, brush or font the chart sets. The
      // frame comes after them, so the clip does not trim its edges and the chart cannot paint
      // over it.
      p.save();
      p.setClipRect(area);
      p.setFont(fonts_.text);
      chart(p, area, trainings);
      p.restore();
      p.setPen(kRuleColour);
      p.setBrush(Qt::NoBrush);
      p.drawRect(area);
    });
  }

  void AddTable(const CTrainingReport::CTable& table) {
    // When the halves cannot be made, AddSideBySide has added nothing, and the table is laid out
    // below at full width like any other.
    if (table.sideBySide && AddSideBySide(table)) return;
    // Taken before the header is appended, so it is the position the header will get. It counts
    // the headers registered here, not places in the report's tables_, since a side-by-side table
    // registers none.
    const int index = int(out_.headerHeights.size());
    const QList<double> columns = ColumnWidths(table, width_);
    double headerHeight = 0;
    // The header, drawn where the table starts and again atop every page it goes on to.
    CPiecePainter header = Header(table, columns, headerHeight);
    out_.headerHeights.append(headerHeight);
    out_.headerPainters.append(header);
    // Marked as a header so that a page starting with it does not repeat it. It is tied to a
    // caption above and the first row is tied to it, so caption, header and first row move to a
    // new page as one chain.
    out_.Add({headerHeight, TakeKeepNext(), index, true}, header);
    for (int r = 0; r < table.rows.size(); ++r)
      for (CRowPiece& piece : RowPieces(table, columns, r, r == 0))
        out_.Add({piece.height, piece.keepWithPrevious, index}, std::move(piece.painter));
  }

  // Leaves out_ moved from, so it is called once, after the last Add. The painters handed over
  // still point at this layouter's fonts.
  CLaidOut Take() { return std::move(out_); }
  const CFonts& Fonts() const { return fonts_; }

 private:
  // Carries no table number: AddTable adds it when the piece goes into out_, while AddSideBySide
  // draws these pieces inside a single larger one.
  struct CRowPiece {
    double height;
    bool keepWithPrevious;
    CPiecePainter painter;
  };

  // Reads the flag and clears it in one step, so a caption ties down a single piece.
  bool TakeKeepNext() { return std::exchange(keepNext_, false); }

  // Laid out once for each text, font, width and alignment: a thousand rows repeat most of their cells' texts.
  CWrappedText Wrapped(const QString& text, const QFont& font, double width, Qt::Alignment align) const {
    const CWrapKey key{text, &font, width, int(align)};
    if (const auto at = wrapped_.constFind(key); at != wrapped_.constEnd()) return *at;
    return *wrapped_.insert(key, CWrappedText(text, font, width, device_, align));
  }

  QList<double> ColumnWidths(const CTrainingReport::CTable& table, double width) const {
    QList<double> columns;
    // Shares are fractions of the given width: 0.45 and 0.55 of 600 give 270 and 330. Headers
    // beyond the listed shares get 0 below, so that indexing a column by its header stays in
    // range.
    for (double share : table.widths) columns.append(share * width);
    while (columns.size() < table.headers.size()) columns.append(0);
    return columns;
  }

  static Qt::Alignment Aligned(const QList<int>& rightAligned, int column) {
    return rightAligned.contains(column) ? Qt::AlignRight : Qt::AlignLeft;
  }

  CPiecePainter Header(const CTrainingReport::CTable& table, const QList<double>& columns, double& height) const {
    QList<CWrappedText> headerLines;
    int headerRows = 1;
    for (int c = 0; c < table.headers.size(); ++c) {
      headerLines.append(
          Wrapped(table.headers[c], fonts_.small, columns[c] - 2 * kCellPadding, Aligned(table.rightAligned, c)));
      headerRows = std::max(headerRows, headerLines.last().LineCount());
    }
    const double lineHeight = LineHeight(fonts_.small);
    height = headerRows * lineHeight + 2 * kCellPadding;
    return [columns, headerLines, height, lineHeight](QPainter& p, const QRectF& r) {
      const QRectF band(r.left(), r.top(), r.width(), height);
      p.fillRect(band, kHeaderBackground);
      p.setPen(Qt::black);
      double x = r.left();
      for (int c = 0; c < headerLines.size(); ++c) {
        headerLines[c].Draw(p, x + kCellPadding, band.top() + kCellPadding, lineHeight);
        x += columns[c];
      }
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(band.bottomLeft(), band.bottomRight());
    };
  }

  // The row r and its note's lines; the first row of a table or half has no rule above it.
  QList<CRowPiece> RowPieces(const CTrainingReport::CTable& table, const QList<double>& columns, int r,
                             bool first) const {
    const CTrainingReport::CTable::CRow& row = table.rows[r];
    const double lineHeight = LineHeight(fonts_.text);
    QList<CRowPiece> pieces;
    if (row.isGroup) {
      const QString title = row.cells.value(0);
      pieces.append({lineHeight + 2 * kCellPadding, first, [this, title](QPainter& p, const QRectF& rect) {
                       p.fillRect(rect, kGroupBackground);
                       DrawLines(p, fonts_.bold, {title}, rect.adjusted(kCellPadding, kCellPadding, -kCellPadding, 0),
                                 Qt::AlignLeft);
                     }});
      return pieces;
    }
    QList<CWrappedText> cells;
    int lines = 1;
    for (int c = 0; c < columns.size(); ++c) {
      cells.append(
          Wrapped(row.cells.value(c), fonts_.text, columns[c] - 2 * kCellPadding, Aligned(table.rightAligned, c)));
      lines = std::max(lines, cells.last().LineCount());
    }
    pieces.append({lines * lineHeight + 2 * kCellPadding, first,
                   [this, columns, cells, right = table.rightAligned, first, struckColumn = row.struckColumn,
                    struck = row.struck, lineHeight](QPainter& p, const QRectF& rect) {
                     if (!first) {
                       p.setPen(QPen(kRuleColour, 1));
                       p.drawLine(rect.topLeft(), rect.topRight());
                       p.setPen(Qt::black);
                     }
                     double x = rect.left();
                     for (int c = 0; c < cells.size(); ++c) {
                       cells[c].Draw(p, x + kCellPadding, rect.top() + kCellPadding, lineHeight);
                       if (c == struckColumn && !struck.isEmpty() && cells[c].Line(0).startsWith(struck) &&
                           !right.contains(c)) {
                         const double length = QFontMetricsF(fonts_.text, p.device()).horizontalAdvance(struck);
                         const double y = rect.top() + kCellPadding + lineHeight / 2;
                         p.drawLine(QPointF(x + kCellPadding, y), QPointF(x + kCellPadding + length, y));
                       }
                       x += columns[c];
                     }
                   }});
    if (row.note.isEmpty()) return pieces;
    // The note reads from the second column on, so the row's number stands out to its left.
    const double indent = columns.value(0) + kCellPadding;
    const double width = std::accumulate(columns.begin(), columns.end(), 0.0);
    const CWrappedText noteLines("Notatka: " + row.note, fonts_.note, width - indent, device_);
    const double noteHeight = LineHeight(fonts_.note);
    for (int n = 0; n < noteLines.LineCount(); ++n) {
      const bool last = n + 1 == noteLines.LineCount();
      pieces.append({lineHeight + (last ? kCellPadding : 0), n == 0,
                     [noteLines, n, indent, noteHeight](QPainter& p, const QRectF& rect) {
                       p.setPen(Qt::black);
                       // Centred in its piece, which the last line shares with the row's padding.
                       noteLines.DrawLine(p, n, rect.left() + indent, rect.top() + (rect.height() - noteHeight) / 2);
                     }});
    }
    return pieces;
  }

  // The table in two halves side by side, as one piece that a page break never cuts. The halves part where a group
  // starts (anywhere, when there are no groups) so that they come out as even as can be. False when the table has
  // too few rows to part or the halves would not fit on one page.
  bool AddSideBySide(const CTrainingReport::CTable& table) {
    const int count = int(table.rows.size());
    if (count < 2) return false;
    // Each half gets the same width and the same column shares, so one header painter serves both.
    const double half = (width_ - kHalvesGap) / 2;
    const QList<double> columns = ColumnWidths(table, half);
    QList<double> heights;
    bool grouped = false;
    for (int r = 0; r < count; ++r) {
      double height = 0;
      // Measured as if no row were first; that flag changes the rule and the page tie, not the
      // height.
      for (const CRowPiece& piece : RowPieces(table, columns, r, false)) height += piece.height;
      heights.append(height);
      // A group at row 0 does not count, because parting there would leave the left half empty.
      grouped = grouped || (r > 0 && table.rows[r].isGroup);
    }
    const double all = std::accumulate(heights.begin(), heights.end(), 0.0);
    int split = -1;
    // Starting from the full height, a split is taken only when it makes the taller half shorter,
    // and the earliest wins a tie. Without groups, rows of 20, 20, 20 and 40 give taller halves of
    // 80, 60 and 60, so the split is before row 2.
    double tallest = all, before = 0;
    for (int r = 1; r < count; ++r) {
      before += heights[r - 1];
      if (grouped && !table.rows[r].isGroup) continue;
      if (std::max(before, all - before) < tallest) {
        tallest = std::max(before, all - before);
        split = r;
      }
    }
    double headerHeight = 0;
    CPiecePainter header = Header(table, columns, headerHeight);
    // Up to here neither out_ nor keepNext_ has changed, so AddTable can start afresh after false
    // and the caption's tie is still there to take.
    if (split < 0 || headerHeight + tallest > pageHeight_) return false;

    // The pieces are built again now that the split is known, because the top row of the right
    // half must lose its rule too.
    QList<QList<CRowPiece>> halves(2);
    for (int r = 0; r < count; ++r)
      halves[r < split ? 0 : 1].append(RowPieces(table, columns, r, r == 0 || r == split));
    const double height = headerHeight + tallest;
    // Added without a table number, so no header is repeated for it; both headers are drawn inside
    // the piece. The extra padding is space below the halves.
    out_.Add({height + 2 * kCellPadding, TakeKeepNext()},
             [header, halves, half, headerHeight](QPainter& p, const QRectF& r) {
               for (int side = 0; side < 2; ++side) {
                 const double x = r.left() + side * (half + kHalvesGap);
                 header(p, QRectF(x, r.top(), half, headerHeight));
                 double y = r.top() + headerHeight;
                 for (const CRowPiece& piece : halves[side]) {
                   p.setPen(Qt::black);
                   piece.painter(p, QRectF(x, y, half, piece.height));
                   y += piece.height;
                 }
               }
             });
    return true;
  }

  const QPaintDevice* device_;
  double width_;
  double pageHeight_;
  CFonts fonts_;
  CLaidOut out_;
  bool keepNext_ = false;
  mutable QHash<CWrapKey, CWrappedText> wrapped_;
};

QString ExerciseLine(const QList<CTrainingRecord>& trainings, const CTrainingReport::CModuleName& moduleName) {
  // Compares the shown names, not the module codes, so two codes with the same name are listed
  // once.
  QStringList names;
  for (const CTrainingRecord& t : trainings)
    if (!names.contains(moduleName(t.module))) names.append(moduleName(t.module));
  return "Ćwiczenie: " + (names.isEmpty() ? QStringLiteral("—") : names.join(", "));
}

// The materials the trainings read, in order of first use; "—" for records that name none.
QStringList MaterialNames(const QList<CTrainingRecord>& trainings) {
  // The dash counts as an entry, so trainings with and without a material together give two names,
  // enough for TrainingsTable to add its column.
  QStringList names;
  for (const CTrainingRecord& t : trainings)
    if (!names.contains(CRecordFormat::Material(t))) names.append(CRecordFormat::Material(t));
  return names;
}

// "Name nr 3": the patient as the CSV's file name gives it, safe as a file name; the CSV's own ending cut off at its
// " - ", which is the last one since a name's blanks and dashes come before it.
QString FileStem(const CPatient& patient) {
  const QString csv = CsvFileName(patient.name, patient.id);
  // Without a " - " the search gives -1, and left(-1) returns the whole text.
  return csv.left(csv.lastIndexOf(QStringLiteral(" - ")));
}

CTrainingReport::CTable TrainingsTable(const QList<CTrainingRecord>& trainings,
                                       const CTrainingReport::CModuleName& moduleName) {
  QStringList modules;
  for (const CTrainingRecord& t : trainings)
    if (!modules.contains(t.module)) modules.append(t.module);
  const bool moduleColumn = modules.size() > 1;

  CTrainingReport::CTable table;
  table.headers = {"Nr",    "Data i godzina",          "Poziom\nod – do", "Poprawne /\nbłędne / razem", "Poprawne\n(%)",
                   "Wynik", "Śr. reakcja\n(poprawne)", "Trening"};
  table.widths = {0.06, 0.16, 0.10, 0.15, 0.10, 0.08, 0.10, 0.25};
  table.rightAligned = {0, 3, 4, 5, 6};
  if (moduleColumn) {
    table.headers.insert(2, "Ćwiczenie");
    table.widths = {0.05, 0.15, 0.15, 0.07, 0.11, 0.08, 0.07, 0.08, 0.24};
    table.rightAligned = {0, 4, 5, 6, 7};
  }
  for (const CTrainingRecord& t : trainings) {
    QStringList cells = {
        QString::number(t.hostValue2),  CRecordFormat::DateTime(t),
        CRecordFormat::Levels(t),       CRecordFormat::Answers(t),
        CRecordFormat::Share(t),        CRecordFormat::Score(t),
        CRecordFormat::MeanReaction(t), CRecordFormat::State(t)};
    if (moduleColumn) cells.insert(2, moduleName(t.module));
    table.rows.append({cells, t.note.trimmed()});
  }
  // Trainings on more than one material say each which, beside the date; one material is named above the table.
  if (MaterialNames(trainings).size() > 1) {
    constexpr double kMaterialWidth = 0.14;
    const int at = moduleColumn ? 3 : 2;
    for (double& width : table.widths) width *= 1.0 - kMaterialWidth;
    table.headers.insert(at, "Materiał");
    table.widths.insert(at, kMaterialWidth);
    for (int& column : table.rightAligned)
      if (column >= at) ++column;
    for (int row = 0; row < trainings.size(); ++row)
      table.rows[row].cells.insert(at, CRecordFormat::Material(trainings[row]));
  }
  return table;
}

}  // namespace

namespace {

// The view's columns folded to fit a portrait A4 page: the words above the names, lateness with the outcome.
CTrainingReport::CTable TasksTable(const QList<CTrainingTask>& tasks) {
  constexpr int kAnswers = 2;
  CTrainingReport::CTable table;
  table.headers = {"Nr", "Słowa / nazwy (w nawiasie prawidłowa)", "Odpowiedzi", "Popr.", "Reakcja", "Wynik"};
  table.widths = {0.05, 0.39, 0.19, 0.07, 0.09, 0.21};
  table.rightAligned = {0, 3, 4};
  for (const CTrainingTask& task : tasks) {
    const QString outcome = task.late ? task.OutcomeText() + ", po czasie" : task.OutcomeText();
    CTrainingReport::CTable::CRow row{{QString::number(task.number),
                                       CTaskFormat::Words(task) + u'\n' + CTaskFormat::Names(task),
                                       CTaskFormat::Answers(task), QString::number(task.corrections),
                                       CTaskFormat::Reaction(task), outcome},
                                      QString()};
    row.struckColumn = kAnswers;
    row.struck = CTaskFormat::WrongFirstAnswer(task);
    table.rows.append(row);
  }
  return table;
}

}  // namespace

CTrainingReport CTrainingReport::ForTraining(const CPatient& patient, const CTrainingRecord& training,
                                             const CModuleName& moduleName) {
  CTrainingReport report;
  report.heading_ = "Wyniki treningu";
  report.patientLine_ = CRecordFormat::PatientLine(patient.name, patient.id);
  report.headLines_ = {CRecordFormat::TrainingTitle(patient.name, training), ExerciseLine({training}, moduleName),
                       "Rozpoczęty: " + CRecordFormat::DateTime(training)};
  report.documentTitle_ =
      QStringLiteral("Wyniki treningu nr %1 – %2 (nr %3)").arg(training.hostValue2).arg(patient.name).arg(patient.id);
  report.fileStem_ = FileStem(patient) + QStringLiteral(" - trening nr %1, %2")
                                             .arg(training.hostValue2)
                                             .arg(training.StartDateTime().date().toString(Qt::ISODate));

  CTable figures;
  figures.headers = {"Wielkość", "Wartość"};
  figures.widths = {0.45, 0.55};
  for (const CRecordFormat::CRow& row : CRecordFormat::ResultRows(training))
    figures.rows.append({{row.label, row.value}, QString()});
  report.tables_.append(figures);
  report.sections_.append({"Wyniki", 0, QString()});
  report.sections_.append({QString(), -1, CRecordFormat::kScoreLegend});
  if (training.tasks && !training.tasks->isEmpty()) {
    report.tables_.append(TasksTable(*training.tasks));
    report.sections_.append({"Zadania", int(report.tables_.size()) - 1, QString()});
  } else {
    report.sections_.append({"Zadania", -1, training.tasks ? CTaskFormat::kNoTaskShown : CTaskFormat::kNoTasks});
  }
  report.sections_.append(
      {"Notatka", -1, training.note.trimmed().isEmpty() ? QStringLiteral("Brak notatki.") : training.note.trimmed()});

  CTable settings;
  settings.headers = {"Ustawienie", "Wartość"};
  settings.widths = {0.62, 0.38};
  // Halves side by side keep one training on one page, and the table never leaves its last rows on a page alone.
  settings.sideBySide = true;
  for (const CPanelGroup& group : PanelSettings(DecodeSnapshot(training.props, training.module), training.module)) {
    settings.rows.append({{group.title}, QString(), true});
    for (const CPanelSetting& setting : group.settings) settings.rows.append({{setting.caption, setting.value}, {}});
  }
  if (!settings.rows.isEmpty()) {
    report.tables_.append(settings);
    report.sections_.append({"Ustawienia po treningu", int(report.tables_.size()) - 1, QString()});
  }
  return report;
}

CTrainingReport CTrainingReport::ForRange(const CPatient& patient, const QList<CTrainingRecord>& trainings, QDate from,
                                          QDate to, const CModuleName& moduleName, CChartPainter chart) {
  CTrainingReport report;
  const QString period = CRecordFormat::Date(from) + " – " + CRecordFormat::Date(to);
  report.heading_ = "Postępy pacjenta";
  report.patientLine_ = CRecordFormat::PatientLine(patient.name, patient.id);
  report.headLines_ = {report.patientLine_, ExerciseLine(trainings, moduleName),
                       QStringLiteral("Okres: %1, treningów: %2").arg(period).arg(trainings.size())};
  if (const QStringList materials = MaterialNames(trainings); materials != QStringList{"—"} && !materials.isEmpty())
    report.headLines_.insert(2, "Materiał: " + materials.join(", "));
  report.documentTitle_ = QStringLiteral("Postępy – %1 (nr %2), %3").arg(patient.name).arg(patient.id).arg(period);
  report.fileStem_ =
      FileStem(patient) + " - treningi " + from.toString(Qt::ISODate) + " do " + to.toString(Qt::ISODate);
  if (trainings.isEmpty()) {
    report.sections_.append({QString(), -1, "W tym okresie pacjent nie miał żadnego treningu."});
    return report;
  }
  if (chart) {
    report.chart_ = std::move(chart);
    report.chartTrainings_ = trainings;
    report.sections_.append({"Przebieg", -1, QString(), true});
    report.sections_.append({QString(), -1, CRecordFormat::kScoreLegend});
  }
  report.tables_.append(TrainingsTable(trainings, moduleName));
  report.sections_.append({"Treningi", 0, QString()});
  AddTaskAnalysis(report, CTaskAnalysis::Of(trainings));
  return report;
}

// The categories missed most, the names taken for them and the reactions by level, after the trainings.
void CTrainingReport::AddTaskAnalysis(CTrainingReport& report, const CTaskAnalysis& analysis) {
  if (analysis.IsEmpty()) {
    report.sections_.append({"Analiza zadań", -1, "Treningi z tych dni nie mają szczegółów zadań."});
    return;
  }
  const QStringList missed = analysis.MostMissed();
  report.sections_.append({"Analiza zadań", -1,
                           missed.isEmpty() ? QStringLiteral("Najczęściej mylone: żadna kategoria.")
                                            : "Najczęściej mylone:\n" + missed.join(u'\n')});
  CTable table;
  table.headers = CTaskAnalysis::Headers();
  table.widths = {0.2, 0.12, 0.12, 0.12, 0.08, 0.36};
  table.rightAligned = {1, 2, 3, 4};
  for (const QStringList& row : analysis.Rows()) table.rows.append({row, QString()});
  report.tables_.append(table);
  report.sections_.append({QString(), int(report.tables_.size()) - 1, QString()});
  QStringList closing;
  if (!analysis.levels.isEmpty())
    closing.append("Średnia reakcja odpowiedzi dobrych od razu: " + analysis.ReactionLines().join(", ") + ".");
  if (analysis.trainingsWithoutTasks > 0)
    closing.append(QStringLiteral("Bez szczegółów zadań (starsze): %1 z %2 treningów.")
                       .arg(analysis.trainingsWithoutTasks)
                       .arg(analysis.trainingsWithoutTasks + analysis.trainingsWithTasks));
  if (!closing.isEmpty()) report.sections_.append({QString(), -1, closing.join(u' ')});
}

QString CTrainingReport::FontFamily() { return QStringLiteral("Liberation Sans"); }

QString CTrainingReport::FileName() const { return fileStem_ + ".pdf"; }

int CTrainingReport::Paint(QPagedPaintDevice& device) const {
  QPainter p;
  if (!p.begin(&device)) return 0;
  const double width = device.width();
  CFonts fonts;
  const double footerHeight = QFontMetricsF(fonts.small, &device).height() + 10;
  const double room = device.height() - footerHeight;

  CReportLayouter layouter(&device, width, room);
  // The practice heads the page as on its letter paper; the therapist closes the head lines.
  if (!practice_.isEmpty()) layouter.AddParagraph(fonts.head, practice_);
  layouter.AddLine(fonts.heading, heading_, 6);
  QStringList headLines = headLines_;
  if (!therapist_.isEmpty()) headLines.append("Terapeuta: " + therapist_);
  for (int i = 0; i < headLines.size(); ++i)
    layouter.AddLine(fonts.head, headLines[i], i + 1 == headLines.size() ? 4 : 1, true);
  for (const CSection& section : sections_) {
    if (!section.caption.isEmpty()) layouter.AddCaption(section.caption);
    if (section.chart)
      layouter.AddChart(chart_, chartTrainings_);
    else if (section.table >= 0)
      layouter.AddTable(tables_[section.table]);
    else
      layouter.AddParagraph(section.caption.isEmpty() ? fonts.small : fonts.text, section.text,
                            section.caption.isEmpty() ? 4 : 0);
  }
  const CLaidOut laidOut = layouter.Take();
  const QList<CPageSlice> pages = PaginatePieces(laidOut.pieces, room, laidOut.headerHeights);

  const QString foot = patientLine_ + " · " + heading_ + " · sporządzono " + CRecordFormat::Date(printedOn_);
  for (int page = 0; page < pages.size(); ++page) {
    if (page > 0) device.newPage();
    const CPageSlice& slice = pages[page];
    double y = 0;
    if (slice.repeatedHeader >= 0) {
      const double height = laidOut.headerHeights[slice.repeatedHeader];
      laidOut.headerPainters[slice.repeatedHeader](p, QRectF(0, y, width, height));
      y += height;
    }
    for (int i = slice.first; i < slice.end; ++i) {
      const double height = laidOut.pieces[i].height;
      p.setPen(Qt::black);
      laidOut.painters[i](p, QRectF(0, y, width, height));
      y += height;
    }
    const QRectF footer(0, device.height() - footerHeight + 6, width, footerHeight - 6);
    p.setPen(QPen(kRuleColour, 1));
    p.drawLine(footer.topLeft(), footer.topRight());
    p.setPen(Qt::black);
    p.setFont(fonts.small);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, foot);
    p.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("Strona %1 z %2").arg(page + 1).arg(pages.size()));
  }
  p.end();
  return int(pages.size());
}

bool CTrainingReport::WritePdf(const QString& path, QString* error) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = "Nie można utworzyć pliku " + path + ": " + file.errorString();
    return false;
  }
  int pages = 0;
  {
    QPdfWriter writer(&file);
    writer.setResolution(kResolution);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));
    writer.setTitle(documentTitle_);
    writer.setCreator("Talvero");
    pages = Paint(writer);
  }
  if (pages == 0 || !file.commit()) {
    if (error) *error = "Nie można zapisać pliku " + path + ": " + file.errorString();
    return false;
  }
  CPrivateFiles::RestrictIfInProgramFolder(path);
  return true;
}

CPrintJob CTrainingReport::PrintJob() const {
  CPrintJob job;
  job.title = documentTitle_;
  job.resolution = kResolution;
  job.marginsMm = kMarginsMm;
  job.paint = [this](QPagedPaintDevice& device) { return Paint(device); };
  return job;
}
