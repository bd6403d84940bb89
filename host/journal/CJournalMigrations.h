// The journal's schema as one ordered list of numbered steps, written in the dialects' neutral words.
#pragma once

#include <QList>
#include <QStringList>

struct CMigrationStep {
  int version;  // the schema version the step leads to; steps run in order from the recorded version up
  QStringList statements;
};

const QList<CMigrationStep>& JournalMigrations();

// The version the newest step leads to.
int JournalSchemaVersion();
