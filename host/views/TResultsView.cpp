// The results of one training: every figure of the record and the settings it ran with.
#include "TResultsView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CRecordFormat.h"
#include "CSnapshot.h"

TResultsView::TResultsView(QWidget* parent) : QWidget(parent) {
  title_ = new QLabel(this);
  title_->setWordWrap(true);
  QFont titleFont = title_->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  titleFont.setBold(true);
  title_->setFont(titleFont);

  figures_ = new QWidget(this);
  form_ = new QFormLayout(figures_);
  form_->setLabelAlignment(Qt::AlignRight);

  settings_ = new QTableWidget(0, 2);
  settings_->setHorizontalHeaderLabels({"Ustawienie", "Wartość"});
  settings_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  settings_->horizontalHeader()->setStretchLastSection(true);
  settings_->verticalHeader()->hide();
  settings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  settings_->setSelectionMode(QAbstractItemView::NoSelection);

  settingsBox_ = new QWidget(this);
  auto* settingsLayout = new QVBoxLayout(settingsBox_);
  settingsLayout->setContentsMargins(0, 0, 0, 0);
  settingsLayout->addWidget(new QLabel("Ustawienia po treningu (z osiągniętym poziomem):", settingsBox_));
  settingsLayout->addWidget(settings_);

  auto* columns = new QHBoxLayout;
  columns->addWidget(figures_, 0, Qt::AlignTop);
  columns->addWidget(settingsBox_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addLayout(columns, 1);
  ShowNothing("Tu pojawią się wyniki po zakończeniu treningu.");
}

void TResultsView::ShowRecord(const CTrainingRecord& record, const QString& moduleName, const QString& patientName) {
  title_->setText(QStringLiteral("%1, trening nr %2 — %3").arg(patientName).arg(record.hostValue2).arg(moduleName));
  while (form_->rowCount() > 0) form_->removeRow(0);
  for (const CRecordFormat::CRow& row : CRecordFormat::ResultRows(record)) {
    auto* value = new QLabel(row.value, figures_);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form_->addRow(row.label + ":", value);
  }
  const QList<CReadableSetting> settings = ReadableSettings(DecodeSnapshot(record.props, record.module), record.module);
  settings_->setRowCount(int(settings.size()));
  for (int i = 0; i < settings.size(); ++i) {
    auto* label = new QTableWidgetItem(settings[i].label);
    label->setToolTip(settings[i].name);
    settings_->setItem(i, 0, label);
    settings_->setItem(i, 1, new QTableWidgetItem(settings[i].value));
  }
  figures_->show();
  settingsBox_->show();
}

void TResultsView::ShowNothing(const QString& why) {
  title_->setText(why);
  while (form_->rowCount() > 0) form_->removeRow(0);
  settings_->setRowCount(0);
  figures_->hide();
  settingsBox_->hide();
}

QString TResultsView::ValueOf(const QString& label) const {
  for (int row = 0; row < form_->rowCount(); ++row) {
    auto* name = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
    auto* value = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::FieldRole)->widget());
    if (name && value && name->text() == label + ":") return value->text();
  }
  return QString();
}
