// A report for the patient's file, one training or a patient's trainings over a range of days, on A4 pages.
#pragma once

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

#include "CJournal.h"
#include "CPrintJob.h"
#include "CTrainingRecord.h"

struct CTaskAnalysis;
class QPagedPaintDevice;
class QPainter;

class CTrainingReport {
 public:
  using CModuleName = std::function<QString(const QString& codeName)>;
  // Paints the progress chart of the trainings into the rectangle.
  using CChartPainter = std::function<void(QPainter&, const QRectF&, const QList<CTrainingRecord>&)>;

  struct CTable {
    QStringList headers;
    QList<double> widths;     // shares of the page's width, one per column
    QList<int> rightAligned;  // the columns of figures
    struct CRow {
      QStringList cells;
      QString note;          // printed below the row across the table
      bool isGroup = false;  // a bold title spanning the columns
      // The start of this column's text is struck through, when it reads so (a wrong first answer).
      int struckColumn = -1;
      QString struck = {};
    };
    QList<CRow> rows;
    // In two halves side by side, kept on one page, when it fits on one; else as one column.
    bool sideBySide = false;
  };

  // One training: its figures, its note and the settings it ended with.
  static CTrainingReport ForTraining(const CPatient& patient, const CTrainingRecord& training,
                                     const CModuleName& moduleName);
  // The trainings started on the days from..to: the chart and a table of the trainings with their notes.
  static CTrainingReport ForRange(const CPatient& patient, const QList<CTrainingRecord>& trainings, QDate from,
                                  QDate to, const CModuleName& moduleName, CChartPainter chart);

  // The pages' font, metric-compatible with Arial and installed with the host; a chart painted in may use it too.
  static QString FontFamily();

  // Who made the report: the practice above the heading, the therapist among the head lines; an empty name is left
  // out.
  void SetAuthors(const QString& practice, const QString& therapist) {
    practice_ = practice;
    therapist_ = therapist;
  }
  // The day the report was made, in the foot of every page; today unless set.
  void SetPrintedOn(QDate date) { printedOn_ = date; }
  // The PDF's title and the print job's name.
  QString Title() const { return documentTitle_; }
  // The file name offered when the report is saved.
  QString FileName() const;
  const QList<CTable>& Tables() const { return tables_; }

  // Writes an A4 PDF; false with the reason in error.
  bool WritePdf(const QString& path, QString* error = nullptr) const;
  // The job that prints it on A4 (its file offered for printing to a file left to the caller); it paints this
  // report, which must outlive it.
  CPrintJob PrintJob() const;

 private:
  struct CSection {
    QString caption;  // empty for none
    int table = -1;   // index into tables_, or -1
    QString text;     // a paragraph, when there is no table
    bool chart = false;
  };

  int Paint(QPagedPaintDevice& device) const;
  static void AddTaskAnalysis(CTrainingReport& report, const CTaskAnalysis& analysis);

  QString heading_;
  QString documentTitle_;
  QString fileStem_;
  QStringList headLines_;
  QString patientLine_;
  QList<CSection> sections_;
  QList<CTable> tables_;
  QList<CTrainingRecord> chartTrainings_;
  CChartPainter chart_;
  QString practice_;
  QString therapist_;
  QDate printedOn_ = QDate::currentDate();
};
