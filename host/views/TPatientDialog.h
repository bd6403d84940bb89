// Entering or changing a patient's name and note.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class TPatientDialog : public QDialog {
  Q_OBJECT
 public:
  TPatientDialog(const QString& title, const QString& name, const QString& note, QWidget* parent = nullptr);
  QString Name() const;
  QString Note() const;

 private:
  QLineEdit* name_;
  QPlainTextEdit* note_;
};
