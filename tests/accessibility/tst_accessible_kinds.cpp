// Tests of what screen readers read of the widget kinds and the settings panel, through QAccessible alone.
#include <QAccessible>
#include <QTest>
#include <map>

#include "TAccessibleControl.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TOrlantaPanelForm.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "TUpDown.h"

namespace {

// Derived kinds, as the screen and the control bar derive theirs: they read as their base kind does.
class TDerivedLabel : public TLabel {
  Q_OBJECT

 public:
  using TLabel::TLabel;
};

// Q_OBJECT gives the subclass a class name of its own in Qt's meta-object system. Qt looks for an
// accessible interface by class name, from the most derived class towards the base, so the derived
// kinds check that the lookup falls through to the base kind.
class TDerivedButton : public TSpeedButton {
  Q_OBJECT

 public:
  using TSpeedButton::TSpeedButton;
};

// Qt caches the interface and deletes it together with its widget, so a test holds it as a plain
// pointer and must not free it.
QAccessibleInterface* Accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// Every interface below root, depth first in child order, as a screen reader walks a window.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    // child() may give null even for an index below childCount(), so the pointer is checked before
    // use.
    if (!child) continue;
    // A parent is visited before its children, and root itself is not visited. Invisible nodes are
    // handed over too; a visitor that does not want them has to skip them.
    visit(child);
    Walk(child, visit);
  }
}

}  // namespace

// Qt Test runs each private slot as a test, and calls the slot with the _data suffix only to fill
// the table of its namesake. Every test builds its own widgets, so no state passes from one to the
// next.
class AccessibleKindsTest : public QObject {
  Q_OBJECT

 private slots:
  // The name is the text as drawn: Polish letters from Windows-1250, a label's mnemonic marks removed.
  void KindsReadTheirShownText_data() {
    // Each row must stream its values in the order and with the types of these columns. The kind
    // is the code the test switches on: 0 TLabel, 1 TDerivedLabel, 2 TPanel, 3 TSpeedButton, 4
    // TDerivedButton.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // A hex escape swallows every hex digit after it, so the c that follows \x9c is written as
    // \x63; a plain c would become part of the escape.
    QTest::newRow("label") << 0 << QByteArray("Poziom trudno\x9c\x63i") << QString::fromUtf8("Poziom trudności")
                           << int(QAccessible::StaticText);
    QTest::newRow("label with a mnemonic")
        << 0 << QByteArray("&Zastosuj") << "Zastosuj" << int(QAccessible::StaticText);
    // A doubled ampersand stands for one drawn ampersand, so it must not be dropped as a mnemonic
    // mark.
    QTest::newRow("label with an ampersand") << 0 << QByteArray("A && B") << "A & B" << int(QAccessible::StaticText);
    QTest::newRow("derived label") << 1 << QByteArray("jab\xb3ko") << QString::fromUtf8("jabłko")
                                   << int(QAccessible::StaticText);
    QTest::newRow("panel with a caption") << 2 << QByteArray("PAUZA") << "PAUZA" << int(QAccessible::Grouping);
    // The caption decides the role of a panel: Grouping with one, Pane without.
    QTest::newRow("panel without a caption") << 2 << QByteArray() << "" << int(QAccessible::Pane);
    QTest::newRow("speed button") << 3 << QByteArray("GOTOWE") << "GOTOWE" << int(QAccessible::Button);
    QTest::newRow("derived speed button")
        << 4 << QByteArray("\x8fLE") << QString::fromUtf8("ŹLE") << int(QAccessible::Button);
  }
  void KindsReadTheirShownText() {
    QFETCH(int, kind);
    QFETCH(QByteArray, caption);
    QFETCH(QString, name);
    QFETCH(int, role);
    // The controls made below are children of this panel, which deletes them when the test
    // returns, also when a failed check returns early.
    TPanel parent;
    QWidget* control = nullptr;
    // The bytes are copied without decoding, so SetCaption receives the Windows-1250 text and the
    // decoding stays part of what is tested.
    const std::string text = caption.toStdString();
    switch (kind) {
      case 0:
      case 1: {
        auto* label = kind == 0 ? new TLabel(&parent) : new TDerivedLabel(&parent);
        label->SetCaption(text);
        control = label;
        break;
      }
      case 2: {
        auto* panel = new TPanel(&parent);
        panel->SetCaption(text);
        control = panel;
        break;
      }
      // Takes kinds 3 and 4; a new kind needs its own case, or it would be built as a
      // TDerivedButton.
      default: {
        auto* button = kind == 3 ? new TSpeedButton(&parent) : new TDerivedButton(&parent);
        button->SetCaption(text);
        control = button;
        break;
      }
    }
    QAccessibleInterface* accessible = Accessible(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
    // The way up the tree has to lead to the real parent widget, not just the way down.
    QCOMPARE(accessible->parent()->object(), &parent);
  }

  void NameFollowsTheCaption() {
    TPanel parent;
    auto* label = new TLabel(&parent);
    label->SetCaption("DOBRZE");
    QAccessibleInterface* accessible = Accessible(label);
    // The interface was fetched before this change, so a name copied when the interface was made
    // would still read DOBRZE and fail.
    label->SetCaption("\x8fLE");
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8("ŹLE"));
  }

  void FormIsAWindowNamedByItsCaption() {
    TOrlantaPanelForm form(nullptr);
    QAccessibleInterface* window = Accessible(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Orlanta - czytanie: Ustawienia"));
  }

  void GivenAccessibleNameComesFirst() {
    TSpeedButton button;
    button.SetCaption("T");
    button.setAccessibleName(QStringLiteral("TAK"));
    QCOMPARE(Accessible(&button)->text(QAccessible::Name), QStringLiteral("TAK"));
  }

  void HintIsTheDescription() {
    TLabel label;
    label.SetCaption("Tempo zadania");
    // The literal is split after \xea because the d that follows is a hex digit and would be read
    // as part of the escape.
    label.SetHint(
        "Op\xf3\x9fnienia pomi\xea"
        "dzy zdarzeniami podczas zadania.");
    QCOMPARE(Accessible(&label)->text(QAccessible::Description),
             QString::fromUtf8("Opóźnienia pomiędzy zdarzeniami podczas zadania."));
  }

  void HiddenAndDisabledStates() {
    TPanel parent;
    auto* label = new TLabel(&parent);
    // A child of a hidden parent is not visible either, so without this the first check would fail
    // whatever the label's own setting.
    parent.show();
    QVERIFY(!Accessible(label)->state().invisible);
    label->SetVisible(false);
    QVERIFY(Accessible(label)->state().invisible);
    label->SetVisible(true);
    label->SetEnabled(false);
    QVERIFY(Accessible(label)->state().disabled);
  }

  // The item a screen's cursor points at is the focused, selected one.
  void CursorItemIsFocusedAndSelected() {
    TPanel parent;
    std::array<TLabel*, 4> answers{};
    for (TLabel*& answer : answers) answer = new TLabel(&parent);
    answers[2]->SetSelected(true);
    for (int k = 0; k < 4; ++k) {
      const QAccessible::State state = Accessible(answers[k])->state();
      // The state flags are bit-fields of an integer type; the cast gives QCOMPARE the same type
      // on both sides.
      QCOMPARE(bool(state.focused), k == 2);
      QCOMPARE(bool(state.selected), k == 2);
    }
    answers[2]->SetSelected(false);
    QVERIFY(!Accessible(answers[2])->state().focused);
  }

  void SpeedButtonPressesThroughItsAction() {
    TSpeedButton button;
    button.SetCaption("TAK");
    int clicks = 0;
    button.OnClick = [&](QObject*) { ++clicks; };
    QAccessibleActionInterface* actions = Accessible(&button)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks, 1);
    button.SetEnabled(false);
    // The same interface is kept across the change, so the list of actions must be worked out at
    // each call. Pressing is also tried directly, since a reader may call an action it listed
    // earlier.
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks, 1);
  }

  void UpDownIsASpinButtonWithItsValue() {
    TPanel parent;
    auto* edit = new TEdit(&parent);
    auto* upDown = new TUpDown(&parent);
    upDown->SetMin(5);
    upDown->SetMax(60);
    // From here on the edit shows the position, which is why the steps below are checked through
    // its text.
    upDown->SetAssociate(edit);
    upDown->SetPosition(30);
    QAccessibleInterface* accessible = Accessible(upDown);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 30);
    QCOMPARE(value->minimumValue().toInt(), 5);
    QCOMPARE(value->maximumValue().toInt(), 60);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(edit->Text(), std::string("31"));
    // 70 lies above the maximum of 60, so the position stops at 60 in both the edit and the
    // accessible value.
    value->setCurrentValue(70);
    QCOMPARE(edit->Text(), std::string("60"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("60"));
  }

  // A reader walking the settings form hears every group's title and row label, with the controls beside them.
  void SettingsPanelReadsThroughAccessibility() {
    TOrlantaPanelForm form(nullptr);
    // The visitor skips invisible nodes, so an unshown form would leave the lists empty.
    form.show();
    QAccessibleInterface* window = Accessible(&form);
    QVERIFY(window);
    QStringList texts;
    QStringList checkBoxes;
    // An edit and its spin button carry the same row name; the "spin " prefix keeps one from
    // overwriting the other in the map.
    std::map<QString, QString> values;  // edits and spin buttons: name and value
    int spinButtons = 0;
    int groups = 0;
    Walk(window, [&](QAccessibleInterface* node) {
      // This leaves out the node alone: Walk still goes on to its children, which are judged by
      // their own state.
      if (node->state().invisible) return;
      switch (node->role()) {
        case QAccessible::StaticText:
          texts << node->text(QAccessible::Name);
          break;
        case QAccessible::CheckBox:
          checkBoxes << node->text(QAccessible::Name);
          break;
        case QAccessible::SpinBox:
          ++spinButtons;
          values[QStringLiteral("spin ") + node->text(QAccessible::Name)] = node->text(QAccessible::Value);
          break;
        case QAccessible::EditableText:
          values[node->text(QAccessible::Name)] = node->text(QAccessible::Value);
          break;
        case QAccessible::Pane:
        case QAccessible::Grouping:
          ++groups;
          break;
        default:
          break;
      }
    });
    for (const char* title : {"Ustawienia podstawowe", "Opcje zadania", "Progi poziomu trudności",
                              "Inf. zwrotna o wykonaniu", "Urządzenia peryferyjne", "Tempo zadania", "Informacja",
                              "Czas treningu [min]", "Liczba poprawień", "wyższy", "niższy", "aktualny", "%"})
      QVERIFY2(texts.contains(QString::fromUtf8(title)), title);
    for (const char* box : {"Poziom trudności", "Czas reakcji [min]", "wzrokowa", "słuchowa", "zmiana poziomu",
                            "klawiatura", "ekran dotykowy", "fraza pomocnicza"})
      QVERIFY2(checkBoxes.contains(QString::fromUtf8(box)), box);
    // Each value control is named by the caption of its row.
    const std::map<QString, QString> expected = {{QString::fromUtf8("Poziom trudności"), "1"},
                                                 {"Czas treningu [min]", "30"},
                                                 {"spin Czas treningu [min]", "30"},
                                                 {QString::fromUtf8("Liczba poprawień"), "2"},
                                                 {QString::fromUtf8("wyższy"), "80"},
                                                 {QString::fromUtf8("spin niższy"), "60"},
                                                 {"aktualny", "60-80"}};
    // The name is looked up first because at() throws on a missing key, while QVERIFY2 fails with
    // the name in the message.
    for (const auto& [name, value] : expected) {
      QVERIFY2(values.count(name), qPrintable(name));
      QCOMPARE(values.at(name), value);
    }
    QVERIFY(spinButtons >= 6);
    QVERIFY(groups >= 6);
  }
};

// Supplies main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(AccessibleKindsTest)
#include "tst_accessible_kinds.moc"
