// The main window's exercise group: the exercise list and the reasons of those that cannot train.
#include "TModuleBox.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "CDataPaths.h"
#include "TWrapLabel.h"

namespace {

constexpr int kModuleRole = Qt::UserRole;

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
  QTreeWidgetItem* first = nullptr;
  for (const auto& module : catalog_.Modules()) {
    if (!group || group->text(0) != module->Group()) {
      group = new QTreeWidgetItem(modules_, {module->Group().isEmpty() ? "Inne" : module->Group()});
      group->setFlags(Qt::ItemIsEnabled);
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
    }
    const QString name = module->IsAvailable() ? module->DisplayName() : module->DisplayName() + " (niedostępne)";
    auto* item = new QTreeWidgetItem(group, {name});
    item->setData(0, kModuleRole, QVariant::fromValue<void*>(module.get()));
    if (!module->IsAvailable()) {
      item->setForeground(0, Qt::gray);
      item->setToolTip(0, module->UnavailableReason());
    }
    if (!first && module->IsAvailable()) first = item;
  }
  modules_->expandAll();
  if (first) modules_->setCurrentItem(first);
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
    if (!module->IsAvailable())
      lines.append("<b>" + module->DisplayName().toHtmlEscaped() + "</b> jest niedostępne. " +
                   module->UnavailableReason().toHtmlEscaped());
  moduleInfo_->setText(lines.join("<br><br>"));
  moduleInfo_->setVisible(!lines.isEmpty());
}
