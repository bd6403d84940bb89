// Each check and hint of the material on a small fixture, with the level and set it names.
#include <QTest>

#include "CMaterialChecks.h"
#include "CMaterialLine.h"
#include "MaterialTestSupport.h"

namespace {

// Five sets that raise nothing: the fixture each case spoils in one place.
CMaterialLevel CleanLevel() {
  // The five right names (rodzina, owoce, meble, zwierzęta domowe, pojazdy) differ, so no category
  // repeats, and five sets leave 4 of 5 = 80 % after one wrong answer. "meble" may stand as a
  // wrong name in the first set although it is right in the third, because the two sets share no
  // group word.
  CMaterialLevel level;
  // The last number is the zero-based index of the right name; findings count sets and names from
  // 1, so index 2 here reads as 3 there.
  level.sets << Set({"mama", "tata", "babcia"}, {"rodzina", "meble", "owoce", "pojazdy"}, 0)
             << Set({"jabłko", "gruszka", "śliwka"}, {"warzywa", "owoce", "kwiaty", "zboża"}, 1)
             << Set({"stół", "krzesło", "szafa"}, {"zabawki", "narzędzia", "meble", "ubrania"}, 2)
             << Set({"pies", "kot", "chomik"}, {"ptaki", "ryby", "owady", "zwierzęta domowe"}, 3)
             << Set({"autobus", "tramwaj", "pociąg"}, {"pojazdy", "budynki", "rośliny", "sporty"}, 0);
  return level;
}

// Returned by value, so each case spoils a copy of its own. No name carries a number mark, which
// keeps the phrase hints silent until a case sets marks itself.
CMaterialModel Clean() {
  CMaterialModel model;
  model.levels << CleanLevel();
  return model;
}

// Flattens each finding to "kind place: text", so that one comparison of lists covers the kind,
// the place, the wording, the order and the number of findings. Without a cache the null pointer
// goes on to CheckMaterial as it is.
QStringList Findings(const CMaterialModel& model, CCheckCache* cache = nullptr) {
  QStringList lines;
  for (const CFinding& f : CheckMaterial(model, cache))
    lines << QString(f.kind == CFindingKind::Problem ? "problem " : "hint ") + FindingPlace(f) + ": " + f.text;
  return lines;
}

}  // namespace

// Qt Test calls a slot once for each row of the slot with the same name and "_data", and QFETCH
// picks the columns by name. A row's values must be streamed in the order in which its columns
// were added.
class TestMaterialChecks : public QObject {
  Q_OBJECT
 private slots:
  void cleanMaterialRaisesNothing();
  void eachCheckAndHint_data();
  void eachCheckAndHint();
  void setPastTheLineStopsTheReader();
  void smallTypeHintAtTheReadableSize_data();
  void smallTypeHintAtTheReadableSize();
  void wrongNameRightElsewhereNamesThatSet();
  void phraseHintNeedsEveryNameMarked_data();
  void phraseHintNeedsEveryNameMarked();
  void stem_data();
  void stem();
  void setsCountTakesThePolishPlural_data();
  void setsCountTakesThePolishPlural();
  // The readability hint's pixels: 18 pt are 24 px, 17 pt 23 px, which take "piksele" as 32 do.
  void pixelsTakeThePolishPlural_data();
  void pixelsTakeThePolishPlural();
};

// The baseline of the other cases: were the clean level to raise anything, the tests that expect
// exactly one finding would fail for a reason of the fixture.
void TestMaterialChecks::cleanMaterialRaisesNothing() { QCOMPARE(Findings(Clean()), QStringList()); }

// Each row pairs a spoiled model with the full text of the one finding it must raise. A change in
// the wording of a check has to be repeated here.
void TestMaterialChecks::eachCheckAndHint_data() {
  QTest::addColumn<CMaterialModel>("model");
  QTest::addColumn<QString>("finding");

  // Clears the second word and the right name (index 2) of the third set. Both gaps must come in a
  // single finding, not one for each empty field.
  CMaterialModel incomplete = Clean();
  incomplete.levels[0].sets[2].words[1].clear();
  incomplete.levels[0].sets[2].names[2].clear();
  QTest::newRow("incomplete set")
      << incomplete
      << "problem Poziom 1, przykład 3: Niepełny przykład: brak wyrazu 2, właściwej nazwy (3). Ćwiczenie pokaże "
         "przy starcie komunikat „Niekompletny przykład - poziom: 1, numer: 103”.";

  // The fifth set now has "rodzina" right, as the first set does. The finding stands at the later
  // set and points back to the earlier one. The group words are new, so the two sets share nothing
  // but the category.
  CMaterialModel twice = Clean();
  twice.levels[0].sets[4] = Set({"wujek", "ciocia", "kuzyn"}, {"pojazdy", "rodzina", "budynki", "sporty"}, 1);
  QTest::newRow("category twice in a level")
      << twice
      << "problem Poziom 1, przykład 5: Kategoria „rodzina” jest już właściwą odpowiedzią w przykładzie 1 tego "
         "poziomu; na jednym poziomie każda kategoria powinna być raz.";

  // "Warzywa" at index 3 meets "warzywa" at index 0: the comparison ignores case, and the message
  // quotes the later spelling. Neither is the right name, so the answer stays as it was.
  CMaterialModel offeredTwice = Clean();
  offeredTwice.levels[0].sets[1].names[3] = "Warzywa";
  QTest::newRow("name offered twice")
      << offeredTwice << "problem Poziom 1, przykład 2: Nazwa „Warzywa” jest w tym przykładzie dwa razy.";

  // Four sets remain, and one wrong answer gives 3 of 4 = 75 %, under the 80 % needed. The finding
  // concerns the level, so its place names no set.
  CMaterialModel small = Clean();
  small.levels[0].sets.removeLast();
  QTest::newRow("level too small for a pass")
      << small
      << "problem Poziom 1: Poziom ma tylko 4 przykłady: już jedna zła odpowiedź daje mniej niż 80 % i pacjent nie "
         "przejdzie wyżej. Dodaj przykłady, by było ich co najmniej 5.";

  // A level without sets gets this problem alone; the one about too few sets must not come on top
  // of it.
  CMaterialModel empty = Clean();
  empty.levels << CMaterialLevel{};
  QTest::newRow("empty level") << empty
                               << "problem Poziom 2: Poziom nie ma żadnego przykładu; ćwiczenie nie ma z czego "
                                  "losować zadań.";

  // "morza" has the stem "morz", which "Morze Czarne" holds once case is ignored. The other two
  // group words do not contain it, so one hint comes out.
  CMaterialModel stem = Clean();
  stem.levels[0].sets[1] = Set({"Morze Czarne", "Bałtyk", "Adriatyk"}, {"rzeki", "morza", "góry", "miasta"}, 1);
  QTest::newRow("group word holds the right name's stem")
      << stem
      << "hint Poziom 1, przykład 2: Wyraz „Morze Czarne” zawiera „morz” z właściwej nazwy „morza”: pacjent może "
         "dopasować litery zamiast zrozumieć wyrazy.";

  // Marks belong to the model by name, not to a set, so they also hold where "meble", "owoce" and
  // "pojazdy" are right; being plural, they fit the default phrase there. All four names of the
  // first set are marked, since one unmarked name would silence this hint.
  CMaterialModel phrase = Clean();
  phrase.SetNumberOf("rodzina", CNameNumber::Singular);
  phrase.SetNumberOf("meble", CNameNumber::Plural);
  phrase.SetNumberOf("owoce", CNameNumber::Plural);
  phrase.SetNumberOf("pojazdy", CNameNumber::Plural);
  phrase.levels[0].sets[0].phrase = CPhrase::JestTo;
  QTest::newRow("only the right name of the phrase's number")
      << phrase
      << "hint Poziom 1, przykład 1: Tylko właściwa nazwa „rodzina” jest w liczbie pojedynczej, więc zwrot „jest "
         "to:” zdradza odpowiedź. Daj też błędną nazwę w tej liczbie.";

  // The set keeps its default phrase SaTo, which asks for a plural. The other names stay unmarked,
  // so the hint about a lone singular cannot join this one.
  CMaterialModel mismatch = Clean();
  mismatch.SetNumberOf("rodzina", CNameNumber::Singular);
  QTest::newRow("phrase against the right name's number")
      << mismatch
      << "hint Poziom 1, przykład 1: Zwrot „są to:” nie pasuje do właściwej nazwy „rodzina”, która jest w "
         "liczbie pojedynczej.";
}

// Each fixture spoils the clean level in one place, and exactly that finding comes out.
void TestMaterialChecks::eachCheckAndHint() {
  QFETCH(CMaterialModel, model);
  QFETCH(QString, finding);
  // Compares the whole list, so a second finding fails the case as surely as a missing one.
  QCOMPARE(Findings(model), QStringList{finding});
  // The editor checks again after each edit with what it read before; that changes nothing found.
  CCheckCache cache;
  // The cache is filled from the clean model first. If the next call took a changed set for the
  // one read before, the finding would be lost; the last call repeats the same model to show that
  // reuse does not drop or double it.
  QCOMPARE(Findings(Clean(), &cache), QStringList());
  QCOMPARE(Findings(model, &cache), QStringList{finding});
  QCOMPARE(Findings(model, &cache), QStringList{finding});
}

// The fourth set comes to 21 parts: 1 for the number, 3 words, 1 dash, 6 + 4 + 3 + 2 = 15 words of
// names and 1 for the phrase. That is one over the limit of 20.
void TestMaterialChecks::setPastTheLineStopsTheReader() {
  CMaterialModel model = Clean();
  model.levels[0].sets[3].names = {"ptaki polne i leśne i wodne", "ryby morskie i słodkowodne", "owady latające nocą",
                                   "zwierzęta domowe"};
  // A further level after the long set, which must not add findings of its own.
  model.levels << CleanLevel();
  const QList<CFinding> findings = CheckMaterial(model);
  // QCOMPARE leaves the test on a mismatch, so findings[0] below is reached only when it exists.
  QCOMPARE(findings.size(), 1);
  QCOMPARE(FindingPlace(findings[0]), QString("Poziom 1, przykład 4"));
  QVERIFY2(findings[0].text.startsWith("Przykład jest za długi: ćwiczenie czyta w jednym przykładzie najwyżej 20 "
                                       "części (numer, wyrazy, myślnik, nazwy i zwrot), a ten ma ich 21."),
           qPrintable(findings[0].text));
  QVERIFY(findings[0].text.endsWith("nie zobaczy ani tego przykładu, ani dalszych."));
}

// The rows sit on both sides of the limit: a word of 23 letters still gets 24 pt and one of 24
// letters gets 23, while a name keeps 24 pt at 30 characters and drops to 23 at 33.
void TestMaterialChecks::smallTypeHintAtTheReadableSize_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("asName");
  QTest::addColumn<int>("size");  // what the screen gives the text alone at 1366 × 768
  // A word's box is narrower than an answer's, so the same length shrinks a word more.
  QTest::newRow("word at the readable size") << "konstantynopolitańczyka" << false << 24;
  QTest::newRow("word a point below") << "konstantynopolitańczyków" << false << 23;
  QTest::newRow("name at the readable size") << "ptaki drapieżne i padlinożerne" << true << 24;
  QTest::newRow("name a point below") << "ptaki przelotne i osiadłe w lesie" << true << 23;
}

void TestMaterialChecks::smallTypeHintAtTheReadableSize() {
  QFETCH(QString, text);
  QFETCH(bool, asName);
  QFETCH(int, size);
  // The long text replaces the first word or the first name of the second set. The right name
  // there is at index 1, so the answer does not change.
  CMaterialModel model = Clean();
  CMaterialSet& set = model.levels[0].sets[1];
  (asName ? set.names[0] : set.words[0]) = text;
  // "Nazwa" is feminine and "wyraz" masculine, so the adjective, the pronoun and the participle
  // change with the kind of text. The 31 pixels can stand fixed because the rows that expect a
  // hint are all at 23 pt: 23 × 4/3 = 30.67, rounded to 31.
  const QString hint = QStringLiteral("hint Poziom 1, przykład 2: ") + (asName ? "Nazwa „" : "Wyraz „") + text +
                       (asName ? "” jest tak długa" : "” jest tak długi") +
                       ", że na ekranie 1366 × 768 ćwiczenie pokaże wszystkie wyrazy i nazwy zadania pismem " +
                       QString::number(size) + " pkt (31 pikseli), mniejszym niż czytelne 24 pkt (32 piksele). Skróć " +
                       (asName ? "ją albo zastąp krótszą." : "go albo zastąp krótszym.");
  // The limit itself is still readable: 24 pt raises nothing, 23 pt does.
  const QStringList expected = size < kReadablePoints ? QStringList{hint} : QStringList{};
  QCOMPARE(Findings(model), expected);
  // Read again from the cache of an earlier check, as after an edit elsewhere.
  CCheckCache cache;
  Findings(model, &cache);
  QCOMPARE(Findings(model, &cache), expected);
}

// Level 2 keeps its own set of "pies", "kot" and "chomik" with the same right name, so two sets
// match. One hint is expected, and it names the earlier match, in level 1. The categories repeated
// across the levels raise nothing, as that check works within one level.
void TestMaterialChecks::wrongNameRightElsewhereNamesThatSet() {
  CMaterialModel model = Clean();
  CMaterialLevel second = CleanLevel();
  // "pies" is a pet in level 1; here "zwierzęta domowe" is offered as a wrong name beside it.
  second.sets[0] = Set({"pies", "wilk", "lis"}, {"zwierzęta domowe", "psowate", "ptaki", "ryby"}, 1);
  model.levels << second;
  QCOMPARE(Findings(model),
           QStringList{"hint Poziom 2, przykład 1: Błędna nazwa „zwierzęta domowe” jest właściwą odpowiedzią w "
                       "przykładzie 4 poziomu 1, w którym też jest wyraz „pies”; pacjent może uznać za dobrą i ją."});
}

// The first set uses SaTo, so the hint concerns plurals. With "meble" plural too, the phrase no
// longer gives the answer away; with "pojazdy" unmarked it cannot be known whether "rodzina" is
// the lone plural.
void TestMaterialChecks::phraseHintNeedsEveryNameMarked_data() {
  QTest::addColumn<QStringList>("plural");  // the names marked plural; the others of the set singular
  QTest::addColumn<bool>("unmarked");       // leave "pojazdy" without a mark
  QTest::addColumn<bool>("hinted");
  QTest::newRow("right one the only plural") << QStringList{"rodzina"} << false << true;
  QTest::newRow("two plurals") << QStringList{"rodzina", "meble"} << false << false;
  QTest::newRow("one name unmarked") << QStringList{"rodzina"} << true << false;
}

void TestMaterialChecks::phraseHintNeedsEveryNameMarked() {
  QFETCH(QStringList, plural);
  QFETCH(bool, unmarked);
  QFETCH(bool, hinted);
  CMaterialModel model = Clean();
  for (const QString& name : model.levels[0].sets[0].names)
    model.SetNumberOf(name, plural.contains(name) ? CNameNumber::Plural : CNameNumber::Singular);
  // Has to follow the loop, which marks all four names and would overwrite it.
  if (unmarked) model.SetNumberOf("pojazdy", CNameNumber::Unknown);
  // In the first row, for example, "meble" is marked singular, yet it is the right name of the
  // third set under SaTo, which brings a mismatch hint there.
  QList<CFinding> findings = CheckMaterial(model);
  // The marks reach the other sets too; only the first one is under test.
  findings.removeIf([](const CFinding& f) { return f.set != 0; });
  QCOMPARE(findings.size(), hinted ? 1 : 0);
  if (hinted) QVERIFY(findings[0].text.startsWith("Tylko właściwa nazwa „rodzina” jest w liczbie mnogiej"));
}

// Five-letter "morza" keeps four letters, and so does six-letter "grzyby".
void TestMaterialChecks::stem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("stem");
  QTest::newRow("two letters off") << "morza"
                                   << "morz";
  // The stem comes from "Środki" alone and is lower-cased; "transportu" plays no part.
  QTest::newRow("first word only") << "Środki transportu"
                                   << "środ";
  // Lower-casing has to reach Ż, Ó and Ł as well, not just the ASCII letters.
  QTest::newRow("Polish capitals") << "ŻÓŁWIE"
                                   << "żółw";
  QTest::newRow("too short") << "ryby"
                             << "";
  QTest::newRow("six letters") << "grzyby"
                               << "grzy";
}

void TestMaterialChecks::stem() {
  QFETCH(QString, name);
  QFETCH(QString, stem);
  QCOMPARE(NameStem(name), stem);
}

// Polish takes "przykłady" when the last digit is 2 to 4, unless the last two digits are 12 to 14.
// So 22 goes with 2, while 12 and 14 go with 5; 112 shows that the last two digits decide, not the
// whole number.
void TestMaterialChecks::setsCountTakesThePolishPlural_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("text");
  QTest::newRow("1") << 1 << "1 przykład";
  QTest::newRow("2") << 2 << "2 przykłady";
  QTest::newRow("4") << 4 << "4 przykłady";
  QTest::newRow("5") << 5 << "5 przykładów";
  QTest::newRow("12") << 12 << "12 przykładów";
  QTest::newRow("14") << 14 << "14 przykładów";
  QTest::newRow("22") << 22 << "22 przykłady";
  QTest::newRow("25") << 25 << "25 przykładów";
  QTest::newRow("112") << 112 << "112 przykładów";
}

void TestMaterialChecks::setsCountTakesThePolishPlural() {
  QFETCH(int, count);
  QFETCH(QString, text);
  QCOMPARE(SetsCountText(count), text);
}

// A GUI application: the readability hints measure type.
QTEST_MAIN(TestMaterialChecks)
void TestMaterialChecks::pixelsTakeThePolishPlural_data() {
  // 31 ends in 1 and still takes "pikseli": the singular is for the number one alone.
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("text");
  QTest::newRow("1") << 1 << "1 piksel";
  QTest::newRow("23") << 23 << "23 piksele";
  QTest::newRow("24") << 24 << "24 piksele";
  QTest::newRow("25") << 25 << "25 pikseli";
  QTest::newRow("31") << 31 << "31 pikseli";
  QTest::newRow("32") << 32 << "32 piksele";
}

// CountText takes its forms in the order of one, few and many; swapping the last two would give
// "25 piksele".
void TestMaterialChecks::pixelsTakeThePolishPlural() {
  QFETCH(int, count);
  QFETCH(QString, text);
  QCOMPARE(CountText(count, "piksel", "piksele", "pikseli"), text);
}

#include "host_material_checks_test.moc"
