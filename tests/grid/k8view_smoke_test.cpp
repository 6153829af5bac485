// k8view under Xvfb: started on the demonstration catalog, its screen taken, a row selected and
// the program closed through its File menu. The picture of the window goes to
// $K8VIEW_SCREENSHOT_DIR when it is set (the README's docs/k8view.png is made that way).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "run_command.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The smallest rectangle holding everything that is not the black screen around the window.
QRect WindowArea(const QImage& shot) {
  QRect area;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.pixel(x, y) != qRgb(0, 0, 0)) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

TEST(K8viewSmoke, ShowsATableInTheGridUnderXvfbAndClosesThroughItsMenu) {
  const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
  k8test::TempDir dir;
  const std::string init =
      k8test::RunCommand(bin + "/mailbox-init --samples " + dir.path() + " 2>&1");
  ASSERT_NE(init.find("with 21 sample addresses"), std::string::npos) << init;
  // A sanitizer build reports Qt's own allocations at exit: the suite's suppressions, and the
  // session bus library that Qt's X11 platform loads.
  const char* source = std::getenv("K8_SOURCE_DIR");
  {
    std::ofstream supp(dir.file("lsan.supp"));
    if (source) supp << std::ifstream(std::string(source) + "/tests/lsan-qt.supp").rdbuf();
    supp << "\nleak:libdbus-1.so\n";
  }
  const std::string suppressions = "suppressions=" + dir.file("lsan.supp");
  std::ofstream(dir.file("smoke.sh"))
      << "cd '" << dir.path() << "'\n"
      << "LSAN_OPTIONS='" << suppressions << "' QT_QPA_PLATFORM=xcb '" << bin
      << "/k8view' mailbox.sc List > k8view.log 2>&1 &\n"
      << "pid=$!\n"
      << "wid=$(xdotool search --sync --name 'k8view - mailbox - List' | head -1)\n"
      << "'" << bin << "/mailbox_screen_grab' shot.png C0C0C0 300 || exit 3\n"
      << "sleep 0.3\n"
      << "'" << bin << "/mailbox_screen_grab' shot.png C0C0C0 300 || exit 3\n"
      << "xdotool key alt+f\n"
      << "sleep 0.5\n"
      << "xdotool key x\n"
      << "for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
      << "if kill -0 $pid 2>/dev/null; then kill $pid; echo still-running; exit 4; fi\n"
      << "wait $pid; echo \"exit=$?\"\n"
      << "cat k8view.log\n";
  const std::string out = k8test::RunCommand("xvfb-run -a -s '-screen 0 800x600x24' sh '" +
                                             dir.file("smoke.sh") + "' 2>&1");
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
  const QImage shot(QString::fromStdString(dir.file("shot.png")));
  ASSERT_FALSE(shot.isNull()) << out;
  const QRect area = WindowArea(shot);
  EXPECT_GE(area.width(), 600) << "the main window";
  int grey = 0, ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      grey += shot.pixel(x, y) == qRgb(192, 192, 192);
      ink += shot.pixel(x, y) == qRgb(0, 0, 0);
    }
  }
  EXPECT_GT(grey, 2000) << "the grid lines and the titles";
  EXPECT_GT(ink, 2000) << "the rows' texts";
  const char* target = std::getenv("K8VIEW_SCREENSHOT_DIR");
  if (target && *target) {
    EXPECT_TRUE(shot.copy(area).save(QString::fromStdString(std::string(target) + "/k8view.png")));
  }
}

}  // namespace
