// The settings dialog: the module's panel lent to it, Zastosuj keeping and Anuluj restoring the values.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "CModuleCatalog.h"
#include "HostTestSupport.h"
#include "TSettingsDialog.h"

namespace {

// Loads a working module into a temporary catalog and checks how its settings panel is read,
// changed, lent to a dialog and given back. The fixture gives access to the panel and its controls
// by object name; kOpening and kChanged are the full sets of values before and after
// ChangeEverything, in the form ReadPanelValues returns. The closing test compares them for each
// way out of the dialog, and the last test writes values without a dialog.
struct CPanelFixture {
  CModuleFolder folder;
  CModuleCatalog catalog;
  CModuleLibrary* module = nullptr;

  CPanelFixture() {
    // The folder has to be filled before Discover looks through it; at(0) then relies on one
    // module having been found. The catalog keeps ownership, so the pointer is good for as long as
    // the fixture lives.
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    module = catalog.Modules().at(0).get();
  }
  QWidget* Panel() const { return module->Panel(); }
  template <typename T>
  T* Control(const char* name) const {
    // Yields null when neither name nor type fits, so callers must use names the panel has.
    return Panel()->findChild<T*>(name);
  }

  // Changes one control of every kind, as a therapist would in the dialog.
  void ChangeEverything() const {
    Control<QLineEdit>("OrlantaEPoziom")->setText("7");
    Control<QCheckBox>("OrlantaCkMysz")->setChecked(false);
    Control<QCheckBox>("OrlantaCkKlawiatura")->setChecked(false);
    // Checking this button also clears OrlantaRBKategorie, which is why kChanged has it at 0
    // without a line here.
    Control<QRadioButton>("OrlantaRBDodatkowy")->setChecked(true);
    Control<QComboBox>("OrlantaCBSzybkosc")->setCurrentIndex(2);
    // Goes through the "text" property, so the control's concrete class need not be known.
    Control<QWidget>("OrlantaECzasTreningu")->setProperty("text", "45");
  }
};

// Check boxes and radio buttons read as 0 or 1, the combo box as its index and edits as their
// text.
const CPanelValues kOpening = {{"OrlantaEPoziom", "1"},       {"OrlantaCkMysz", "1"},      {"OrlantaCkKlawiatura", "1"},
                               {"OrlantaRBKategorie", "1"},   {"OrlantaRBDodatkowy", "0"}, {"OrlantaCBSzybkosc", "1"},
                               {"OrlantaECzasTreningu", "30"}};
const CPanelValues kChanged = {{"OrlantaEPoziom", "7"},       {"OrlantaCkMysz", "0"},      {"OrlantaCkKlawiatura", "0"},
                               {"OrlantaRBKategorie", "0"},   {"OrlantaRBDodatkowy", "1"}, {"OrlantaCBSzybkosc", "2"},
                               {"OrlantaECzasTreningu", "45"}};

}  // namespace

class TestSettingsDialog : public QObject {
  Q_OBJECT
 private slots:
  void readsEveryKindOfControl();
  void closingKeepsOrRestores_data();
  void closingKeepsOrRestores();
  void applyIgnoresUnknownNamesAndBadValues();
};

void TestSettingsDialog::readsEveryKindOfControl() {
  CPanelFixture f;
  QCOMPARE(ReadPanelValues(f.Panel()), kOpening);
}

void TestSettingsDialog::closingKeepsOrRestores_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<CPanelValues>("expected");
  QTest::newRow("Zastosuj") << "apply" << kChanged;
  QTest::newRow("Anuluj") << "cancel" << kOpening;
  QTest::newRow("Esc") << "escape" << kOpening;
}

void TestSettingsDialog::closingKeepsOrRestores() {
  QFETCH(QString, how);
  QFETCH(CPanelValues, expected);
  CPanelFixture f;
  QWidget* panel = f.Panel();
  const QPoint home = panel->pos();
  {
    // The inner block ends the dialog's life before the final checks, to show that the panel
    // outlives the dialog it was lent to.
    TSettingsDialog dialog(panel, f.module->PropForm(), "Ustawienia");
    dialog.open();
    QVERIFY(dialog.isAncestorOf(panel));
    QVERIFY(panel->isVisible());
    f.ChangeEverything();
    // Confirms that the changes arrived; without this, a cancel that restores nothing could pass
    // on an unchanged panel.
    QCOMPARE(ReadPanelValues(panel), kChanged);

    if (how == "apply") QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    if (how == "cancel") QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    if (how == "escape") QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // The panel is already back with its old parent when the dialog closes, not just when it is
    // destroyed.
    QCOMPARE(panel->parentWidget(), f.module->PropForm());
  }
  QCOMPARE(panel->parentWidget(), f.module->PropForm());
  QCOMPARE(panel->pos(), home);
  QCOMPARE(ReadPanelValues(panel), expected);
}

void TestSettingsDialog::applyIgnoresUnknownNamesAndBadValues() {
  CPanelFixture f;
  const int applied = ApplyPanelValues(f.Panel(), {{"OrlantaEPoziom", "4"},
                                                   {"OrlantaNieMaTakiej", "1"},
                                                   {"OrlantaCkMysz", "tak"},
                                                   {"OrlantaCBSzybkosc", "9"},
                                                   {"OrlantaECzasTreningu", "50"}});
  // Only the 4 and the 50 count: the unknown name, „tak” for a check box and index 9 for the combo
  // box are skipped without stopping the entries after them.
  QCOMPARE(applied, 2);
  CPanelValues expected = kOpening;
  expected["OrlantaEPoziom"] = "4";
  expected["OrlantaECzasTreningu"] = "50";
  QCOMPARE(ReadPanelValues(f.Panel()), expected);
}

QTEST_MAIN(TestSettingsDialog)
#include "host_settings_dialog_test.moc"
