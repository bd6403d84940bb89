// The editor's material through the module's own reader: round trips, the typing rules, the shared UTF-8 text.
#include <QTest>

#include "CFieldRules.h"
#include "CMaterialChecks.h"
#include "CMaterialText.h"
#include "CSetTableModel.h"
#include "Cp1250.h"
#include "MaterialTestSupport.h"

// Checks that a material comes back unchanged from the texts it can be written to: the module's
// Windows-1250 text, the separate text of name numbers and the shared UTF-8 text. The round-trip
// tests build a model, pass it through a writer and the matching reader, and compare both ends.
// The import tests start from hand-written lines instead and check which land in fields, which
// stay as written and what the report says about them. Functions ending in _data supply the rows
// for the test of the same name. The tests share no state, so their order does not matter.
class TestMaterialText : public QObject {
  Q_OBJECT
 private slots:
  void modelReadsBackAsWritten();
  void setLineIsTheModuleFormat();
  void phraseMarksReachTheReader_data();
  void phraseMarksReachTheReader();
  void unmarkedSetsTakeThePhraseTheScreenShows_data();
  void unmarkedSetsTakeThePhraseTheScreenShows();
  void emptyFieldsReadAsAnIncompleteSet();
  void numbersSurviveTheirEntry();
  void fieldRules_data();
  void fieldRules();
  void validatorRefusesAKeystrokeAndSaysWhy();
  void exportImportRoundTrip();
  void numbersMarksFillTheLevelLines_data();
  void numbersMarksFillTheLevelLines();
  void importTakesWindows1250AndABom();
  void importKeepsEachBrokenLineAsWritten_data();
  void importKeepsEachBrokenLineAsWritten();
  void importKeepsSetsBeforeTheFirstLevel();
  void mendedLineTakesTheFields();
  void importTakesTheLevelLinesTheReaderTakes_data();
  void importTakesTheLevelLinesTheReaderTakes();
};

void TestMaterialText::modelReadsBackAsWritten() {
  const CMaterialModel model = Family();
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  QVERIFY(read.complete);
  QVERIFY2(read.messages.isEmpty(), qPrintable(read.messages.join('\n')));
  // Levels alone are compared, since the names' numbers are not part of this text;
  // numbersSurviveTheirEntry carries them through a text of their own.
  QCOMPARE(read.model.levels, model.levels);
}

void TestMaterialText::setLineIsTheModuleFormat() {
  const CMaterialSet set = Family().levels[0].sets[1];
  // SetLine gives Windows-1250 bytes, so they are converted before the comparison. The second
  // argument becomes the number in front, the lone dash parts three words from four names, the
  // bold mark shows the right name, and $M stands for the phrase SaTo.
  QCOMPARE(QString::fromStdString(Cp1250ToUtf8(SetLine(set, 2))),
           QString("2. żółw, pies Ćma, kot Ślimak – <b>Zwierzęta domowe</b>, rośliny, meble, narzędzia $M"));
}

void TestMaterialText::phraseMarksReachTheReader_data() {
  QTest::addColumn<int>("phrase");
  QTest::addColumn<QString>("category");
  // The category's ending would give the other phrase without a mark, so only the mark can make these right.
  QTest::newRow("jest to: with a plural-looking name") << int(CPhrase::JestTo) << "rodzina";
  // Unmarked, "sprzęt" ends in a consonant and would read as JestTo, so a lost $M shows up here as
  // the wrong phrase.
  QTest::newRow("są to: with a singular-looking name") << int(CPhrase::SaTo) << "sprzęt";
}

void TestMaterialText::phraseMarksReachTheReader() {
  QFETCH(int, phrase);
  QFETCH(QString, category);
  CMaterialModel model;
  // The right index is 0, which makes the category under test the right name. The phrase travels
  // as an int because the data column is declared as int.
  model.levels << CMaterialLevel{{Set({"a", "b", "c"}, {category, "x", "y", "z"}, 0, CPhrase(phrase))}};
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  QCOMPARE(int(read.model.levels.at(0).sets.at(0).phrase), phrase);
}

// Endings -a, -e, -i and -y give SaTo, while a consonant or -o gives JestTo. The rule looks at the
// letter and not at the grammar: "rodzina" is singular and still takes SaTo.
void TestMaterialText::unmarkedSetsTakeThePhraseTheScreenShows_data() {
  QTest::addColumn<QString>("category");
  QTest::addColumn<int>("phrase");
  QTest::newRow("-a") << "rodzina" << int(CPhrase::SaTo);
  QTest::newRow("-e") << "owoce" << int(CPhrase::SaTo);
  QTest::newRow("-i") << "ptaki" << int(CPhrase::SaTo);
  QTest::newRow("-y") << "kwiaty" << int(CPhrase::SaTo);
  QTest::newRow("a consonant") << "sprzęt" << int(CPhrase::JestTo);
  QTest::newRow("-o") << "drewno" << int(CPhrase::JestTo);
}

// A set line without a $P / $M mark: the editor must take the phrase the screen would show for it.
void TestMaterialText::unmarkedSetsTakeThePhraseTheScreenShows() {
  QFETCH(QString, category);
  QFETCH(int, phrase);
  // The line ends after the fourth name with neither $P nor $M, so the reader has just the ending
  // of the bold name to choose the phrase by.
  const QString text = "POZIOM\n1. a, b, c – <b>" + category + "</b>, x, y, z\n";
  const CReadText read = ReadMaterialText(Utf8ToCp1250(text.toStdString()).value());
  QVERIFY(read.complete);
  QCOMPARE(int(read.model.levels.at(0).sets.at(0).phrase), phrase);
}

void TestMaterialText::emptyFieldsReadAsAnIncompleteSet() {
  CMaterialModel model;
  // Word 2 and name 3 are both blank, yet the reader is expected to give one message for the set,
  // not one per blank field. The text still counts as complete.
  model.levels << CMaterialLevel{{Set({"mama", "", "tata"}, {"rodzina", "meble", "", "ptaki"}, 0, CPhrase::SaTo)}};
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  QVERIFY(read.complete);
  QCOMPARE(read.messages, QStringList{"Niekompletny przykład - poziom: 1, numer: 101"});
}

void TestMaterialText::numbersSurviveTheirEntry() {
  CMaterialModel model = Family();
  model.SetNumberOf("Zwierzęta domowe", CNameNumber::Plural);
  model.SetNumberOf("sprzęt sportowy", CNameNumber::Singular);
  CMaterialModel read = ReadMaterialText(WriteMaterialText(model).text).model;
  // ReadNumbersText adds to a model that already holds the levels, so the material text has to be
  // read first.
  ReadNumbersText(WriteNumbersText(model), read);
  // The lookup ignores letter case and repeated spaces: the number was stored under "Zwierzęta
  // domowe" and is found under a capitalised spelling with two spaces.
  QCOMPARE(read.NumberOf("ZWIERZĘTA  domowe"), CNameNumber::Plural);
  QCOMPARE(read.NumberOf("sprzęt sportowy"), CNameNumber::Singular);
  QCOMPARE(read.NumberOf("rodzina"), CNameNumber::Unknown);
  // Comparing whole models covers levels and numbers together, so an extra or missing number fails
  // here even when the three lookups above pass.
  QCOMPARE(read, model);
}

// Several rows come in pairs, the same text or sign tried as a word and as a name, because the two
// kinds of field follow different rules. A change to one rule should keep both halves of its pair
// right.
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
  QTest::newRow("emoji") << name << "koty 🐈"
                         << "Znaku „🐈”";
  // The comma parts the fields of a set line, so one inside a field would split it in two when the
  // line is read back.
  QTest::newRow("comma in a word") << word << "Kraków, Polska"
                                   << "Przecinek";
  QTest::newRow("leading bold mark") << name << "<b>ptaki"
                                     << "Znaczniki";
  QTest::newRow("closing bold mark") << word << "ptaki</B>"
                                     << "Znaczniki";
  QTest::newRow("dollar in a name") << name << "$M"
                                    << "Znak $";
  // A dollar passes in a word but is refused in a name, since $M and $P are written after the last
  // name.
  QTest::newRow("dollar in a word") << word << "5 $"
                                    << "";
  // A dash standing between spaces is what parts words from names in a set line, so a word may not
  // hold one. The next rows show the limits: inside a piece, as in "Bielsko–Biała", or in a name
  // it is taken.
  QTest::newRow("lone dash in a word") << word << "Wisła – Odra"
                                       << "Sam myślnik";
  QTest::newRow("dash inside a word") << word << "Bielsko–Biała"
                                      << "";
  QTest::newRow("lone dash in a name") << name << "Wisła – Odra"
                                       << "";
  // The four length rows sit on both sides of the limits: 24 letters pass and 25 fail in a word,
  // 17 pass and 18 fail in a name.
  QTest::newRow("word of 24 letters") << word << QString(24, 'a') << "";
  QTest::newRow("word of 25 letters") << word << QString(25, 'a') << "Wyraz";
  QTest::newRow("name of 17 letters") << name << QString(17, 'a') << "";
  // The long piece follows a short one, and the refusal starts with "Wyraz" although the field is
  // a name.
  QTest::newRow("name of 18 letters") << name << "x " + QString(18, 'a') << "Wyraz";
}

void TestMaterialText::fieldRules() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  QFETCH(QString, problemStart);
  // The text is normalised before it is judged, so the rules see it as the field would hold it and
  // not as it was typed.
  const QString problem = FieldProblem(NormalisedField(text), CFieldKind(kind));
  if (problemStart.isEmpty())
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  else
    QVERIFY2(problem.startsWith(problemStart), qPrintable(problem));
}

// A refused keystroke says why; a dash that may begin a longer piece is let through for now, with the warning.
void TestMaterialText::validatorRefusesAKeystrokeAndSaysWhy() {
  QString said;
  // The callback stores the latest reason in said, which is not cleared between the steps below.
  // Each check therefore has to follow its own validate call.
  CFieldValidator validator(CFieldKind::Word, [&](const QString& why) { said = why; });
  int pos = 0;
  QString text = "Kraków";
  QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
  QVERIFY(said.isEmpty());
  text = "Kraków,";
  QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
  QVERIFY(said.startsWith("Przecinek"));
  text = "Wisła –";
  // Intermediate lets a line edit keep the text, where Invalid makes it drop the keystroke. The
  // dash must stay for now, or "Wisła –x" could never be typed.
  QCOMPARE(validator.validate(text, pos), QValidator::Intermediate);
  QVERIFY(said.startsWith("Sam myślnik"));
}

void TestMaterialText::exportImportRoundTrip() {
  CMaterialModel model = Family();
  model.SetNumberOf("rodzina", CNameNumber::Singular);
  model.SetNumberOf("Zwierzęta domowe", CNameNumber::Plural);
  model.SetNumberOf("sprzęt sportowy", CNameNumber::Singular);
  model.SetNumberOf("ptaki", CNameNumber::Plural);  // offered nowhere, kept all the same
  QStringList leftOut;
  const QString text = ExportText(model, &leftOut);
  QVERIFY(leftOut.isEmpty());
  QVERIFY(text.contains("mama Zofia, tata Łukasz, babcia Jadwiga – sąsiedzi, <b>rodzina</b>, koledzy, lekarze $M"));
  // Each name at the first level that offers it, with its spelling there.
  QCOMPARE(text.split('\n').value(0), QString("POZIOM $M: Zwierzęta domowe, ptaki $P: rodzina"));
  // "ptaki" is offered by no set and so went to the first level line. The second line carries just
  // the name that first appears at its level, with $P for singular; names already placed above are
  // not repeated.
  QVERIFY(text.contains("\nPOZIOM $P: sprzęt sportowy\n"));
  const CImportedText imported = ImportText(text.toUtf8());
  QVERIFY2(imported.error.isEmpty(), qPrintable(imported.error));
  QCOMPARE(imported.read.model.levels, model.levels);
  QCOMPARE(imported.read.model.numbers, model.numbers);
  // The module reads past the marks as it reads past any level line's rest.
  const CReadText byTheModule = ReadMaterialText(Utf8ToCp1250(text.toStdString()).value());
  QVERIFY(byTheModule.complete);
  QVERIFY2(byTheModule.messages.isEmpty(), qPrintable(byTheModule.messages.join('\n')));
  QCOMPARE(byTheModule.model.levels, model.levels);
}

// Each name is 19 characters, so 700 of them take 13,300 before any separators. That is over the
// 9,998 one line may hold and under the 19,996 of two lines, which is why the second row must
// leave some out.
void TestMaterialText::numbersMarksFillTheLevelLines_data() {
  QTest::addColumn<int>("levels");
  QTest::addColumn<bool>("allKept");
  // 700 marks of about 20 characters: more than one level line holds.
  QTest::newRow("a second level line takes the rest") << 2 << true;
  QTest::newRow("one level line: the rest is named") << 1 << false;
}

void TestMaterialText::numbersMarksFillTheLevelLines() {
  QFETCH(int, levels);
  QFETCH(bool, allKept);
  CMaterialModel model;
  for (int level = 0; level < levels; ++level) model.levels << CMaterialLevel{{Family().levels[0].sets[0]}};
  // The number is padded to four digits, which keeps the names distinct and equally long. Odd ones
  // are plural and even ones singular, so both marks have to share the line.
  for (int i = 0; i < 700; ++i)
    model.SetNumberOf(QStringLiteral("nazwa zbiorcza %1").arg(i, 4, 10, QChar('0')),
                      i % 2 ? CNameNumber::Plural : CNameNumber::Singular);
  QStringList leftOut;
  const QString text = ExportText(model, &leftOut);
  for (const QString& line : text.split('\n')) QVERIFY(line.size() <= 9998);
  QCOMPARE(leftOut.isEmpty(), allKept);
  const CImportedText imported = ImportText(text.toUtf8());
  // Names read back plus names reported as left out must add up to 700. With the check below, that
  // no name is in both groups, this shows that none is lost without being named.
  QCOMPARE(imported.read.model.numbers.size() + leftOut.size(), model.numbers.size());
  for (const QString& name : leftOut) QVERIFY(!imported.read.model.numbers.contains(name));
}

void TestMaterialText::importTakesWindows1250AndABom() {
  const CMaterialModel model = Family();
  const std::string cp1250 = WriteMaterialText(model).text;
  // These bytes carry no sign of their encoding, so the import has to tell Windows-1250 from UTF-8
  // by itself.
  const CImportedText fromCp1250 = ImportText(QByteArray::fromStdString(cp1250));
  QVERIFY(fromCp1250.error.isEmpty());
  QCOMPARE(fromCp1250.read.model.levels, model.levels);
  // The three bytes in front are the UTF-8 byte order mark. Left in the text, they would stand
  // before POZIOM and spoil the first level line.
  const CImportedText withBom = ImportText("\xEF\xBB\xBF" + ExportText(model).toUtf8());
  QVERIFY(withBom.error.isEmpty());
  QCOMPARE(withBom.read.model.levels, model.levels);
}

void TestMaterialText::importKeepsEachBrokenLineAsWritten_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("keptAsLine");  // false: the fields hold it, and write it back the same
  QTest::addColumn<QString>("reason");
  // Without a bold mark the words and names still fit their fields, so the line is not kept as
  // text; what remains open is which name is right.
  QTest::newRow("no right name marked") << "2. Burek, Azor, Reksio – koty, psy, ptaki, ryby $M" << false
                                        << "brak zaznaczenia właściwej nazwy (program nie wybierze jej sam)";
  QTest::newRow("no dash") << "2. bramkarz, napastnik, obrońca, <b>piłkarze</b>, kibice, sędziowie, trenerzy $P"
                           << true << "Brak myślnika „–” między wyrazami a nazwami: ćwiczenie weźmie 6 części";
  QTest::newRow("hyphen for the dash") << "2. a, b, c - <b>d</b>, e, f, g $M" << true
                                       << "W wierszu jest krótka kreska „-”";
  QTest::newRow("fifth name") << "2. a, b, c – <b>d</b>, e, f, g, h $M" << true << "Piąta nazwa „h”";
  QTest::newRow("fifth name, none marked") << "2. a, b, c – d, e, f, g, h $M" << true << "Piąta nazwa „h”";
  QTest::newRow("comma after the fourth name")
      << "2. a, b, c – <b>d</b>, e, f, g, $M" << true << "Po czwartej nazwie stoi przecinek";
  QTest::newRow("fourth word") << "2. a, b, c, x – <b>d</b>, e, f, g $M" << true
                               << "Grupa ma 4 wyrazy zamiast trzech (nadmiarowy: „x”)";
  // A missing word leaves an empty field, which the set can hold. An extra word or name has no
  // field to go to, so those rows are kept as lines.
  QTest::newRow("only two words") << "2. a, b – <b>d</b>, e, f, g $M" << false << "brak wyrazu 3";
  // The letter ż takes two bytes in UTF-8, and the message must still say 30: length is counted in
  // characters, not bytes.
  QTest::newRow("word too long") << "2. " + QString(30, u'ż') + ", b, c – <b>d</b>, e, f, g $M" << true
                                 << "Wyraz „" + QString(30, u'ż') + "” ma 30 znaków, a może mieć najwyżej 24";
  QTest::newRow("name too long") << "2. a, b, c – <b>" + QString(20, 'n') + "</b>, e, f, g $M" << true
                                 << "Nazwa „" + QString(20, 'n') + "” ma 20 znaków, a może mieć najwyżej 17";
  QTest::newRow("not a set number") << "Kraków. b, c – <b>d</b>, e, f, g $M" << true
                                    << "„Kraków.” na początku wiersza nie jest numerem przykładu";
  QTest::newRow("lower-case level line") << "poziom" << true << "„POZIOM”, a tu jest „poziom”";
  QTest::newRow("two names marked") << "2. a, b, c – <b>d</b>, <b>e</b>, f, g $M" << true
                                    << "Jako właściwe zaznaczono 2 nazwy („d”, „e”); zaznacz jedną.";
  QTest::newRow("mark on part of a name") << "2. a, b, c – <b>d</b> x, e, f, g $M" << true
                                          << "obejmuje „d”, a to nie jest żadna z nazw";
  QTest::newRow("letter outside the code page") << "2. ñandú, b, c – <b>d</b>, e, f, g $M" << true
                                                << "Znaku „ñ” nie ma w kodowaniu materiału";
}

// The good lines around a broken one come in; the broken one stays as written, with its reason at its line
// number, and no right name is made up for it.
void TestMaterialText::importKeepsEachBrokenLineAsWritten() {
  QFETCH(QString, line);
  QFETCH(bool, keptAsLine);
  QFETCH(QString, reason);
  const QString text = "POZIOM\n1. a, b, c – <b>d</b>, e, f, g $M\n" + line + "\n3. h, i, j – k, <b>l</b>, m, n $P\n";
  const CImportedText imported = ImportText(text.toUtf8());
  QCOMPARE(imported.error, QString());
  const CMaterialModel& model = imported.read.model;
  QCOMPARE(model.levels.size(), 1);
  // The broken line counts as a set even when no field could take it, which keeps its place
  // between the other two. This holds for the lower-case "poziom" too, which must not open a
  // second level.
  QCOMPARE(model.levels[0].sets.size(), 3);
  QCOMPARE(model.levels[0].sets[0], Set({"a", "b", "c"}, {"d", "e", "f", "g"}, 0, CPhrase::SaTo));
  QCOMPARE(model.levels[0].sets[2], Set({"h", "i", "j"}, {"k", "l", "m", "n"}, 1, CPhrase::JestTo));
  const CMaterialSet& kept = model.levels[0].sets[1];
  QCOMPARE(kept.IsWritten(), keptAsLine);
  if (keptAsLine) QCOMPARE(kept.written, line);
  // A right name may be set only if the line itself marks it in bold; otherwise the index has to
  // stay negative.
  if (kept.right >= 0) QVERIFY2(line.contains("<b>" + kept.names[kept.right] + "</b>"), qPrintable(line));
  // Written again, the line is what the file said.
  QCOMPARE(ExportText(model).split('\n').value(2), line);
  const QString report = ImportReport(imported.read);
  QVERIFY2(report.contains("Wiersz 3: ") && report.contains(reason), qPrintable(report));
  QVERIFY2(!report.contains("Wiersz 2:") && !report.contains("Wiersz 4:"), qPrintable(report));
}

void TestMaterialText::importKeepsSetsBeforeTheFirstLevel() {
  const CImportedText imported =
      ImportText("1. a, b, c – <b>d</b>, e, f, g $M\nPOZIOM\n2. h, i, j – k, <b>l</b>, m, n $P\n");
  QCOMPARE(imported.read.model.levels.size(), 1);
  QCOMPARE(imported.read.model.levels[0].sets.size(), 2);
  QVERIFY2(ImportReport(imported.read).contains("Wiersz 1: Przykład stoi przed pierwszym wierszem „POZIOM”"),
           qPrintable(ImportReport(imported.read)));
}

// A line kept as written is mended in its own row; once the module reads it as a set, the fields hold it.
void TestMaterialText::mendedLineTakesTheFields() {
  CMaterialModel model = ImportText("POZIOM\n1. a, b, c – d, e, f, g, h $M\n").read.model;
  QVERIFY(model.levels[0].sets[0].IsWritten());
  CSetTableModel table;
  table.SetMaterial(&model, 0, false);
  // For a row kept as written, the first word's column stands for the whole line. This edit marks
  // a right name but leaves five names, so the row still cannot become fields.
  QVERIFY(table.setData(table.index(0, CSetTableModel::Word1), "1. a, b, c – d, <b>e</b>, f, g, h $M"));
  QVERIFY(model.levels[0].sets[0].IsWritten());
  QCOMPARE(model.levels[0].sets[0].written, QString("1. a, b, c – d, <b>e</b>, f, g, h $M"));
  // The other columns refuse input while the row is a kept line.
  QVERIFY(!table.setData(table.index(0, CSetTableModel::Name1), "x"));
  // With "h" gone there are three words and four names, so the line moves into fields: "e" gives
  // right index 1 and $M gives SaTo.
  QVERIFY(table.setData(table.index(0, CSetTableModel::Word1), "1. a, b, c – d, <b>e</b>, f, g $M"));
  QCOMPARE(model.levels[0].sets[0], Set({"a", "b", "c"}, {"d", "e", "f", "g"}, 1, CPhrase::SaTo));
}

void TestMaterialText::importTakesTheLevelLinesTheReaderTakes_data() {
  QTest::addColumn<QString>("levelLine");
  QStringList many;
  for (int i = 1; i <= 25; ++i) many << "słowo" + QString::number(i);
  QTest::newRow("25 pieces after POZIOM") << "POZIOM " + many.join(' ');
  QTest::newRow("a piece past the longest word") << "POZIOM " + QString(40, u'ż');
  QTest::newRow("tabs between the pieces") << "POZIOM\t" + many.join('\t');
}

// The reader takes a line whose first piece is POZIOM as a level line and ignores the rest, so neither the import
// nor the checks may stop at it.
void TestMaterialText::importTakesTheLevelLinesTheReaderTakes() {
  QFETCH(QString, levelLine);
  const QString set = "1. mama, tata, babcia – sąsiedzi, <b>rodzina</b>, koledzy, lekarze $M";
  // The same level line stands twice with one set after each, so a reader that stopped at it would
  // show fewer than two levels.
  const CImportedText imported = ImportText((levelLine + "\n" + set + "\n" + levelLine + "\n" + set).toUtf8());
  QCOMPARE(imported.error, QString());
  QVERIFY(imported.read.complete);
  QCOMPARE(imported.read.model.levels.size(), 2);
  QCOMPARE(imported.read.model.levels[1].sets.size(), 1);
  // Problems with a negative set index belong to no single set and are allowed here; one tied to a
  // set fails the test.
  for (const CFinding& finding : CheckMaterial(imported.read.model))
    QVERIFY2(finding.kind != CFindingKind::Problem || finding.set < 0, qPrintable(finding.text));
}

// This macro sets up a QCoreApplication without a GUI, so tests in this program must not create
// widgets.
QTEST_GUILESS_MAIN(TestMaterialText)
#include "host_material_text_test.moc"
