// The check of one material file: its text found, read line by line with the module's parser, findings by line.
#include "CMaterialFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include "CMaterialChecks.h"
#include "CMaterialText.h"
#include "RESDATFILE.h"

namespace {

bool EntryText(const RESDATFILE& container, const char* name, std::string& text) {
  const int index = container.FindEntry(name);
  std::vector<char> bytes;
  if (index < 0 || !container.ReadEntry(index, bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

CFileCheck Unreadable(const QString& why) { return {CFileCheck::Unreadable, {why}}; }

}  // namespace

CFileCheck CheckMaterialFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return Unreadable("nie ma pliku " + path);
  if (!info.isFile()) return Unreadable(path + " nie jest plikiem");
  CReadText read;
  const RESDATFILE container(path.toStdString());
  // A text opens as a container with no entries, so only a directory tells a container.
  if (container.Status() == 0 && !container.Directory().empty()) {
    std::string text;
    if (!EntryText(container, kMaterialEntry, text))
      return Unreadable("w pliku " + path + " nie ma materiału ćwiczenia (" + QString(kMaterialEntry) + ")");
    read = ReadMaterialText(text);
    if (std::string numbers; EntryText(container, kNumbersEntry, numbers)) ReadNumbersText(numbers, read.model);
  } else {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Unreadable("nie można odczytać pliku " + path + ": " + file.errorString());
    read = ImportText(file.readAll()).read;
  }
  CFileCheck out;
  for (const CLineFinding& finding : CheckReadText(read)) {
    const bool problem = finding.kind == CFindingKind::Problem;
    out.lines << QString::number(finding.line) + ": " + (problem ? QString() : QStringLiteral("podpowiedź: ")) +
                     finding.text;
    if (problem) out.result = CFileCheck::Problems;
  }
  return out;
}
