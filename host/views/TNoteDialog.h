// Writing or changing the therapist's note to one training.
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

class TNoteDialog : public QDialog {
  Q_OBJECT
 public:
  // heading names the patient and the training, so the note lands where the therapist means it to.
  TNoteDialog(const QString& heading, const QString& note, QWidget* parent = nullptr);
  QString Note() const;
  QPlainTextEdit* Editor() const { return note_; }
  // Asked on Esc or "Anuluj" when the note was changed: whether to throw the change away; replaceable for tests.
  void SetDiscardQuestion(std::function<bool()> question) { discardQuestion_ = std::move(question); }

  void reject() override;

 private:
  QPlainTextEdit* note_;
  QString original_;
  std::function<bool()> discardQuestion_;
};
