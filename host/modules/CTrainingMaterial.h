// The material a module reads for a training, chosen per patient; the material room supplies it.
#pragma once

#include <QList>
#include <QString>

class CModuleLibrary;
struct CTrainingRecord;

// What a training records of its material.
struct CMaterialIdentity {
  QString name;
  QString checksum;  // of the material text; empty when the text cannot be read
};

class CTrainingMaterial {
 public:
  virtual ~CTrainingMaterial() = default;
  // Whether the module reads material that can be chosen.
  virtual bool Serves(const CModuleLibrary& module) const = 0;
  // Has the module read the named material (the shipped one for an empty name). Empty when done; else why not,
  // and the module keeps the material it had.
  virtual QString Use(CModuleLibrary& module, const QString& name) = 0;
  // The material the module reads now.
  virtual const CMaterialIdentity& Current() const = 0;
  // Brings the panel's levels within the levels of that material: a level reached on a longer material would end
  // the training at once.
  virtual void FitLevels(CModuleLibrary& module) const = 0;
  // Why the named material should not be trained as it stands (its file gone or unreadable, or errors the
  // material checks find); empty when it can, and always for the shipped one (an empty name).
  virtual QString Problem(const QString& name) const = 0;
  // A level belongs to the material it was reached on: when the patient's last training of the module read
  // another material, puts into the panel the level they left this one at (from `trainings`, oldest first), or
  // level 1 when they never trained on it. Returns that level when it changed the panel.
  virtual int KeepLevelOfMaterial(CModuleLibrary& module, const QList<CTrainingRecord>& trainings) const = 0;
};
