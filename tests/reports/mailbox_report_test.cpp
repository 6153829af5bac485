// mailbox-report as a user runs it on the demonstration database: the grouped report printed
// into a PDF, its counts and visit sums checked against the rows as python3-dbf reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "pdf_reading.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace k8test {
namespace {

std::string Bin() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// Runs a program of the build; its output ends with "rc=<exit status>". A sanitizer build
// reports Qt's own allocations at exit: the suite's suppressions hold them.
std::string RunTool(const std::string& commandLine) {
  return CommandOutput("LSAN_OPTIONS=suppressions='" K8_LSAN_QT_SUPPRESSIONS "' " + Bin() + "/" +
                       commandLine + " 2>&1; echo rc=$?");
}

TEST(MailboxReport, PrintsTheAddressesGroupedByTypeWithCountsAndVisits) {
  TempDir dir;
  const std::string init = RunTool("mailbox-init --samples " + dir.path());
  ASSERT_NE(init.find("rc=0"), std::string::npos) << init;
  const std::string pdf = dir.file("report.pdf");
  const std::string run = RunTool("mailbox-report --pdf " + pdf + " " + dir.path());
  EXPECT_NE(run.find("rc=0"), std::string::npos) << run;
  ASSERT_TRUE(fs::exists(pdf));

  // "<type> <count> <visits>" per Internet type, in type order, from an independent reader.
  const std::string expected = CommandOutput(
      "cd '" + dir.path() +
      "' && /usr/bin/python3 -c \""
      "import dbf\n"
      "t = dbf.Table('LIST.DBF'); t.open()\n"
      "totals = {}\n"
      "for r in t:\n"
      "    c = totals.setdefault(int(r.internet_t), [0, 0]); c[0] += 1; c[1] += int(r.num_visits)\n"
      "for k in sorted(totals): print(k, totals[k][0], totals[k][1])\n"
      "\" 2>&1");
  const char* names[] = {"", "World Wide Web", "Gopher", "E-Mail", "News Groups", "FTP"};
  std::map<std::string, std::string> wanted;
  int all = 0;
  int visits = 0;
  std::stringstream lines(expected);
  for (int type, count, sum; lines >> type >> count >> sum;) {
    ASSERT_TRUE(type >= 1 && type <= 5) << expected;
    wanted[names[type]] = std::to_string(count) + " addresses " + std::to_string(sum);
    all += count;
    visits += sum;
  }
  ASSERT_EQ(wanted.size(), 5u) << expected;

  const auto pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  std::map<std::string, std::string> printed;
  std::string total;
  for (const std::string& line : pages[0]) {
    for (const auto& [name, figures] : wanted) {
      if (line.find(name) == std::string::npos || line.find("addresses") == std::string::npos) {
        continue;
      }
      std::string rest = line.substr(line.find(name) + name.size());
      std::string joined;
      for (const std::string& word : Words(rest)) joined += (joined.empty() ? "" : " ") + word;
      printed[name] = joined;
    }
    if (line.find("All types") != std::string::npos) {
      for (const std::string& word : Words(line.substr(line.find("All types") + 9))) {
        total += (total.empty() ? "" : " ") + word;
      }
    }
  }
  EXPECT_EQ(printed, wanted);
  EXPECT_EQ(total, std::to_string(all) + " addresses " + std::to_string(visits));
  EXPECT_EQ(Words(pages[0].back()), (std::vector<std::string>{"Page", "1"}));
}

}  // namespace
}  // namespace k8test
