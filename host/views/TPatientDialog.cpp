// Entering or changing a patient's name and note.
#include "TPatientDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TPatientDialog::TPatientDialog(const QString& title, const QString& name, const QString& note, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  name_ = new QLineEdit(name, this);
  name_->setPlaceholderText("np. Jan Kowalski");
  note_ = new QPlainTextEdit(note, this);
  note_->setPlaceholderText("nieobowiązkowa, np. rozpoznanie lub cel terapii");
  note_->setTabChangesFocus(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Zapi&sz", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Anuluj", QDialogButtonBox::RejectRole);
  ok->setEnabled(!name.trimmed().isEmpty());
  connect(name_, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  form->addRow("Imię i nazwisko:", name_);
  form->addRow("Uwagi:", note_);
  form->addRow(buttons);
  resize(480, 220);  // wide enough for the note's hint
}

QString TPatientDialog::Name() const { return name_->text().simplified(); }

QString TPatientDialog::Note() const { return note_->toPlainText().trimmed(); }
