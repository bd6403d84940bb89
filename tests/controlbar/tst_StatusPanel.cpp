// Tests of the control bar's status panel (widths, rows, info modes, texts) and of the pace dialog.
#include <QTest>

#include "ControlPanel.h"
#include "TButton.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TRadioButton.h"

namespace {

// Captions and values alternate, so the label of a row and column (0 or 1) is at index 2 * (row -
// 1) + column: row 3 has indexes 4 and 5, LabelCzasPozostaly and LabelTimeLeft. Index 12 is the
// large level number, which stands alone. The loops below rely on this order.
const char* const kLabelNames[ControlPanel::kStatusLabels] = {
    "LabelNazwa",    "LabelModuleName",  "LabelCzasMiniony", "LabelTimeExpired", "LabelCzasPozostaly",
    "LabelTimeLeft", "LabelPoziomTrudn", "LabelLevel",       "LabelPoprawne",    "LabelCorrect",
    "LabelBledne",   "LabelFailed",      "LabelLevelNumber"};

// A bar across the bottom eighth of a screen of the given size, with layout 10 and the reaction time on.
struct Bar {
  // The screen is the bar's parent and deletes it, so the plain pointer needs no delete.
  QWidget screen;
  ControlPanel* bar;
  Bar(int width, int height, int infoMode) {
    screen.resize(width, height);
    bar = new ControlPanel(&screen, "/nonexistent/vmx_Orlanta.dat");
    bar->SetBounds(0, height - height / 8, width, height / 8);
    // The mode is set before BuildLayout so that the layout is built with it in force; mode 0 must
    // end with no status panel.
    bar->SetInfoMode(infoMode);
    bar->BuildLayout(10, false, true, 40, true, true);
    bar->show();
    // isVisible() is true only while the ancestors are shown too, so the visibility checks depend
    // on this call.
    screen.show();
  }
  TLabel* Label(const char* name) const { return bar->findChild<TLabel*>(name); }
};

// The largest size up to the start size at which the measuring text is no taller than a sixth of the panel.
int ExpectedRowSize(int startSize, int panelHeight) {
  // The size is measured with the fonts of the machine running the test, so it can't be a fixed
  // number. A panel of 80 pixels allows a text height of 80 / 6 = 13; the result is 0 if no size
  // fits.
  int size = startSize;
  while (size > 0) {
    QFont font("Arial");
    font.setPointSize(size);
    if (QFontMetrics(font).height() <= panelHeight / 6) break;
    --size;
  }
  return size;
}

// Runs the pace dialog modally and, once it is up, lets the step act on it.
void AnswerDialogWith(std::function<void(TForm&)> step) {
  ControlPanel::SetDialogRunner([step](TForm& dialog) {
    // Queued, so the step waits for the event loop that ShowModal starts; a direct call would act
    // on a dialog not yet shown. The step has to close the dialog, or ShowModal does not return.
    QMetaObject::invokeMethod(
        &dialog, [&dialog, step] { step(dialog); }, Qt::QueuedConnection);
    dialog.ShowModal();
  });
}

TRadioButton* Radio(TForm& dialog, int pace) {
  return dialog.findChild<TRadioButton*>("RBTempo" + QString::number(pace));
}

}  // namespace

// The layout tests build a Bar and compare its labels with computed positions. The dialog tests
// use a bar without a parent and answer AskSpeed through the replaced dialog runner.
class TestStatusPanel : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and data row. The runner is static and may hold
  // references to a finished test's locals, so it must not outlive that test.
  void cleanup() { ControlPanel::SetDialogRunner({}); }

  void widthByBarWidth_data() {
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("panelWidth");
    // The expected widths are a fifth, a sixth, a seventh and an eighth of the bar, rounded down:
    // 1024 / 6 = 170 and 1280 / 7 = 182.
    QTest::newRow("800") << 800 << 160;
    QTest::newRow("1024") << 1024 << 170;
    QTest::newRow("1280") << 1280 << 182;
    QTest::newRow("1600") << 1600 << 200;
  }
  void widthByBarWidth() {
    QFETCH(int, barWidth);
    QFETCH(int, panelWidth);
    Bar b(barWidth, 768, 2);
    TPanel* panel = b.bar->PanelInfo();
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QString("PanelInfo"));
    QCOMPARE(panel->geometry(), QRect(8, 8, panelWidth, 96 - 16));
    QCOMPARE(panel->Color(), TColor(13740163));
    QCOMPARE(panel->BevelInner(), bvLowered);
    QCOMPARE(panel->BevelOuter(), bvNone);
  }

  void rowsByScreenHeight_data() {
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("firstTop");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("startSize");
    QTest::addColumn<bool>("bold");
    // Bars of 75, 96 and 128 pixels: panels of 59, 80 and 112.
    QTest::newRow("600") << 600 << 75 / 64 << 59 / 7 + 1 << 7 << false;
    QTest::newRow("768") << 768 << 96 / 32 << 80 / 7 + 1 << 8 << false;
    QTest::newRow("1024") << 1024 << 128 / 16 << 16 << 8 << true;
  }
  void rowsByScreenHeight() {
    QFETCH(int, screenHeight);
    QFETCH(int, firstTop);
    QFETCH(int, pitch);
    QFETCH(int, startSize);
    QFETCH(bool, bold);
    Bar b(1024, screenHeight, 2);
    const int P = b.bar->PanelInfo()->Height();
    const int size = ExpectedRowSize(startSize, P);
    for (int row = 1; row <= 6; ++row) {
      const int top = firstTop + pitch * (row - 1);
      for (int column = 0; column < 2; ++column) {
        const TLabel* label = b.Label(kLabelNames[2 * (row - 1) + column]);
        QVERIFY(label);
        QCOMPARE(label->y(), top);
        QCOMPARE(label->FontSize(), size);
        QCOMPARE(label->FontBold(), bold);
        QCOMPARE(label->FontName(), std::string("Arial"));
      }
    }
    QVERIFY(!b.bar->findChild<TLabel*>("LabelTestCzcionki"));
    const TLabel* number = b.Label("LabelLevelNumber");
    QCOMPARE(number->FontSize(), 4 * size);
    QVERIFY(number->FontBold());
    QCOMPARE(number->Alignment(), taCenter);
    QCOMPARE(number->x(), 4);
    QCOMPARE(number->width(), b.bar->PanelInfo()->Width() - 8);
    // The two halves are rounded down separately: a panel of 80 and a label of 33 give 40 - 16 =
    // 24, where (80 - 33) / 2 would give 23.
    QCOMPARE(number->y(), P / 2 - number->height() / 2);
  }

  void valueLabels() {
    Bar b(1024, 768, 2);
    const int panelWidth = b.bar->PanelInfo()->Width();
    const struct {
      const char* name;
      int left;
      TColor color;
    } rows[] = {{"LabelModuleName", 60, clBlue}, {"LabelTimeExpired", 100, clBlue}, {"LabelTimeLeft", 100, clBlue},
                {"LabelLevel", 136, clBlue},     {"LabelCorrect", 136, clGreen},    {"LabelFailed", 136, clRed}};
    for (const auto& row : rows) {
      const TLabel* value = b.Label(row.name);
      QCOMPARE(value->x(), row.left);
      // The label ends 2 pixels before the panel's right edge: with a panel of 170 and a left of
      // 60 it is 108 wide.
      QCOMPARE(value->width(), panelWidth - row.left - 2);
      QCOMPARE(value->FontColor(), row.color);
      QVERIFY(!value->AutoSize());
    }
    QCOMPARE(b.Label("LabelLevelNumber")->FontColor(), clBlue);
    QCOMPARE(b.Label("LabelNazwa")->Caption(), std::string("Modu\xB3:"));
    // The literal is split because d is a hex digit and would be read as part of the \xEA escape.
    QCOMPARE(b.Label("LabelBledne")->Caption(), std::string("Odp. b\xB3\xEA"
                                                            "dne:"));
    QCOMPARE(b.Label("LabelNazwa")->x(), 8);
  }

  void infoModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("rowsVisible");
    QTest::addColumn<bool>("numberVisible");
    QTest::newRow("brak") << 0 << false << false << false;
    QTest::newRow("poziom") << 1 << true << false << true;
    QTest::newRow("wszystko") << 2 << true << true << false;
    QTest::newRow("-1 as poziom") << -1 << true << false << true;
  }
  void infoModes() {
    QFETCH(int, mode);
    QFETCH(bool, panel);
    QFETCH(bool, rowsVisible);
    QFETCH(bool, numberVisible);
    Bar b(1024, 768, mode);
    QCOMPARE(b.bar->InfoMode(), mode == -1 ? 1 : mode);
    QCOMPARE(b.bar->StatusPanelOn(), panel);
    QCOMPARE(b.bar->PanelInfo() != nullptr, panel);
    // The texts are set before the check for a panel, so mode 0 also calls SetStatusText with no
    // labels to write to.
    for (int row = 1; row <= 7; ++row) b.bar->SetStatusText(row, "R" + std::to_string(row));
    // Rows 0 and 8 lie outside 1 to 7 and must be ignored; a stray "x" would fail the caption
    // check at the end.
    b.bar->SetStatusText(0, "x");
    b.bar->SetStatusText(8, "x");
    if (!panel) {
      QVERIFY(b.bar->findChildren<TLabel*>().isEmpty());
      return;
    }
    for (int i = 0; i < 12; ++i) QCOMPARE(b.Label(kLabelNames[i])->isVisible(), rowsVisible);
    QCOMPARE(b.Label("LabelLevelNumber")->isVisible(), numberVisible);
    const char* values[7] = {"LabelModuleName", "LabelTimeExpired", "LabelTimeLeft",   "LabelLevel",
                             "LabelCorrect",    "LabelFailed",      "LabelLevelNumber"};
    // This also covers the labels the mode hides, so a hidden row must still take its new text.
    for (int row = 1; row <= 7; ++row) QCOMPARE(b.Label(values[row - 1])->Caption(), "R" + std::to_string(row));
  }

  void applyInfoModeNeedsEveryLabel() {
    Bar b(1024, 768, 2);
    b.bar->ApplyInfoMode(7);  // an unknown mode changes nothing
    QVERIFY(b.Label("LabelNazwa")->isVisible());
    // From here on nothing is compared: the test passes if the calls return normally with one
    // label gone and the bar cleared.
    delete b.Label("LabelFailed");
    b.bar->ClearBar();
    b.bar->ApplyInfoMode(1);
    b.bar->SetStatusText(6, "x");
  }

  void paceDialogLayout() {
    ControlPanel bar(nullptr, "/nonexistent");
    AnswerDialogWith([](TForm& dialog) {
      QCOMPARE(dialog.size(), QSize(200, 185));
      QCOMPARE(dialog.Caption(), std::string("Przyspieszenie"));
      QCOMPARE(dialog.BorderStyle(), bsDialog);
      auto* group = dialog.findChild<TGroupBox*>();
      QCOMPARE(group->geometry(), QRect(8, 28, 176, 85));
      QCOMPARE(group->Caption(), std::string("Tempo"));
      for (int pace = 1; pace <= 3; ++pace) {
        QCOMPARE(Radio(dialog, pace)->parentWidget(), group);
        QCOMPARE(Radio(dialog, pace)->pos(), QPoint(28, 18 + 20 * (pace - 1)));
        // The whole caption shows, inside the group's frame.
        QVERIFY(Radio(dialog, pace)->width() >= Radio(dialog, pace)->sizeHint().width());
        // right() is x + width - 1, so in a group 176 wide it may be 174 at most.
        QVERIFY(Radio(dialog, pace)->geometry().right() < group->width() - 1);
      }
      QCOMPARE(Radio(dialog, 1)->Caption(), std::string("wolne (domy\x9Clne)"));
      auto* ok = dialog.findChild<TButton*>();
      QCOMPARE(ok->geometry(), QRect(100, 120, 82, 30));
      QVERIFY(ok->Default());
      ok->click();
    });
    QCOMPARE(bar.AskSpeed(nullptr, 1), 1);
  }

  void paceDialogAnswers_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("tick");  // 0: tick nothing
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("result");
    QTest::newRow("pace 2, OK") << 2 << 0 << false << 2 << 2;
    // The ticked pace counts even when the dialog is closed without OK.
    QTest::newRow("pace 2, faster, close box") << 2 << 3 << true << 2 << 3;
    QTest::newRow("pace 2, close box") << 2 << 0 << true << 2 << 2;
    QTest::newRow("pace 0, nothing ticked") << 0 << 0 << false << 0 << 0;
    QTest::newRow("pace 0, close box") << 0 << 0 << true << 0 << 0;
    // With no button for pace 5 the dialog opens with nothing ticked, and the user's choice
    // replaces the odd value.
    QTest::newRow("pace 5 ticks none, user slow") << 5 << 1 << false << 0 << 1;
  }
  void paceDialogAnswers() {
    QFETCH(int, current);
    QFETCH(int, tick);
    QFETCH(bool, closeBox);
    QFETCH(int, ticked);
    QFETCH(int, result);
    ControlPanel bar(nullptr, "/nonexistent");
    // Stays -1 if the step never runs, which is told apart from 0, a dialog opened with nothing
    // ticked.
    int tickedAtOpen = -1;
    AnswerDialogWith([&](TForm& dialog) {
      tickedAtOpen = 0;
      for (int pace = 1; pace <= 3; ++pace) {
        if (Radio(dialog, pace)->Checked()) tickedAtOpen = pace;
      }
      if (tick) QTest::mouseClick(Radio(dialog, tick), Qt::LeftButton);
      if (closeBox) {
        dialog.close();
      } else {
        dialog.findChild<TButton*>()->click();
      }
    });
    QCOMPARE(bar.AskSpeed(nullptr, current), result);
    QCOMPARE(tickedAtOpen, ticked);
  }
};

QTEST_MAIN(TestStatusPanel)
#include "tst_StatusPanel.moc"
