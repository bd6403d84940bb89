// "Kosz": the deleted patients with their date of deletion and days left, brought back or deleted for good.
#pragma once

#include <QDialog>
#include <functional>

#include "CJournal.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TBinDialog : public QDialog {
  Q_OBJECT
 public:
  // title, text, the label of the button that goes ahead → whether the therapist chose it.
  using CQuestion = std::function<bool(const QString& title, const QString& text, const QString& goAhead)>;

  TBinDialog(CJournal& journal, CQuestion question, QWidget* parent = nullptr);

  // Deletes for good those whose time is up, then reads the bin again.
  void Refresh();
  void RestoreChosen();
  // Asks, then deletes for good every patient shown.
  void EmptyBin();

  QTreeWidget* List() const { return list_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* EmptyButton() const { return empty_; }
  QLabel* StateLabel() const { return state_; }

 signals:
  void patientRestored(qint64 patientId);

 private:
  void UpdateButtons();

  CJournal& journal_;
  CQuestion question_;
  QList<CBinnedPatient> shown_;
  QTreeWidget* list_;
  QLabel* state_;
  QPushButton* restore_;
  QPushButton* empty_;
};
