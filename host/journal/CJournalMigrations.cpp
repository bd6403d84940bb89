// The journal's schema as one ordered list of numbered steps, written in the dialects' neutral words.
#include "CJournalMigrations.h"

// A step is never changed once released; a change of the schema is a new step at the end.
const QList<CMigrationStep>& JournalMigrations() {
  static const QList<CMigrationStep> steps = {
      {1,
       {
           "CREATE TABLE patients ("
           " id {id},"
           " name TEXT NOT NULL,"
           " note TEXT NOT NULL DEFAULT '')",
           "CREATE TABLE trainings ("
           " id {id},"
           " patient_id {bigint} NOT NULL REFERENCES patients(id),"
           " module TEXT NOT NULL,"
           " start_time {real} NOT NULL, work_time {real} NOT NULL, pause_time {real} NOT NULL,"
           " host_value1 INTEGER NOT NULL, host_value2 INTEGER NOT NULL,"
           " level_start INTEGER NOT NULL, level_stop INTEGER NOT NULL,"
           " correct INTEGER NOT NULL, incorrect INTEGER NOT NULL, total INTEGER NOT NULL,"
           " time_exp INTEGER NOT NULL, pauses INTEGER NOT NULL, reserved INTEGER NOT NULL,"
           " corrections INTEGER NOT NULL,"
           " score {real} NOT NULL, min_reaction {real} NOT NULL, max_reaction {real} NOT NULL,"
           " mean_reaction {real} NOT NULL,"
           " script {blob} NOT NULL, props {blob} NOT NULL,"
           " percent {real} NOT NULL, usr_break INTEGER NOT NULL,"
           // One training is one start of one module for one patient; a record imported twice stays one row.
           " UNIQUE (patient_id, module, start_time, host_value2))",
       }},
      {2,
       {
           "CREATE TABLE patient_settings ("
           " patient_id {bigint} NOT NULL REFERENCES patients(id) ON DELETE CASCADE,"
           " module TEXT NOT NULL,"
           " control TEXT NOT NULL,"
           " value TEXT NOT NULL,"
           " PRIMARY KEY (patient_id, module, control))",
           "CREATE INDEX trainings_by_patient ON trainings (patient_id, start_time)",
       }},
      {3,
       {
           "ALTER TABLE trainings ADD COLUMN note TEXT NOT NULL DEFAULT ''",
           "ALTER TABLE patients ADD COLUMN archived INTEGER NOT NULL DEFAULT 0",
       }},
      {4,
       {
           // Made when the host receives a training: the same record sent twice is stored once. Rows of older
           // releases keep none, and empty keys never clash.
           "ALTER TABLE trainings ADD COLUMN record_key TEXT",
           "CREATE UNIQUE INDEX trainings_by_key ON trainings (record_key)",
       }},
      {5,
       {
           // The material a patient trains with (empty: the shipped one), and per training the one it was read
           // from; trainings of older releases leave it empty, as nobody knows which container they read.
           "ALTER TABLE patients ADD COLUMN material TEXT NOT NULL DEFAULT ''",
           "ALTER TABLE trainings ADD COLUMN material TEXT NOT NULL DEFAULT ''",
           "ALTER TABLE trainings ADD COLUMN material_checksum TEXT NOT NULL DEFAULT ''",
       }},
      {6,
       {
           // Every task of a training as the module handed it on; tasks_kept tells a training without tasks
           // (broken off before the first) from one of an older release or module, which kept none.
           "CREATE TABLE training_tasks ("
           " training_id {bigint} NOT NULL REFERENCES trainings(id) ON DELETE CASCADE,"
           " number INTEGER NOT NULL, level INTEGER NOT NULL, set_number INTEGER NOT NULL,"
           " word1 {blob} NOT NULL, word2 {blob} NOT NULL, word3 {blob} NOT NULL,"
           " name1 {blob} NOT NULL, name2 {blob} NOT NULL, name3 {blob} NOT NULL, name4 {blob} NOT NULL,"
           " right_index INTEGER NOT NULL, first_answer INTEGER NOT NULL, last_answer INTEGER NOT NULL,"
           " corrections INTEGER NOT NULL, outcome INTEGER NOT NULL, counted INTEGER NOT NULL,"
           " reaction {real} NOT NULL, pauses INTEGER NOT NULL, late INTEGER NOT NULL,"
           " PRIMARY KEY (training_id, number))",
           "ALTER TABLE trainings ADD COLUMN tasks_kept INTEGER NOT NULL DEFAULT 0",
       }},
      {7,
       {
           // When a patient went to the bin, in seconds since 1970 UTC; NULL for a patient not deleted.
           "ALTER TABLE patients ADD COLUMN deleted_at {bigint}",
       }},
  };
  return steps;
}

int JournalSchemaVersion() { return JournalMigrations().constLast().version; }
