// Tests of the settings form: the panel as built, the entry check, the thresholds, the level source,
// the devices rule, the names, the dialog buttons and the engine's access.
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "MessageBox.h"
#include "QtMessageHandler.h"
#include "TOrlantaPanelForm.h"

namespace {

// One recorded message box. The handler's third argument is not kept, so a test can check the
// kind, the text and the button set but not that string.
struct Message {
  MsgKind kind;
  std::string text;
  int buttons;
};

// Records every message box and answers Cancel, so nothing waits for a person.
class RecordedMessages {
 public:
  // The handler captures this, so the object must stay where it is until its destructor runs.
  // Tests declare it before the form: locals die in reverse order, so a box raised while the form
  // is being destroyed would still be recorded.
  RecordedMessages() {
    SetMessageHandler([this](MsgKind kind, const std::string& text, const std::string&, int buttons) {
      shown.push_back({kind, text, buttons});
      return mbCancel;
    });
  }
  // An empty handler replaces the lambda. Left in place, the lambda would carry a dangling pointer
  // into the next test, because the handler is not tied to any one form.
  ~RecordedMessages() { SetMessageHandler({}); }
  std::vector<Message> shown;
};

// Focus enters the edit, the text is typed over, focus leaves: the entry check's two events.
void TypeInto(TEdit* edit, const std::string& text) {
  edit->OnEnter(edit);
  edit->SetText(text);
  edit->OnExit(edit);
}

// The texts are bytes in Windows-1250, the encoding in which the controls hold their strings: \xe6
// is ć, \x9c is ś and \xb3 is ł. Comparing them with a UTF-8 literal would fail.
const std::string kInvalidTail = "\nMusi by\xe6 wprowadzona warto\x9c\xe6 numeryczna dodatnia.";

// The text is quoted as it stands after trimming, so an entry of blanks gives the same message as
// an empty one, with nothing between the colon and the full stop.
std::string InvalidMessage(const std::string& text) {
  return "Nieprawid\xb3owa warto\x9c\xe6: " + text + "." + kInvalidTail;
}

// Takes the entry as text rather than as a number, so that a value too long for an int can still
// be quoted in full.
std::string RangeMessage(const std::string& text, int min, int max) {
  return "Warto\x9c\xe6 poza zakresem: " + text + ".\nDopuszczalny zakres to: " + std::to_string(min) + " - " +
         std::to_string(max) + ".";
}

// The position is relative to the control's parent: the group panel for a field, the container for
// a group.
QRect Rect(const QWidget* control) { return control->geometry(); }

}  // namespace

// Each test builds its own form, so no control state passes from one test to the next. A slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row.
class SettingsPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void GroupsStandWhereTabled() {
    TOrlantaPanelForm form(nullptr);
    QCOMPARE(form.Panel_Orlanta()->size(), QSize(608, 312));
    QCOMPARE(Rect(form.PBasic), QRect(15, 15, 200, 177));
    QCOMPARE(Rect(form.POpcje), QRect(225, 15, 185, 60));
    // Same corner as POpcje, which the taller group would cover. The two share one place, so just
    // one of them may be visible.
    QCOMPARE(Rect(form.PMaterial), QRect(225, 15, 185, 140));
    QCOMPARE(Rect(form.PRegulacjaPoziomuTrudnosci), QRect(225, 177, 185, 120));
    QCOMPARE(Rect(form.PFeedback), QRect(420, 15, 175, 86));
    QCOMPARE(Rect(form.PDevices), QRect(420, 177, 175, 120));
    // The form is not shown in this test, so Visible() has to report the control's own setting and
    // not whether it is on the screen.
    QVERIFY(!form.PMaterial->Visible());
    QVERIFY(!form.PMaterial->Enabled());
    QVERIFY(form.POpcje->Visible());
    for (TPanel* group : {form.PBasic.data(), form.POpcje.data(), form.PMaterial.data(),
                          form.PRegulacjaPoziomuTrudnosci.data(), form.PFeedback.data(), form.PDevices.data()}) {
      QCOMPARE(group->parentWidget(), form.Panel_Orlanta());
      QCOMPARE(group->Color(), TColor(15780518));
      QCOMPARE(group->BevelOuter(), bvNone);
    }
    QCOMPARE(form.Panel_Orlanta()->Color(), TColor(14264716));
    QCOMPARE(form.Panel_Orlanta()->BevelInner(), bvLowered);
    QCOMPARE(form.Panel_Orlanta()->BevelOuter(), bvNone);
  }

  // The row number is an index into the groups array of the test below, so both lists must keep
  // the same order.
  void GroupTitlesAreUnderlinedAndCentred_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("title");
    const QStringList titles{"Ustawienia podstawowe",
                             "Opcje zadania",
                             QString::fromUtf8("Materiał ćwiczeniowy"),
                             QString::fromUtf8("Progi poziomu trudności"),
                             "Inf. zwrotna o wykonaniu",
                             QString::fromUtf8("Urządzenia peryferyjne")};
    for (int i = 0; i < titles.size(); ++i) QTest::newRow(qPrintable(titles[i])) << i << titles[i];
  }
  void GroupTitlesAreUnderlinedAndCentred() {
    QFETCH(int, group);
    QFETCH(QString, title);
    TOrlantaPanelForm form(nullptr);
    const TPanel* groups[] = {form.PBasic,    form.POpcje,  form.PMaterial, form.PRegulacjaPoziomuTrudnosci,
                              form.PFeedback, form.PDevices};
    // A search without a name takes the first label among the group's children, so the title must
    // come before the row labels in that list. The shape below is found in the same way.
    const TLabel* caption = groups[group]->findChild<TLabel*>();
    QCOMPARE(FromCp1250(caption->Caption()), title);
    QVERIFY(caption->FontUnderline());
    QCOMPARE(caption->Top(), 2);
    // Integer division drops the half pixel: a caption 100 wide in a group 185 wide would stand at
    // 42. The caption's width depends on the font, so the expected value is worked out from it.
    QCOMPARE(caption->Left(), (groups[group]->Width() - caption->Width()) / 2);
    const TShape* background = groups[group]->findChild<TShape*>();
    // The background starts at the group's corner and has its full size, so no strip of the panel
    // shows around it.
    QCOMPARE(background->geometry(), QRect(QPoint(0, 0), groups[group]->size()));
    QCOMPARE(background->BrushColor(), TColor(15780518));
  }

  void BasicGroupRows() {
    TOrlantaPanelForm form(nullptr);
    // Rows 1 and 3 show their check boxes (17 high); rows 2 and 4 show labels in their place.
    QCOMPARE(Rect(form.CkPoziom), QRect(16, 29, 133, 17));
    // The fields are centred on the row's 17 high check box. For the edit that is 29 + (17 - 21) /
    // 2 = 27. For the up-down it is 29 + (17 - 24) / 2 = 26, because -7 / 2 is cut towards zero to
    // -3. The up-down starts where the edit ends: 153 + 25 = 178.
    QCOMPARE(Rect(form.EPoziom), QRect(153, 27, 25, 21));
    QCOMPARE(Rect(form.UDPoziom), QRect(178, 26, 17, 24));
    QCOMPARE(Rect(form.CkCzasReakcji), QRect(16, 77, 133, 17));
    QCOMPARE(Rect(form.ECzasReakcji), QRect(153, 75, 25, 21));
    QCOMPARE(Rect(form.UDCzasReakcji), QRect(178, 74, 17, 24));
    // The label rows stand 24 below the check box row before them: 29 + 24 = 53 and 77 + 24 = 101.
    const std::pair<TLabel*, int> labelRows[] = {{form.LCzasTreningu, 53}, {form.LLiczbaPoprawek, 101}};
    for (const auto& [label, top] : labelRows) {
      QVERIFY(label->Visible());
      QCOMPARE(label->pos(), QPoint(16, top));
    }
    // The same centring as in the check box rows, but on the label's height. That height comes
    // from the font, so it is read from the label and not written as a number.
    QCOMPARE(form.ECzasTreningu->Top(), 53 + (form.LCzasTreningu->Height() - 21) / 2);
    QCOMPARE(form.UDCzasTreningu->Top(), 53 + (form.LCzasTreningu->Height() - 24) / 2);
    QCOMPARE(form.ECzasTreningu->Left(), 153);
    QCOMPARE(form.UDLiczbaPoprawek->Left(), 178);
    // The check boxes of the label rows are built and hidden, not left out. Each row still has the
    // box that switches it, and the labels of the check box rows are hidden in the same way.
    QVERIFY(!form.CkCzasTreningu->Visible());
    QVERIFY(!form.CkLiczbaPoprawek->Visible());
    QVERIFY(!form.LPoziom->Visible());
    QVERIFY(!form.LCzasReakcji->Visible());
    QCOMPARE(form.LInformacja->geometry().topLeft(), QPoint(16, 126));
    QCOMPARE(form.LInformacja->Width(), 160);
    QCOMPARE(Rect(form.CBInfoPanel), QRect(116, 126 + (form.LInformacja->Height() - 24) / 2, 80, 24));
    QCOMPARE(form.LSzybkosc->pos(), QPoint(16, 150));
    QCOMPARE(Rect(form.CBSzybkosc), QRect(116, 148, 80, 24));
    // Rows that this panel does not have leave their pointers null. Code that works on the
    // optional rows has to test the pointer first.
    QVERIFY(form.LMinLiczbaZadan.isNull());
    QVERIFY(form.CkLiczbaPowtPrez.isNull());
  }

  void BasicGroupDefaults() {
    TOrlantaPanelForm form(nullptr);
    // Columns: edit, up-down, starting text, minimum, maximum, enabled. The last one is false just
    // for ECzasReakcji, matching its check box, which starts unchecked.
    const std::tuple<TEdit*, TUpDown*, const char*, int, int, bool> rows[] = {
        {form.EPoziom, form.UDPoziom, "1", 1, 100, true},
        {form.ECzasTreningu, form.UDCzasTreningu, "30", 5, 60, true},
        {form.ECzasReakcji, form.UDCzasReakcji, "3", 1, 5, false},
        {form.ELiczbaPoprawek, form.UDLiczbaPoprawek, "2", 0, 3, true}};
    for (const auto& [edit, upDown, text, min, max, enabled] : rows) {
      QCOMPARE(edit->Text(), std::string(text));
      // The up-down is tied to its edit, so the position and the text stand for one value and the
      // limits of the up-down are the limits of the entry.
      QCOMPARE(upDown->Associate(), edit);
      QCOMPARE(upDown->Min(), min);
      QCOMPARE(upDown->Max(), max);
      QCOMPARE(edit->Enabled(), enabled);
      QCOMPARE(upDown->Enabled(), enabled);
      QVERIFY(!edit->Ctl3D());
      QCOMPARE(edit->Color(), TColor(0x80000018));
    }
    QVERIFY(form.CkPoziom->Checked());
    QVERIFY(form.CkCzasTreningu->Checked());
    QVERIFY(!form.CkCzasReakcji->Checked());
    QVERIFY(form.CkLiczbaPoprawek->Checked());
    QCOMPARE(form.CBInfoPanel->Text(), std::string("poziom"));
    QCOMPARE(form.CBSzybkosc->Text(), std::string("normalne"));
    QCOMPARE(form.CBSzybkosc->ItemCount(), 3);
    // A plain drop-down list takes no typed text, so the choice is one of the three items and
    // needs no entry check.
    QCOMPARE(form.CBSzybkosc->Style(), csDropDownList);
    // The literal is split on purpose: c is a hexadecimal digit, so "\x9cci" in one piece would be
    // read as a single, longer escape. The same holds for \xf1 below and for the thresholds hint.
    QCOMPARE(form.CkPoziom->Hint(), std::string("Pocz\xb9tkowy poziom trudno\x9c"
                                                "ci."));
    QCOMPARE(form.UDCzasReakcji->Hint(),
             std::string("Maksymalna ilo\x9c\xe6 czasu przeznaczona\nna rozwi\xb9zanie pojedy\xf1"
                         "czego zadania."));
    QCOMPARE(form.PBasic->Hint(), std::string("Ustawienia podstawowe."));
  }

  void RowCheckBoxSwitchesItsEditAndUpDown() {
    TOrlantaPanelForm form(nullptr);
    // Goes from unchecked to checked and so enables the row. The hidden box below covers the other
    // direction, from checked to unchecked.
    form.CkCzasReakcji->click();
    QVERIFY(form.ECzasReakcji->Enabled());
    QVERIFY(form.UDCzasReakcji->Enabled());
    form.CkCzasTreningu->SetChecked(false);  // hidden, but it still governs its row
    QVERIFY(!form.ECzasTreningu->Enabled());
    QVERIFY(!form.UDCzasTreningu->Enabled());
  }

  void OtherGroupsStandWhereTabled() {
    TOrlantaPanelForm form(nullptr);
    const std::pair<TCheckBox*, QRect> boxes[] = {{form.CkKlawiatura, {21, 30, 140, 17}},
                                                  {form.CkPanel, {21, 50, 140, 17}},
                                                  {form.CkMysz, {21, 70, 140, 17}},
                                                  {form.CkEkran, {21, 90, 140, 17}},
                                                  {form.CkInformacjaWzrokowa, {21, 25, 140, 17}},
                                                  {form.CkInformacjaSluchowa, {21, 43, 140, 17}},
                                                  {form.CkInformacjaZmianyPoziomu, {21, 60, 140, 17}},
                                                  {form.CkFrazaPomocnicza, {23, 25, 123, 17}},
                                                  {form.CkPoziomMaterial, {11, 95, 123, 17}}};
    for (const auto& [box, rect] : boxes) QCOMPARE(Rect(box), rect);
    QCOMPARE(Rect(form.RBKategorie), QRect(23, 35, 148, 17));
    QCOMPARE(Rect(form.RBDodatkowy), QRect(23, 55, 148, 17));
    QCOMPARE(Rect(form.EKategorie), QRect(171, 35, 25, 21));
    QCOMPARE(Rect(form.EDodatkowy), QRect(171, 55, 25, 21));
    QCOMPARE(Rect(form.EPoziomMaterial), QRect(135, 93, 25, 21));
    // The up-down shares the top of its edit here. Centring on the 17 high check box, as in the
    // basic group, would give 95 - 3 = 92 instead of 93.
    QCOMPARE(Rect(form.UDPoziomMaterial), QRect(160, 93, 17, 24));
    // The two hidden, read-only edits are storage: each keeps the level last remembered for its
    // part of the material, while EPoziomMaterial shows the level of the selected part.
    QVERIFY(!form.EKategorie->Visible() && !form.EDodatkowy->Visible());
    QVERIFY(form.EKategorie->ReadOnly() && form.EDodatkowy->ReadOnly());
    QVERIFY(form.CkFrazaPomocnicza->Checked() && !form.CkFrazaPomocnicza->Enabled());
    QVERIFY(form.RBKategorie->Checked() && !form.RBDodatkowy->Checked());
    // The material's radio buttons and level start disabled because CkPoziom is the level source
    // at the start. Choosing CkPoziomMaterial enables them.
    QVERIFY(!form.RBKategorie->Enabled() && !form.RBDodatkowy->Enabled());
    QVERIFY(!form.EPoziomMaterial->Enabled() && !form.UDPoziomMaterial->Enabled());
  }

  void ThresholdRows() {
    TOrlantaPanelForm form(nullptr);
    const auto labels = form.PRegulacjaPoziomuTrudnosci->findChildren<TLabel*>();
    // Grouped by caption because three labels read "%". A caption that is missing gives an empty
    // list, so the comparison fails cleanly instead of reading a label that is not there.
    std::map<std::string, std::vector<QPoint>> at;
    for (const TLabel* label : labels) at[label->Caption()].push_back(label->pos());
    QCOMPARE(at["wy\xbfszy"], (std::vector<QPoint>{{37, 35}}));
    QCOMPARE(at["ni\xbfszy"], (std::vector<QPoint>{{37, 60}}));
    QCOMPARE(at["aktualny"], (std::vector<QPoint>{{37, 86}}));
    QCOMPARE(at["%"], (std::vector<QPoint>{{158, 35}, {158, 60}, {158, 86}}));
    // The list cannot be empty here: a failed comparison above would already have left the test.
    const int labelHeight = labels.front()->Height();
    QCOMPARE(Rect(form.EPoziomWyzszy), QRect(111, 35 + (labelHeight - 21) / 2, 25, 21));
    QCOMPARE(Rect(form.UDPoziomNizszy), QRect(136, 60 + (labelHeight - 24) / 2, 17, 24));
    // The current band has no arrows, so its edit takes the width of an edit and an up-down
    // together: 25 + 17 = 42.
    QCOMPARE(Rect(form.EPoziomAktualny), QRect(111, 86 + (labelHeight - 21) / 2, 42, 21));
    QVERIFY(form.EPoziomAktualny->ReadOnly());
    // The limits leave room for a distance of 15 between the thresholds: the upper one cannot go
    // below 0 + 15, and the lower one cannot go above 100 - 15 = 85.
    QCOMPARE(form.UDPoziomWyzszy->Min(), 15);
    QCOMPARE(form.UDPoziomWyzszy->Max(), 100);
    QCOMPARE(form.UDPoziomNizszy->Min(), 0);
    QCOMPARE(form.UDPoziomNizszy->Max(), 85);
    QCOMPARE(form.PRegulacjaPoziomuTrudnosci->Hint(), std::string("Progi poziomu trudno\x9c"
                                                                  "ci"));
  }

  // The edit under test starts at 30 and accepts 5 to 60. A rejected entry therefore puts 30 back,
  // and an empty message column means that the entry is accepted.
  void EntryCheck_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("stands");
    QTest::addColumn<QByteArray>("message");
    // An accepted entry keeps its leading zero here, whereas the threshold edits rewrite theirs as
    // a plain number.
    QTest::newRow("leading zero") << QByteArray("07") << QByteArray("07") << QByteArray();
    QTest::newRow("blanks around") << QByteArray("  45 ") << QByteArray("45") << QByteArray();
    QTest::newRow("bounds") << QByteArray("60") << QByteArray("60") << QByteArray();
    QTest::newRow("below range") << QByteArray("4") << QByteArray("30") << QByteArray(RangeMessage("4", 5, 60).c_str());
    QTest::newRow("above range") << QByteArray("61") << QByteArray("30")
                                 << QByteArray(RangeMessage("61", 5, 60).c_str());
    // Twenty digits do not fit an int. The entry still consists of digits, so it must be reported
    // as out of range and not as invalid, and must not wrap round into the range.
    QTest::newRow("huge") << QByteArray("99999999999999999999") << QByteArray("30")
                          << QByteArray(RangeMessage("99999999999999999999", 5, 60).c_str());
    // Only digits are accepted once the outer blanks are gone: a sign, an inner blank or an
    // exponent makes the entry invalid, even where the text reads as a number. In the last one,
    // the byte above 127 must not pass for a digit.
    for (const char* bad : {"4:5", "-5", "+5", "4 5", "abc", "1e2", "4\xb9"})
      QTest::newRow(bad) << QByteArray(bad) << QByteArray("30") << QByteArray(InvalidMessage(bad).c_str());
    QTest::newRow("empty") << QByteArray("") << QByteArray("30") << QByteArray(InvalidMessage("").c_str());
    QTest::newRow("only blanks") << QByteArray("   ") << QByteArray("30") << QByteArray(InvalidMessage("").c_str());
  }
  void EntryCheck() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, stands);
    QFETCH(QByteArray, message);
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    TypeInto(form.ECzasTreningu, typed.toStdString());
    QCOMPARE(form.ECzasTreningu->Text(), stands.toStdString());
    if (message.isEmpty()) {
      QVERIFY(messages.shown.empty());
      return;
    }
    // Exactly one box per rejected entry: putting the old text back must not start another check.
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, MsgKind::Error);
    QCOMPARE(messages.shown[0].buttons, int(mbCancel));
    QCOMPARE(messages.shown[0].text, message.toStdString());
  }

  void EntryCheckRestoresTheTextOnEntry() {
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    // Setting the text from code raises no check, so the blanks are still there when focus enters.
    // The text that comes back after the rejected x is the trimmed "1".
    form.ELiczbaPoprawek->SetText(" 1 ");
    TypeInto(form.ELiczbaPoprawek, "x");
    QCOMPARE(form.ELiczbaPoprawek->Text(), std::string("1"));
    TypeInto(form.ELiczbaPoprawek, "0");  // the minimum is lowered to 0 for this module
    QCOMPARE(form.ELiczbaPoprawek->Text(), std::string("0"));
    // The up-down follows the accepted text, so its next step would start from 0 and not from the
    // earlier value.
    QCOMPARE(form.UDLiczbaPoprawek->Position(), 0);
    // Still the one box from x, which shows that 0 was accepted without a message.
    QCOMPARE(messages.shown.size(), std::size_t(1));
  }

  void EntryCheckRunsOnRealFocusChanges() {
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    form.show();
    QApplication::setActiveWindow(&form);
    // Without an active window the focus calls raise no focus events, so the check would not run
    // and the test would fail for a reason outside the form.
    if (!form.isActiveWindow()) QSKIP("the platform does not activate windows");
    form.ECzasTreningu->setFocus(Qt::TabFocusReason);
    // With the old text selected, the typed 4 replaces it. Otherwise the digit would be added to
    // the 30 and a different value would be checked.
    form.ECzasTreningu->selectAll();
    QTest::keyClicks(form.ECzasTreningu, "4");
    // This edit starts disabled, and a disabled control cannot take the focus, so the focus would
    // stay where it is and the check would not run.
    form.ECzasReakcji->setEnabled(true);
    form.ECzasReakcji->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.ECzasTreningu->Text(), std::string("30"));
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].text, RangeMessage("4", 5, 60));
  }

  // A press on a control while an edit holds a wrong value: the focus change shows the real message box, the mouse
  // is released over the box (so the control never sees the release), and the box's button closes it.
  void NothingStaysPressedAfterTheMessage_data() {
    // The target is a control's name without its prefix. The rows cover check boxes of two groups,
    // one of them for a box that is checked before the press.
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("słuchowa") << QByteArray("CkInformacjaSluchowa");
    QTest::newRow("wzrokowa, checked") << QByteArray("CkInformacjaWzrokowa");
    QTest::newRow("mysz") << QByteArray("CkMysz");
  }
  void NothingStaysPressedAfterTheMessage() {
    QFETCH(QByteArray, target);
    // Uses the real message box, because its nested event loop is what swallows the mouse release.
    // The recording handler returns at once and would not show the effect.
    InstallQtMessageHandler();
    TOrlantaPanelForm form(nullptr);
    form.show();
    QApplication::setActiveWindow(&form);
    if (!form.isActiveWindow()) QSKIP("the platform does not activate windows");
    // Taken before the wrong value is typed, so the comparison at the end covers the edit as well
    // as the pressed box.
    const std::string before = form.SettingsSnapshot();
    form.ECzasTreningu->setFocus(Qt::TabFocusReason);
    form.ECzasTreningu->selectAll();
    QTest::keyClicks(form.ECzasTreningu, "4");
    QWidget* control = form.Panel_Orlanta()->findChild<QWidget*>(QString::fromUtf8("Orlanta" + target));
    QVERIFY(control);
    auto* box = qobject_cast<TCheckBox*>(control);
    QVERIFY(box);
    // Given in the form's coordinates because the events below are sent to the window. That way Qt
    // moves the focus first, as it does for a real press; an event sent straight to the check box
    // would skip that.
    const QPoint at = box->mapTo(&form, QPoint(8, box->height() / 2));  // on the box itself

    QString shown;
    QTimer answer;
    // The press does not return until the message box is closed, so the answer must come from
    // inside its event loop. A timer with interval 0 fires on each pass of that loop.
    answer.setInterval(0);
    connect(&answer, &QTimer::timeout, [&] {
      auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!message) return;
      // Stopped before the events below, so that the timer cannot fire again while they are
      // handled and answer twice.
      answer.stop();
      shown = message->text();
      QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, at);
      message->button(QMessageBox::Cancel)->click();
    });
    answer.start();
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, at);
    // If no box appeared, the timer is still running and refers to locals of this test. In that
    // case shown stays empty and the first comparison fails.
    answer.stop();
    // Cleared before the comparisons, since a failed one leaves the function at once and would
    // keep the real box installed for later tests.
    SetMessageHandler({});

    QCOMPARE(shown, QString::fromUtf8("Wartość poza zakresem: 4.\nDopuszczalny zakres to: 5 - 60."));
    QVERIFY(!box->isDown());
    QCOMPARE(form.SettingsSnapshot(), before);  // the interrupted press changed nothing
  }

  // The form starts with 60 and 80. A typed threshold stands as entered, and the other one moves
  // just as far as needed to keep them 15 apart. The band runs from lower + 1 to upper - 1.
  void TypedThresholds_data() {
    QTest::addColumn<bool>("upperEdit");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("lower");
    QTest::addColumn<QByteArray>("upper");
    QTest::addColumn<QByteArray>("band");
    // 70 - 60 is 10, less than 15, so the lower threshold drops to 70 - 15 = 55 and the band
    // becomes 56-69.
    QTest::newRow("upper 70 pushes lower")
        << true << QByteArray("70") << QByteArray("55") << QByteArray("70") << QByteArray("56-69");
    QTest::newRow("upper 90 keeps lower")
        << true << QByteArray("90") << QByteArray("60") << QByteArray("90") << QByteArray("61-89");
    // 75 - 60 is exactly 15, which is enough, so the lower threshold stays. The text is written
    // back as a number and loses its zero.
    QTest::newRow("upper 075 rewritten") << true << QByteArray("075") << QByteArray("60") << QByteArray("75")
                                         << QByteArray("61-74");
    // 80 would meet the upper threshold, so that one rises to 80 + 15 = 95.
    QTest::newRow("lower 80 pushes upper")
        << false << QByteArray("80") << QByteArray("80") << QByteArray("95") << QByteArray("81-94");
    QTest::newRow("lower 50 keeps upper")
        << false << QByteArray("50") << QByteArray("50") << QByteArray("80") << QByteArray("51-79");
    // The extreme case: 85 is the highest lower threshold, and 85 + 15 = 100 is still within the
    // upper one's limit.
    QTest::newRow("lower 85 reaches 100")
        << false << QByteArray("85") << QByteArray("85") << QByteArray("100") << QByteArray("86-99");
  }
  void TypedThresholds() {
    QFETCH(bool, upperEdit);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, lower);
    QFETCH(QByteArray, upper);
    QFETCH(QByteArray, band);
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    // One edit is typed into and both are checked, since the exit handler of either threshold may
    // rewrite the other as well as the band.
    TypeInto(upperEdit ? form.EPoziomWyzszy : form.EPoziomNizszy, typed.toStdString());
    QCOMPARE(form.EPoziomNizszy->Text(), lower.toStdString());
    QCOMPARE(form.EPoziomWyzszy->Text(), upper.toStdString());
    QCOMPARE(form.EPoziomAktualny->Text(), band.toStdString());
    QVERIFY(messages.shown.empty());
  }

  void RejectedThresholdChangesNothing() {
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    TypeInto(form.EPoziomNizszy, "86");
    QCOMPARE(messages.shown.at(0).text, RangeMessage("86", 0, 85));
    QCOMPARE(form.EPoziomNizszy->Text(), std::string("60"));
    QCOMPARE(form.EPoziomWyzszy->Text(), std::string("80"));
    // This is the band's starting text. Working it out from 60 and 80 would give 61-79, so the old
    // text shows that a rejected entry does not reach the recalculation.
    QCOMPARE(form.EPoziomAktualny->Text(), std::string("60-80"));
  }

  // The arrows follow the same rule as typing: one step, then the other threshold is moved if
  // fewer than 15 lie between them.
  void ThresholdArrows_data() {
    QTest::addColumn<bool>("upperArrows");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QByteArray>("startLower");
    QTest::addColumn<QByteArray>("startUpper");
    QTest::addColumn<QByteArray>("lower");
    QTest::addColumn<QByteArray>("upper");
    QTest::addColumn<QByteArray>("band");
    // The step gives 66, and 80 - 66 is 14, so the upper threshold is pushed to 81.
    QTest::newRow("lower up from 65") << false << int(btNext) << QByteArray("65") << QByteArray("80")
                                      << QByteArray("66") << QByteArray("81") << QByteArray("67-80");
    // At its maximum the lower threshold stays where it is and must not push the upper one beyond
    // 100. The band is still worked out from the two values.
    QTest::newRow("lower up at 85") << false << int(btNext) << QByteArray("85") << QByteArray("100") << QByteArray("85")
                                    << QByteArray("100") << QByteArray("86-99");
    QTest::newRow("lower down") << false << int(btPrev) << QByteArray("60") << QByteArray("80") << QByteArray("59")
                                << QByteArray("80") << QByteArray("60-79");
    // The mirror case: the step gives 74, and 74 - 60 is 14, so the lower threshold drops to 59.
    QTest::newRow("upper down from 75") << true << int(btPrev) << QByteArray("60") << QByteArray("75")
                                        << QByteArray("59") << QByteArray("74") << QByteArray("60-73");
    QTest::newRow("upper up") << true << int(btNext) << QByteArray("60") << QByteArray("80") << QByteArray("60")
                              << QByteArray("81") << QByteArray("61-80");
  }
  void ThresholdArrows() {
    QFETCH(bool, upperArrows);
    QFETCH(int, arrow);
    QFETCH(QByteArray, startLower);
    QFETCH(QByteArray, startUpper);
    QFETCH(QByteArray, lower);
    QFETCH(QByteArray, upper);
    QFETCH(QByteArray, band);
    TOrlantaPanelForm form(nullptr);
    // The texts are set without the entry check, so the click has to take its starting values from
    // the edits and not from a position kept from before.
    form.EPoziomNizszy->SetText(startLower.toStdString());
    form.EPoziomWyzszy->SetText(startUpper.toStdString());
    TUpDown* upDown = upperArrows ? form.UDPoziomWyzszy : form.UDPoziomNizszy;
    form.show();
    // The arrows lie one above the other: 2 pixels from the top hits the upper one, and 3 from the
    // bottom hits the lower one.
    const QPoint where(upDown->width() / 2, arrow == btNext ? 2 : upDown->height() - 3);
    QTest::mouseClick(upDown, Qt::LeftButton, {}, where);
    QCOMPARE(form.EPoziomNizszy->Text(), lower.toStdString());
    QCOMPARE(form.EPoziomWyzszy->Text(), upper.toStdString());
    QCOMPARE(form.EPoziomAktualny->Text(), band.toStdString());
  }

  // The two level check boxes act like radio buttons. A click on the checked one would normally
  // clear it, and no level source would be left, so the form has to check it again.
  void ClickingTheSelectedLevelSourceKeepsIt() {
    TOrlantaPanelForm form(nullptr);
    // The arguments are the limits with index 0, 1 and 2: the starting level, the RBKategorie part
    // and the RBDodatkowy part. The last one does not show in UDPoziomMaterial until that part is
    // selected.
    form.SetLevelLimit(12, 10, 2);
    form.show();
    QTest::mouseClick(form.CkPoziom, Qt::LeftButton, {}, QPoint(6, form.CkPoziom->height() / 2));
    QVERIFY(form.CkPoziom->Checked());
    QVERIFY(!form.CkPoziomMaterial->Checked());
    QVERIFY(form.EPoziom->Enabled() && form.UDPoziom->Enabled());
    QVERIFY(!form.EPoziomMaterial->Enabled() && !form.UDPoziomMaterial->Enabled());
    QVERIFY(!form.RBKategorie->Enabled() && !form.RBDodatkowy->Enabled());
    QCOMPARE(form.UDPoziom->Max(), 12);
    QCOMPARE(form.UDPoziomMaterial->Max(), 10);
  }

  void MaterialLevelSourceAndBack() {
    TOrlantaPanelForm form(nullptr);
    form.SetLevelLimit(12, 10, 2);
    int poziomClicks = 0;
    // The form's own handler is copied first and called from the counter, so the selection still
    // works while its calls are counted.
    const TNotifyEvent select = form.CkPoziom->OnClick;
    form.CkPoziom->OnClick = [&](QObject* sender) {
      ++poziomClicks;
      select(sender);
    };
    form.CkPoziomMaterial->SetChecked(true);  // as its click would: the box is never shown
    QVERIFY(form.CkPoziomMaterial->Checked());
    QVERIFY(!form.CkPoziom->Checked());
    // If switching the pair raised the other box's click, that handler would select CkPoziom again
    // and undo the choice.
    QCOMPARE(poziomClicks, 0);  // the pair changes without raising clicks
    QVERIFY(!form.EPoziom->Enabled() && !form.UDPoziom->Enabled());
    QVERIFY(form.EPoziomMaterial->Enabled() && form.UDPoziomMaterial->Enabled());
    QVERIFY(form.RBKategorie->Enabled() && form.RBDodatkowy->Enabled());

    form.CkPoziomMaterial->SetChecked(false);  // a click on the selected box leaves it selected
    QVERIFY(form.CkPoziomMaterial->Checked());
    QVERIFY(!form.CkPoziom->Checked());

    form.show();
    // A real click this time, on the box that is now unchecked. It hands the level back to the
    // basic group and disables the material's level edit.
    QTest::mouseClick(form.CkPoziom, Qt::LeftButton, {}, QPoint(6, form.CkPoziom->height() / 2));
    QVERIFY(form.CkPoziom->Checked());
    QVERIFY(!form.CkPoziomMaterial->Checked());
    QVERIFY(form.EPoziom->Enabled() && !form.EPoziomMaterial->Enabled());
  }

  void MaterialPartsKeepTheirOwnLevel() {
    TOrlantaPanelForm form(nullptr);
    // The limits are 4 for the RBKategorie part and 0 for RBDodatkowy, so the two parts cap the
    // same remembered level differently.
    form.SetLevelLimit(12, 4, 0);
    // The level is lowered to the selected part's limit before it is stored: min(6, 4) = 4.
    form.RememberMaterialLevel(6);
    QCOMPARE(form.EKategorie->Text(), std::string("4"));
    form.RBDodatkowy->SetChecked(true);  // raises the part click: maxima, then the part's remembered level
    QCOMPARE(form.UDPoziomMaterial->Max(), 0);
    QCOMPARE(form.EPoziomMaterial->Text(), std::string("1"));  // EDodatkowy's text
    // Now the other part is selected, so the value is capped at its limit, min(6, 0) = 0, and goes
    // into EDodatkowy. EKategorie keeps its 4, which comes back when that part is selected again.
    form.RememberMaterialLevel(6);
    QCOMPARE(form.EDodatkowy->Text(), std::string("0"));
    form.RBKategorie->SetChecked(true);
    QCOMPARE(form.UDPoziomMaterial->Max(), 4);
    QCOMPARE(form.EPoziomMaterial->Text(), std::string("4"));
  }

  void MaterialLevelEntryIsCheckedAndRemembered() {
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    form.SetLevelLimit(12, 4, 0);
    form.CkPoziomMaterial->SetChecked(true);
    // An accepted level is also stored for the selected part, here EKategorie. Without that,
    // switching parts and back would bring an older level.
    TypeInto(form.EPoziomMaterial, "3");
    QCOMPARE(form.EKategorie->Text(), std::string("3"));
    // 5 is above the part's limit of 4. The rejection puts back the 3 and must not let the wrong
    // value reach the remembered level.
    TypeInto(form.EPoziomMaterial, "5");
    QCOMPARE(messages.shown.at(0).text, RangeMessage("5", 1, 4));
    QCOMPARE(form.EPoziomMaterial->Text(), std::string("3"));
    QCOMPARE(form.EKategorie->Text(), std::string("3"));
  }

  void RefreshLevelMaximaLowersTooHighLevels() {
    TOrlantaPanelForm form(nullptr);
    form.SetLevelLimit(12, 4, 0);
    // Both levels are set above their limits from code, which the entry check does not see.
    // RefreshLevelMaxima has to lower them itself, 20 to 12 and 9 to 4, along with the up-down's
    // position.
    form.EPoziom->SetText("20");
    form.EPoziomMaterial->SetText("9");
    form.RefreshLevelMaxima();
    QCOMPARE(form.EPoziom->Text(), std::string("12"));
    QCOMPARE(form.EPoziomMaterial->Text(), std::string("4"));
    QCOMPARE(form.UDPoziomMaterial->Position(), 4);
  }

  void LevelLimitIndexOutsideRangeIsIgnored() {
    TOrlantaPanelForm form(nullptr);
    form.SetLevelLimit(5, 4, 1);
    // With two arguments the first is an index, valid from 0 to 2. Indexes on both sides of that
    // range are tried, and the three limits must stay as they were.
    form.SetLevelLimit(3, 99);
    form.SetLevelLimit(-1, 99);
    QCOMPARE(form.LevelLimit(0), 5);
    QCOMPARE(form.LevelLimit(1), 4);
    QCOMPARE(form.LevelLimit(2), 1);
  }

  void TwelveLevelsBoundTheStartingLevel() {
    RecordedMessages messages;
    TOrlantaPanelForm form(nullptr);
    // Set by plain name. The entry check reads the up-down's maximum, so the accepted range
    // becomes 1 to 12 instead of 1 to 100.
    form.SetMaximum("UDPoziom", 12);
    form.SetLevelLimit(12, 12, 0);
    for (const char* level : {"1", "12"}) {
      TypeInto(form.EPoziom, level);
      QCOMPARE(form.EPoziom->Text(), std::string(level));
    }
    // One above the maximum. The 12 that comes back is the last accepted entry, and the single
    // message shows that neither 1 nor 12 raised one.
    TypeInto(form.EPoziom, "13");
    QCOMPARE(form.EPoziom->Text(), std::string("12"));
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].text, RangeMessage("13", 1, 12));
  }

  void DevicesKeepOneChecked() {
    TOrlantaPanelForm form(nullptr);
    form.show();
    auto click = [](TCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    // Another device is still checked, so this one may be cleared.
    click(form.CkKlawiatura);
    QVERIFY(!form.CkKlawiatura->Checked());
    click(form.CkMysz);  // the only checked device
    QVERIFY(form.CkMysz->Checked());
    // With a second device checked, the click on CkMysz that was refused before is now allowed.
    click(form.CkEkran);
    click(form.CkMysz);
    QVERIFY(!form.CkMysz->Checked());
    QVERIFY(form.CkEkran->Checked());
  }

  void NamesArePrefixedAndUnique() {
    TOrlantaPanelForm form(nullptr);
    QCOMPARE(form.Panel_Orlanta()->objectName(), QStringLiteral("Panel_Orlanta"));
    QSet<QString> names;
    int numbered = 0;
    for (const QWidget* control : form.Panel_Orlanta()->findChildren<QWidget*>()) {
      // The search goes down to the inner widgets that Qt makes for its own controls, and those
      // have no prefixed name. Just the direct children of the container and of the group panels
      // are checked.
      if (control->parentWidget() != form.Panel_Orlanta() && !IsClass(control->parentWidget(), "TPanel")) continue;
      const QString name = control->objectName();
      QVERIFY2(name.startsWith("Orlanta"), qPrintable(name));
      QVERIFY2(!names.contains(name), qPrintable(name));
      names.insert(name);
      bool isNumber = false;
      // 7 is the length of "Orlanta". A rest that reads as a number marks a control that was given
      // a running number and not a name of its own.
      name.mid(7).toInt(&isNumber);
      numbered += isNumber;
    }
    QVERIFY(numbered > 10);  // group panels, backgrounds, titles and row labels
    QCOMPARE(form.CkPoziom->objectName(), QStringLiteral("OrlantaCkPoziom"));
    QCOMPARE(form.PRegulacjaPoziomuTrudnosci->objectName(), QStringLiteral("OrlantaPRegulacjaPoziomuTrudnosci"));
    QCOMPARE(form.LSzybkosc->objectName(), QStringLiteral("OrlantaLSzybkosc"));
    // The dialog buttons stand outside the container and get no name, so they cannot collide with
    // a prefixed one.
    QVERIFY(form.ButtonApply->objectName().isEmpty());
    QVERIFY(form.ButtonCancel->objectName().isEmpty());
  }

  void DialogButtons() {
    TOrlantaPanelForm form(nullptr);
    const TPanel* panel = form.Panel_Orlanta();
    QCOMPARE(form.ButtonApply->Caption(), std::string("&Zastosuj"));
    QCOMPARE(form.ButtonCancel->Caption(), std::string("&Anuluj"));
    // The button's right edge lines up with the container's, and its top is 8 below it. Cancel
    // stands one button and a gap of 8 further left, 80 + 8 = 88. The height is read from the
    // button itself.
    QCOMPARE(form.ButtonApply->geometry(),
             QRect(panel->x() + 608 - 80, panel->y() + 312 + 8, 80, form.ButtonApply->Height()));
    QCOMPARE(form.ButtonCancel->geometry().topLeft(), QPoint(panel->x() + 608 - 80 - 88, panel->y() + 320));
    QCOMPARE(form.ButtonApply->ModalResult(), int(mrOk));
    QCOMPARE(form.ButtonCancel->ModalResult(), int(mrCancel));
    QVERIFY(form.ButtonApply->Default() && form.ButtonCancel->Cancel());
    QCOMPARE(form.BorderStyle(), bsDialog);
    QCOMPARE(form.BorderWidth(), 8);
    // Auto-size: the container and the button row, with the border around them.
    QCOMPARE(form.ClientWidth(), 608 + 16);
    QCOMPARE(form.ClientHeight(), 320 + form.ButtonApply->Height() + 16);
  }

  void EnterAppliesAndEscapeCancels_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("enter") << int(Qt::Key_Return) << int(mrOk);
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(mrCancel);
  }
  void EnterAppliesAndEscapeCancels() {
    QFETCH(int, key);
    QFETCH(int, result);
    TOrlantaPanelForm form(nullptr);
    const std::string before = form.SettingsSnapshot();
    // ShowModal blocks until the form closes, so the key press is queued beforehand and runs
    // inside the modal loop.
    QMetaObject::invokeMethod(
        &form,
        [&form, key] {
          // The combo box has the focus because it could take Enter or Escape for itself. The key
          // still has to reach the dialog's default or cancel button.
          form.CBSzybkosc->setFocus();
          QTest::keyClick(form.CBSzybkosc, Qt::Key(key));
          if (form.isVisible()) form.SetModalResult(mrAbort);  // the key did nothing: fail, do not hang
        },
        Qt::QueuedConnection);
    QCOMPARE(form.ShowModal(), result);
    // Neither key may change a setting on its way through the focused combo box.
    QCOMPARE(form.SettingsSnapshot(), before);
  }

  // However the form is shown, and again at every showing after it was moved away.
  void FormCentresOnItsScreenWhenShown_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("show") << 0;
    QTest::newRow("setVisible") << 1;
    QTest::newRow("Show") << 2;
    QTest::newRow("ShowModal") << 3;
  }
  void FormCentresOnItsScreenWhenShown() {
    QFETCH(int, way);
    TOrlantaPanelForm form(nullptr);
    const QRect screen = form.screen()->geometry();
    // Two positions, so the second pass shows that centring is done at each showing and not just
    // at the first.
    for (const QPoint away : {QPoint(0, 0), QPoint(150, 40)}) {
      form.move(away);
      QRect shownAt;
      switch (way) {
        case 0:
          form.show();
          break;
        case 1:
          form.setVisible(true);
          break;
        case 2:
          form.Show();
          break;
        default:
          QMetaObject::invokeMethod(
              &form,
              [&] {
                // Read inside the modal loop, while the form is on the screen. ShowModal does not
                // return until it has closed, which is why this way is left out of the reading
                // after the switch.
                shownAt = form.frameGeometry();
                form.SetModalResult(mrCancel);
              },
              Qt::QueuedConnection);
          form.ShowModal();
          break;
      }
      if (way != 3) shownAt = form.frameGeometry();
      // The frame (title and border) is centred, as the window stands on the screen.
      QCOMPARE(shownAt.topLeft(), QPoint(screen.x() + (screen.width() - shownAt.width()) / 2,
                                         screen.y() + (screen.height() - shownAt.height()) / 2));
      // Showing a visible form again would change nothing, so it is hidden before the next pass.
      form.hide();
    }
  }

  // Up to 96 dots per inch the panel uses 9 points, and from 97 on it uses 7. The rows stand on
  // both sides of that step.
  void FontSizeByDotsPerInch_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("points");
    QTest::newRow("96") << 96 << 9;
    QTest::newRow("72") << 72 << 9;
    QTest::newRow("97") << 97 << 7;
    QTest::newRow("144") << 144 << 7;
  }
  void FontSizeByDotsPerInch() {
    QFETCH(int, dpi);
    QFETCH(int, points);
    // The builder works without a form here, and its dots per inch are set by hand, so the result
    // does not depend on the test machine's screen.
    CBasePanelCont panel(nullptr, false, false, true, false, true, false, true);
    panel.SetPixelsPerInch(dpi);
    QCOMPARE(panel.ChooseFontSize(), points);
  }

  void PanelTextUsesTheChosenSize() {
    TOrlantaPanelForm form(nullptr);
    QCOMPARE(form.PanelFontSize(), 9);  // the offscreen screen has 96 dots per inch
    QCOMPARE(form.Panel_Orlanta()->FontSize(), 9);
    QCOMPARE(form.Panel_Orlanta()->font().family(), QStringLiteral("Arial"));
    // The controls inside the groups must carry the chosen size too, since their captions have to
    // fit widths that are fixed in pixels.
    QCOMPARE(form.CBSzybkosc->FontSize(), 9);
    QCOMPARE(form.CkMysz->FontSize(), 9);
  }

  void DestroyingTheFormFreesThePanelTheHostHolds() {
    QWidget hostDialog;
    auto* form = new TOrlantaPanelForm(nullptr);
    QPointer<TPanel> panel = form->Panel_Orlanta();
    // A new parent takes the panel out of the form's child tree, so Qt no longer deletes it with
    // the form. The form's destructor has to do it, or the host would be left with a panel whose
    // handlers point to a dead form.
    panel->setParent(&hostDialog);
    delete form;
    QVERIFY(panel.isNull());
  }

  void ControlsOutlivingTheBuilderLoseItsHandlers() {
    // The container is declared here and owns the controls as their parent, so they stay alive
    // when the builder is deleted.
    TPanel container;
    container.SetBounds(0, 0, 608, 312);
    auto* builder = new CBasePanelCont(nullptr, false, false, true, false, true, false, true);
    builder->BuildDevicesGroup(&container, 15780518);
    builder->BuildThresholdsGroup(&container, 15780518);
    QPointer<TCheckBox> mysz = builder->CkMysz;
    QPointer<TEdit> upper = builder->EPoziomWyzszy;
    delete builder;
    QVERIFY(mysz && upper);
    // The handlers call into the builder. If they were still set, the next click or focus change
    // would run on a deleted object.
    QVERIFY(!mysz->OnClick);
    QVERIFY(!upper->OnEnter && !upper->OnExit);
  }

  void EngineReadsAndWritesByPlainName() {
    TOrlantaPanelForm form(nullptr);
    // Goes through the interface, so just what the engine can reach is used. Controls are named
    // without the "Orlanta" prefix that their object names carry.
    ISettingsPanel& panel = form;
    QVERIFY(panel.HasControl("EPoziom"));
    // The row was not built, so the engine can ask before it uses an optional control. The
    // prefixed name is unknown as well.
    QVERIFY(!panel.HasControl("EMinLiczbaZadan"));
    QVERIFY(!panel.HasControl("OrlantaEPoziom"));
    QCOMPARE(panel.Text("ECzasTreningu"), std::string("30"));
    // An unknown name gives an empty string and not an error, and so does a control of another
    // kind. An empty result therefore does not prove that an edit is empty.
    QCOMPARE(panel.Text("OrlantaECzasTreningu"), std::string());
    QCOMPARE(panel.Text("CkPoziom"), std::string());  // not an edit
    QVERIFY(panel.Checked("CkPoziom"));
    QVERIFY(panel.Checked("RBKategorie"));
    QVERIFY(!panel.Checked("CkPoziomMaterial"));
    QCOMPARE(panel.ItemIndex("CBSzybkosc"), 1);
    // -1 stands for a combo box that does not exist. In the existing one, index 1 is "normalne"
    // and index 2 is "szybkie".
    QCOMPARE(panel.ItemIndex("CBNothing"), -1);
    panel.SetMaximum("UDPoziom", 12);
    QCOMPARE(panel.Maximum("UDPoziom"), 12);
    panel.SetText("EPoziom", "7");
    panel.SetPosition("UDPoziom", 7);
    QCOMPARE(form.UDPoziom->Position(), 7);
    // Setting the position also writes the number into the edit tied to the up-down, so the engine
    // need not set both.
    panel.SetPosition("UDPoziomMaterial", 3);
    QCOMPARE(form.EPoziomMaterial->Text(), std::string("3"));
    panel.SetItemIndex("CBSzybkosc", 2);
    QCOMPARE(form.CBSzybkosc->Text(), std::string("szybkie"));
    panel.SetLevelLimit(12, 12, 0);
    QCOMPARE(form.LevelLimit(0), 12);
    QCOMPARE(form.LevelLimit(2), 0);
  }
};

// Makes main() with an application object and runs the private slots in turn. The include below is
// needed because a class with Q_OBJECT is defined in this source file: its generated code must be
// compiled where the class is visible.
QTEST_MAIN(SettingsPanelTest)
#include "tst_settings_panel.moc"
