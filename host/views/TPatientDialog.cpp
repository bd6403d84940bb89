// Entering or changing a patient's name, note and the material the reading exercise gives them.
#include "TPatientDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "CMaterialStore.h"

// Builds the form and fills it from the arguments; afterwards the widgets hold the state, and the
// caller reads it back through Name(), Note() and Material(). Each entry of the material list
// carries the material's name as item data, empty for the shipped one, so the hint and the warning
// marks go by that data and not by the text shown. The name check and the materials' problems are
// set after construction, and the dialog works without either.
TPatientDialog::TPatientDialog(const QString& title, const QString& name, const QString& note,
                               const QStringList& ownMaterials, const QString& material, QWidget* parent)
    : QDialog(parent), own_(ownMaterials) {
  setWindowTitle(title);
  name_ = new QLineEdit(name, this);
  name_->setPlaceholderText("np. Jan Kowalski");
  note_ = new QPlainTextEdit(note, this);
  note_->setPlaceholderText("nieobowiązkowa, np. rozpoznanie lub cel terapii");
  // Tab moves on to the next field instead of being typed into the note.
  note_->setTabChangesFocus(true);

  material_ = new QComboBox(this);
  material_->addItem(CMaterialStore::ShippedName(), QString());
  for (const QString& own : ownMaterials) material_->addItem(own, own);
  // A material whose file was removed stays the patient's until the therapist chooses another.
  if (!material.isEmpty() && !ownMaterials.contains(material)) material_->addItem(material + " (brak pliku)", material);
  // findData gives -1 when nothing matches; the lower bound of 0 then falls back to the shipped
  // material, which is added first.
  material_->setCurrentIndex(std::max(0, material_->findData(material)));
  materialHint_ = new QLabel(this);
  materialHint_->setWordWrap(true);
  connect(material_, &QComboBox::currentIndexChanged, this, &TPatientDialog::UpdateMaterialHint);
  // The index was set before the signal was connected, so the first hint is written by hand.
  UpdateMaterialHint();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Zapi&sz", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Anuluj", QDialogButtonBox::RejectRole);
  // textChanged tells only later edits, so the button's first state is set here; a name of blanks
  // alone counts as empty.
  ok->setEnabled(!name.trimmed().isEmpty());
  connect(name_, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  form->addRow("&Imię i nazwisko:", name_);
  form->addRow("&Uwagi:", note_);
  form->addRow("&Materiał ćwiczenia:", material_);
  form->addRow(QString(), materialHint_);
  form->addRow(buttons);
  resize(480, 260);  // wide enough for the note's hint
}

// The button box's accepted signal ends up here, as accept is virtual. The check gets the name as
// Name() returns it, and returning without the base call leaves the dialog open.
void TPatientDialog::accept() {
  if (nameCheck_ && !nameCheck_(Name())) return;
  QDialog::accept();
}

// Runs of blanks inside the name shrink too: "  Jan   Kowalski " becomes "Jan Kowalski". The note
// is only trimmed at its ends, so its line breaks stay.
QString TPatientDialog::Name() const { return name_->text().simplified(); }

QString TPatientDialog::Note() const { return note_->toPlainText().trimmed(); }

QString TPatientDialog::Material() const { return material_->currentData().toString(); }

void TPatientDialog::UpdateMaterialHint() {
  const QString chosen = Material();
  // The order matters: a material with a problem is also in own_, so its case must come before the
  // plain one.
  if (chosen.isEmpty())
    materialHint_->setText("Ćwiczenie czytania pokaże materiał dołączony do programu.");
  else if (own_.contains(chosen) && problems_.contains(chosen))
    materialHint_->setText(problems_.value(chosen) +
                           "\nPrzed treningiem program zapyta, czy ćwiczyć na materiale programu.");
  else if (own_.contains(chosen))
    materialHint_->setText("Ćwiczenie czytania pokaże pacjentowi wyrazy materiału „" + chosen + "”.");
  else
    materialHint_->setText("Pliku materiału „" + chosen +
                           "” już nie ma; przed treningiem program zapyta, czy ćwiczyć na materiale programu.");
}

void TPatientDialog::MarkMaterials(const QHash<QString, QString>& problems) {
  problems_ = problems;
  const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (int i = 0; i < material_->count(); ++i) {
    const QString name = material_->itemData(i).toString();
    // A removed file is marked in its text already.
    if (!problems.contains(name) || !own_.contains(name)) continue;
    material_->setItemIcon(i, warning);
    material_->setItemData(i, problems.value(name), Qt::ToolTipRole);
  }
  // The chosen entry has not changed, so no signal refreshes the hint with the new problems.
  UpdateMaterialHint();
}
