// What each module said of itself, kept between starts under its file's size and time.
#include "CModuleIdentityCache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <cstdio>

namespace {

// Stores module identities as text, a heading line and then one line of tab-separated fields per
// module. The constructor fills read_, Find searches read_ alone, Keep adds to kept_, and Save
// replaces the file with kept_. The two lists stay apart, so an identity just given to Keep is not
// found by Find on the same object.
const QString kFirstLine = QStringLiteral("talvero-modules 1");
constexpr int kFields = 6;  // path, size, time of change (ms), group, display name, code name

// Percent-encoding turns a tab into %09 and a line break into %0A, so no text can break the line
// format.
QString Field(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
QString Text(const QString& field) { return QUrl::fromPercentEncoding(field.toLatin1()); }

}  // namespace

CModuleIdentityCache::CModuleIdentityCache(QString file) : file_(std::move(file)) {
  QFile in(file_);
  if (!in.open(QIODevice::ReadOnly)) return;
  const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
  if (lines.value(0) != kFirstLine) return;
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (lines[i].split(u'\t').size() == kFields) read_.append(lines[i]);
}

QString CModuleIdentityCache::Line(const QFileInfo& module, const CModuleIdentity& identity) {
  return QStringList{Field(module.absoluteFilePath()), QString::number(module.size()),
                     QString::number(module.lastModified().toMSecsSinceEpoch()), Field(identity.group),
                     Field(identity.displayName), Field(identity.codeName)}
      .join(u'\t');
}

std::optional<CModuleIdentity> CModuleIdentityCache::Find(const QFileInfo& module) const {
  if (!module.exists()) return std::nullopt;
  // The empty identity only fills the last three fields; sections 0 to 2 (path, size, time) are
  // what is compared.
  const QString key = Line(module, {}).section(u'\t', 0, 2);
  for (const QString& line : read_)
    if (line.section(u'\t', 0, 2) == key) {
      const QStringList fields = line.split(u'\t');
      return CModuleIdentity{Text(fields[3]), Text(fields[4]), Text(fields[5])};
    }
  return std::nullopt;
}

void CModuleIdentityCache::Keep(const QFileInfo& module, const CModuleIdentity& identity) {
  kept_.append(Line(module, identity));
}

void CModuleIdentityCache::Forget(const QString& modulePath) {
  const QString path = Field(QFileInfo(modulePath).absoluteFilePath());
  // Starts again from read_, so anything given to Keep before is lost: call it on a freshly read
  // cache.
  kept_.clear();
  for (const QString& line : read_)
    if (line.section(u'\t', 0, 0) != path) kept_.append(line);
}

void CModuleIdentityCache::Save() const {
  if (kept_ == read_ || file_.isEmpty()) return;
  if (!QDir().mkpath(QFileInfo(file_).absolutePath())) return;
  // Beside the target, so the rename stays within one folder; the process id keeps two running
  // programs off each other's temporary file.
  const QString temporary = file_ + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
  QFile out(temporary);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const bool written = out.write((QStringList{kFirstLine} + kept_).join(u'\n').toUtf8() + '\n') > 0;
  out.close();
  // Whole or not at all: a start reads either the old cache or the new one.
  if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file_).constData()) != 0)
    QFile::remove(temporary);
}
