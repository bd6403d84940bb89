// Asks for the days a patient's report covers, telling how many trainings they hold.
#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QDateEdit;
class QDialogButtonBox;
class QLabel;

class TReportRangeDialog : public QDialog {
  Q_OBJECT
 public:
  // count gives the number of the patient's trainings on the days from..to; first..last the days with trainings.
  TReportRangeDialog(const QString& title, const QString& patientLine, QDate first, QDate last,
                     std::function<int(QDate, QDate)> count, QWidget* parent = nullptr);

  QDate From() const;
  QDate To() const;
  QDateEdit* FromEdit() const { return from_; }
  QDateEdit* ToEdit() const { return to_; }
  QString CountText() const;

 private:
  void Update();

  std::function<int(QDate, QDate)> count_;
  QDateEdit* from_;
  QDateEdit* to_;
  QLabel* countLabel_;
  QDialogButtonBox* buttons_;
};
