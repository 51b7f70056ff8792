// The start-up peer: the smallest Qt Widgets program that shows what any
// window with text pays for, a main window with a menu and one label.
// scripts/bench times each program to its first paint against this one.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Empty window");
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("E&xit", &app, &QApplication::quit);
  window.setCentralWidget(new QLabel("Ready"));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
