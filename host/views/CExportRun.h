// One CSV export of a patient's trainings on the journal's own thread, the window showing its progress meanwhile.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <memory>

#include "CCsvWriter.h"
#include "CJournal.h"

class QWidget;

class CExportRun : public QObject {
  Q_OBJECT
 public:
  // Reads the patient's trainings from the journal when one is given, else writes those at hand. The progress
  // shows over the window (after a moment, with a button that stops it); finished comes on this thread, and then
  // the run deletes itself.
  static CExportRun* Start(const CJournal* journal, const CPatient& patient, const QList<CTrainingRecord>& atHand,
                           CCsvKind kind, const QHash<QString, QString>& moduleNames, const QString& path,
                           QWidget* window);
  QProgressDialog* Progress() const { return progress_; }

 signals:
  void finished(const CCsvWritten& written);

 private:
  struct CShared {
    std::atomic<int> written{0};
    std::atomic<bool> stop{false};
  };
  explicit CExportRun(int expected, QWidget* window);
  void Finish(const CCsvWritten& written);

  std::shared_ptr<CShared> shared_ = std::make_shared<CShared>();
  QPointer<QProgressDialog> progress_;
  QTimer poll_;
};
