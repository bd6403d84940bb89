// Tests of the Qt message handler: the box it shows for each kind and button set, and the answer it returns.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "MessageBox.h"
#include "QtMessageHandler.h"
#include "TCheckBox.h"
#include "TForm.h"

namespace {

struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

// Once the box is up, notes what it shows and presses one of its buttons (or closes it).
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
  QMetaObject::invokeMethod(
      qApp,
      [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->icon(), box->windowTitle(), box->text(), box->standardButtons()};
        if (QAbstractButton* button = box->button(press)) {
          button->click();
        } else {
          box->reject();
        }
      },
      Qt::QueuedConnection);
}

}  // namespace

class QtMessageHandlerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallQtMessageHandler(); }
  void cleanupTestCase() { SetMessageHandler({}); }

  void ErrorWithCancelOnly() {
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Cancel);
    const int answer = ShowMessageBox(MsgKind::Error, "Warto\x9c\xe6 poza zakresem: 4.", {}, mbCancel);
    QCOMPARE(answer, int(mbCancel));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, QString::fromUtf8("Wartość poza zakresem: 4."));
    QCOMPARE(seen.title, QString::fromUtf8("Błąd"));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Cancel));
  }

  void ConfirmationAnswersTheButtonPressed_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << int(mbYes);
    QTest::newRow("no") << int(QMessageBox::No) << int(mbNo);
  }
  void ConfirmationAnswersTheButtonPressed() {
    QFETCH(int, press);
    QFETCH(int, answer);
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::StandardButton(press));
    QCOMPARE(ShowMessageBox(MsgKind::Confirmation, "Przerwa\xe6?", "Orlanta", mbYes | mbNo), answer);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.title, QStringLiteral("Orlanta"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  }

  // Only a press that the box interrupted is dropped: after a box answered from the keyboard, clicks act at once.
  void ClickAfterAKeyboardMessageActs() {
    TForm form;
    auto* box = new TCheckBox(&form);
    box->setGeometry(10, 10, 97, 17);
    form.show();
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    ShowMessageBox(MsgKind::Information, "x", {}, mbOK);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(18, 18));
    QVERIFY(box->Checked());
    QVERIFY(!box->isDown());
  }

  void PlainMessageGetsAnOkButton() {
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    QCOMPARE(ShowMessageBox(MsgKind::Plain, "x", "c", 0), int(mbOK));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
};

QTEST_MAIN(QtMessageHandlerTest)
#include "tst_qt_message_handler.moc"
