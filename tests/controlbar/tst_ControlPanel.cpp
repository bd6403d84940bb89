// Tests of ControlPanel: layout 10, messages, restoring, press feedback, caption colours, painting and clock rules.
#include <QTest>

#include "CClock.h"
#include "ControlPanel.h"
#include "TImage.h"
#include "TLabel.h"
#include "TestContainer.h"

namespace {

// A screen-sized parent with the bar across its bottom eighth, as the exercise screen builds it.
struct Bar {
  QWidget screen;
  // Owned by screen, its parent, which deletes it when the Bar goes out of scope.
  ControlPanel* bar;
  Bar(const std::string& path, int width, int height, bool reactionTime, int infoMode = 1) {
    screen.resize(width, height);
    bar = new ControlPanel(&screen, path);
    // The bounds are set before BuildLayout because the rectangles of the controls are derived
    // from the bar's size. For 1024 x 768 the bar is 96 high and starts at y = 672.
    bar->SetBounds(0, height - height / 8, width, height / 8);
    bar->hide();
    bar->SetInfoMode(infoMode);
    bar->BuildLayout(10, false, reactionTime, reactionTime ? 40 : 30, true, true);
    bar->SetButtonFontColors(255);
    bar->SetButtonColor(clWhite);
    bar->SetButtonBorderWidth(3);
    bar->show();
    // QWidget::isVisible() is true only when the ancestors are shown too, so without this the
    // visibility checks in the tests would fail.
    screen.show();
  }
};

// A missing control gives an empty QRect, so a table row can expect absence by listing QRect().
QRect RectOf(const QWidget* w) { return w ? w->geometry() : QRect(); }

// The position in the list is the button's kind as ControlPanel::Button takes it. The empty entry
// keeps the later names on their numbers, so PDalej is 4; a name not in the list gives -1.
int kindOf(const QString& name) {
  const QStringList names{"PDobrze", "PZle", "PMinalCzas", "", "PDalej", "PTak", "PNie", "PGotowe", "PNext"};
  return static_cast<int>(names.indexOf(name));
}

}  // namespace

// The tests share one container of clock frames, written by initTestCase, and each builds its own
// bar, so hidden controls, tags and colours never carry over. Most go through Bar, which gives a
// shown bar with layout 10; tests of other sizes or layouts build a ControlPanel directly.
class TestControlPanel : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::string path_;

 private slots:
  void initTestCase() { path_ = testcontainer::WriteClockContainer(dir_.filePath("bar.dat")); }

  void construction() {
    ControlPanel bar(nullptr, path_);
    QCOMPARE(bar.Container().Status(), 0);
    QCOMPARE(bar.Color(), TColor(13871749));
    QCOMPARE(bar.BevelInner(), bvRaised);
    QCOMPARE(bar.BevelOuter(), bvSpace);
    QCOMPARE(bar.InfoMode(), 1);
    QVERIFY(bar.StatusPanelOn());
    // The search is recursive, so this also shows that the constructor makes no controls at any
    // depth; they come with BuildLayout.
    QVERIFY(bar.findChildren<QWidget*>().isEmpty());
  }

  void layoutTenOnATenTwentyFourBar_data() {
    QTest::addColumn<bool>("reactionTime");
    QTest::newRow("with clock") << true;
    QTest::newRow("without clock") << false;
  }
  // The wide button and the pair beside it share their top and bottom: 6 + 86 = 92, and 6 + 40 + 6
  // + 40 = 92. The pair starts one gap of 10 after the wide button, at 439 + 146 + 10 = 595.
  void layoutTenOnATenTwentyFourBar() {
    QFETCH(bool, reactionTime);
    Bar b(path_, 1024, 768, reactionTime);
    QCOMPARE(b.bar->size(), QSize(1024, 96));
    QCOMPARE(RectOf(b.bar->Button(ControlPanel::kGotowe)), QRect(439, 6, 146, 86));
    QCOMPARE(RectOf(b.bar->Button(ControlPanel::kTak)), QRect(595, 6, 128, 40));
    QCOMPARE(RectOf(b.bar->Button(ControlPanel::kNie)), QRect(595, 52, 128, 40));
    QCOMPARE(RectOf(b.bar->PanelInfo()), QRect(8, 8, 170, 80));
    QCOMPARE(b.bar->SplitPercent(), reactionTime ? 40 : 30);
    if (reactionTime) {
      QCOMPARE(RectOf(b.bar->Clock()), QRect(911, 5, 88, 88));
    } else {
      QVERIFY(!b.bar->Clock());
      // Searching the children as well as asking Clock() would catch a clock that was created but
      // not returned.
      QVERIFY(b.bar->findChildren<CClock*>().isEmpty());
    }
    QVERIFY(!b.bar->SpeakerIcon());
    for (int kind : {ControlPanel::kDobrze, ControlPanel::kZle, ControlPanel::kMinalCzas, ControlPanel::kDalej,
                     ControlPanel::kNext}) {
      QVERIFY(!b.bar->Button(kind));
    }
  }

  // m is the single-precision 0.06, just below 0.06: a bar 100 high still has a top margin of 5.
  void marginIsSinglePrecision() {
    QWidget screen;
    screen.resize(1024, 800);
    auto* bar = new ControlPanel(&screen, path_);
    bar->SetBounds(0, 700, 1024, 100);
    bar->BuildLayout(10, false, true, 40, true, true);
    // 0.06f x 100 is about 5.99999987, which truncates to 5. Rounded to single precision before
    // truncating, it would become 6 and move the clock down a pixel.
    QCOMPARE(bar->Clock()->y(), 5);
  }

  // All three captions grow together until one caption and its full stop reaches W/8 or the button height.
  void buttonFontsFitTogether() {
    Bar b(path_, 1024, 768, true);
    const int size = b.bar->Button(ControlPanel::kTak)->CanvasFont().pointSize();
    QVERIFY(size > 8);
    for (int kind : {ControlPanel::kTak, ControlPanel::kNie, ControlPanel::kGotowe}) {
      const ControlButton* button = b.bar->Button(kind);
      QVERIFY(button->CanvasFont().bold());
      QCOMPARE(button->CanvasFont().family(), QString("Arial"));
      QVERIFY(std::abs(button->CanvasFont().pointSize() - size) <= 1);
      // The fitted size lives in the canvas font only; the button's own FontSize property stays at
      // 1.
      QCOMPARE(button->FontSize(), 1);
    }
    // The stop came from the first caption to reach a limit, one point below where it would pass it.
    QFont bigger = b.bar->Button(ControlPanel::kGotowe)->CanvasFont();
    const QFontMetrics at(bigger);
    QVERIFY(at.horizontalAdvance("GOTOWE.") >= 128 || at.height() >= 40 ||
            QFontMetrics(b.bar->Button(ControlPanel::kTak)->CanvasFont()).height() >= 40);
  }

  // The three known names have fixed colours whatever the argument: green for PTak, red for PNie
  // and blue for PGotowe, as TColor holds red in its lowest byte. The argument reaches only a
  // button with another name, which the rename to PInny brings about; the renamed button is still
  // found under kTak.
  void captionColoursByName() {
    Bar b(path_, 1024, 768, true);
    b.bar->SetButtonFontColors(255);
    QCOMPARE(b.bar->Button(ControlPanel::kTak)->CanvasFontColor(), TColor(32768));
    QCOMPARE(b.bar->Button(ControlPanel::kNie)->CanvasFontColor(), TColor(255));
    QCOMPARE(b.bar->Button(ControlPanel::kGotowe)->CanvasFontColor(), TColor(16711680));
    QCOMPARE(b.bar->Button(ControlPanel::kGotowe)->FontColor(), TColor(16711680));
    b.bar->Button(ControlPanel::kTak)->SetName("PInny");
    b.bar->SetButtonFontColors(0x123456);
    QCOMPARE(b.bar->Button(ControlPanel::kTak)->CanvasFontColor(), TColor(0x123456));
  }

  void pressFeedbackTurnsYellowThenWhite() {
    Bar b(path_, 1024, 768, true);
    ControlButton* tak = b.bar->Button(ControlPanel::kTak);
    // The button starts in a colour that is neither white nor yellow, so the test can tell that a
    // release sets white instead of bringing back the colour from before the press.
    tak->SetColor(0x0000FF);
    int clicks = 0;
    // SetHandler returns the button it attached to. The handler adds 1 only when the sender is
    // that button, so the final count checks the sender as well as the number of calls.
    QCOMPARE(b.bar->SetHandler(ControlPanel::kTak, [&](QObject* sender) { clicks += sender == tak; }), tak);
    QTest::mousePress(tak, Qt::LeftButton);
    QCOMPARE(tak->Color(), clYellow);
    QCOMPARE(b.bar->Button(ControlPanel::kNie)->Color(), clWhite);
    QTest::mouseRelease(tak, Qt::LeftButton);
    QCOMPARE(tak->Color(), clWhite);
    QCOMPARE(clicks, 1);
  }

  // Both feedback functions are static and take any QObject, so they have to cope with a sender
  // that is no ControlButton and with a null one. There is nothing to compare; the test passes by
  // running to the end.
  void feedbackIgnoresOtherSenders() {
    QObject stranger;
    ControlButton::MouseDownFeedback(&stranger, mbLeft, {}, 0, 0);
    ControlButton::MouseUpFeedback(nullptr, mbLeft, {}, 0, 0);
  }

  // The result is null for a kind that layout 10 does not make, for the speaker and for a number
  // that is no kind at all.
  void setHandlerForAbsentKinds() {
    Bar b(path_, 1024, 768, true);
    QVERIFY(!b.bar->SetHandler(ControlPanel::kDalej, [](QObject*) {}));
    QVERIFY(!b.bar->SetHandler(ControlPanel::kSpeaker, [](QObject*) {}));
    QVERIFY(!b.bar->SetHandler(42, [](QObject*) {}));
  }

  void messageFourThenRestoreWithoutAll() {
    Bar b(path_, 1024, 768, true);
    // Hidden on purpose before the message, so that the two RestoreBar calls below can be told
    // apart: false leaves this button hidden, true brings it back and resets its tag to 0.
    b.bar->ShowButton(false, "PNie");
    b.bar->ShowBarMessage(4);
    TLabel* message = b.bar->MessageLabel();
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->Caption(), std::string("PRAWID\xA3OWE WYKONANIE"));
    QCOMPARE(message->FontColor(), clBlack);
    QVERIFY(message->FontBold());
    QCOMPARE(message->x(), (1024 - message->width()) / 2);
    QCOMPARE(message->y(), (96 - message->height()) / 2);
    // Only direct children are checked because isHidden() reports a widget's own flag: the labels
    // inside a hidden info panel are not hidden themselves.
    for (QWidget* child : b.bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child != message) QVERIFY2(child->isHidden(), qPrintable(child->objectName()));
    }
    // The size is the one at which "PROSZĘ POPRAWIĆ" fits: one point more would reach a limit.
    QFont font = message->font();
    // The size is fitted to this fixed text and not to the caption on show, so every message kind
    // comes out at the same size.
    const QString fitted = FromCp1250("PROSZ\xCA POPRAWI\xC6");
    QFontMetrics now(font);
    QVERIFY(now.horizontalAdvance(fitted) < 593 && now.height() < 55);
    font.setPointSize(font.pointSize() + 1);
    QFontMetrics next(font);
    // One more point must break at least one limit, which proves that the fitted size is the
    // largest possible and not just one that fits.
    QVERIFY(next.horizontalAdvance(fitted) >= 593 || next.height() >= 55);

    b.bar->RestoreBar(false);
    QVERIFY(!b.bar->MessageLabel());
    // The search would still find a label that was merely hidden or waiting for deleteLater, so
    // RestoreBar has to delete it at once.
    QVERIFY(b.bar->findChildren<TLabel*>(Qt::FindDirectChildrenOnly).isEmpty());
    QVERIFY(b.bar->Button(ControlPanel::kTak)->isVisible());
    QVERIFY(b.bar->Button(ControlPanel::kGotowe)->isVisible());
    QVERIFY(b.bar->Clock()->isVisible());
    QVERIFY(b.bar->PanelInfo()->isVisible());
    QVERIFY(b.bar->Button(ControlPanel::kNie)->isHidden());
    b.bar->RestoreBar(true);
    QVERIFY(b.bar->Button(ControlPanel::kNie)->isVisible());
    QCOMPARE(b.bar->Button(ControlPanel::kNie)->Tag(), 0);
  }

  // Kinds 0 to 3 have a text and a colour. Kind 5 and unknown kinds take a blank caption and a
  // label that stays invisible, yet the buttons are hidden all the same, which leaves an empty
  // bar.
  void messageKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("color");
    QTest::addColumn<bool>("visible");
    QTest::newRow("0") << 0 << "DOBRZE" << 32768u << true;
    QTest::newRow("1") << 1 << "\u0179LE" << 255u << true;
    QTest::newRow("2") << 2 << "MIN\u0104\u0141 CZAS" << 0u << true;
    QTest::newRow("3") << 3 << "PROSZ\u0118 POPRAWI\u0106" << 0u << true;
    QTest::newRow("5 blank") << 5 << " " << 0u << false;
    QTest::newRow("unknown blank") << 9 << " " << 0u << false;
  }
  void messageKinds() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(uint, color);
    QFETCH(bool, visible);
    Bar b(path_, 1024, 768, true);
    // Message 3 comes first to supply the reference font size, and also to make sure that a second
    // message replaces the label instead of adding another.
    b.bar->ShowBarMessage(3);
    const int fittedSize = b.bar->MessageLabel()->FontSize();
    b.bar->ShowBarMessage(kind);
    QCOMPARE(b.bar->findChildren<TLabel*>(Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(FromCp1250(b.bar->MessageLabel()->Caption()), text);
    QCOMPARE(b.bar->MessageLabel()->FontColor(), TColor(color));
    QCOMPARE(b.bar->MessageLabel()->FontSize(), fittedSize);
    QCOMPARE(b.bar->MessageLabel()->isVisible(), visible);
    QVERIFY(b.bar->Button(ControlPanel::kGotowe)->isHidden());
  }

  // Tag 1 marks a clock hidden on purpose. RestoreBar(false) respects the mark, ShowClock clears
  // it, and RestoreBar(true) shows the clock in spite of it.
  void clockTagRules() {
    Bar b(path_, 1024, 768, true);
    b.bar->HideClock();
    QCOMPARE(b.bar->Clock()->Tag(), 1);
    b.bar->RestoreBar(false);
    QVERIFY(b.bar->Clock()->isHidden());
    b.bar->ShowClock();
    QVERIFY(b.bar->Clock()->isVisible());
    QCOMPARE(b.bar->Clock()->Tag(), 0);
    b.bar->HideClock();
    b.bar->RestoreBar(true);
    QVERIFY(b.bar->Clock()->isVisible());
    b.bar->SetClockPosition(0.5f);
    QCOMPARE(b.bar->Clock()->State(), 30);
  }

  // The clock calls must accept a bar built without reaction time, where Clock() is null.
  void withoutClockTheClockCallsDoNothing() {
    Bar b(path_, 1024, 768, false);
    b.bar->HideClock();
    b.bar->ShowClock();
    b.bar->SetClockPosition(0.2f);
    QVERIFY(!b.bar->Clock());
  }

  // A split of 3 is raised to the lower limit of 10. Layout 15 is past the last one, 14: building
  // it removes the controls of the layout before it and makes none of its own.
  void splitBelowTenCountsAsTen() {
    ControlPanel bar(nullptr, path_);
    bar.resize(1024, 96);
    bar.BuildLayout(10, false, true, 3, false, false);
    QCOMPARE(bar.SplitPercent(), 10);
    QVERIFY(bar.Button(ControlPanel::kGotowe));
    bar.BuildLayout(15, false, true, 40, false, false);
    QVERIFY(bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
  }

  void cursorReachesEveryChild() {
    Bar b(path_, 1024, 768, true);
    b.bar->SetBarCursor(Qt::BlankCursor);
    QCOMPARE(b.bar->cursor().shape(), Qt::BlankCursor);
    // QWidget::cursor() falls back to the parent's cursor when a child has none of its own, so a
    // child passes whether the cursor was set on it or inherited.
    for (QWidget* child : b.bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QCOMPARE(child->cursor().shape(), Qt::BlankCursor);
  }

  // Face inside three pixels, the bar around it, the frame of the frame width on the edge, the caption centred.
  void buttonPainting() {
    Bar b(path_, 1024, 768, true);
    b.bar->RestoreBar(true);
    ControlButton* gotowe = b.bar->Button(ControlPanel::kGotowe);
    gotowe->SetFrameWidth(1);
    // Grabbing from the bar, not from the button, includes the bar's own background where the
    // button leaves it uncovered. Pixel (0, 0) of the image is the button's top left corner.
    const QImage image = b.bar->grab(gotowe->geometry()).toImage();
    QCOMPARE(QColor(image.pixel(0, 40)), QColor(Qt::black));    // frame
    QCOMPARE(QColor(image.pixel(1, 40)), ToQColor(13871749));   // bar shows through
    QCOMPARE(QColor(image.pixel(3, 40)), QColor(Qt::white));    // face
    // The button is 146 x 86 and its border 3, so the face runs from 3 to 146 - 1 - 3 = 142 across
    // and to 86 - 1 - 3 = 82 down.
    QCOMPARE(QColor(image.pixel(142, 82)), QColor(Qt::white));  // last face pixel
    QCOMPARE(QColor(image.pixel(143, 82)), ToQColor(13871749));
    gotowe->SetFrameWidth(3);
    const QImage framed = b.bar->grab(gotowe->geometry()).toImage();
    // A frame of width 3 fills the whole border: pixels 0 to 2 at the left and 143 to 145 at the
    // right.
    for (int x : {0, 1, 2, 143, 144, 145})
      QVERIFY2(QColor(framed.pixel(x, 40)) == QColor(Qt::black), qPrintable(QString::number(x)));
    QCOMPARE(QColor(framed.pixel(3, 40)), QColor(Qt::white));
    // The start values lie outside the image on opposite sides, so a row without any blue pixel
    // fails the check that blueRight is greater than blueLeft.
    int blueLeft = 146, blueRight = -1;
    for (int x = 0; x < 146; ++x) {
      // Row 43 is the middle of the 86 pixel height. Blue above 200 rules out the black frame and
      // red below 100 rules out the white face, which leaves the caption. Its middle may be up to
      // 3 pixels off 146 / 2 = 73, as glyphs are not symmetric.
      if (QColor(framed.pixel(x, 43)).blue() > 200 && QColor(framed.pixel(x, 43)).red() < 100) {
        blueLeft = std::min(blueLeft, x);
        blueRight = std::max(blueRight, x);
      }
    }
    QVERIFY(blueRight > blueLeft);
    QVERIFY(std::abs((blueLeft + blueRight) / 2 - 73) <= 3);
  }

  // Each layout is listed with its buttons in the order they are made, and each runs with and
  // without the speaker. The feedback column says whether a press turns the button yellow.
  void layoutFamily_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("speaker");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("feedback");
    const QStringList tnG{"PTak", "PNie", "PGotowe"}, dzm{"PDobrze", "PZle", "PMinalCzas"};
    const struct {
      int layout;
      QStringList names;
      bool withNext, feedback;
    } rows[] = {
        {0, tnG, false, false},
        {1, tnG, false, false},
        {2, {"PDalej"}, false, true},
        {3, {"PDalej"}, false, false},
        {4, {"PDalej", "PMinalCzas"}, false, false},
        {5, dzm, false, false},
        {6, dzm, false, false},
        {7, dzm, false, false},
        {8, dzm, true, false},
        {9, {"PDalej"}, true, false},
        {10, {"PGotowe", "PTak", "PNie"}, false, true},
        {11, {"PMinalCzas", "PDobrze", "PZle"}, false, true},
        {12, {"PDalej"}, true, true},
        {13, {"PMinalCzas", "PDobrze", "PZle"}, true, true},
        {14, {"PDalej", "PMinalCzas"}, false, true},
    };
    for (const auto& r : rows) {
      for (bool speaker : {false, true}) {
        QStringList names = r.names;
        // PNext appears only in layouts 8, 9, 12 and 13, and there only together with the speaker:
        // layout 9 makes PDalej alone without it, and PDalej then PNext with it.
        if (r.withNext && speaker) names << "PNext";
        QTest::addRow("%d%s", r.layout, speaker ? " with speaker" : "") << r.layout << speaker << names << r.feedback;
      }
    }
  }
  // Every layout makes its buttons in order, inside the bar and clear of each other, the icons and the status panel.
  void layoutFamily() {
    QFETCH(int, layout);
    QFETCH(bool, speaker);
    QFETCH(QStringList, names);
    QFETCH(bool, feedback);
    for (int width : {800, 1024, 1280}) {
      QWidget screen;
      screen.resize(width, width * 3 / 4);
      auto* bar = new ControlPanel(&screen, path_);
      // Three thirty-seconds of the width is an eighth of a 4:3 screen's height: 75, 96 and 120
      // for the three widths.
      bar->SetBounds(0, 0, width, width * 3 / 32);
      bar->SetInfoMode(2);
      bar->BuildLayout(layout, speaker, true, 40, true, true);
      QStringList made;
      // findChildren returns direct children in the order they were added to the parent, so
      // comparing the collected names with the table also checks the order of creation.
      for (ControlButton* button : bar->findChildren<ControlButton*>(Qt::FindDirectChildrenOnly)) {
        made << button->objectName();
        QCOMPARE(bar->Button(kindOf(button->objectName())), button);
        QVERIFY(button->CanvasFont().pointSize() > 4);
        QTest::mousePress(button, Qt::LeftButton);
        // Without feedback a pressed button keeps 65280, the colour it has after BuildLayout;
        // nothing in this test sets another.
        QCOMPARE(button->Color(), feedback ? clYellow : TColor(65280));
        QTest::mouseRelease(button, Qt::LeftButton);
      }
      QCOMPARE(made, names);
      QCOMPARE(bar->SpeakerIcon() != nullptr, speaker);
      QVERIFY(bar->Clock());
      if (speaker) QVERIFY(!bar->SpeakerIcon()->Picture().isNull());
      const QList<QWidget*> parts = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (QWidget* part : parts) {
        QVERIFY2(bar->rect().contains(part->geometry()), qPrintable(part->objectName()));
        // The pairwise check covers buttons, icons and the status panel alike. Rectangles that
        // merely touch do not intersect, so parts may stand edge to edge.
        for (QWidget* other : parts) {
          if (other != part)
            QVERIFY2(!part->geometry().intersects(other->geometry()),
                     qPrintable(part->objectName() + " / " + other->objectName()));
        }
      }
      if (names.contains("PNext")) {
        // Layouts 12 and 13 carry the short caption, while 8 and 9 carry the longer one with a
        // second word.
        const char* expected = layout >= 12 ? "NAST\xCAPNE" : "NAST\xCAPNE ZDANIE";
        QCOMPARE(bar->Button(ControlPanel::kNext)->Caption(), std::string(expected));
      }
      delete bar;
    }
  }

  // Two narrow buttons, W/8 wide and W/100 apart, centred, over a wide one spanning both; the rows share the height
  // between the H/16 margins at an equal pitch, each button H/32 short of it. With the icons above, they take the
  // first of three rows, each as high as a button and centred over its button; otherwise they stand at the right.
  // 1024 x 96: gap 10, narrow 128, left 512 - 266/2 = 379, margin 6; two rows: pitch 84/2 = 42, height 39;
  // three rows: pitch 84/3 = 28, height 25, icons 25 x 25 at 379 + 103/2 = 430 and 517 + 51 = 568.
  // 1280 x 120: gap 12, narrow 160, left 640 - 332/2 = 474, margin 7; two rows: pitch 106/2 = 53, height 50;
  // three rows: pitch 106/3 = 35, height 32, icons at 474 + 64 = 538 and 646 + 64 = 710. At the right, 1280 x 120
  // with p = 40: R = 512, x = 1249, y0 = 7, h0 = 109 < q = 209.8, so the clock is 109 x 109 at 1140.
  void pairOverWideGeometry_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("speaker");
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");
    QTest::addColumn<QRect>("wide");
    QTest::addColumn<QRect>("clock");
    QTest::addColumn<QRect>("icon");
    const QSize small(1024, 96), large(1280, 120);
    // Layouts 0 and 5 place everything alike and differ only in which buttons they use. They keep
    // two rows even with a speaker, which goes to the left of the clock at the right end.
    for (int layout : {0, 5}) {
      QTest::addRow("%d at 1024", layout)
          << layout << small << false << QRect(379, 6, 128, 39) << QRect(517, 6, 128, 39) << QRect(379, 48, 266, 39)
          << QRect(911, 5, 88, 88) << QRect();
      QTest::addRow("%d at 1024 with speaker", layout)
          << layout << small << true << QRect(379, 6, 128, 39) << QRect(517, 6, 128, 39) << QRect(379, 48, 266, 39)
          << QRect(911, 5, 88, 88) << QRect(810, 5, 88, 88);
      QTest::addRow("%d at 1280", layout)
          << layout << large << false << QRect(474, 7, 160, 50) << QRect(646, 7, 160, 50) << QRect(474, 60, 332, 50)
          << QRect(1140, 7, 109, 109) << QRect();
    }
    // With a speaker, layouts 1 and 6 move both icons into a row of their own above the buttons,
    // so the rows are lower: at 1024 they start at 6, 34 and 62, a pitch of 28.
    for (int layout : {1, 6}) {
      QTest::addRow("%d at 1024 with speaker", layout)
          << layout << small << true << QRect(379, 34, 128, 25) << QRect(517, 34, 128, 25) << QRect(379, 62, 266, 25)
          << QRect(568, 6, 25, 25) << QRect(430, 6, 25, 25);
      QTest::addRow("%d at 1280 with speaker", layout)
          << layout << large << true << QRect(474, 42, 160, 32) << QRect(646, 42, 160, 32) << QRect(474, 77, 332, 32)
          << QRect(710, 7, 32, 32) << QRect(538, 7, 32, 32);
    }
  }
  void pairOverWideGeometry() {
    QFETCH(int, layout);
    QFETCH(QSize, size);
    QFETCH(bool, speaker);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    QFETCH(QRect, wide);
    QFETCH(QRect, clock);
    QFETCH(QRect, icon);
    QWidget screen;
    screen.resize(size.width(), size.height() * 8);
    auto* bar = new ControlPanel(&screen, path_);
    bar->SetBounds(0, size.height() * 7, size.width(), size.height());
    bar->BuildLayout(layout, speaker, true, 40, true, true);
    // Layouts 0 and 1 hold the PTak, PNie and PGotowe set; 5 and 6 put PDobrze, PZle and
    // PMinalCzas in the same three places.
    const bool answers = layout == 0 || layout == 1;
    QCOMPARE(RectOf(bar->Button(answers ? ControlPanel::kTak : ControlPanel::kDobrze)), left);
    QCOMPARE(RectOf(bar->Button(answers ? ControlPanel::kNie : ControlPanel::kZle)), right);
    QCOMPARE(RectOf(bar->Button(answers ? ControlPanel::kGotowe : ControlPanel::kMinalCzas)), wide);
    QCOMPARE(RectOf(bar->Clock()), clock);
    QCOMPARE(RectOf(bar->SpeakerIcon()), icon);
  }

  void speakerIconAndClockAtTheRight() {
    QWidget screen;
    screen.resize(1024, 768);
    auto* bar = new ControlPanel(&screen, path_);
    bar->SetBounds(0, 672, 1024, 96);
    bar->BuildLayout(10, true, true, 40, true, true);
    // n = 3: q = (384 - 2 m 409) / 3 = 111.6 > 88, so s = 88; the speaker stands one margin step left of the clock.
    QCOMPARE(RectOf(bar->Clock()), QRect(911, 5, 88, 88));
    QCOMPARE(RectOf(bar->SpeakerIcon()), QRect(898 - 88, 5, 88, 88));
    int clicks = 0;
    // The null result does not mean failure here: the speaker is no ControlButton to return, but
    // the handler is attached, as the click below shows.
    QVERIFY(!bar->SetHandler(ControlPanel::kSpeaker, [&](QObject*) { ++clicks; }));
    QTest::mouseClick(bar->SpeakerIcon(), Qt::LeftButton);
    QCOMPARE(clicks, 1);
  }

  // ClearBar must delete the controls at once and also reset the pointers, so that the getters
  // return null and not the address of a deleted widget.
  void clearBarForgetsEverything() {
    Bar b(path_, 1024, 768, true);
    b.bar->ClearBar();
    QVERIFY(!b.bar->Clock() && !b.bar->PanelInfo() && !b.bar->Button(ControlPanel::kTak));
    QVERIFY(!b.bar->StatusLabel(12));
    QVERIFY(b.bar->findChildren<QWidget*>().isEmpty());
  }
};

QTEST_MAIN(TestControlPanel)
#include "tst_ControlPanel.moc"
