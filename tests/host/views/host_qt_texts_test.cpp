// Qt's own buttons speak Polish once the host has loaded Qt's translation, as the modules' message boxes use them.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "CQtTexts.h"

// Reads the texts of Qt's standard buttons before and after InstallPolishQtTexts is applied to the
// application, then checks the ready-made Save and Cancel box. QtTest runs the slots in
// declaration order within one process, so the slot that expects an English "Cancel" has to stay
// first.
class TestQtTexts : public QObject {
  Q_OBJECT
 private slots:
  void standardButtonsArePolish();
  void saveAndCancelAreQtsOwnWithAccessKeys();
};

void TestQtTexts::standardButtonsArePolish() {
  // A fresh box is built per call, so its text is looked up under the translation loaded at that
  // moment; dropping the '&' keeps access keys out of the comparison.
  const auto buttonText = [](QDialogButtonBox::StandardButton which) {
    QDialogButtonBox box(which);
    return box.button(which)->text().remove(u'&');
  };
  QCOMPARE(buttonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));

  QVERIFY(InstallPolishQtTexts(*qApp));

  const struct {
    QDialogButtonBox::StandardButton button;
    const char* text;
  } cases[] = {{QDialogButtonBox::Cancel, "Anuluj"}, {QDialogButtonBox::Yes, "Tak"}, {QDialogButtonBox::No, "Nie"}};
  for (const auto& c : cases) QCOMPARE(buttonText(c.button), QString::fromUtf8(c.text));
}

void TestQtTexts::saveAndCancelAreQtsOwnWithAccessKeys() {
  QVERIFY(InstallPolishQtTexts(*qApp));
  QWidget parent;
  QDialogButtonBox* buttons = SaveCancelButtons(&parent);
  QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QString("Zapi&sz"));
  QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QString("&Anuluj"));
  // click() emits synchronously, so both counts are final without an event loop.
  int accepted = 0, rejected = 0;
  connect(buttons, &QDialogButtonBox::accepted, [&] { ++accepted; });
  connect(buttons, &QDialogButtonBox::rejected, [&] { ++rejected; });
  buttons->button(QDialogButtonBox::Save)->click();
  buttons->button(QDialogButtonBox::Cancel)->click();
  QCOMPARE(accepted, 1);
  QCOMPARE(rejected, 1);
}

QTEST_MAIN(TestQtTexts)
#include "host_qt_texts_test.moc"
