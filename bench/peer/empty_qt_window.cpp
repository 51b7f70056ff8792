// The start-up peer: the smallest Qt Widgets program with a window, a main
// window with a title and nothing in it. scripts/bench times each program
// to its first window against this one.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Empty window");
  window.resize(640, 480);
  window.show();
  return app.exec();
}
