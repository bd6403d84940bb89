// Writing or changing the therapist's note to one training.
#include "TNoteDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CQtTexts.h"

// The note is trimmed before it is kept as original_ because Note() trims too. A stored "ok "
// therefore opens as unchanged, and blank lines added at either end do not count as a change.
TNoteDialog::TNoteDialog(const QString& heading, const QString& note, QWidget* parent)
    : QDialog(parent), original_(note.trimmed()) {
  discardQuestion_ = [this] {
    QMessageBox box(QMessageBox::Question, "Notatka do treningu", "Odrzucić zmiany?", QMessageBox::NoButton, this);
    QPushButton* discard = box.addButton("&Odrzuć", QMessageBox::DestructiveRole);
    QPushButton* back = box.addButton("&Wróć do notatki", QMessageBox::RejectRole);
    // Enter and a second Esc both lead back to the note, so the text is thrown away only when
    // "Odrzuć" itself is chosen.
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == discard;
  };
  setWindowTitle("Notatka do treningu");
  auto* title = new QLabel(heading, this);
  title->setWordWrap(true);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  note_ = new QPlainTextEdit(note, this);
  note_->setPlaceholderText("Co zaobserwowano w czasie treningu, co zrobić następnym razem…");
  note_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  note_->setTabChangesFocus(true);

  QDialogButtonBox* buttons = SaveCancelButtons(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // The slot is virtual, so this connection runs the override below and "Anuluj" asks the same
  // question as Esc.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(note_, 1);
  layout->addWidget(buttons);
  resize(520, 300);
}

QString TNoteDialog::Note() const { return note_->toPlainText().trimmed(); }

// Closing the window comes here as well, through QDialog's close event. Returning without the base
// call leaves the dialog open with its text.
void TNoteDialog::reject() {
  // Esc is pressed by habit; a typed observation is worth a question before it is gone.
  if (Note() != original_ && !discardQuestion_()) return;
  QDialog::reject();
}
