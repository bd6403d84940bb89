// The editor's material through the module's own reader: round trips, the typing rules, the shared UTF-8 text.
#include <QTest>

#include "CFieldRules.h"
#include "CMaterialChecks.h"
#include "CMaterialText.h"
#include "Cp1250.h"
#include "MaterialTestSupport.h"

// These tests turn a small material model into text and compare what the reader or the import
// makes of it. WriteMaterialText yields Windows-1250 bytes, which ReadMaterialText parses into
// levels and messages; ExportText and ImportText do the same for the text that is shared. Name
// numbers travel in a text of their own, so tests of the set text compare levels and only the
// numbers test compares whole models. Field rules are checked both on finished text and through
// the validator that guards typing. Data functions fill the rows for the test of the same name.
class TestMaterialText : public QObject {
  Q_OBJECT
 private slots:
  void modelReadsBackAsWritten();
  void setLineIsTheModuleFormat();
  void phraseMarksReachTheReader_data();
  void phraseMarksReachTheReader();
  void emptyFieldsReadAsAnIncompleteSet();
  void numbersSurviveTheirEntry();
  void fieldRules_data();
  void fieldRules();
  void validatorRefusesAKeystrokeAndSaysWhy();
  void exportImportRoundTrip();
  void importTakesWindows1250AndABom();
  void importNamesTheLineItCannotTake_data();
  void importNamesTheLineItCannotTake();
  void importTakesTheLevelLinesTheReaderTakes_data();
  void importTakesTheLevelLinesTheReaderTakes();
};

void TestMaterialText::modelReadsBackAsWritten() {
  const CMaterialModel model = Family();
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  QVERIFY(read.complete);
  QVERIFY2(read.messages.isEmpty(), qPrintable(read.messages.join('\n')));
  QCOMPARE(read.model.levels, model.levels);
}

void TestMaterialText::setLineIsTheModuleFormat() {
  // Sets are indexed from 0 but numbered from 1 in the text, so sets[1] is written as number 2.
  // SetLine returns code page bytes, which have to be converted before they can be compared with a
  // QString.
  const CMaterialSet set = Family().levels[0].sets[1];
  QCOMPARE(QString::fromStdString(Cp1250ToUtf8(SetLine(set, 2))),
           QString("2. żółw, pies Ćma, kot Ślimak – <b>Zwierzęta domowe</b>, rośliny, meble, narzędzia $M"));
}

void TestMaterialText::phraseMarksReachTheReader_data() {
  QTest::addColumn<int>("phrase");
  // The phrase is stored as an int, so the column needs no metatype for CPhrase and a failed
  // comparison prints both values.
  QTest::addColumn<QString>("category");
  // The category's ending would give the other phrase without a mark, so only the mark can make these right.
  QTest::newRow("jest to: with a plural-looking name") << int(CPhrase::JestTo) << "rodzina";
  QTest::newRow("są to: with a singular-looking name") << int(CPhrase::SaTo) << "sprzęt";
}

void TestMaterialText::phraseMarksReachTheReader() {
  QFETCH(int, phrase);
  QFETCH(QString, category);
  CMaterialModel model;
  // The right answer is index 0, the category under test; the other names are fillers that cannot
  // influence the phrase.
  model.levels << CMaterialLevel{{Set({"a", "b", "c"}, {category, "x", "y", "z"}, 0, CPhrase(phrase))}};
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  QCOMPARE(int(read.model.levels.at(0).sets.at(0).phrase), phrase);
}

// A blank word and a blank name in one set give a single message, and the reading still counts as
// complete: an unfinished set does not stop the reader.
void TestMaterialText::emptyFieldsReadAsAnIncompleteSet() {
  CMaterialModel model;
  model.levels << CMaterialLevel{{Set({"mama", "", "tata"}, {"rodzina", "meble", "", "ptaki"}, 0, CPhrase::SaTo)}};
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  QVERIFY(read.complete);
  QCOMPARE(read.messages, QStringList{"Niekompletny przykład - poziom: 1, numer: 101"});
}

void TestMaterialText::numbersSurviveTheirEntry() {
  CMaterialModel model = Family();
  model.SetNumberOf("Zwierzęta domowe", CNameNumber::Plural);
  model.SetNumberOf("sprzęt sportowy", CNameNumber::Singular);
  // The set text must be read first, because ReadNumbersText adds its numbers to a model that
  // already exists.
  CMaterialModel read = ReadMaterialText(WriteMaterialText(model).text).model;
  ReadNumbersText(WriteNumbersText(model), read);
  // The lookup ignores case and repeated spaces: this spelling, with capitals and two spaces,
  // finds the number stored for "Zwierzęta domowe".
  QCOMPARE(read.NumberOf("ZWIERZĘTA  domowe"), CNameNumber::Plural);
  QCOMPARE(read.NumberOf("sprzęt sportowy"), CNameNumber::Singular);
  // A name that was never given a number answers Unknown after the round trip, not a default of
  // singular or plural.
  QCOMPARE(read.NumberOf("rodzina"), CNameNumber::Unknown);
  QCOMPARE(read, model);
}

void TestMaterialText::fieldRules_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("problemStart");  // empty: taken
  const int word = int(CFieldKind::Word), name = int(CFieldKind::Name);
  QTest::newRow("Polish letters") << name << "Źródła i łąki"
                                  << "";
  QTest::newRow("euro sign is in the code page") << word << "5 €"
                                                 << "";
  QTest::newRow("letter outside the code page") << word << "Señor"
                                                << "Znaku „ñ”";
  // The emoji takes two UTF-16 units, yet the message has to quote it whole, so the check must not
  // split the pair.
  QTest::newRow("emoji") << name << "koty 🐈"
                         << "Znaku „🐈”";
  QTest::newRow("comma in a word") << word << "Kraków, Polska"
                                   << "Przecinek";
  QTest::newRow("leading bold mark") << name << "<b>ptaki"
                                     << "Znaczniki";
  QTest::newRow("closing bold mark") << word << "ptaki</B>"
                                     << "Znaczniki";
  // A dollar sign opens the phrase mark that follows the names in a set line, which is why a name
  // may not hold one while a word may.
  QTest::newRow("dollar in a name") << name << "$M"
                                    << "Znak $";
  QTest::newRow("dollar in a word") << word << "5 $"
                                    << "";
  // A dash standing alone separates the words from the names in a set line. Inside a word such as
  // "Bielsko–Biała" it has no spaces around it and is harmless, and in a name it comes after the
  // separator.
  QTest::newRow("lone dash in a word") << word << "Wisła – Odra"
                                       << "Sam myślnik";
  QTest::newRow("dash inside a word") << word << "Bielsko–Biała"
                                      << "";
  QTest::newRow("lone dash in a name") << name << "Wisła – Odra"
                                       << "";
  QTest::newRow("word of 24 letters") << word << QString(24, 'a') << "";
  // The limits are 24 letters for a word and 17 for a name, counted per piece between spaces: "x "
  // with 18 letters fails because of its second piece, not its total length.
  QTest::newRow("word of 25 letters") << word << QString(25, 'a') << "Wyraz";
  QTest::newRow("name of 17 letters") << name << QString(17, 'a') << "";
  QTest::newRow("name of 18 letters") << name << "x " + QString(18, 'a') << "Wyraz";
}

void TestMaterialText::fieldRules() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  QFETCH(QString, problemStart);
  // Text is normalised before it is judged. An empty answer means accepted; otherwise only the
  // start of the message is compared.
  const QString problem = FieldProblem(NormalisedField(text), CFieldKind(kind));
  if (problemStart.isEmpty())
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  else
    QVERIFY2(problem.startsWith(problemStart), qPrintable(problem));
}

// A refused keystroke says why; a dash that may begin a longer piece is let through for now, with the warning.
void TestMaterialText::validatorRefusesAKeystrokeAndSaysWhy() {
  QString said;
  CFieldValidator validator(CFieldKind::Word, [&](const QString& why) { said = why; });
  int pos = 0;
  QString text = "Kraków";
  QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
  QVERIFY(said.isEmpty());
  text = "Kraków,";
  // Invalid makes a line edit drop the keystroke, while Intermediate below leaves it in the text
  // but not yet acceptable as finished input.
  QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
  QVERIFY(said.startsWith("Przecinek"));
  text = "Wisła –";
  QCOMPARE(validator.validate(text, pos), QValidator::Intermediate);
  QVERIFY(said.startsWith("Sam myślnik"));
}

void TestMaterialText::exportImportRoundTrip() {
  CMaterialModel model = Family();
  const QString text = ExportText(model);
  QVERIFY(text.contains("mama Zofia, tata Łukasz, babcia Jadwiga – sąsiedzi, <b>rodzina</b>, koledzy, lekarze $M"));
  // The shared text carries no name numbers, so only the levels can be expected back.
  const CImportedText imported = ImportText(text.toUtf8());
  QVERIFY2(imported.error.isEmpty(), qPrintable(imported.error));
  QCOMPARE(imported.read.model.levels, model.levels);
}

void TestMaterialText::importTakesWindows1250AndABom() {
  const CMaterialModel model = Family();
  const std::string cp1250 = WriteMaterialText(model).text;
  // The same function takes code page bytes here and UTF-8 below, without being told which it
  // gets.
  const CImportedText fromCp1250 = ImportText(QByteArray::fromStdString(cp1250));
  QVERIFY(fromCp1250.error.isEmpty());
  QCOMPARE(fromCp1250.read.model.levels, model.levels);
  // The byte order mark must be removed before parsing, or it would stick to the first piece of
  // the first line.
  const CImportedText withBom = ImportText("\xEF\xBB\xBF" + ExportText(model).toUtf8());
  QVERIFY(withBom.error.isEmpty());
  QCOMPARE(withBom.read.model.levels, model.levels);
}

void TestMaterialText::importNamesTheLineItCannotTake_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  QTest::newRow("character outside the code page")
      << "POZIOM\n1. a, b, c – <b>d</b>, e, f, g $M\n2. ñ, b, c – <b>d</b>, e, f, g $M\n"
      << "Wiersz 3 zawiera znak, którego nie ma w kodowaniu materiału (Windows-1250).";
  QTest::newRow("broken set number")
      << "POZIOM\n1. a, b, c – <b>d</b>, e, f, g $M\nKraków. b, c – <b>d</b>, e, f, g $M\n"
      << "Ćwiczenie przestałoby czytać ten materiał w wierszu 3 (zły numer przykładu, za długi wyraz albo za dużo "
         "wyrazów w wierszu).";
}

void TestMaterialText::importNamesTheLineItCannotTake() {
  QFETCH(QString, text);
  QFETCH(QString, error);
  QCOMPARE(ImportText(text.toUtf8()).error, error);
}

void TestMaterialText::importTakesTheLevelLinesTheReaderTakes_data() {
  QTest::addColumn<QString>("levelLine");
  QStringList many;
  for (int i = 1; i <= 25; ++i) many << "słowo" + QString::number(i);
  QTest::newRow("25 pieces after POZIOM") << "POZIOM " + many.join(' ');
  // Forty letters are well past the 24 a word may have, but the limit does not apply to what
  // follows POZIOM.
  QTest::newRow("a piece past the longest word") << "POZIOM " + QString(40, u'ż');
  QTest::newRow("tabs between the pieces") << "POZIOM\t" + many.join('\t');
}

// The reader takes a line whose first piece is POZIOM as a level line and ignores the rest, so neither the import
// nor the checks may stop at it.
void TestMaterialText::importTakesTheLevelLinesTheReaderTakes() {
  QFETCH(QString, levelLine);
  const QString set = "1. mama, tata, babcia – sąsiedzi, <b>rodzina</b>, koledzy, lekarze $M";
  // The level line comes twice, so it is met both at the start and after a set; each one has to
  // open a level.
  const CImportedText imported = ImportText((levelLine + "\n" + set + "\n" + levelLine + "\n" + set).toUtf8());
  QCOMPARE(imported.error, QString());
  QVERIFY(imported.read.complete);
  QCOMPARE(imported.read.model.levels.size(), 2);
  QCOMPARE(imported.read.model.levels[1].sets.size(), 1);
  // Findings that belong to no set have a negative set index and are tolerated, since this
  // material is tiny. A problem pinned to a set would mean the level line had disturbed it.
  for (const CFinding& finding : CheckMaterial(imported.read.model))
    QVERIFY2(finding.kind != CFindingKind::Problem || finding.set < 0, qPrintable(finding.text));
}

// No widget is created and the validator is called directly, so an application without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestMaterialText)
#include "host_material_text_test.moc"
