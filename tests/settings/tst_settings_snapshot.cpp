// Tests of the settings snapshot: the walk by exact class, the byte-order sort and the text of the whole panel.
#include <QTest>

#include "LPAR.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TOrlantaPanelForm.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TUpDown.h"

namespace {

// Q_OBJECT gives the subclass a meta-object with its own class name. Without it, Qt's className()
// would report the nearest base that has one, and the subclass could pass for that base.
class TDerivedEdit : public TEdit {
  Q_OBJECT

 public:
  using TEdit::TEdit;
};

class TDerivedPanel : public TPanel {
  Q_OBJECT

 public:
  using TPanel::TPanel;
};

// The new control belongs to its Qt parent, so tests keep the raw pointer only to set it up and
// must not delete it. Kind needs a constructor that takes the parent widget.
template <class Kind>
Kind* Named(QWidget* parent, const char* name) {
  auto* control = new Kind(parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// Runs the two steps in order: the walk fills the list, then FormatParams sorts that list and
// writes its pairs as text.
std::string Snapshot(const QWidget* container) {
  LPAR list;
  CollectControlValues(container, list);
  std::string text;
  FormatParams(list, text);
  return text;
}

// The whole panel at its initial state, written out pair by pair.
const char* const kInitialSnapshot =
    "OrlantaCBInfoPanel=poziom; OrlantaCBSzybkosc=normalne; OrlantaCkCzasReakcji=0; OrlantaCkCzasTreningu=1; "
    "OrlantaCkEkran=0; OrlantaCkFrazaPomocnicza=1; OrlantaCkInformacjaSluchowa=0; OrlantaCkInformacjaWzrokowa=1; "
    "OrlantaCkInformacjaZmianyPoziomu=0; OrlantaCkKlawiatura=1; OrlantaCkLiczbaPoprawek=1; OrlantaCkMysz=1; "
    "OrlantaCkPanel=0; OrlantaCkPoziom=1; OrlantaCkPoziomMaterial=0; OrlantaECzasReakcji=3; "
    "OrlantaECzasTreningu=30; OrlantaEDodatkowy=1; OrlantaEKategorie=1; OrlantaELiczbaPoprawek=2; "
    "OrlantaEPoziom=1; OrlantaEPoziomAktualny=60-80; OrlantaEPoziomMaterial=1; OrlantaEPoziomNizszy=60; "
    "OrlantaEPoziomWyzszy=80; OrlantaRBDodatkowy=0; OrlantaRBKategorie=1; OrlantaUDCzasReakcji=3; "
    "OrlantaUDCzasTreningu=30; OrlantaUDLiczbaPoprawek=2; OrlantaUDPoziom=1; OrlantaUDPoziomMaterial=1; "
    "OrlantaUDPoziomNizszy=60; OrlantaUDPoziomWyzszy=80; ";

}  // namespace

// Qt Test calls each private slot as a separate test. Every one builds its own panel, form or
// list, so no state passes between them.
class SettingsSnapshotTest : public QObject {
  Q_OBJECT

 private slots:
  void PairsAreNameValueAndBlankAfterEverySemicolon() {
    TPanel panel;
    Named<TCheckBox>(&panel, "A")->SetChecked(true);
    Named<TEdit>(&panel, "B")->SetText("x");
    QCOMPARE(Snapshot(&panel), std::string("A=1; B=x; "));
  }

  void EmptyContainerGivesEmptyText() {
    TPanel panel;
    // A label yields no pair, so a container that has a child can still give empty text.
    new TLabel(&panel);
    QCOMPARE(Snapshot(&panel), std::string());
  }

  // Each row feeds one run of NamesSortByteWise. The edits get no text, hence nothing after the
  // equals signs.
  void NamesSortByteWise_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("capitals first") << QStringList{"a", "Z"} << "Z=; a=; ";
    QTest::newRow("prefix first") << QStringList{"EPoziomAktualny", "EPoziom"} << "EPoziom=; EPoziomAktualny=; ";
    QTest::newRow("mixed") << QStringList{"b", "B", "Ba", "a"} << "B=; Ba=; a=; b=; ";
  }
  void NamesSortByteWise() {
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    TPanel panel;
    for (const QString& name : names) (new TEdit(&panel))->setObjectName(name);
    QCOMPARE(Snapshot(&panel), text.toStdString());
  }

  // Bytes must compare as unsigned: 0xB3 is 179, above 'z' at 122. Compared as signed char it
  // would be -77 and land before "A".
  void BytesAboveAsciiSortAfterLetters() {
    LPAR list{{"\xb3", "1"}, {"z", "2"}, {"A", "3"}};
    std::string text;
    FormatParams(list, text);
    QCOMPARE(text, std::string("A=3; z=2; \xb3=1; "));
    QCOMPARE(list.front().Name, std::string("A"));  // the list itself is left sorted
  }

  // Semicolons and equals signs in a value are not escaped. This single edit prints the same text
  // as two controls E=a and b=c would, so the snapshot cannot always be split back into pairs.
  void ValuesAreCopiedUnchanged() {
    TPanel panel;
    Named<TEdit>(&panel, "E")->SetText("a; b=c");
    QCOMPARE(Snapshot(&panel), std::string("E=a; b=c; "));
  }

  void EachKindGivesItsValue() {
    TPanel panel;
    auto* edit = Named<TEdit>(&panel, "E");
    auto* upDown = Named<TUpDown>(&panel, "U");
    upDown->SetMin(-5);
    // Associating before setting the position lets the edit take the number: E prints -3 though
    // its text is never set here. The minimum of -5 comes first so that -3 is in range.
    upDown->SetAssociate(edit);
    upDown->SetPosition(-3);
    auto* combo = Named<TComboBox>(&panel, "C");
    combo->AddItem("brak");
    combo->AddItem("szybkie");
    combo->SetItemIndex(1);
    Named<TRadioButton>(&panel, "R")->SetChecked(true);
    Named<TRadioButton>(&panel, "S");
    Named<TCheckBox>(&panel, "K");
    Named<TLabel>(&panel, "L")->SetCaption("label");
    QCOMPARE(Snapshot(&panel), std::string("C=szybkie; E=-3; K=0; R=1; S=0; U=-3; "));
  }

  // D is skipped as a derived edit, and P is not entered, so Inside is missing too. G and N are
  // exact kinds: they are entered but add no pair themselves.
  void OnlyExactKindsAreCollectedOrEntered() {
    TPanel panel;
    Named<TDerivedEdit>(&panel, "D")->SetText("derived");
    auto* derivedPanel = Named<TDerivedPanel>(&panel, "P");
    Named<TEdit>(derivedPanel, "Inside")->SetText("hidden");
    auto* group = Named<TGroupBox>(&panel, "G");
    auto* nested = Named<TPanel>(group, "N");
    Named<TEdit>(nested, "Deep")->SetText("2");
    auto* hidden = Named<TCheckBox>(group, "Hidden");
    // Being hidden or disabled does not leave a control out; it still gives Hidden=0.
    hidden->SetVisible(false);
    hidden->SetEnabled(false);
    QCOMPARE(Snapshot(&panel), std::string("Deep=2; Hidden=0; "));
  }

  void IsClassIgnoresCaseButNotDerivation() {
    TEdit edit;
    TDerivedEdit derived;
    QVERIFY(IsClass(&edit, "TEdit"));
    QVERIFY(IsClass(&edit, "tedit"));
    QVERIFY(!IsClass(&derived, "TEdit"));
    QVERIFY(!IsClass(&edit, "TEditX"));
    QVERIFY(!IsClass(nullptr, "TEdit"));
  }

  void GraphicControlsComeFirstInChildOrder() {
    TPanel panel;
    auto* edit = new TEdit(&panel);
    auto* label = new TLabel(&panel);
    auto* box = new TCheckBox(&panel);
    auto* shape = new TShape(&panel);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(ChildControls(&panel), (std::vector<QWidget*>{label, shape, edit, box}));
  }

  void InitialPanelGivesTheThirtyFourPairs() {
    TOrlantaPanelForm form(nullptr);
    const std::string text = form.SettingsSnapshot();
    QCOMPARE(text, std::string(kInitialSnapshot));
    // Counting semicolons counts pairs only because no initial value contains one.
    QCOMPARE(std::count(text.begin(), text.end(), ';'), 34);
  }

  void ChangedValuesKeepTheirPlaces() {
    TOrlantaPanelForm form(nullptr);
    form.CkInformacjaWzrokowa->SetChecked(false);
    form.CBSzybkosc->SetItemIndex(2);
    std::string expected = kInitialSnapshot;
    // 26 is the length of the searched text, and 29 in the next call likewise. If either text were
    // absent, find would return npos and replace would throw.
    expected.replace(expected.find("OrlantaCBSzybkosc=normalne"), 26, "OrlantaCBSzybkosc=szybkie");
    expected.replace(expected.find("OrlantaCkInformacjaWzrokowa=1"), 29, "OrlantaCkInformacjaWzrokowa=0");
    QCOMPARE(form.SettingsSnapshot(), expected);
  }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT classes are defined in this .cpp.
QTEST_MAIN(SettingsSnapshotTest)
#include "tst_settings_snapshot.moc"
