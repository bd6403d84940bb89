// Writing or changing the therapist's note to one training.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class TNoteDialog : public QDialog {
  Q_OBJECT
 public:
  // heading names the patient and the training, so the note lands where the therapist means it to.
  TNoteDialog(const QString& heading, const QString& note, QWidget* parent = nullptr);
  QString Note() const;
  QPlainTextEdit* Editor() const { return note_; }

 private:
  QPlainTextEdit* note_;
};
