// One CSV export of a patient's trainings on the journal's own thread, the window showing its progress meanwhile.
#include "CExportRun.h"

#include <QProgressDialog>
#include <algorithm>

CExportRun::CExportRun(int expected, QWidget* window) {
  progress_ = new QProgressDialog("Zapisywanie pliku CSV…", "Przerwij", 0, std::max(expected, 1), window);
  progress_->setWindowTitle("Eksport do pliku CSV");
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  // A patient's few hundred trainings are written before the dialog would show.
  progress_->setMinimumDuration(500);
  connect(progress_, &QProgressDialog::canceled, this, [shared = shared_] { shared->stop = true; });
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, [this] {
    if (progress_) progress_->setValue(std::min(shared_->written.load(), progress_->maximum() - 1));
  });
  poll_.start();
}

CExportRun* CExportRun::Start(const CJournal* journal, const CPatient& patient, const QList<CTrainingRecord>& atHand,
                              CCsvKind kind, const QHash<QString, QString>& moduleNames, const QString& path,
                              QWidget* window) {
  // Not the window's child: it must still be there when the journal's thread reports back.
  auto* run = new CExportRun(int(atHand.size()), window);
  const std::shared_ptr<CShared> shared = run->shared_;
  const CCsvGoOn goOn = [shared](int written) {
    shared->written = written;
    return !shared->stop;
  };
  const auto done = [run](const CCsvWritten& written) {
    QMetaObject::invokeMethod(
        run, [run, written] { run->Finish(written); }, Qt::QueuedConnection);
  };
  if (!journal) {
    done(WriteCsv(atHand, patient.name, kind, moduleNames, path, goOn));
    return run;
  }
  journal->RunDetached(
      [=](const CJournal& reader) { done(WriteCsv(reader, {patient}, kind, moduleNames, path, goOn)); });
  return run;
}

void CExportRun::Finish(const CCsvWritten& written) {
  poll_.stop();
  delete progress_;
  emit finished(written);
  deleteLater();
}
