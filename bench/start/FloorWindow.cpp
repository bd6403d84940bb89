// The floor of a start: the least a Qt Widgets program does to open one painted window, a label.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Talvero"));
  label.resize(400, 300);
  label.show();
  return QApplication::exec();
}
