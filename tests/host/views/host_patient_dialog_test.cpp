// The patient dialog's choice of material: the shipped one first and by default, the own ones, a removed one said.
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "TPatientDialog.h"

// Checks how the patient dialog turns a stored material name and the list of own materials into a
// combo box, a hint and the name it gives back. The tests build the dialog with these values and
// read its widgets without showing it. An empty name stands for the program's material, which
// holds index 0; own materials follow from index 1.
class TestPatientDialog : public QObject {
  Q_OBJECT
 private slots:
  void offersTheMaterials_data();
  void offersTheMaterials();
  void choosingAnotherMaterial();
  void marksAMaterialWithErrors();
};

void TestPatientDialog::offersTheMaterials_data() {
  QTest::addColumn<QString>("material");  // the patient's
  QTest::addColumn<QStringList>("offered");
  QTest::addColumn<QString>("hint");
  const QStringList own{"Ogród", "Rodzina pani Żanety"};
  QTest::newRow("shipped by default") << QString() << QStringList{"Materiał programu", "Ogród", "Rodzina pani Żanety"}
                                      << "Ćwiczenie czytania pokaże materiał dołączony do programu.";
  QTest::newRow("own") << "Rodzina pani Żanety" << QStringList{"Materiał programu", "Ogród", "Rodzina pani Żanety"}
                       << "Ćwiczenie czytania pokaże pacjentowi wyrazy materiału „Rodzina pani Żanety”.";
  // A stored name missing from the own list gets an extra last entry, so the patient's choice is
  // not silently swapped for another.
  QTest::newRow("file removed")
      << "Praca" << QStringList{"Materiał programu", "Ogród", "Rodzina pani Żanety", "Praca (brak pliku)"}
      << "Pliku materiału „Praca” już nie ma; przed treningiem program zapyta, czy ćwiczyć na materiale programu.";
}

void TestPatientDialog::offersTheMaterials() {
  QFETCH(QString, material);
  QFETCH(QStringList, offered);
  QFETCH(QString, hint);
  const TPatientDialog dialog("Dane pacjenta nr 3", "Żaneta Łężyńska", QString(), {"Ogród", "Rodzina pani Żanety"},
                              material);
  QStringList texts;
  for (int i = 0; i < dialog.MaterialChoice()->count(); ++i) texts << dialog.MaterialChoice()->itemText(i);
  // Comparing whole lists checks the order and that nothing is offered twice.
  QCOMPARE(texts, offered);
  // The name comes back as stored: for "Praca" the entry reads "Praca (brak pliku)", but
  // Material() must leave the suffix out.
  QCOMPARE(dialog.Material(), material);
  QCOMPARE(dialog.MaterialHint()->text(), hint);
}

void TestPatientDialog::choosingAnotherMaterial() {
  const TPatientDialog dialog("Dane pacjenta nr 3", "Żaneta Łężyńska", QString(), {"Ogród"}, "Praca");
  // Index 0 is the program's material, 1 is "Ogród" and 2 the entry for the missing "Praca".
  dialog.MaterialChoice()->setCurrentIndex(1);
  QCOMPARE(dialog.Material(), QString("Ogród"));
  // The hint has to follow the choice, not stay with the missing file it began with.
  QCOMPARE(dialog.MaterialHint()->text(), QString("Ćwiczenie czytania pokaże pacjentowi wyrazy materiału „Ogród”."));
  dialog.MaterialChoice()->setCurrentIndex(0);
  // Going back to the program's material gives the empty name again, not the entry's visible text.
  QCOMPARE(dialog.Material(), QString());
}

void TestPatientDialog::marksAMaterialWithErrors() {
  TPatientDialog dialog("Dane pacjenta nr 3", "Żaneta Łężyńska", QString(), {"Ogród", "Praca"}, "Praca");
  // Faults are keyed by material name and arrive after the dialog is built, so the entry already
  // chosen has to be updated too.
  dialog.MarkMaterials({{"Praca", "Materiał „Praca” ma błędy (1), np. Poziom 1: pusty."}});
  // "Praca" is at 2, after the program's material and "Ogród"; only the faulty entry gets an icon.
  QVERIFY(dialog.MaterialChoice()->itemIcon(2).isNull() == false);
  QVERIFY(dialog.MaterialChoice()->itemIcon(1).isNull());
  // The mark is the icon alone; the entry's text stays the plain name.
  QCOMPARE(dialog.MaterialChoice()->itemText(2), QString("Praca"));
  // The hint is the given fault text, a line break and the notice of the question before training.
  QCOMPARE(dialog.MaterialHint()->text(), QString("Materiał „Praca” ma błędy (1), np. Poziom 1: pusty.\nPrzed "
                                                  "treningiem program zapyta, czy ćwiczyć na materiale programu."));
}

QTEST_MAIN(TestPatientDialog)
#include "host_patient_dialog_test.moc"
