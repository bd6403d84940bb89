// Tests of the widget kinds: exact class names, colour mapping, alignment, up-down coupling, events.
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TShape.h"
#include "TUpDown.h"
#include "WinText.h"

namespace {

// Exercises the widget kinds through their own setters and through simulated mouse and key input,
// then reads the result back from both the wrapper methods and the underlying Qt widget. Each test
// builds its own widgets, with children owned by a panel or form on the stack. The up-down tests
// share ArrowPoint for aiming, PressArrow for a whole click and Tick for a repeat without waiting.
// TDerivedEdit has its own Q_OBJECT, so its meta-object must report its own name and not that of
// TEdit.
class TDerivedEdit : public TEdit {
  Q_OBJECT

 public:
  using TEdit::TEdit;
};

// Presses one arrow of an up-down with the mouse.
QPoint ArrowPoint(const TUpDown& upDown, TUDBtnType arrow) {
  // btNext is the upper arrow and btPrev the lower one. Both points lie two pixels in from the
  // edge: at a height of 25 they are y = 2 and y = 22.
  return {upDown.width() / 2, arrow == btNext ? 2 : upDown.height() - 3};
}

// A click is a press and a release, so the repeat timer gets no chance to add steps: one call is
// one step.
void PressArrow(TUpDown& upDown, TUDBtnType arrow) {
  QTest::mouseClick(&upDown, Qt::LeftButton, {}, ArrowPoint(upDown, arrow));
}

// One period of the up-down's repeat timer, without waiting for it.
void Tick(QTimer* timer) { QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); }

}  // namespace

class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void ClassNamesAreTheKinds() {
    TPanel panel;
    const std::pair<QObject*, const char*> kinds[] = {{new TPanel(&panel), "TPanel"},
                                                      {new TGroupBox(&panel), "TGroupBox"},
                                                      {new TLabel(&panel), "TLabel"},
                                                      {new TShape(&panel), "TShape"},
                                                      {new TEdit(&panel), "TEdit"},
                                                      {new TUpDown(&panel), "TUpDown"},
                                                      {new TCheckBox(&panel), "TCheckBox"},
                                                      {new TRadioButton(&panel), "TRadioButton"},
                                                      {new TComboBox(&panel), "TComboBox"},
                                                      {new TButton(&panel), "TButton"},
                                                      {new TDerivedEdit(&panel), "TDerivedEdit"}};
    // QCOMPARE compares the characters of C strings, not their addresses.
    for (const auto& [control, name] : kinds) QCOMPARE(control->metaObject()->className(), name);
    TForm form;
    QCOMPARE(form.metaObject()->className(), "TForm");
  }

  // The code page's own table reads and writes what Qt's converter (ICU's) did, byte for byte.
  void TextsCrossTheEdgeAsQtsConverterHasThem() {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    QStringDecoder decoder("windows-1250");
    // The length is passed explicitly because the first of the 256 bytes is zero and would end a C
    // string.
    const QString read = decoder.decode(QByteArrayView(every.data(), static_cast<qsizetype>(every.size())));
    QCOMPARE(FromCp1250(every), read);
    // The way back also proves that no two bytes decode to the same character, since one of them
    // would then return as the other.
    QCOMPARE(ToCp1250(read), every);
    QCOMPARE(FromCp1250("Pacjent \xb3\xb9ka \x8c\xe6"), QStringLiteral("Pacjent łąka Ść"));
    // Tries every code point below 0x30000, then each 63rd one, which keeps the loop short. The
    // samples step from 0x30000 to 0xE000D, and from there up to 0xE1010 the loop goes one by one
    // again.
    for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x30000 || (c >= 0xE0000 && c < 0xE1010) ? 1 : 0x3F) {
      // Halves of surrogate pairs are not characters by themselves; the mixed string below covers
      // them.
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const QString one = QString::fromUcs4(&c, 1);
      // A new encoder for each character, so nothing held over from one can affect the next.
      QStringEncoder encoder("windows-1250", QStringConverter::Flag::Default);
      const QByteArray expected = encoder.encode(one);
      QVERIFY2(ToCp1250(one) == expected.toStdString(), qPrintable(QString::number(c, 16)));
    }
    // A character beyond the basic plane is one substitute, so is a lone half of a pair; a joiner is left out.
    const QString mixed =
        QString::fromUtf16(u"a\U0001F600b\u200Dx\U000E0041y") + QChar(0xD800) + "c" + QChar(0xDC00) + "d";
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Default);
    QCOMPARE(ToCp1250(mixed), QByteArray(encoder.encode(mixed)).toStdString());
    // The literal is split because b, c and d are hex digits and would otherwise be read as part
    // of the \x1a escape. In order: the emoji becomes 1A, the joiner and U+E0041 vanish, and each
    // lone half becomes 1A.
    QCOMPARE(ToCp1250(mixed), std::string("a\x1a" "bxy\x1a" "c\x1a" "d"));
  }

  // Red is the lowest byte, then green, then blue. 15780518 is 0xF0CAA6, so red is 0xA6 = 166,
  // green 0xCA = 202 and blue 0xF0 = 240. Reading it as the usual RRGGBB would swap red and blue.
  void ColourValuesMapLowByteRed_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << quint32(255) << QColor(255, 0, 0);
    QTest::newRow("green") << quint32(32768) << QColor(0, 128, 0);
    QTest::newRow("blue") << quint32(16711680) << QColor(0, 0, 255);
    QTest::newRow("group") << quint32(15780518) << QColor(166, 202, 240);
    QTest::newRow("container") << quint32(14264716) << QColor(140, 169, 217);
  }
  void ColourValuesMapLowByteRed() {
    QFETCH(quint32, value);
    QFETCH(QColor, color);
    QCOMPARE(ToQColor(value), color);
    QCOMPARE(FromQColor(color), value);
    TPanel panel;
    panel.SetColor(value);
    QCOMPARE(panel.palette().color(QPalette::Window), color);
  }

  void SystemColoursFollowThePalette() {
    // This value is looked up in the palette; split into bytes like the rows above, it would give
    // a nearly black red of 24.
    QCOMPARE(ToQColor(0x80000018), QApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(ToQColor(clBtnFace), QApplication::palette().color(QPalette::Button));
  }

  // The wrapper's setters and getters carry Windows-1250 bytes while the Qt widget holds Unicode.
  // Each direction is checked against Qt's side, so two conversions that are wrong in the same way
  // cannot cancel out.
  void CaptionsCrossAsWindows1250() {
    TCheckBox box;
    box.SetCaption("s\xb3uchowa");  // "słuchowa"
    QCOMPARE(box.text(), QStringLiteral("s\u0142uchowa"));
    QCOMPARE(box.Caption(), std::string("s\xb3uchowa"));
    TEdit edit;
    edit.setText(QStringLiteral("\u017a"));
    QCOMPARE(edit.Text(), std::string("\x9f"));
    edit.SetHint("Pocz\xb9tkowy");
    QCOMPARE(edit.toolTip(), QStringLiteral("Pocz\u0105tkowy"));
  }

  void UpDownStepsTheEditWithinItsRange() {
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* upDown = new TUpDown(&panel);
    upDown->SetMin(5);
    upDown->SetMax(60);
    upDown->SetAssociate(edit);
    // Setting the position writes the number into the associated edit.
    upDown->SetPosition(30);
    QCOMPARE(edit->Text(), std::string("30"));

    edit->SetText("07");  // typed: the position follows the text
    QCOMPARE(upDown->Position(), 7);
    // The step starts from the typed 7 and writes a plain "8", without the leading zero.
    PressArrow(*upDown, btNext);
    QCOMPARE(edit->Text(), std::string("8"));
    // Four presses from 8 give 7, 6, 5 and 5 again.
    PressArrow(*upDown, btPrev);
    PressArrow(*upDown, btPrev);
    PressArrow(*upDown, btPrev);
    PressArrow(*upDown, btPrev);
    QCOMPARE(edit->Text(), std::string("5"));  // stops at the minimum

    edit->SetText("60");
    PressArrow(*upDown, btNext);
    QCOMPARE(edit->Text(), std::string("60"));
    QCOMPARE(upDown->Position(), 60);

    // A position set from code is held to the range as well: 500 becomes 60.
    upDown->SetPosition(500);
    QCOMPARE(edit->Text(), std::string("60"));
  }

  void UpDownReportsTheArrowAfterTheStep() {
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* upDown = new TUpDown(&panel);
    upDown->SetAssociate(edit);
    upDown->SetPosition(65);
    std::vector<std::pair<TUDBtnType, std::string>> clicks;
    int mouseDowns = 0;
    upDown->OnMouseDown = [&](QObject*, TMouseButton, Qt::KeyboardModifiers, int, int) { ++mouseDowns; };
    // The handler reads the edit while it runs, so the recorded text shows that the step was made
    // before OnClick was called. No maximum is set here, so the default range must reach at least
    // 66.
    upDown->OnClick = [&](QObject*, TUDBtnType arrow) { clicks.emplace_back(arrow, edit->Text()); };
    PressArrow(*upDown, btNext);
    PressArrow(*upDown, btPrev);
    QCOMPARE(mouseDowns, 2);
    QCOMPARE(clicks.size(), std::size_t(2));
    QCOMPARE(clicks[0].first, btNext);
    QCOMPARE(clicks[0].second, std::string("66"));
    QCOMPARE(clicks[1].first, btPrev);
    QCOMPARE(clicks[1].second, std::string("65"));
  }

  void UpDownArrowKeysInTheEdit() {
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* upDown = new TUpDown(&panel);
    upDown->SetAssociate(edit);
    upDown->SetPosition(3);
    // The keys go to the edit, not to the up-down; the association has to turn them into steps: 3,
    // 4, 3, 2.
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->Text(), std::string("4"));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->Text(), std::string("2"));
  }

  // Held arrows repeat after the first delay, then at the repeat rate, only while the mouse stays on the arrow.
  void HeldArrowRepeats_data() {
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("moveOff");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("shown");
    // The press itself is the first step, so the text shown is the start plus one plus the ticks:
    // 30 with three ticks gives 34. From 58, four ticks end at the maximum of 60.
    QTest::newRow("up, pressed only") << int(btNext) << 30 << false << 0 << "31";
    QTest::newRow("up, first repeat") << int(btNext) << 30 << false << 1 << "32";
    QTest::newRow("up, three repeats") << int(btNext) << 30 << false << 3 << "34";
    QTest::newRow("down, two repeats") << int(btPrev) << 30 << false << 2 << "27";
    QTest::newRow("up, stops at the maximum") << int(btNext) << 58 << false << 4 << "60";
    QTest::newRow("up, mouse moved off") << int(btNext) << 30 << true << 3 << "31";
  }
  void HeldArrowRepeats() {
    QFETCH(int, arrow);
    QFETCH(int, start);
    QFETCH(bool, moveOff);
    QFETCH(int, ticks);
    QFETCH(QString, shown);
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* upDown = new TUpDown(&panel);
    upDown->SetMax(60);
    upDown->SetAssociate(edit);
    upDown->SetPosition(start);
    int clicks = 0;
    upDown->OnClick = [&](QObject*, TUDBtnType) { ++clicks; };
    // The test reaches the repeat timer as a child object of the up-down, so the timer must stay a
    // QTimer parented to it.
    auto* timer = upDown->findChild<QTimer*>();
    QVERIFY(timer);
    const auto pressed = static_cast<TUDBtnType>(arrow);

    // Pressed without a release, which leaves the arrow held while the ticks are sent.
    QTest::mousePress(upDown, Qt::LeftButton, {}, ArrowPoint(*upDown, pressed));
    QVERIFY(timer->isActive());
    QVERIFY2(timer->interval() >= 350 && timer->interval() <= 450, "first repeat after about 400 ms");
    // The target is the other arrow, still inside the widget. The ticks must then step neither the
    // arrow that was pressed nor the one now under the mouse.
    if (moveOff) QTest::mouseMove(upDown, ArrowPoint(*upDown, pressed == btNext ? btPrev : btNext));
    for (int i = 0; i < ticks; ++i) {
      // The signal is sent by hand while the timer keeps running, so the interval read next is the
      // wait before the following repeat.
      Tick(timer);
      QVERIFY2(timer->interval() >= 50 && timer->interval() <= 100, "then every 50 to 100 ms");
    }
    QCOMPARE(QString::fromStdString(edit->Text()), shown);
    // OnClick also counts steps that change nothing: from 58 with four ticks the text stops at 60,
    // yet five clicks are expected. Once the mouse has moved off, only the press counts.
    QCOMPARE(clicks, moveOff ? 1 : 1 + ticks);

    QTest::mouseRelease(upDown, Qt::LeftButton, {}, ArrowPoint(*upDown, pressed));
    QVERIFY(!timer->isActive());
  }

  void RepeatStopsWhenTheArrowsAreDisabled() {
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* upDown = new TUpDown(&panel);
    upDown->SetAssociate(edit);
    upDown->SetPosition(3);
    auto* timer = upDown->findChild<QTimer*>();
    QTest::mousePress(upDown, Qt::LeftButton, {}, ArrowPoint(*upDown, btNext));
    // No release is sent, so disabling alone has to stop the timer. The edit keeps the single step
    // from the press.
    upDown->SetEnabled(false);
    QVERIFY(!timer->isActive());
    QCOMPARE(edit->Text(), std::string("4"));
  }

  void DisabledUpDownDoesNotStep() {
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* upDown = new TUpDown(&panel);
    upDown->SetAssociate(edit);
    upDown->SetPosition(3);
    upDown->SetEnabled(false);
    // Called directly because Qt does not pass mouse input to a disabled widget; this way the
    // check reaches ClickArrow's own handling of the disabled state.
    upDown->ClickArrow(btNext);
    QCOMPARE(edit->Text(), std::string("3"));
  }

  void CheckBoxClickFollowsEveryChange() {
    TCheckBox box;
    int clicks = 0;
    box.OnClick = [&](QObject* sender) {
      QCOMPARE(sender, &box);
      ++clicks;
    };
    // OnClick follows a change made from code as well as one made with the mouse.
    box.SetChecked(true);
    box.SetChecked(true);  // no change, no click
    QCOMPARE(clicks, 1);
    box.show();
    // The point is near the left edge at half height, on the check square. This click clears the
    // box, which makes the second OnClick.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    QCOMPARE(clicks, 2);
    QVERIFY(!box.Checked());
  }

  void RadioButtonsOfOneParentExcludeEachOther() {
    TPanel panel;
    auto* first = new TRadioButton(&panel);
    auto* second = new TRadioButton(&panel);
    int clicks = 0;
    second->OnClick = [&](QObject*) { ++clicks; };
    first->SetChecked(true);
    second->SetChecked(true);
    QVERIFY(!first->Checked());
    QCOMPARE(clicks, 1);
    // Qt's own exclusive buttons refuse to uncheck the one that is checked, so TRadioButton has to
    // get round that for this to work.
    second->SetChecked(false);  // a group may be left with none checked
    QVERIFY(!second->Checked());
  }

  void ComboBoxItemsAndIndex() {
    TComboBox combo;
    for (const char* item : {"wolne", "normalne", "szybkie"}) combo.AddItem(item);
    combo.SetItemIndex(1);
    QCOMPARE(combo.Text(), std::string("normalne"));
    // The items have indexes 0 to 2. An index outside them clears the selection, giving -1 and an
    // empty text, instead of keeping the old item.
    combo.SetItemIndex(7);
    QCOMPARE(combo.ItemIndex(), -1);
    QCOMPARE(combo.Text(), std::string());
  }

  void AlignmentFillsAndFollowsTheParent() {
    TPanel parent;
    // Without a bevel the aligned children get the whole parent, so the numbers below need no
    // allowance for an edge.
    parent.SetBevelOuter(bvNone);
    parent.SetBounds(0, 0, 200, 100);
    auto* top = new TPanel(&parent);
    top->SetHeight(20);
    top->SetAlign(alTop);
    auto* client = new TShape(&parent);
    client->SetAlign(alClient);
    QCOMPARE(top->geometry(), QRect(0, 0, 200, 20));
    QCOMPARE(client->geometry(), QRect(0, 20, 200, 80));
    // Resizing the parent must lay the children out again: the top panel keeps its height of 20
    // and the client takes the other 130.
    parent.SetBounds(0, 0, 300, 150);
    QCOMPARE(top->geometry(), QRect(0, 0, 300, 20));
    QCOMPARE(client->geometry(), QRect(0, 20, 300, 130));
    // The bevel takes one pixel on each side and the change alone triggers a new layout: the width
    // is 300 - 2 = 298 and the client height 150 - 2 - 20 = 128.
    parent.SetBevelOuter(bvLowered);
    QCOMPARE(client->geometry(), QRect(1, 21, 298, 128));
  }

  void AutoSizedLabelTakesItsTextSize() {
    TLabel label;
    label.SetFontName("Arial");
    label.SetFontSize(20);
    label.SetCaption("GOTOWE");
    // Taken after the font is set, since the metrics describe the font as it was when they were
    // made.
    const QFontMetrics metrics(label.font());
    QCOMPARE(label.Width(), metrics.horizontalAdvance(QStringLiteral("GOTOWE")));
    QCOMPARE(label.Height(), metrics.height());
    // With automatic sizing off, the longer caption must leave the width measured for the shorter
    // one.
    label.SetAutoSize(false);
    label.SetCaption("GOTOWE GOTOWE");
    QCOMPARE(label.Width(), metrics.horizontalAdvance(QStringLiteral("GOTOWE")));
  }

  void ShapeDrawsBrushInsidePen() {
    TShape shape;
    shape.SetBounds(0, 0, 20, 20);
    shape.SetBrushColor(clYellow);
    shape.SetPenColor(clRed);
    // The pen lies wholly inside the bounds: a width of 4 covers columns 0 to 3 on the left and 16
    // to 19 on the right, so the brush starts at column 4.
    shape.SetPenWidth(4);
    const QImage image = shape.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(3, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(19, 19), QColor(Qt::red));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(4, 10), QColor(Qt::yellow));
  }

  void ModalButtonsAndFormKeys() {
    TForm form;
    auto* apply = new TButton(&form);
    apply->SetModalResult(mrOk);
    // The default button answers Return and the cancel button Escape, even though the focus is in
    // the edit.
    apply->SetDefault(true);
    auto* cancel = new TButton(&form);
    cancel->SetModalResult(mrAbort);  // told apart from the close box
    cancel->SetCancel(true);
    cancel->move(100, 0);
    auto* edit = new TEdit(&form);
    edit->move(0, 40);
    // Each key is sent from inside the modal loop; a form that stays open is closed, so the check fails, not hangs.
    auto pressInLoop = [&](Qt::Key key) {
      // Queued, because ShowModal blocks its caller: the call waits in the event queue until the
      // modal loop runs it. edit and key are captured by value since pressInLoop has returned by
      // then and its parameter is gone.
      QMetaObject::invokeMethod(
          &form,
          [&form, edit, key] {
            edit->setFocus();
            QTest::keyClick(edit, key);
            if (form.isVisible()) form.Close();
          },
          Qt::QueuedConnection);
    };
    pressInLoop(Qt::Key_Return);
    QCOMPARE(form.ShowModal(), int(mrOk));
    pressInLoop(Qt::Key_Escape);
    QCOMPARE(form.ShowModal(), int(mrAbort));
    QVERIFY(!form.isVisible());
    // The same form is shown for the third time, so a result left from an earlier round would show
    // up here instead of mrCancel.
    pressInLoop(Qt::Key_F2);  // no button answers: the close box gives mrCancel
    QCOMPARE(form.ShowModal(), int(mrCancel));
  }

  void KeyPreviewRunsOncePerKey() {
    TForm form;
    form.SetKeyPreview(true);
    auto* edit = new TEdit(&form);
    std::vector<int> keys;
    form.OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
      keys.push_back(key);
      // The key is passed by reference, and setting it to 0 swallows it.
      if (key == Qt::Key_G) key = 0;
    };
    form.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_G);
    QTest::keyClick(edit, Qt::Key_F1);
    // F1 is not swallowed and goes on to the edit, yet it must not be reported again if it travels
    // back up to the form.
    QCOMPARE(keys, (std::vector<int>{Qt::Key_G, Qt::Key_F1}));
    QCOMPARE(edit->Text(), std::string());  // the swallowed key never reached the edit
  }

  void AutoSizeFormFollowsChildrenWithBorder() {
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetBounds(0, 0, 608, 312);
    auto* button = new TButton(&form);
    button->SetBounds(528, 320, 80, 25);
    form.SetBorderWidth(8);
    // The children reach 528 + 80 = 608 across and 320 + 25 = 345 down. A border of 8 on both
    // sides makes the client area 624 by 361 and moves each child by (8, 8).
    form.SetAutoSize(true);
    QCOMPARE(form.ClientWidth(), 624);
    QCOMPARE(form.ClientHeight(), 361);
    QCOMPARE(panel->geometry(), QRect(8, 8, 608, 312));
    QCOMPARE(button->geometry(), QRect(536, 328, 80, 25));
  }

  void PixelsPerInchDefaultsToTheScreen() {
    TForm form;
    QCOMPARE(form.PixelsPerInch(), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    form.SetPixelsPerInch(120);
    QCOMPARE(form.PixelsPerInch(), 120);
  }

  void ClickOnPlainKindsNeedsPressAndReleaseInside() {
    TPanel panel;
    panel.SetBounds(0, 0, 50, 50);
    panel.show();
    int clicks = 0;
    panel.OnClick = [&](QObject*) { ++clicks; };
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    // The right button makes no click, so the count stays at one.
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(clicks, 1);
  }
};

// Supplies main with an application object and runs each private slot as a test, pairing it with
// its _data function where there is one.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
