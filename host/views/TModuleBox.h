// The main window's exercise group: the exercises by group, and every one that cannot train with its reason.
#pragma once

#include <QGroupBox>

#include "CModuleCatalog.h"

class QLabel;
class QTreeWidget;

class TModuleBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit TModuleBox(CModuleCatalog& catalog, QWidget* parent = nullptr);

  // Lists the catalog's exercises and chooses the first that can train.
  void Fill();
  // Marks those that cannot train, with their reasons, once their modules have started; moves the choice off one
  // of them to the first that can.
  void ShowAvailability();
  void SelectModule(const QString& codeName);
  CModuleLibrary* CurrentModule() const;
  QString ModuleName(const QString& codeName) const;

  QTreeWidget* ModuleList() const { return modules_; }
  QLabel* ModuleInfo() const { return moduleInfo_; }
  // Sized by its minimum, which holds the whole wrapped reason: a height for the width would count the list, which
  // gives up its height, as nothing, and the reason would run over it.
  bool hasHeightForWidth() const override { return false; }

 signals:
  void selectionChanged();

 private:
  void UpdateModuleInfo();

  CModuleCatalog& catalog_;
  QTreeWidget* modules_;
  QLabel* moduleInfo_;
};
