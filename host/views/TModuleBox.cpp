// The main window's exercise group: the exercise list and the reasons of those that cannot train.
#include "TModuleBox.h"

#include <QBrush>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CDataPaths.h"
#include "TWrapLabel.h"

namespace {

constexpr int kModuleRole = Qt::UserRole;

// A module whose start waits is listed as it will most likely be, able to train; asking would start it.
bool CanTrain(const CModuleLibrary& module) { return module.StartPending() || module.IsAvailable(); }

}  // namespace

TModuleBox::TModuleBox(CModuleCatalog& catalog, QWidget* parent)
    : QGroupBox("1. Ćwiczenie", parent), catalog_(catalog) {
  modules_ = new QTreeWidget(this);
  modules_->setHeaderHidden(true);
  modules_->setRootIsDecorated(false);
  modules_->setIndentation(18);
  // The lists take the height left over, down to a few rows; the wrapped hints keep all of theirs.
  modules_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  modules_->setMinimumHeight(48);
  moduleInfo_ = new TWrapLabel(QString(), this);
  moduleInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect(modules_, &QTreeWidget::currentItemChanged, this, &TModuleBox::selectionChanged);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modules_, 1);
  layout->addWidget(moduleInfo_);
}

void TModuleBox::Fill() {
  modules_->clear();
  QTreeWidgetItem* group = nullptr;
  for (const auto& module : catalog_.Modules()) {
    if (!group || group->text(0) != module->Group()) {
      group = new QTreeWidgetItem(modules_, {module->Group().isEmpty() ? "Inne" : module->Group()});
      group->setFlags(Qt::ItemIsEnabled);
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
    }
    auto* item = new QTreeWidgetItem(group, {module->DisplayName()});
    item->setData(0, kModuleRole, QVariant::fromValue<void*>(module.get()));
  }
  modules_->expandAll();
  ShowAvailability();
}

void TModuleBox::ShowAvailability() {
  QTreeWidgetItem* first = nullptr;
  for (QTreeWidgetItemIterator it(modules_); *it; ++it) {
    const auto* module = static_cast<const CModuleLibrary*>((*it)->data(0, kModuleRole).value<void*>());
    if (!module) continue;
    const bool can = CanTrain(*module);
    (*it)->setText(0, can ? module->DisplayName() : module->DisplayName() + " (niedostępne)");
    (*it)->setData(0, Qt::ForegroundRole, can ? QVariant() : QVariant(QBrush(Qt::gray)));
    (*it)->setToolTip(0, can ? QString() : module->UnavailableReason());
    if (!first && can) first = *it;
  }
  const CModuleLibrary* current = CurrentModule();
  if (first && (!current || !CanTrain(*current))) modules_->setCurrentItem(first);
  UpdateModuleInfo();
}

CModuleLibrary* TModuleBox::CurrentModule() const {
  const QTreeWidgetItem* item = modules_->currentItem();
  return item ? static_cast<CModuleLibrary*>(item->data(0, kModuleRole).value<void*>()) : nullptr;
}

QString TModuleBox::ModuleName(const QString& codeName) const {
  const CModuleLibrary* module = catalog_.FindByCodeName(codeName);
  return module ? module->DisplayName() : codeName;
}

void TModuleBox::SelectModule(const QString& codeName) {
  for (QTreeWidgetItemIterator it(modules_); *it; ++it) {
    auto* module = static_cast<CModuleLibrary*>((*it)->data(0, kModuleRole).value<void*>());
    if (module && module->CodeName() == codeName) modules_->setCurrentItem(*it);
  }
}

// Every module that cannot train is named with its reason, chosen or not, so nobody has to hunt for it.
void TModuleBox::UpdateModuleInfo() {
  QStringList lines;
  if (catalog_.Modules().empty())
    lines.append("Nie znaleziono żadnego ćwiczenia w folderze programu " +
                 CDataPaths::ExecutableFolder().toHtmlEscaped() + ". Zainstaluj program ponownie.");
  for (const auto& module : catalog_.Modules())
    if (!CanTrain(*module))
      lines.append("<b>" + module->DisplayName().toHtmlEscaped() + "</b> jest niedostępne. " +
                   module->UnavailableReason().toHtmlEscaped());
  moduleInfo_->setText(lines.join("<br><br>"));
  moduleInfo_->setVisible(!lines.isEmpty());
}
