// The HiDPI cases' QApplication: offscreen, on a screen large enough for the window at 3 x
// (the offscreen platform's own is 800 x 600 device pixels, 267 x 200 logical at 3 x).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  // Test discovery runs without the test's environment, so the platform is chosen here.
  if (!std::getenv("QT_QPA_PLATFORM")) {
    const std::string platform = std::string("offscreen:configfile=") + ZYM_HIDPI_SCREEN;
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
