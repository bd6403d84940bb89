// The file beside the journal that keeps results the database could not take: one JSON object per line.
#include "CRecoveryFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "COutbox.h"

namespace CRecoveryFile {

namespace {

// Turns a training record into one line of JSON and back, and reads or appends such lines through
// a COutbox made for a single path. EncodeLine and DecodeLine mirror each other key by key, with
// EncodeTask and DecodeTask doing the same for the tasks inside, so a field added on one side
// needs its partner on the other. Decoding is all or nothing: a missing required key or one bad
// task gives no record, while the optional keys may be absent.
constexpr int kFormat = 1;

// Asks for presence because a missing key would otherwise read as 0, false or an empty text, just
// like a real value.
bool HasAll(const QJsonObject& o, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (!o.contains(QLatin1String(key))) return false;
  return true;
}

QByteArray FromBase64(const QJsonValue& value) { return QByteArray::fromBase64(value.toString().toLatin1()); }
QString ToBase64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

// Each key written here is required by DecodeTask, so a key dropped or renamed on one side alone
// makes every line with tasks unreadable.
QJsonObject EncodeTask(const CTrainingTask& t) {
  QJsonObject o;
  o["number"] = t.number;
  o["level"] = t.level;
  o["setNumber"] = t.setNumber;
  QJsonArray words, names;
  for (const QByteArray& word : t.words) words.append(ToBase64(word));
  for (const QByteArray& name : t.names) names.append(ToBase64(name));
  o["words"] = words;
  o["names"] = names;
  o["rightIndex"] = t.rightIndex;
  o["firstAnswer"] = t.firstAnswer;
  o["lastAnswer"] = t.lastAnswer;
  o["corrections"] = t.corrections;
  o["outcome"] = t.outcome;
  o["counted"] = t.counted;
  // A double holds every float exactly, so the cast back when decoding loses nothing.
  o["reaction"] = double(t.reaction);
  o["pauses"] = t.pauses;
  o["late"] = t.late;
  return o;
}

std::optional<CTrainingTask> DecodeTask(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  if (!HasAll(o, {"number", "level", "setNumber", "words", "names", "rightIndex", "firstAnswer", "lastAnswer",
                  "corrections", "outcome", "counted", "reaction", "pauses", "late"}))
    return std::nullopt;
  const QJsonArray words = o["words"].toArray(), names = o["names"].toArray();
  // Checked before the loops below index 0 to 2 and 0 to 3; a value that is not an array gives an
  // empty one and is refused here too.
  if (words.size() != 3 || names.size() != 4) return std::nullopt;
  CTrainingTask t;
  t.number = o["number"].toInt();
  t.level = o["level"].toInt();
  t.setNumber = o["setNumber"].toInt();
  for (qsizetype k = 0; k < 3; ++k) t.words[std::size_t(k)] = FromBase64(words[k]);
  for (qsizetype k = 0; k < 4; ++k) t.names[std::size_t(k)] = FromBase64(names[k]);
  t.rightIndex = o["rightIndex"].toInt();
  t.firstAnswer = o["firstAnswer"].toInt();
  t.lastAnswer = o["lastAnswer"].toInt();
  t.corrections = o["corrections"].toInt();
  t.outcome = o["outcome"].toInt();
  t.counted = o["counted"].toBool();
  t.reaction = float(o["reaction"].toDouble());
  t.pauses = o["pauses"].toInt();
  t.late = o["late"].toBool();
  return t;
}

}  // namespace

// The record's id and note are not written, so a decoded record comes back without them.
QByteArray EncodeLine(const CTrainingRecord& r) {
  QJsonObject o;
  o["format"] = kFormat;
  o["patient"] = r.patientId;
  o["module"] = r.module;
  o["startTime"] = r.startTime;
  o["workTime"] = r.workTime;
  o["pauseTime"] = r.pauseTime;
  o["hostValue1"] = r.hostValue1;
  o["hostValue2"] = r.hostValue2;
  o["levelStart"] = r.levelStart;
  o["levelStop"] = r.levelStop;
  o["correct"] = r.correct;
  o["incorrect"] = r.incorrect;
  o["total"] = r.total;
  o["timeExp"] = r.timeExp;
  o["pauses"] = r.pauses;
  o["reserved"] = r.reserved;
  o["corrections"] = r.corrections;
  o["score"] = double(r.score);
  o["minReaction"] = double(r.minReaction);
  o["maxReaction"] = double(r.maxReaction);
  o["meanReaction"] = double(r.meanReaction);
  // The texts are Windows-1250 bytes; base64 keeps them exactly.
  o["script"] = QString::fromLatin1(r.script.toBase64());
  o["props"] = QString::fromLatin1(r.props.toBase64());
  o["percent"] = r.percent;
  o["usrBreak"] = r.usrBreak;
  // The optional texts are left out when empty and read back as empty, so both forms decode alike.
  if (!r.key.isEmpty()) o["key"] = r.key;
  if (!r.material.isEmpty()) o["material"] = r.material;
  if (!r.materialChecksum.isEmpty()) o["materialChecksum"] = r.materialChecksum;
  // An empty list is written as [] and differs from no list at all: the first says that tasks were
  // kept and there were none, the second that none were kept.
  if (r.tasks) {
    QJsonArray tasks;
    for (const CTrainingTask& task : *r.tasks) tasks.append(EncodeTask(task));
    o["tasks"] = tasks;
  }
  // Compact output has no line breaks, and one inside a text is escaped, so a record stays on one
  // line.
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<CTrainingRecord> DecodeLine(const QByteArray& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line, &error);
  // A line cut off in the middle fails to parse and ends here.
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject o = document.object();
  // A missing format reads as 0 and is refused like any number other than kFormat. A new key added
  // to this list would make lines already on the disk unreadable; such keys belong with the
  // optional ones below.
  if (o["format"].toInt() != kFormat ||
      !HasAll(o, {"patient",     "module",       "startTime", "workTime",    "pauseTime", "hostValue1",
                  "hostValue2",  "levelStart",   "levelStop", "correct",     "incorrect", "total",
                  "timeExp",     "pauses",       "reserved",  "corrections", "score",     "minReaction",
                  "maxReaction", "meanReaction", "script",    "props",       "percent",   "usrBreak"}))
    return std::nullopt;
  CTrainingRecord r;
  // The id is 64-bit: toInt would give 0 for 3000000000, toInteger keeps it.
  r.patientId = o["patient"].toInteger();
  r.module = o["module"].toString();
  r.startTime = o["startTime"].toDouble();
  r.workTime = o["workTime"].toDouble();
  r.pauseTime = o["pauseTime"].toDouble();
  r.hostValue1 = o["hostValue1"].toInt();
  r.hostValue2 = o["hostValue2"].toInt();
  r.levelStart = o["levelStart"].toInt();
  r.levelStop = o["levelStop"].toInt();
  r.correct = o["correct"].toInt();
  r.incorrect = o["incorrect"].toInt();
  r.total = o["total"].toInt();
  r.timeExp = o["timeExp"].toInt();
  r.pauses = o["pauses"].toInt();
  r.reserved = o["reserved"].toInt();
  r.corrections = o["corrections"].toInt();
  r.score = float(o["score"].toDouble());
  r.minReaction = float(o["minReaction"].toDouble());
  r.maxReaction = float(o["maxReaction"].toDouble());
  r.meanReaction = float(o["meanReaction"].toDouble());
  r.script = FromBase64(o["script"]);
  r.props = FromBase64(o["props"]);
  r.percent = o["percent"].toDouble();
  r.usrBreak = o["usrBreak"].toBool();
  // Lines of older releases have none of these.
  r.key = o["key"].toString();
  r.material = o["material"].toString();
  r.materialChecksum = o["materialChecksum"].toString();
  // Without the key r.tasks stays unset; with [] it becomes an empty list, as EncodeLine wrote it.
  if (o.contains(QLatin1String("tasks"))) {
    // A damaged task makes the line unreadable, so it stays in the file rather than losing the task.
    if (!o["tasks"].isArray()) return std::nullopt;
    QList<CTrainingTask> tasks;
    for (const QJsonValue& value : o["tasks"].toArray()) {
      std::optional<CTrainingTask> task = DecodeTask(value);
      if (!task) return std::nullopt;
      tasks.append(*task);
    }
    r.tasks = std::move(tasks);
  }
  return r;
}

// With just one place there is no other to fall back on, so false means that this very path
// failed.
bool Append(const QString& path, const CTrainingRecord& record) { return COutbox({path}).Append(record).has_value(); }

QList<CLine> ReadLines(const QString& path) {
  QList<CLine> lines;
  // Entries are taken by non-const reference so that each record can be moved out; their key and
  // place are dropped. A line that could not be decoded still appears, with its text and no
  // record.
  for (COutbox::CEntry& entry : COutbox({path}).Read()) lines.append({entry.text, std::move(entry.record)});
  return lines;
}

}  // namespace CRecoveryFile
