// The file beside the journal that keeps results the database could not take: one JSON object per line.
#include "CRecoveryFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "COutbox.h"

namespace CRecoveryFile {

namespace {

constexpr int kFormat = 1;

bool HasAll(const QJsonObject& o, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (!o.contains(QLatin1String(key))) return false;
  return true;
}

QByteArray FromBase64(const QJsonValue& value) { return QByteArray::fromBase64(value.toString().toLatin1()); }

}  // namespace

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
  if (!r.key.isEmpty()) o["key"] = r.key;
  if (!r.material.isEmpty()) o["material"] = r.material;
  if (!r.materialChecksum.isEmpty()) o["materialChecksum"] = r.materialChecksum;
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<CTrainingRecord> DecodeLine(const QByteArray& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject o = document.object();
  if (o["format"].toInt() != kFormat ||
      !HasAll(o, {"patient",     "module",       "startTime", "workTime",    "pauseTime", "hostValue1",
                  "hostValue2",  "levelStart",   "levelStop", "correct",     "incorrect", "total",
                  "timeExp",     "pauses",       "reserved",  "corrections", "score",     "minReaction",
                  "maxReaction", "meanReaction", "script",    "props",       "percent",   "usrBreak"}))
    return std::nullopt;
  CTrainingRecord r;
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
  return r;
}

bool Append(const QString& path, const CTrainingRecord& record) { return COutbox({path}).Append(record).has_value(); }

QList<CLine> ReadLines(const QString& path) {
  QList<CLine> lines;
  for (COutbox::CEntry& entry : COutbox({path}).Read()) lines.append({entry.text, std::move(entry.record)});
  return lines;
}

}  // namespace CRecoveryFile
