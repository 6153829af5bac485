// Shell services without a Qt application: starting programs, the clipboard, help topics,
// free resources.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using k8test::TempDir;

void Write(const TempDir& dir, const std::string& name, const std::string& content,
           bool executable = false) {
  // The name may contain folders, as in "bin/Wisp-Browser", so the parents are created first.
  fs::path path = fs::path(dir.path()) / name;
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the content is written
  // before the mode changes or a program starts.
  std::ofstream(path) << content;
  if (executable) chmod(path.c_str(), 0755);
}

// A file that does not exist reads as an empty string, so a missing output shows up as a failed
// comparison.
std::string Read(const TempDir& dir, const std::string& name) {
  std::ifstream in(dir.file(name));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WinExec, StartsTheProgramWithItsArgumentsAndAnswersAnInstance) {
  TempDir dir;
  std::string out = dir.file("out.txt");
  // The double quotes keep the script together as the one argument of -c. The word after it
  // becomes $0 in the shell, hence "started second" in the file.
  UINT instance = WinExec("/bin/sh -c \"echo started $0 > '" + out + "'\" second", 1);
  // As in Windows, answers up to 32 are error codes and anything above is an instance.
  ASSERT_GT(instance, 32u);
  int status = -1;
  // The program runs on its own, so the test must wait for it before reading the file.
  ASSERT_TRUE(WaitForProgram(instance, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read(dir, "out.txt"), "started second\n");
  EXPECT_FALSE(WaitForProgram(instance, &status)) << "waited for once";
}

TEST(WinExec, FindsProgramsWithoutRegardToCaseOrTheirExeEnding) {
  TempDir dir;
  Write(dir, "bin/Wisp-Browser", "#!/bin/sh\nexit 3\n", true);
  // The path mixes separators: the backslash must be taken as a slash, the case ignored and ".EXE"
  // dropped to reach bin/Wisp-Browser. Its exit status 3 shows that this very script ran.
  std::string dosPath = dir.file("bin") + "\\WISP-BROWSER.EXE";
  UINT instance = WinExec(dosPath, 1);
  ASSERT_GT(instance, 32u);
  int status = 0;
  ASSERT_TRUE(WaitForProgram(instance, &status));
  EXPECT_EQ(status, 3);
  // A name without a folder is looked up on the PATH, here finding the system's true command.
  UINT fromPath = WinExec("true.exe", 1);
  ASSERT_GT(fromPath, 32u);
  EXPECT_TRUE(WaitForProgram(fromPath, &status));
}

TEST(WinExec, AnswersWindowsErrorCodesWhenItCannotStart) {
  TempDir dir;
  Write(dir, "notes.txt", "not a program\n");
  struct Case {
    std::string command;
    UINT expected;
  };
  // 2 means file not found, 3 path not found and 11 a file that is not a valid program; notes.txt
  // exists but was written without execute permission. A bare name found nowhere and an empty
  // command both count as file not found.
  std::vector<Case> cases = {
      {dir.file("missing-program"), 2},
      {dir.file("no-such-dir/program") + " arg", 3},
      {dir.file("notes.txt"), 11},
      {"k8-no-such-program-anywhere", 2},
      {"", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.command, 1), c.expected) << c.command;
}

TEST(Clipboard, TextGoesThroughTheOpenClipboardOfOneOwner) {
  ASSERT_TRUE(OpenClipboard(5));
  EXPECT_FALSE(OpenClipboard(6)) << "held by another owner";
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(SetClipboardText("http://www.example.com/"));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(SetClipboardText("closed")) << "needs the clipboard open";
  // Reading works with the clipboard closed, unlike setting, which needs it open.
  std::string text;
  ASSERT_TRUE(GetClipboardText(&text));
  EXPECT_EQ(text, "http://www.example.com/");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(6));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(GetClipboardText(&text));
}

TEST(Help, KeywordsBecomeSlugs) {
  struct Case {
    const char* keyword;
    const char* slug;
  };
  // Letters become small, and each run of other characters becomes one hyphen, with none at either
  // end: the " / " in the third case is three characters but yields a single hyphen.
  std::vector<Case> cases = {{"Adding And Editing Addresses", "adding-and-editing-addresses"},
                             {"Starting Applications", "starting-applications"},
                             {"  E-Mail / FTP!  ", "e-mail-ftp"},
                             {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(HelpKeywordSlug(c.keyword), c.slug) << c.keyword;
}

TEST(Help, TopicsArePagesOrAnchorsOfTheHelpDirectory) {
  TempDir dir;
  Write(dir, "index.html", "<html><body>Contents</body></html>");
  Write(dir, "starting-applications.html", "<html><body>Starting</body></html>");
  Write(dir, "other/index.html", "<html><body>Other</body></html>");
  setenv("K8_HELP_DIR", dir.path().c_str(), 1);
  EXPECT_EQ(HelpDirectory(), dir.path());
  std::string index = dir.file("index.html");
  struct Case {
    const char* file;
    UINT command;
    const char* keyword;
    std::string expected;
  };
  // The help file's base name, without folder, ending or case, selects a subfolder if there is
  // one: Other.hlp leads to other/, while Wisp.hlp has none and uses the top folder. A keyword
  // leads to the page named after its slug if that file exists, else to an anchor in the index.
  std::vector<Case> cases = {
      {"Wisp.hlp", HELP_CONTENTS, "", index},
      {"WISP.HLP", HELP_KEY, "Starting Applications",
       dir.file("starting-applications.html")},
      {"Wisp.hlp", HELP_KEY, "Adding And Editing Addresses",
       index + "#adding-and-editing-addresses"},
      {"C:\\HELP\\Other.hlp", HELP_CONTENTS, "", dir.file("other/index.html")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpTopicPath(c.file, c.command, c.keyword), c.expected) << c.keyword;
  }
  // Without a GUI application there is no help window to open.
  EXPECT_FALSE(WinHelp(0, "Wisp.hlp", HELP_KEY, "Starting Applications"));
  setenv("K8_HELP_DIR", dir.file("nothing-here").c_str(), 1);
  // A help folder that does not exist gives an empty path.
  EXPECT_EQ(HelpTopicPath("Wisp.hlp", HELP_CONTENTS, ""), "");
  unsetenv("K8_HELP_DIR");
}

LRESULT QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(SystemResources, PercentagesFallAsObjectsAndWindowsAreMade) {
  UINT gdiBefore = GetFreeSystemResources(GFSR_GDIRESOURCES);
  UINT userBefore = GetFreeSystemResources(GFSR_USERRESOURCES);
  UINT system = GetFreeSystemResources(GFSR_SYSTEMRESOURCES);
  EXPECT_LE(gdiBefore, 100u);
  // The system figure can be no better than the scarcer of the other two.
  EXPECT_LE(system, std::min(gdiBefore, userBefore));
  std::vector<HPEN> pens;
  for (int i = 0; i < 400; ++i) pens.push_back(CreatePen(PS_SOLID, 1, 0));
  WNDCLASS wc;
  wc.lpfnWndProc = QuietProc;
  wc.lpszClassName = "K8TestQuiet";
  RegisterClass(wc);
  std::vector<HWND> windows;
  for (int i = 0; i < 200; ++i) {
    windows.push_back(CreateWindow("K8TestQuiet", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr));
  }
  // 400 pens cost 10 points, or 40 pens to a point, and 200 windows also cost 10, or 20 to a
  // point. Smaller numbers might not move the rounded percentage.
  EXPECT_EQ(GetFreeSystemResources(GFSR_GDIRESOURCES), gdiBefore - 10);
  EXPECT_EQ(GetFreeSystemResources(GFSR_USERRESOURCES), userBefore - 10);
  for (HPEN pen : pens) DeleteObject(pen);
  for (HWND w : windows) DestroyWindow(w);
  // Deleting the pens gives their share back, so the figure follows the objects that exist now and
  // not those ever made.
  EXPECT_EQ(GetFreeSystemResources(GFSR_GDIRESOURCES), gdiBefore);
}

}  // namespace
