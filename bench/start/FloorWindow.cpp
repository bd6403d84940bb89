// The floor of a start: the least a Qt Widgets program does to open one painted window, a label.
//
//   start_floor_window [WIDTHxHEIGHT]   (default 400x300)
#include <QApplication>
#include <QLabel>
#include <QSize>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QSize size(400, 300);
  if (argc > 1) {
    const QList<QByteArray> parts = QByteArray(argv[1]).split('x');
    if (parts.size() == 2) size = QSize(parts[0].toInt(), parts[1].toInt());
  }
  QLabel label(QStringLiteral("Talvero"));
  label.resize(size);
  label.show();
  return QApplication::exec();
}
