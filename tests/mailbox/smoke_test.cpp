// The real program under Xvfb: made catalog, started, its screen taken, closed through Exit.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "run_command.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(MailboxSmoke, StartsUnderXvfbShowsItsWindowAndClosesThroughExit) {
  std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
  k8test::TempDir dir;
  std::string init = k8test::RunCommand("LSAN_OPTIONS=suppressions=" K8_LSAN_SUPPRESSIONS " " +
                                        bin + "/mailbox-init --samples " + dir.path() + " 2>&1");
  ASSERT_NE(init.find("with 21 sample addresses"), std::string::npos) << init;
  std::ofstream(dir.file("Wisp.ini")) << "[Applications]\nWeb=/bin/true\nMail=\nGopher=\nNews=\n"
                                         "FTP=\n[Favorite]\nCount=10\n";
  // A sanitizer build reports Qt's own allocations at exit: the suite's suppressions, and the
  // session bus library that Qt's X11 platform loads.
  {
    std::ofstream supp(dir.file("lsan.supp"));
    supp << std::ifstream(K8_LSAN_SUPPRESSIONS).rdbuf();
    supp << "\nleak:libdbus-1.so\n";
  }
  std::string suppressions = "suppressions=" + dir.file("lsan.supp");
  // The Exit button's centre: client 38, 285, below a menu bar of about 20 pixels.
  std::ofstream(dir.file("smoke.sh"))
      << "cd '" << dir.path() << "'\n"
      << "LSAN_OPTIONS='" << suppressions << "' QT_QPA_PLATFORM=xcb '" << bin
      << "/mailbox' > mailbox.log 2>&1 &\n"
      << "pid=$!\n"
      << "wid=$(xdotool search --sync --name 'WISP- The Internet Address Book' | head -1)\n"
      << "'" << bin << "/mailbox_screen_grab' shot.png || exit 3\n"
      << "xdotool mousemove --window \"$wid\" 38 305 click 1\n"
      << "for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
      << "if kill -0 $pid 2>/dev/null; then kill $pid; echo still-running; exit 4; fi\n"
      << "wait $pid; echo \"exit=$?\"\n"
      << "cat mailbox.log\n";
  std::string out = k8test::RunCommand("xvfb-run -a -s '-screen 0 640x480x24' sh '" +
                                       dir.file("smoke.sh") + "' 2>&1");
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
  QImage shot(QString::fromStdString(dir.file("shot.png")));
  ASSERT_FALSE(shot.isNull()) << out;
  EXPECT_EQ(shot.pixel(200, 250), qRgb(255, 255, 192)) << "the window's light yellow";
  int red = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) red += shot.pixel(x, y) == qRgb(255, 0, 0);
  }
  EXPECT_GT(red, 10) << "the red \"Descriptions:\" label";
}

}  // namespace
