// "Kosz": the deleted patients with their date of deletion and days left, brought back or deleted for good.
#include "TBinDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CHostClock.h"
#include "CRecordFormat.h"
#include "TWrapLabel.h"

namespace {

// Shows the journal's bin as a list and passes the therapist's choices back to the journal.
// Refresh is the centre: it reads the bin into shown_, rebuilds the rows from it and sets the
// buttons, and it runs at the end of the constructor and after each attempt to restore or empty.
// Each row carries its patient's id under this role, so restoring need not read the id out of the
// text. Emptying works from shown_ and goes ahead only when the question callback agrees.
constexpr int kPatientRole = Qt::UserRole;

}  // namespace

TBinDialog::TBinDialog(CJournal& journal, CQuestion question, QWidget* parent)
    : QDialog(parent), journal_(journal), question_(std::move(question)) {
  setWindowTitle("Kosz");
  // The single arg call fills both %1 places with the same number of days.
  auto* intro = new TWrapLabel(
      QStringLiteral("Usunięci pacjenci czekają tu %1 dni razem z treningami, notatkami i ustawieniami. "
                     "„Przywróć” przenosi zaznaczonego z powrotem na listę pacjentów; po %1 dniach pacjent jest "
                     "usuwany na dobre.")
          .arg(kBinDays),
      this);
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({"Pacjent", "Treningi", "Usunięty", "Zostało dni"});
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->header()->setStretchLastSection(false);
  for (int column = 1; column < 4; ++column)
    list_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  // UpdateButtons uses restore_ and empty_, which are created further down; the list must stay
  // empty until they exist.
  connect(list_, &QTreeWidget::currentItemChanged, this, &TBinDialog::UpdateButtons);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &TBinDialog::RestoreChosen);
  state_ = new TWrapLabel(QString(), this);

  restore_ = new QPushButton("&Przywróć", this);
  restore_->setToolTip("Przywraca zaznaczonego pacjenta na listę razem ze wszystkimi jego treningami.");
  empty_ = new QPushButton("&Opróżnij kosz…", this);
  empty_->setToolTip("Usuwa na dobre wszystkich pacjentów z kosza; program najpierw pyta.");
  auto* buttons = new QDialogButtonBox(this);
  // Neither the action role nor the destructive role accepts or rejects the box, so these two
  // buttons need their own clicked connections and leave the dialog open.
  buttons->addButton(restore_, QDialogButtonBox::ActionRole);
  buttons->addButton(empty_, QDialogButtonBox::DestructiveRole);
  QPushButton* close = buttons->addButton("&Zamknij", QDialogButtonBox::RejectRole);
  // Enter never empties the bin.
  restore_->setDefault(true);
  // Push buttons in a dialog are auto-default, so one with the focus would take Enter over from
  // the default button.
  for (QPushButton* button : {restore_, empty_, close}) button->setAutoDefault(false);
  connect(restore_, &QPushButton::clicked, this, &TBinDialog::RestoreChosen);
  connect(empty_, &QPushButton::clicked, this, &TBinDialog::EmptyBin);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(list_, 1);
  layout->addWidget(state_);
  layout->addWidget(buttons);
  resize(640, 400);
  Refresh();
}

void TBinDialog::Refresh() {
  const QDateTime now = CHostClock::Now();
  // Expiry comes before the reading, so patients deleted here do not show up in the list. It
  // changes the journal, hence the check that it is open and writable.
  if (journal_.IsOpen() && !journal_.IsReadOnly()) journal_.ExpireBin(now);
  // The id is kept because clear() destroys the items; 0 stands for no row chosen.
  const qint64 chosen = list_->currentItem() ? list_->currentItem()->data(0, kPatientRole).toLongLong() : 0;
  shown_ = journal_.Bin();
  list_->clear();
  for (const CBinnedPatient& binned : shown_) {
    auto* item =
        new QTreeWidgetItem(list_, {QStringLiteral("%1 (nr %2)").arg(binned.patient.name).arg(binned.patient.id),
                                    QString::number(binned.trainings), CRecordFormat::DateTime(binned.deleted),
                                    QString::number(binned.DaysLeft(now))});
    item->setData(0, kPatientRole, binned.patient.id);
    for (int column = 1; column < 4; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    if (binned.patient.id == chosen) list_->setCurrentItem(item);
  }
  // When the chosen patient has left the bin, as after a restore, the first row becomes current.
  if (!list_->currentItem() && list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  state_->setText(shown_.isEmpty() ? QStringLiteral("Kosz jest pusty.") : QString());
  state_->setVisible(shown_.isEmpty());
  // Called outright, since an empty bin sets no current item that would trigger it.
  UpdateButtons();
}

void TBinDialog::UpdateButtons() {
  restore_->setEnabled(list_->currentItem() != nullptr);
  empty_->setEnabled(!shown_.isEmpty());
}

void TBinDialog::RestoreChosen() {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item) return;
  // The id is copied out first, because Refresh destroys the item it came from.
  const qint64 id = item->data(0, kPatientRole).toLongLong();
  if (!journal_.RestoreFromBin(id)) {
    QMessageBox::warning(this, "Kosz", "Nie udało się przywrócić pacjenta.\n\n" + journal_.LastError());
    Refresh();
    return;
  }
  emit patientRestored(id);
  Refresh();
}

void TBinDialog::EmptyBin() {
  if (shown_.isEmpty()) return;
  QList<qint64> ids;
  int trainings = 0;
  for (const CBinnedPatient& binned : shown_) {
    // The ids are gathered before the question, so the journal is asked to delete just the
    // patients counted in it.
    ids.append(binned.patient.id);
    trainings += binned.trainings;
  }
  const QString text = QStringLiteral(
                           "W koszu: pacjentów %1, treningów %2.\n\nUsunąć ich na dobre razem z "
                           "treningami, notatkami i ustawieniami? Tego nie można cofnąć.")
                           .arg(ids.size())
                           .arg(trainings);
  if (!question_("Opróżnianie kosza", text, "Usuń na dobre")) return;
  if (!journal_.EmptyBin(ids))
    QMessageBox::warning(this, "Kosz", "Nie udało się opróżnić kosza.\n\n" + journal_.LastError());
  // Runs after a failure too, so the list shows what the journal holds now.
  Refresh();
}
