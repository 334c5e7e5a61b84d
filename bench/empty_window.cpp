// The yardstick of bench/startup.sh: an empty Qt window, in a program that links Qt alone,
// so that it pays for nothing the editor needs (the sound, MIDI and audio file libraries).
// usage: zym_empty_window [--hold MS] [WIDTHxHEIGHT]
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "first_paint.h"

int main(int argc, char** argv) {
  const int hold_ms = zym::bench::TakeHoldArgument(argc, argv);
  QApplication app(argc, argv);
  int width = 560, height = 560;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) return 2;
  zym::bench::FirstPaint watch(hold_ms);
  QWidget window;
  window.resize(width, height);
  window.show();
  watch.Watch(&window);
  return QApplication::exec();
}
