// Checks of the material: the module's parser reads each written line; the findings name level and set.
#include "CMaterialChecks.h"

#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <map>
#include <optional>

#include "CMaterialLine.h"
#include "CMaterialText.h"
#include "CMessageCapture.h"
#include "CVektorPoziomow.h"
#include "Cp1250.h"
#include "MaterialParser.h"
#include "TaskFit.h"

namespace {

// Converts the module's Windows-1250 bytes to QString before text enters a finding or comparison,
// since the model and the messages work in QString.
QString Utf8(std::string_view text) { return QString::fromStdString(Cp1250ToUtf8(text)); }
QString Quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("”"); }
// Comparison form for words and names: outer blanks go, inner runs become one space, case is
// dropped. "  Duży   Pies " and "duży pies" both give "duży pies".
QString Key(const QString& text) { return text.simplified().toLower(); }

// Anything but Plural reads as singular, so a caller must rule out Unknown first, as
// HintPhraseGivesAway does.
QString NumberWord(CNameNumber number) {
  return number == CNameNumber::Plural ? QStringLiteral("mnogiej") : QStringLiteral("pojedynczej");
}

CNameNumber NumberOfPhrase(CPhrase phrase) {
  return phrase == CPhrase::SaTo ? CNameNumber::Plural : CNameNumber::Singular;
}

// One set as the parser read it, not as the fields hold it. ReadBack and Take fill it by position,
// so a new or moved member means changing both initialisers.
struct CReadSet {
  // Both 0-based, the same pair that keys read_.
  int level, set;  // place in the model
  QStringList words, names;
  // The right name's text. Empty when the reading gave none, and then the checks that compare
  // against it are skipped.
  QString category;
  // The same compared without regard to case and spacing, kept so a large level is not keyed again per pair.
  QStringList wordKeys, nameKeys;
  QString categoryKey;
};

// The parser's own counts bound the loops, so slots it did not fill are left out. Key lists are
// built in the same order as the texts: wordKeys[i] belongs to words[i], which the hints rely on.
CReadSet ReadBack(const CZestaw& read, int level, int set) {
  CReadSet out{level, set, {}, {}, Utf8(read.category), {}, {}, {}};
  for (int i = 0; i < read.groupWordCount; ++i) out.words << Utf8(read.groupWords[i]);
  for (int i = 0; i < read.optionCount; ++i) out.names << Utf8(read.options[i]);
  for (const QString& word : out.words) out.wordKeys << Key(word);
  for (const QString& name : out.names) out.nameKeys << Key(name);
  out.categoryKey = Key(out.category);
  return out;
}

// Looks at the fields, because the parser's message does not say which box to fill. With word 2
// blank and nothing marked it gives "wyrazu 2, zaznaczenia właściwej nazwy (…)".
QString MissingParts(const CMaterialSet& set) {
  QStringList missing;
  for (int i = 0; i < 3; ++i)
    if (set.words[i].trimmed().isEmpty()) missing << "wyrazu " + QString::number(i + 1);
  for (int i = 0; i < 4; ++i)
    if (set.names[i].trimmed().isEmpty())
      missing << (i == set.right ? "właściwej nazwy (" + QString::number(i + 1) + ")"
                                 : "nazwy " + QString::number(i + 1));
  // A separate test from the blank names: with right at -1 no name above is called the right one,
  // so the missing mark has to be told by itself.
  if (set.right < 0) missing << QStringLiteral("zaznaczenia właściwej nazwy (program nie wybierze jej sam)");
  return missing.join(", ");
}

// Serves one check. Run drives the steps in a fixed order: ReadLines fills read_, the index by
// category is built from it, then CheckLevel compares the sets; findings gather in findings_ and
// come out sorted by place.
class CChecker {
 public:
  CChecker(const CMaterialModel& model, CCheckCache* cache) : model_(model), cache_(cache) {}

  // The index must wait until ReadLines is done, since it holds pointers to entries of read_, and
  // must be ready before CheckLevel, since a wrong name may be the right answer in a later level.
  QList<CFinding> Run() {
    ReadLines();
    for (const auto& [place, read] : read_)
      if (!read.categoryKey.isEmpty()) byCategory_[read.categoryKey] << &read;
    // Walks the model, not read_, so that a level without a single readable set still gets its
    // findings.
    for (int level = 0; level < model_.levels.size(); ++level) CheckLevel(level);
    QList<CFinding> ordered;
    for (auto& [place, list] : findings_) ordered << list;
    return ordered;
  }

 private:
  // The third part of the key puts problems before hints: for set 2 of level 0 a problem goes
  // under {0, 2, 0} and a hint under {0, 2, 1}. Within one key the order of adding stays.
  void Add(CFindingKind kind, int level, int set, const QString& text) {
    findings_[{level, set, kind == CFindingKind::Problem ? 0 : 1}] << CFinding{kind, level, set, text};
  }

  // Writes the whole model as text and feeds it to one parser line by line, so the findings follow
  // what the exercise will read. Sets held by fields may come from the cache instead; both ways
  // end in Take.
  void ReadLines() {
    // Owns the characters that textLines and lineText point into, so it has to live until the loop
    // over the lines ends.
    const CWrittenText written = WriteMaterialText(model_);
    QStringList messages;
    const CMessageCapture capture(messages);
    CVektorPoziomow levels;
    MaterialParser parser(levels);
    std::vector<std::string_view> textLines;
    // Cuts the text at line feeds without copying. "a\n\nb\n" gives "a", "" and "b": blank lines
    // keep their place, which the line numbers below depend on, and a closing line feed adds no
    // line.
    for (std::string_view text = written.text; !text.empty();) {
      const std::size_t end = text.find('\n');
      textLines.push_back(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // Set at the first line the parser refuses, so the warning that reading ends there is given
    // once and not again at later refused lines.
    bool stopped = false;
    // Sets the cache's limit: with 40 sets it is emptied once it holds more than 180 lines.
    // Clearing costs one full reading, after which the loop fills it again.
    int sets = 0;
    for (const CMaterialLevel& level : model_.levels) sets += level.sets.size();
    // Lines no longer in the material pile up over many edits.
    if (cache_ && cache_->lines.size() > 2 * sets + 100) cache_->lines.clear();
    for (int i = 0; i < written.lines.size(); ++i) {
      const CTextLine& line = written.lines[i];
      // lineNumbers runs parallel to written.lines and counts from 1, while textLines counts from
      // 0.
      const std::string_view lineText = textLines.at(written.lineNumbers[i] - 1);
      // What the capture collects must belong to this line alone; a message left from the line
      // before would mark a complete set as incomplete.
      messages.clear();
      const CMaterialSet* set = line.set >= 0 ? &model_.levels[line.level].sets[line.set] : nullptr;
      // A set the fields hold reads the same wherever it stands in its level: its number is in its text.
      QByteArray key;
      if (cache_ && set && !set->IsWritten()) {
        // The line feed keeps the level's number apart from the text, which holds no line feed
        // itself. The level is part of the key, so the same line in two levels is read twice.
        key = QByteArray::number(line.level) + '\n' + QByteArray(lineText.data(), qsizetype(lineText.size()));
        // On a hit the parser does not see the line at all, so its levels hold fewer sets than the
        // model. That is why places come from line.level and line.set, not from the parser's
        // counts.
        if (const auto hit = cache_->lines.constFind(key); hit != cache_->lines.constEnd()) {
          Take(*hit, line.level, line.set, *set);
          continue;
        }
      }
      // Taken before parsing, because a line can be accepted without adding a set; the comparison
      // after it keeps an older set from being mistaken for this line's.
      const int setsBefore = levels.SetsInLevel(levels.LevelCount() - 1);
      const bool read = parser.ParseLine(lineText);
      const CZestaw* readSet = read && set && levels.SetsInLevel(levels.LevelCount() - 1) > setsBefore
                                   ? &levels.Level(levels.LevelCount() - 1)->sets.back()
                                   : nullptr;
      // A refused line, or a set kept as written, is explained by LineProblems and does not enter
      // read_, so duplicates and hints are not looked for in it. Such a set is reported even when
      // the parser accepts its line.
      if (!read || (set && set->IsWritten())) {
        QStringList reasons;
        if (set && set->IsWritten())
          if (const QString outside = CharacterOutsideCp1250(set->written); !outside.isEmpty())
            reasons << "Znaku " + Quoted(outside) + " nie ma w kodowaniu materiału (Windows-1250).";
        reasons << LineProblems(lineText, readSet);
        if (!read && !stopped)
          reasons << QStringLiteral("Ćwiczenie przestanie w tym miejscu czytać materiał, więc nie zobaczy ani tego "
                                    "przykładu, ani dalszych.");
        stopped = stopped || !read;
        Add(CFindingKind::Problem, line.level, line.set, reasons.join(' '));
        continue;
      }
      if (line.set < 0 || !readSet) continue;
      const CReadSet back = ReadBack(*readSet, line.level, line.set);
      // Filled by position, in the order CLine declares. The small-type hints are measured here
      // and stored, so a later hit repeats them without measuring text again.
      const CCheckCache::CLine taken{back.words,    back.names,       back.wordKeys, back.nameKeys,
                                     back.category, back.categoryKey, messages, SmallTypeHints(back.words, back.names)};
      // A non-empty key means cache_ was set above, so no second test for null is needed.
      if (!key.isEmpty()) cache_->lines.insert(key, taken);
      Take(taken, line.level, line.set, *set);
    }
  }

  // Turns a reading, fresh or cached, into the entry of read_ and its findings. Place and fields
  // come from the caller, because the cached part knows neither.
  void Take(const CCheckCache::CLine& taken, int level, int set, const CMaterialSet& fields) {
    read_[{level, set}] = CReadSet{level,         set,           taken.words,   taken.names,
                                   taken.category, taken.wordKeys, taken.nameKeys, taken.categoryKey};
    if (!taken.messages.isEmpty())
      Add(CFindingKind::Problem, level, set,
          "Niepełny przykład: brak " + MissingParts(fields) + ". Ćwiczenie pokaże przy starcie komunikat " +
              Quoted(taken.messages.join(" ")) + ".");
    for (const QString& hint : taken.smallType) Add(CFindingKind::Hint, level, set, hint);
  }

  // Judges the level's size first, then its sets in order, looking for a right answer used twice
  // before the checks within the set.
  void CheckLevel(int level) {
    const int count = model_.levels[level].sets.size();
    // Set -1 makes this finding the level's own and sorts it first. The limit for a small level
    // comes from one mistake: 3 of 4 is 75 %, too few, while 4 of 5 is exactly 80 %.
    if (count == 0)
      Add(CFindingKind::Problem, level, -1,
          QStringLiteral("Poziom nie ma żadnego przykładu; ćwiczenie nie ma z czego losować zadań."));
    else if (count < kSetsForAPass)
      Add(CFindingKind::Problem, level, -1,
          "Poziom ma tylko " + SetsCountText(count) +
              ": już jedna zła odpowiedź daje mniej niż 80 % i pacjent nie przejdzie wyżej. Dodaj przykłady, "
              "by było ich co najmniej " +
              QString::number(kSetsForAPass) + ".");
    // Maps a category's key to the first set that has it and is not overwritten. If sets 0, 3 and
    // 5 share one, the findings stand at 3 and 5 and both point to example 1.
    QHash<QString, int> categories;
    for (int set = 0; set < count; ++set) {
      // No entry means the line was refused or is kept as written; its findings were added while
      // reading.
      const auto it = read_.find({level, set});
      if (it == read_.end()) continue;
      const CReadSet& read = it->second;
      if (!read.category.isEmpty()) {
        const auto first = categories.constFind(read.categoryKey);
        if (first != categories.constEnd())
          Add(CFindingKind::Problem, level, set,
              "Kategoria " + Quoted(read.category) + " jest już właściwą odpowiedzią w przykładzie " +
                  QString::number(*first + 1) + " tego poziomu; na jednym poziomie każda kategoria powinna być raz.");
        else
          categories.insert(read.categoryKey, set);
      }
      CheckSet(read, model_.levels[level].sets[set]);
    }
  }

  void CheckSet(const CReadSet& read, const CMaterialSet& set) {
    // Compares a name with the earlier ones only, so a pair is told once, at the later name. The
    // break limits a name standing three times to one finding for the second and one for the
    // third.
    for (int i = 0; i < read.names.size(); ++i)
      for (int j = 0; j < i; ++j)
        if (!read.names[i].isEmpty() && read.nameKeys[i] == read.nameKeys[j]) {
          Add(CFindingKind::Problem, read.level, read.set,
              "Nazwa " + Quoted(read.names[i]) + " jest w tym przykładzie dwa razy.");
          break;
        }
    // The hints below all compare something with the right name, so there is nothing to judge
    // without it.
    if (read.category.isEmpty()) return;
    HintWordGivesAway(read);
    HintWrongNameRightElsewhere(read);
    HintPhraseGivesAway(read, set);
  }

  // Tries the whole name before the stem, so a word gets at most one hint. For "Owoce" the stem is
  // "owoc", which the word "Owocowy" contains; for "Kot" the stem is empty and only equality
  // counts.
  void HintWordGivesAway(const CReadSet& read) {
    const QString stem = NameStem(read.category);
    for (int i = 0; i < read.words.size(); ++i) {
      const QString& word = read.words[i];
      if (read.wordKeys[i] == read.categoryKey)
        Add(CFindingKind::Hint, read.level, read.set,
            "Wyraz " + Quoted(word) +
                " jest zarazem właściwą nazwą; pacjent znajdzie ją bez czytania ze zrozumieniem.");
      else if (!stem.isEmpty() && word.toLower().contains(stem))
        Add(CFindingKind::Hint, read.level, read.set,
            "Wyraz " + Quoted(word) + " zawiera " + Quoted(stem) + " z właściwej nazwy " + Quoted(read.category) +
                ": pacjent może dopasować litery zamiast zrozumieć wyrazy.");
    }
  }

  // A wrong name alone is no reason for a hint; the set where it is right must also share a word
  // with this one. If "Ptaki" is wrong here but right in a set that also has "wróbel", the patient
  // could defend both answers.
  void HintWrongNameRightElsewhere(const CReadSet& read) {
    for (int i = 0; i < read.names.size(); ++i) {
      const QString& name = read.names[i];
      if (name.isEmpty() || read.nameKeys[i] == read.categoryKey) continue;
      // A name that is nowhere a right answer yields an empty list and the loop does nothing.
      for (const CReadSet* other : byCategory_.value(read.nameKeys[i])) {
        if (other->level == read.level && other->set == read.set) continue;
        const QString shared = SharedWord(read, *other);
        if (shared.isEmpty()) continue;
        Add(CFindingKind::Hint, read.level, read.set,
            "Błędna nazwa " + Quoted(name) + " jest właściwą odpowiedzią w przykładzie " +
                QString::number(other->set + 1) + " poziomu " + QString::number(other->level + 1) +
                ", w którym też jest wyraz " + Quoted(shared) + "; pacjent może uznać za dobrą i ją.");
        // The first match in the order of the material is enough; further ones would repeat the
        // hint for the same name.
        break;
      }
    }
  }

  // Returns the word as spelled in a, since the message is about that set, though the comparison
  // uses the keys. Blank words do not count as shared.
  static QString SharedWord(const CReadSet& a, const CReadSet& b) {
    for (int i = 0; i < a.words.size(); ++i)
      for (const QString& other : b.wordKeys)
        if (!a.words[i].isEmpty() && a.wordKeys[i] == other) return a.words[i];
    return {};
  }

  // Gives at most one of two hints: the phrase disagrees with the right name's number, or it
  // agrees with that name alone and so points to it.
  void HintPhraseGivesAway(const CReadSet& read, const CMaterialSet& set) {
    const CNameNumber phrase = NumberOfPhrase(set.phrase);
    const CNameNumber right = model_.NumberOf(read.category);
    if (right != CNameNumber::Unknown && right != phrase) {
      Add(CFindingKind::Hint, read.level, read.set,
          "Zwrot " + Quoted(PhraseText(set.phrase)) + " nie pasuje do właściwej nazwy " + Quoted(read.category) +
              ", która jest w liczbie " + NumberWord(right) + ".");
      return;
    }
    // Past the first test the number either matches the phrase or is unknown; with an unknown one
    // neither hint could be justified.
    if (right != phrase) return;
    // The right name counts in same, so 1 means no wrong name shares its number. One plural among
    // three singulars after „są to:” gives the hint; if one of the three is unknown, it is
    // withheld.
    int same = 0, unknown = 0;
    for (const QString& name : read.names) {
      const CNameNumber number = model_.NumberOf(name);
      same += number == phrase;
      unknown += number == CNameNumber::Unknown;
    }
    if (same == 1 && unknown == 0)
      Add(CFindingKind::Hint, read.level, read.set,
          "Tylko właściwa nazwa " + Quoted(read.category) + " jest w liczbie " + NumberWord(phrase) + ", więc zwrot " +
              Quoted(PhraseText(set.phrase)) + " zdradza odpowiedź. Daj też błędną nazwę w tej liczbie.");
  }

  // A reference, so the model must outlive the checker and stay unchanged while Run works.
  const CMaterialModel& model_;
  // May be null; then every line goes through the parser and nothing is kept for the next check.
  CCheckCache* cache_;
  // Its entries are pointed to by byCategory_, so none may be erased or replaced once the index is
  // built.
  std::map<std::pair<int, int>, CReadSet> read_;
  QHash<QString, QList<const CReadSet*>> byCategory_;  // in the order of the material
  // Ordered by level, set (-1, the level, first) and kind, so each set's problems come before its hints.
  std::map<std::tuple<int, int, int>, QList<CFinding>> findings_;
};

}  // namespace

QList<CFinding> CheckMaterial(const CMaterialModel& model, CCheckCache* cache) { return CChecker(model, cache).Run(); }

QStringList SmallTypeHints(const QStringList& words, const QStringList& names) {
  const auto pixels = [](int points) { return CountText(task_fit::PixelsOf(points), "piksel", "piksele", "pikseli"); };
  QStringList hints;
  // Must come before the static font below, which is built once, on the first call that gets past
  // this test.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return hints;
  static const QFont font = task_fit::TaskFontAt96Dpi();
  const task_fit::TaskLayout layout = task_fit::ComputeTaskLayout(kCheckedScreenWidth, kCheckedScreenHeight);
  // A word is held to the box's width, an answer to its width and height, the height with a tenth
  // of the margin.
  auto check = [&](const QString& text, const task_fit::Box& box, bool answer) {
    // The size only grows with the text's measure, so one measurement at the point below readable tells whether
    // the fitting would stop there; the exact size is stepped out only for a text that is too long.
    const QSize below = task_fit::TextSizeAt(font, text, kReadablePoints - 1);
    const bool room = box.width - task_fit::kFontMargin > below.width() &&
                      (!answer || box.height - task_fit::kFontMargin / 10 > below.height());
    if (room) return;
    const int size = task_fit::FitFontSize(font, text, box.width, box.height, answer);
    hints << (answer ? "Nazwa " + Quoted(text) + " jest tak długa" : "Wyraz " + Quoted(text) + " jest tak długi") +
                 ", że na ekranie " + QString::number(kCheckedScreenWidth) + " × " +
                 QString::number(kCheckedScreenHeight) + " ćwiczenie pokaże wszystkie wyrazy i nazwy zadania pismem " +
                 QString::number(size) + " pkt (" + pixels(size) + "), mniejszym niż czytelne " +
                 QString::number(kReadablePoints) + " pkt (" + pixels(kReadablePoints) + "). Skróć " +
                 (answer ? "ją" : "go") + " albo zastąp krótsz" + (answer ? "ą" : "ym") + ".";
  };
  // The first box of each kind stands for the rest: a word is measured against words[0], a name
  // against answers[0].
  for (const QString& word : words) check(word, layout.words[0], false);
  for (const QString& name : names) check(name, layout.answers[0], true);
  hints.removeDuplicates();  // the same word twice in a set is told once
  return hints;
}

QString FindingPlace(const CFinding& finding) {
  QString place = "Poziom " + QString::number(finding.level + 1);
  if (finding.set >= 0) place += ", przykład " + QString::number(finding.set + 1);
  return place;
}

QString SetsCountText(int count) { return CountText(count, "przykład", "przykłady", "przykładów"); }

// Only the first word counts: "Zwierzęta domowe" gives "zwierzę", "Ptaki" gives "ptak" and "Koty"
// gives nothing, as four letters are too few.
QString NameStem(const QString& name) {
  const QStringList words = name.simplified().toLower().split(' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  const QString& word = words.front();
  if (word.size() >= 6) return word.left(word.size() - 2);
  if (word.size() == 5) return word.left(4);
  return {};
}

QList<CLineFinding> CheckReadText(const CReadText& read) {
  QList<CLineFinding> out;
  // Marked as being about a set, so that ImportReport does not filter these notes out.
  for (const CLineNote& note : read.placeNotes) out << CLineFinding{note.line, CFindingKind::Problem, note.text, true};
  if (read.model.levels.isEmpty())
    out << CLineFinding{1, CFindingKind::Problem,
                        QStringLiteral("Materiał nie ma żadnego wiersza „POZIOM”, więc ćwiczenie nie ma poziomów.")};
  // Runs without a cache, as a text just read has no earlier check to build on.
  for (const CFinding& finding : CheckMaterial(read.model)) {
    const int line = finding.set < 0 ? read.levelLines.value(finding.level)
                                     : read.setLines.value(finding.level).value(finding.set);
    out << CLineFinding{line, finding.kind, finding.text, finding.set >= 0};
  }
  // Has to be stable: findings at one line keep their order, place notes first, then problems,
  // then hints.
  std::stable_sort(out.begin(), out.end(), [](const CLineFinding& a, const CLineFinding& b) { return a.line < b.line; });
  return out;
}

// Returns an empty string when no set line has a problem, so the caller can tell there is nothing
// to show. Hints and findings about whole levels are left out.
QString ImportReport(const CReadText& read) {
  QStringList lines;
  for (const CLineFinding& finding : CheckReadText(read))
    if (finding.ofSet && finding.kind == CFindingKind::Problem)
      lines << "Wiersz " + QString::number(finding.line) + ": " + finding.text;
  if (lines.isEmpty()) return {};
  // Counts all the sets taken over, those with problems included, since these stay in the material
  // too.
  int sets = 0;
  for (const CMaterialLevel& level : read.model.levels) sets += level.sets.size();
  return "Zaimportowano " + SetsCountText(sets) +
         ". Tych wierszy ćwiczenie nie odczyta jako pełnych przykładów; są w materiale tak, jak je zapisano, "
         "i czekają na poprawienie (program niczego w nich nie zgadywał):\n" +
         lines.join('\n');
}
