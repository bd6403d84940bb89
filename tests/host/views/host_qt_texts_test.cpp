// Qt's own buttons speak Polish once the host has loaded Qt's translation, as the modules' message boxes use them.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "CQtTexts.h"

class TestQtTexts : public QObject {
  Q_OBJECT
 private slots:
  void standardButtonsArePolish();
};

void TestQtTexts::standardButtonsArePolish() {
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

QTEST_MAIN(TestQtTexts)
#include "host_qt_texts_test.moc"
