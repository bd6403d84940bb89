// The materials' containers: listing, reading with the module's parser, writing with orlanta-pack's writer.
#include "CMaterialStore.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>

#include "CDataPaths.h"
#include "CMaterialText.h"
#include "ContainerScan.h"
#include "ContainerWriter.h"
#include "Cp1250.h"
#include "RESDATFILE.h"

namespace {

// Keeps exercise materials as .dat containers: the shipped one plus a folder of own ones, where
// the file name is the material's name. Load takes the text entry out of a container, has it
// parsed into a model and then adds the names' numbers; WriteContainer goes the other way, joining
// the model's two entries with the shipped sounds and pictures. Unsaved edits take a separate
// path, as a JSON copy beside the container that KeepUnsaved writes and Unsaved checks field by
// field. Operations that can fail return a message for the user, and an empty text means success.
constexpr int kLongestName = 60;
const QString kExtension = QStringLiteral(".dat");

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Returns false both for a missing entry and for one that cannot be read, leaving `text` as it
// was. Load treats that as an error for the material and as nothing to add for the numbers.
bool EntryText(const RESDATFILE& container, const char* name, std::string& text) {
  const int index = container.FindEntry(name);
  std::vector<char> bytes;
  if (index < 0 || !container.ReadEntry(index, bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Compares without regard to case, so an entry stored in other letter case still counts as the one
// WriteContainer replaces; otherwise the old text would be packed beside the new.
bool IsOwnEntry(const std::string& storedName) {
  const std::string lower = LowerCaseCp1250(storedName);
  return lower == LowerCaseCp1250(kMaterialEntry) || lower == LowerCaseCp1250(kNumbersEntry);
}

}  // namespace

CMaterialStore::CMaterialStore(QString shippedContainer, QString folder)
    : shipped_(std::move(shippedContainer)), folder_(std::move(folder)) {}

QString CMaterialStore::DefaultFolder() { return CDataPaths::DataFolder() + "/material"; }

QString CMaterialStore::ShippedName() { return QStringLiteral("Materiał programu"); }

QList<CMaterialEntry> CMaterialStore::List() const {
  QList<CMaterialEntry> list{{ShippedName(), shipped_, true}};
  const QFileInfoList files = QDir(folder_).entryInfoList({"*" + kExtension}, QDir::Files | QDir::Readable);
  QList<CMaterialEntry> own;
  // completeBaseName drops just the last suffix: "Ala.v2.dat" gives "Ala.v2", which PathOf turns
  // back into the same file name. Unsaved copies end in ".dat.niezapisane", so the filter leaves
  // them out.
  for (const QFileInfo& file : files) own << CMaterialEntry{file.completeBaseName(), file.absoluteFilePath(), false};
  // Polish order whatever the system's language: Łucja after Lena, before Maria.
  const QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
  std::sort(own.begin(), own.end(),
            [&](const CMaterialEntry& a, const CMaterialEntry& b) { return polish.compare(a.name, b.name) < 0; });
  return list << own;
}

// Joins the name as it stands, without checking it. Code that takes a name from outside has to ask
// NameProblem before it touches the path.
QString CMaterialStore::PathOf(const QString& name) const { return folder_ + "/" + name + kExtension; }

bool CMaterialStore::Exists(const QString& name) const { return QFileInfo::exists(PathOf(name)); }

// The name becomes a file name inside the material folder, so nothing in it may lead elsewhere.
QString CMaterialStore::NameProblem(const QString& name) const {
  if (name.trimmed().isEmpty()) return QStringLiteral("Podaj nazwę materiału.");
  if (name != name.trimmed()) return QStringLiteral("Nazwa nie może zaczynać się ani kończyć spacją.");
  // size() counts UTF-16 units: 60 pass, 61 are refused.
  if (name.size() > kLongestName) return "Nazwa może mieć najwyżej " + QString::number(kLongestName) + " znaków.";
  // A separator would lead out of the folder; the leading dot also covers ".." and names that Unix
  // systems hide.
  if (name.startsWith('.') || name.contains('/') || name.contains('\\'))
    return QStringLiteral("Nazwa nie może zaczynać się kropką ani zawierać znaków / i \\.");
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control) return QStringLiteral("Nazwa nie może zawierać znaków sterujących.");
  // The file goes to colleagues on other systems and on memory sticks formatted for Windows.
  for (const QChar c : QStringLiteral(":*?\"<>|"))
    if (name.contains(c))
      return QStringLiteral("Nazwa nie może zawierać znaków \\ / : * ? \" < > |, których nie przyjmują inne systemy.");
  if (const auto cp1250 = Utf8ToCp1250(name.toStdString()); !cp1250)
    return QStringLiteral("Nazwa może mieć tylko litery, cyfry i znaki z polskiego kodowania Windows (bez emoji "
                          "i liter innych alfabetów), by plik dał się otworzyć na każdym komputerze.");
  if (name.endsWith('.')) return QStringLiteral("Nazwa nie może kończyć się kropką.");
  // Windows reserves these names even with an extension, so "con.dat" would not do as a file.
  // "COM1" and "aux.v2" match; "com10" and "console" pass.
  static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
  if (reserved.match(name).hasMatch())
    return "Nazwa „" + name + "” jest w systemie Windows zarezerwowana dla urządzenia; wybierz inną.";
  // The shipped name stands for the shipped container wherever a material is chosen by name, so an
  // own file called that could not be selected.
  if (name.compare(ShippedName(), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Tę nazwę nosi materiał programu; wybierz inną.");
  return {};
}

// `error` is set when there is no model to work with; what the parser has to say about a material
// it did read goes to `messages` and does not make the load fail.
CLoadedMaterial CMaterialStore::Load(const QString& containerPath) {
  CLoadedMaterial out;
  const RESDATFILE container(containerPath.toStdString());
  std::string text;
  if (container.Status() != 0) {
    out.error = "Nie można otworzyć pliku " + containerPath + ".";
    return out;
  }
  if (!EntryText(container, kMaterialEntry, text)) {
    out.error = "W pliku " + containerPath + " nie ma materiału ćwiczenia.";
    return out;
  }
  CReadText read = ReadMaterialText(text);
  out.model = std::move(read.model);
  out.messages = read.messages;
  // Has to follow the move into out.model, which would overwrite numbers read earlier. A container
  // without this entry loads normally, and its names stay Unknown.
  if (std::string numbers; EntryText(container, kNumbersEntry, numbers)) ReadNumbersText(numbers, out.model);
  // Where the module would stop reading is one of the checks' findings; every line is in the model.
  return out;
}

// Sounds and pictures come from the shipped container each time, not from a file already at
// `path`. Exceptions from the scan and the writer end here as a message, so callers have just the
// returned text to check.
QString CMaterialStore::WriteContainer(const CMaterialModel& model, const QString& path) const {
  try {
    const RESDATFILE media(shipped_.toStdString());
    if (media.Status() != 0)
      return "Brak pliku materiału programu (" + shipped_ + "), z którego pochodzą dźwięki i obrazy ćwiczenia.";
    // The folder and its part files are deleted when `parts` goes out of scope, so it has to
    // outlive the final write, which gets the parts by path.
    QTemporaryDir parts;
    if (!parts.isValid()) return QStringLiteral("Nie można utworzyć folderu tymczasowego.");
    std::vector<PackFile> files;
    auto addPart = [&](const std::string& storedName, std::uint8_t kind, const std::vector<char>& bytes) {
      // Parts are called 0, 1, 2 … after the count so far, which keeps them distinct and spares
      // stored names from having to be valid file names.
      const QString partPath = parts.filePath(QString::number(files.size()));
      WriteFileAtomically(FsPath(partPath), bytes);
      files.push_back(PackFile{storedName, FsPath(partPath), kind, static_cast<std::uint32_t>(bytes.size())});
    };
    for (const ScannedEntry& entry : ScanContainer(FsPath(shipped_)).entries) {
      // The shipped text and numbers stay out; the model's own entries are added after the loop in
      // their place.
      if (IsOwnEntry(entry.name)) continue;
      std::vector<char> bytes;
      const int index = media.FindEntry(entry.name);
      if (index < 0 || !media.ReadEntry(index, bytes)) continue;  // what the module could not read either
      addPart(entry.name, entry.kind, bytes);
    }
    const std::string text = WriteMaterialText(model).text;
    const std::string numbers = WriteNumbersText(model);
    addPart(kMaterialEntry, 1, std::vector<char>(text.begin(), text.end()));
    addPart(kNumbersEntry, 1, std::vector<char>(numbers.begin(), numbers.end()));
    // Sorts by the bytes of the stored names, which moves the two entries added last to their
    // places among the media.
    std::sort(files.begin(), files.end(),
              [](const PackFile& a, const PackFile& b) { return a.storedName < b.storedName; });
    ::WriteContainer(files, FsPath(path));
    return {};
  } catch (const std::exception& error) {
    return "Nie udało się zapisać materiału do " + path + ": " + QString::fromUtf8(error.what());
  }
}

// Replaces an own material of the same name without asking; Exists tells beforehand. The unsaved
// copy stays until DropUnsaved is called.
QString CMaterialStore::Save(const CMaterialModel& model, const QString& name) const {
  if (const QString problem = NameProblem(name); !problem.isEmpty()) return problem;
  if (!QDir().mkpath(folder_)) return "Nie można utworzyć folderu " + folder_ + ".";
  return WriteContainer(model, PathOf(name));
}

QString CMaterialStore::Remove(const QString& name) const {
  // The name is checked first, so an unsuitable one never reaches the delete. A file that is not
  // there counts as a failure too, and the unsaved copy is then kept.
  if (!NameProblem(name).isEmpty() || !QFile::remove(PathOf(name)))
    return "Nie udało się usunąć materiału " + name + ".";
  DropUnsaved(name);
  return {};
}

namespace {

QJsonArray Strings(const auto& texts) {
  QJsonArray array;
  for (const QString& text : texts) array.append(text);
  return array;
}

// A value that is missing or not an array becomes an empty array and fails the size check. `into`
// may be partly filled on false, so the caller must discard it.
bool TakeStrings(const QJsonValue& value, auto& into) {
  const QJsonArray array = value.toArray();
  if (array.size() != qsizetype(into.size())) return false;
  for (int i = 0; i < array.size(); ++i) {
    if (!array[i].isString()) return false;
    into[i] = array[i].toString();
  }
  return true;
}

// One bad set or number refuses the whole copy, so edits are not restored with pieces silently
// missing. A missing "levels" is not refused here: it gives a model without levels.
std::optional<CMaterialModel> ModelOf(const QJsonObject& object) {
  CMaterialModel model;
  for (const QJsonValue& levelValue : object.value("levels").toArray()) {
    CMaterialLevel level;
    for (const QJsonValue& setValue : levelValue.toObject().value("sets").toArray()) {
      const QJsonObject fields = setValue.toObject();
      CMaterialSet set;
      // The defaults lie outside the accepted values, so a missing field is refused: -2 because -1
      // is a real value (no right name marked), and 0 because the phrases are 1 and 2.
      const int right = fields.value("right").toInt(-2), phrase = fields.value("phrase").toInt();
      if (!TakeStrings(fields.value("words"), set.words) || !TakeStrings(fields.value("names"), set.names) ||
          right < -1 || right > 3 || (phrase != int(CPhrase::JestTo) && phrase != int(CPhrase::SaTo)) ||
          !fields.value("written").isString())
        return std::nullopt;
      set.right = right;
      set.phrase = CPhrase(phrase);
      set.written = fields.value("written").toString();
      level.sets << set;
    }
    model.levels << level;
  }
  const QJsonObject numbers = object.value("numbers").toObject();
  for (auto it = numbers.constBegin(); it != numbers.constEnd(); ++it) {
    if (it.value().toString() != "P" && it.value().toString() != "M") return std::nullopt;
    model.SetNumberOf(it.key(), it.value().toString() == "M" ? CNameNumber::Plural : CNameNumber::Singular);
  }
  return model;
}

}  // namespace

// The keys and value forms written here are the ones ModelOf and Unsaved read; a change on one
// side needs the same change on the other, or existing copies turn unreadable.
QString CMaterialStore::KeepUnsaved(const QString& name, const CMaterialModel& model,
                                    const QByteArray& baseDigest) const {
  if (const QString problem = NameProblem(name); !problem.isEmpty()) return problem;
  QJsonArray levels;
  for (const CMaterialLevel& level : model.levels) {
    QJsonArray sets;
    for (const CMaterialSet& set : level.sets)
      sets.append(QJsonObject{{"words", Strings(set.words)},
                              {"names", Strings(set.names)},
                              {"right", set.right},
                              {"phrase", int(set.phrase)},
                              {"written", set.written}});
    levels.append(QJsonObject{{"sets", sets}});
  }
  QJsonObject numbers;
  // SetNumberOf removes a name instead of storing Unknown, so two letters are enough.
  for (auto it = model.numbers.constBegin(); it != model.numbers.constEnd(); ++it)
    numbers.insert(it.key(), it.value() == CNameNumber::Plural ? "M" : "P");
  const QJsonObject copy{{"material", name},
                         {"written", QDateTime::currentDateTime().toString(Qt::ISODate)},
                         {"base", QString::fromLatin1(baseDigest.toHex())},
                         {"levels", levels},
                         {"numbers", numbers}};
  // QSaveFile writes beside the target, flushes it to the disk and only then puts it in place.
  QSaveFile file(UnsavedPathOf(name));
  // The folder must exist before the file can be opened. Until commit() succeeds, an earlier copy
  // under this name stays as it was.
  if (!QDir().mkpath(folder_) || !file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(copy).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
    return "Nie udało się zachować niezapisanych zmian w pliku " + UnsavedPathOf(name) + ".";
  return {};
}

// An empty result has two meanings: no copy, with `damage` untouched, or an unreadable one, with
// `damage` filled in when the caller passed it.
std::optional<CUnsavedCopy> CMaterialStore::Unsaved(const QString& name, QString* damage) const {
  QFile file(UnsavedPathOf(name));
  if (!NameProblem(name).isEmpty() || !file.exists()) return std::nullopt;
  const QString damaged = "Kopii niezapisanych zmian materiału „" + name + "” (" + UnsavedPathOf(name) +
                          ") nie da się odczytać; zostawiono ją bez zmian.";
  QJsonParseError error;
  const QJsonDocument document = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error)
                                                                 : QJsonDocument();
  const QJsonObject object = document.object();
  const std::optional<CMaterialModel> model = ModelOf(object);
  const QDateTime written = QDateTime::fromString(object.value("written").toString(), Qt::ISODate);
  // ModelOf accepts an empty object, so a file that would not open or parse is caught by the
  // object and date checks. The stored name must match as well, which refuses a copy renamed to
  // belong to another material.
  if (!document.isObject() || !model || !written.isValid() || object.value("material").toString() != name) {
    if (damage) *damage = damaged;
    return std::nullopt;
  }
  return CUnsavedCopy{*model, QByteArray::fromHex(object.value("base").toString().toLatin1()), written};
}

void CMaterialStore::DropUnsaved(const QString& name) const {
  if (NameProblem(name).isEmpty()) QFile::remove(UnsavedPathOf(name));
}

// Copies the file byte for byte, so its own sounds, pictures and odd lines survive, unlike Save,
// which packs the shipped media. Load runs first just to prove that the material can be read; its
// messages do not stop the import.
QString CMaterialStore::ImportContainer(const QString& from, const QString& name) const {
  if (const QString problem = NameProblem(name); !problem.isEmpty()) return problem;
  const CLoadedMaterial loaded = Load(from);
  if (!loaded.error.isEmpty()) return loaded.error;
  if (!QDir().mkpath(folder_)) return "Nie można utworzyć folderu " + folder_ + ".";
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return "Nie można odczytać pliku " + from + ".";
  try {
    const QByteArray bytes = source.readAll();
    WriteFileAtomically(FsPath(PathOf(name)), std::vector<char>(bytes.begin(), bytes.end()));
  } catch (const std::exception& error) {
    return "Nie udało się zapisać materiału " + name + ": " + QString::fromUtf8(error.what());
  }
  return {};
}

QString MaterialChecksum(const std::string& text) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())), QCryptographicHash::Sha256);
  // 16 hex digits are the first 8 of the digest's 32 bytes. Even an empty text gives 16 digits, so
  // an empty checksum can stand for an unreadable container.
  return QString::fromLatin1(digest.toHex().left(16));
}
