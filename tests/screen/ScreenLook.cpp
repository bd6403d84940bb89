// A driver that runs one scripted training on the real display and saves a picture of every phase a patient sees.
// Usage: screen_look <container> <output folder>; run under Xvfb (DISPLAY) or offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "ScreenTestSupport.h"
#include "TPanel.h"

using namespace screentest;
using namespace screen_rules;

namespace {

class Script {
 public:
  Script(TOrlantaMainForm& form, Environment& env, QString folder)
      : form_(form), env_(env), folder_(std::move(folder)) {}

  void Run() {
    Shot("01_instruction");
    Tick(6);
    Shot("02_task");
    Select(1);
    Shot("03_cursor_moved");
    Confirm(Correct());
    Tick(2);
    Shot("04_correct");
    Tick(5);
    Confirm(Wrong());
    Tick(2);
    Shot("05_wrong");
    Tick(4);
    Shot("06_correction");
    Tick(2);
    Shot("07_answering_again");
    Confirm(Wrong());
    Tick(2 + 4 + 1);
    Shot("08_correct_answer_shown");
    Tick(11 + 1);
    env_.Advance(61);
    Tick();
    for (int step = 0; step < 25; ++step) form_.TimerOpoznienieTimer();
    Shot("09_timeout");
    for (int step = 0; step < 26; ++step) form_.TimerOpoznienieTimer();
    Tick(3 + 1);
    Shot("10_timeout_correct_answer");
    Tick(11 + 1);
    form_.FormKeyDown(vkPause, {});
    Tick(3);
    Shot("11_pause");
    form_.FormKeyDown(vkPause, {});
    for (int task = 0; task < 40 && Phase() != kLevelMessage; ++task) {
      Confirm(Correct());
      Tick(2 + 4 + 1);
    }
    if (Phase() == kLevelMessage) Shot("12_level_message");
    Tick(8);
    form_.FormKeyDown(vkEscape, {});
    Shot("13_end");
    form_.FormKeyDown(vkEscape, {});
  }

 private:
  int Phase() { return form_.Engine().Cwiczenie().phase; }
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      env_.Advance(1);
      form_.TimerSecTimer();
    }
  }
  int Correct() {
    const CCwiczenie& task = form_.Engine().Cwiczenie();
    for (int k = 0; k < task.optionCount; ++k)
      if (SameAnswer(form_.AnswerLabel(k)->Caption(), task.category)) return k;
    return 0;
  }
  int Wrong() { return Correct() == 0 ? 1 : 0; }
  void Select(int column) { form_.SelectAnswer(2, column); }
  void Confirm(int column) {
    Select(column);
    form_.ConfirmAnswer();
  }
  // The timers are stopped while a picture is taken, so only the script moves the training on.
  void Shot(const char* name) {
    form_.TimerSec()->stop();
    // The display server paints a moment later than the widgets ask; a driver, not a test, may wait for it.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QScreen* screen = form_.screen();
    QPixmap picture = QGuiApplication::platformName() == "xcb" ? screen->grabWindow(0) : form_.grab();
    picture.save(QDir(folder_).filePath(QString(name) + ".png"));
    form_.grab().save(QDir(folder_).filePath(QString(name) + "_widget.png"));
    std::printf("%s %dx%d phase %d\n", name, picture.width(), picture.height(), Phase());
  }

  TOrlantaMainForm& form_;
  Environment& env_;
  QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: screen_look <container> <output folder>\n");
    return 2;
  }
  QDir().mkpath(argv[2]);
  Environment env;
  env.panel.texts["ECzasReakcji"] = "1";
  env.panel.texts["ELiczbaPoprawek"] = "1";
  env.panel.Set("CkInformacjaZmianyPoziomu", true);
  TOrlantaMainForm form(&env.panel, QGuiApplication::primaryScreen(), nullptr, argv[1]);
  form.SetCallback(RecordResults);
  Script script(form, env, argv[2]);
  QTimer::singleShot(0, [&] { script.Run(); });
  form.ShowModal();
  std::printf("delivered %zu results\n", Delivered().size());
  return 0;
}
