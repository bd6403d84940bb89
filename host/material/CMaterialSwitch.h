// Which material the reading exercise reads before a training: the module starts again only on a change.
#pragma once

#include <QString>

#include "CMaterialStore.h"
#include "CTrainingMaterial.h"

class CMaterialSwitch : public CTrainingMaterial {
 public:
  explicit CMaterialSwitch(CMaterialStore store) : store_(std::move(store)) {}

  // The reading exercise, the one module whose material can be chosen.
  static QString ModuleCodeName();
  bool Serves(const CModuleLibrary& module) const override;

  // Has the module read the named material (the shipped one for an empty name or ShippedName()), starting it
  // again only when it reads another container or the container's text changed since. Empty when done; else why
  // not, and the module keeps the material it had.
  QString Use(CModuleLibrary& module, const QString& name) override;

  // The material the module reads now; its checksum is MaterialChecksum of the text.
  const CMaterialIdentity& Current() const override { return current_; }
  void FitLevels(CModuleLibrary& module) const override;
  // The container the module was last set to; empty: the one beside the program.
  QString CurrentPath() const { return path_; }

  QString Problem(const QString& name) const override;
  int KeepLevelOfMaterial(CModuleLibrary& module, const QList<CTrainingRecord>& trainings) const override;
  // The level the patient would start the named material at: where they last left it, else 1.
  static int LevelLeftOn(const QString& material, const QList<CTrainingRecord>& trainings);
  // A try-out had the module read the shipped material again.
  void ModuleReadsShipped();

  CMaterialIdentity IdentityOf(const QString& name) const;
  const CMaterialStore& Store() const { return store_; }

 private:
  CMaterialStore store_;
  CMaterialIdentity current_{CMaterialStore::ShippedName(), {}};
  QString path_;
  bool known_ = false;  // whether current_ was taken from the container, not assumed
};
