// The gallery program started through WinExec: it shows every control kind and a drawn window,
// saves them as one picture and prints two pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/shell.h"
#include "run_command.h"
#include "temp_dir.h"

using namespace platform;
using k8test::RunCommand;
namespace fs = std::filesystem;

namespace {

TEST(Gallery, StartedProgramSavesItsScreenshotAndPrintsTwoPages) {
  // The gallery is built into the folder of this test.
  std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
  k8test::TempDir dir;
  std::string png = dir.file("gallery.png");
  std::string pdf = dir.file("gallery.pdf");
  std::string command = bin + "/k8_gallery --screenshot " + png + " --print " + pdf;
  UINT instance = WinExec(command, SW_SHOWNORMAL);
  ASSERT_GT(instance, 32u);
  int status = -1;
  ASSERT_TRUE(WaitForProgram(instance, &status));
  EXPECT_EQ(status, 0);

  QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 800);
  EXPECT_GT(shot.height(), 300);
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3) {
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 20u) << "windows, controls and drawings, not an empty picture";
  EXPECT_TRUE(colours.count(qRgb(255, 255, 192))) << "the main window's yellow background";

  std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("K8 platform gallery - page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("K8 platform gallery - page 2"), std::string::npos) << text;
  EXPECT_NE(text.find("0 to 5 cm in MM_LOMETRIC"), std::string::npos) << text;
  EXPECT_LT(text.find("page 1"), text.find('\f'));
}

}  // namespace
