// "Ustawienia…": the module's own settings panel shown inside a host dialog, lent for as long as it is open.
#include "TSettingsDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TSettingsDialog::TSettingsDialog(QWidget* panel, QWidget* homeForm, const QString& title, QWidget* parent)
    : QDialog(parent),
      panel_(panel),
      homeForm_(homeForm),
      homePosition_(panel->pos()),
      wasHidden_(panel->isHidden()),
      openingValues_(ReadPanelValues(panel)) {
  setWindowTitle(title);
  // The panel places its controls itself; a frame of its own size keeps any layout from resizing it.
  auto* frame = new QWidget(this);
  frame->setFixedSize(panel->size());
  panel->setParent(frame);
  panel->move(0, 0);
  panel->show();

  auto* buttons = new QDialogButtonBox(this);
  applyButton_ = buttons->addButton("&Zastosuj", QDialogButtonBox::AcceptRole);
  cancelButton_ = buttons->addButton("&Anuluj", QDialogButtonBox::RejectRole);
  applyButton_->setDefault(false);
  applyButton_->setAutoDefault(false);
  cancelButton_->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TSettingsDialog::~TSettingsDialog() { GiveBackPanel(); }

void TSettingsDialog::done(int result) {
  if (result != QDialog::Accepted) ApplyPanelValues(panel_, openingValues_);
  GiveBackPanel();
  QDialog::done(result);
}

void TSettingsDialog::GiveBackPanel() {
  if (!panel_) return;
  panel_->setParent(homeForm_);
  panel_->move(homePosition_);
  // Without a form to return to the panel would become a window of its own.
  panel_->setVisible(homeForm_ && !wasHidden_);
  panel_ = nullptr;
}
