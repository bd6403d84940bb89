// A try-out of edited material: one training on screen that records nothing and touches no patient.
#pragma once

#include <QString>

#include "CMaterialModel.h"

class CMaterialStore;
class CModuleLibrary;

class CMaterialTrial {
 public:
  // Empty when the material can be tried; otherwise what keeps the module from showing it.
  static QString Obstacle(const CMaterialModel& model);

  // Writes the model into a temporary container, has the module start again on it, runs one training from
  // `level` (1-based) with the panel's other choices and without a results callback, and then has the module
  // start again on `restorePath` (empty: the container beside the program) with the panel as it was. Returns why
  // the trial could not run, or an empty text.
  static QString Run(CModuleLibrary& module, const CMaterialStore& store, const CMaterialModel& model, int level,
                     const QString& restorePath = {});
};
