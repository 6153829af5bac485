// The Qt application (offscreen) that the bindings tests' windows are widgets of, made before
// the first test runs, and the pumping of the message queue.
#include "qt_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include "platform/app.h"
#include "platform/message_queue.h"

namespace k8test {
namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bindings_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
    platform::ApplyApplicationLook();
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment());

}  // namespace

int PumpMessages() {
  QCoreApplication::processEvents();
  int count = 0;
  platform::MSG msg;
  while (count < 1000 && platform::PeekMessage(&msg, 0, 0, 0, platform::PM_REMOVE)) {
    if (msg.message == platform::WM_QUIT) continue;
    ++count;
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  QCoreApplication::processEvents();
  return count;
}

}  // namespace k8test
