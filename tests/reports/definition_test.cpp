// The definition calls through the exports: handle checks, section codes, the shared success
// flag, groups, sizes, breaks, the dialog text and the binding.
#include <gtest/gtest.h>

#include <string>

#include "report_fixture.h"

namespace k8test {
namespace {

// Calls the report definition exports with good and bad arguments and checks the return value, the
// shared ok flag and the warning text. Where a message arrives depends on the failure. An invalid
// handle is reported in a message box, even if the destroyed report had a warning routine; a bad
// argument goes to the routine given to RPT_INIT, or to a box if that is null; a catalog or order
// failure goes to the database's reports, read with TakeReported. Warnings and boxes pile up
// during a test, so tests that check several calls one by one clear them in between.
class DefinitionTest : public ReportTest {};

// Runs six routines with three handles, 18 calls, and expects each to return 0 and open exactly
// one box that names the routine.
TEST_F(DefinitionTest, HandlesThatAreNotReportsGetTheInvalidHandleBox) {
  MessageBoxRecorder boxes;
  const K8REPORT stale = RPT_INIT(&RecordReportWarning, 0);
  ASSERT_NE(stale, 0);
  RPT_DESTROY(stale);
  struct Case {
    const char* routine;
    // Lambdas without captures convert to plain function pointers, so exports with different
    // parameter lists fit one table. Each supplies the other arguments itself and leaves the
    // handle as the thing to refuse.
    int16_t (*call)(K8REPORT);
  };
  const Case cases[] = {
      {"RPT_Destroy", [](K8REPORT r) { return RPT_DESTROY(r); }},
      {"RPT_SetPageSize", [](K8REPORT r) { return RPT_SETPAGESIZE(r, 100, 100, 0); }},
      {"RPT_CreateGroup", [](K8REPORT r) { return RPT_CREATEGROUP(r, "REGION", 0); }},
      {"RPT_NextPage", [](K8REPORT r) { return RPT_NEXTPAGE(r); }},
      {"RPT_CloseCatalog", [](K8REPORT r) { return RPT_CLOSECATALOG(r); }},
      {"RPT_AddText",
       [](K8REPORT r) {
         // The flag has to start at 1: with 0 the call would return 0 without any message, and the
         // check for one box would fail.
         int16_t ok = 1;
         return RPT_ADDTEXT(r, 3, "x", 0, 0, 10, 10, 0, 0, nullptr, &ok);
       }},
  };
  // A destroyed report, a user handle (another kind) and a value never given out.
  for (const K8REPORT handle : {stale, static_cast<K8REPORT>(user_), K8REPORT{0}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.routine) + " with " + std::to_string(handle));
      boxes.clear();
      EXPECT_EQ(c.call(handle), 0);
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].caption, "Report Warning");
      EXPECT_EQ(boxes.boxes()[0].text, std::string(c.routine) + ": Invalid report handle.");
    }
  }
  // RPT_DROPTABLE does nothing with such a handle.
  boxes.clear();
  EXPECT_EQ(RPT_DROPTABLE(stale), 0);
  EXPECT_TRUE(boxes.boxes().empty());
}

// Ten calls share one flag. Sections 1 and 3 are accepted, 99 is refused and sets the flag to 0,
// and the seven calls after it return 0 silently although their code 3 is valid. That gives 2
// texts added and one warning.
TEST_F(DefinitionTest, ASharedFlagStopsTheSeriesAtTheFirstFailure) {
  NewReport(false);
  int16_t ok = 1;
  const int16_t sections[] = {1, 3, 99, 3, 3, 3, 3, 3, 3, 3};
  int added = 0;
  for (const int16_t section : sections) {
    added += RPT_ADDTEXT(report_, section, "x", 0, 0, 10, 10, 0, 0, nullptr, &ok);
  }
  EXPECT_EQ(added, 2);
  EXPECT_EQ(ok, 0);
  ASSERT_EQ(ReportWarnings().size(), 1u);
  EXPECT_EQ(ReportWarnings()[0], "RPT_AddText: Invalid section code.");
}

// Each row pairs a call with the exact warning it must cause, so the routine name in front and the
// spelling of nil or NIL are part of the check.
TEST_F(DefinitionTest, MissingTextsAndColumnsAreWarnedByTheirRoutine) {
  NewReport(false);
  struct Case {
    const char* warning;
    int16_t (*call)(K8REPORT, int16_t*);
  };
  const Case cases[] = {
      {"RPT_AddText: Text is nil.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDTEXT(r, 3, nullptr, 0, 0, 10, 10, 0, 0, nullptr, ok);
       }},
      {"RPT_AddDBCol: Column name is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDDBCOL(r, 3, nullptr, "", 0, 0, 10, 10, 0, 0, nullptr, ok);
       }},
      {"RPT_AddSum: Column name is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDSUM(r, 3, nullptr, "", 0, 0, 10, 10, 0, 0, nullptr, 0, ok);
       }},
      {"RPT_AddCount: Column name is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDCOUNT(r, 3, nullptr, "", 0, 0, 10, 10, 0, 0, nullptr, 0, ok);
       }},
      {"RPT_AddAvg: Column name is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDAVG(r, 3, nullptr, "", 0, 0, 10, 10, 0, 0, nullptr, 0, ok);
       }},
      {"RPT_AddMin: Column name is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDMIN(r, 3, nullptr, "", 0, 0, 10, 10, 0, 0, nullptr, 0, ok);
       }},
      {"RPT_AddMax: Column name is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDMAX(r, 3, nullptr, "", 0, 0, 10, 10, 0, 0, nullptr, 0, ok);
       }},
      {"RPT_AddRect: The width and height cannot be negative.",
       [](K8REPORT r, int16_t* ok) { return RPT_ADDRECT(r, 3, 0, 0, -5, 10, 1, 0, 0, ok); }},
      {"RPT_AddUserFunc: Routine is NIL.",
       [](K8REPORT r, int16_t* ok) {
         return RPT_ADDUSERFUNC(r, 3, nullptr, 0, 0, 10, 10, 0, 0, nullptr, ok);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    ReportWarnings().clear();
    // A new flag for each case, because the refused call leaves it at 0 and the next case would
    // then be skipped without its warning.
    int16_t ok = 1;
    EXPECT_EQ(c.call(report_, &ok), 0);
    EXPECT_EQ(ok, 0);
    ASSERT_EQ(ReportWarnings().size(), 1u);
    EXPECT_EQ(ReportWarnings()[0], c.warning);
    // A flag already at 0: nothing happens, nothing is said.
    ReportWarnings().clear();
    EXPECT_EQ(c.call(report_, &ok), 0);
    EXPECT_TRUE(ReportWarnings().empty());
  }
}

// Header and footer groups count towards the same limit of 20, and one column may carry many
// groups: the loop alternates the two kinds on REGION.
TEST_F(DefinitionTest, TwentyGroupsAtMost) {
  NewReport(false);
  for (int n = 1; n <= 20; ++n) {
    // Codes are handed out in order of creation, from 0x4001 for the first group to 0x4014 for the
    // twentieth.
    EXPECT_EQ(RPT_CREATEGROUP(report_, "REGION", n % 2), 0x4000 + n);
  }
  EXPECT_TRUE(ReportWarnings().empty());
  EXPECT_EQ(RPT_CREATEGROUP(report_, "REGION", 0), 0);
  ASSERT_EQ(ReportWarnings().size(), 1u);
  EXPECT_EQ(ReportWarnings()[0], "RPT_CreateGroup: Maximum number of groups already created.");
  // The group codes are section codes now; one past the last is not.
  int16_t ok = 1;
  // 0x4014 is 0x4000 + 20, the last group made. The flag stays 1 after this call, so the refusal
  // of 0x4015 comes from the code itself.
  EXPECT_EQ(RPT_ADDTEXT(report_, 0x4014, "x", 0, 0, 10, 10, 0, 0, nullptr, &ok), 1);
  EXPECT_EQ(RPT_ADDTEXT(report_, 0x4015, "x", 0, 0, 10, 10, 0, 0, nullptr, &ok), 0);
}

// Nine calls, of which five are refused. The warnings are compared as one list at the end, which
// also proves that the four accepted calls said nothing and that the order of the calls is kept.
TEST_F(DefinitionTest, SizesBreaksAndTheDialogText) {
  report_ = RPT_INIT(&RecordReportWarning, 0);
  ASSERT_NE(report_, 0);
  EXPECT_EQ(RPT_SETPAGESIZE(report_, 0, 1000, 0), 0);
  EXPECT_EQ(RPT_SETPAGESIZE(report_, 770, 1000, 0x12345), 1);
  EXPECT_EQ(RPT_SETSECTIONSIZE(report_, kDetail, 250, 30), 1);
  EXPECT_EQ(RPT_SETSECTIONSIZE(report_, kDetail, 250, -1), 0);
  EXPECT_EQ(RPT_SETSECTIONSIZE(report_, 6, 250, 30), 0);
  EXPECT_EQ(RPT_SETBREAKBEFORE(report_, kPageFooter), 0);
  EXPECT_EQ(RPT_SETBREAKAFTER(report_, kPageHeader), 0);
  EXPECT_EQ(RPT_SETBREAKBEFORE(report_, kDetail), 1);
  // All 40 characters are accepted here without a warning; the printing dialog later shows the
  // first 31 of such a text.
  EXPECT_EQ(RPT_SETDLGTEXT(report_, "0123456789012345678901234567890123456789"), 1);
  const std::vector<std::string> expected = {
      "RPT_SetPageSize: The page width and height must be greater than 0.",
      "RPT_SetSectionSize: The section width and height cannot be negative.",
      "RPT_SetSectionSize: Invalid section code.",
      "RPT_SetBreakBefore: Page breaks cannot be set for Page Headers or Page Footers",
      "RPT_SetBreakAfter: Page breaks cannot be set for Page Headers or Page Footers",
  };
  EXPECT_EQ(ReportWarnings(), expected);
}

// A report can be printed once, so a stray RPT_NEXTPAGE must not use it up: the Print that follows
// still has to make its PDF.
TEST_F(DefinitionTest, NextPageOutsideAPrintJobProducesNothing) {
  NewReport(false);
  Size(kReportHeader, 30);
  Text(kReportHeader, "x", 0);
  EXPECT_EQ(RPT_NEXTPAGE(report_), 0);
  // The report is still whole: it prints.
  Print();
  EXPECT_TRUE(PdfExists());
}

// The same refusal as with a warning routine, but a null routine sends the text to a box with the
// caption used for invalid handles.
TEST_F(DefinitionTest, WithoutAWarningRoutineWarningsAreBoxes) {
  MessageBoxRecorder boxes;
  report_ = RPT_INIT(nullptr, 0);
  ASSERT_NE(report_, 0);
  EXPECT_EQ(RPT_SETBREAKBEFORE(report_, kPageHeader), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Report Warning");
  EXPECT_EQ(boxes.boxes()[0].text,
            "RPT_SetBreakBefore: Page breaks cannot be set for Page Headers or Page Footers");
  // Tested as a bit, since the style may combine several flags.
  EXPECT_NE(boxes.boxes()[0].style & platform::MB_TASKMODAL, 0u);
}

// The shop has no rows, as binding needs just the catalog and the table. NewReport(false) leaves
// the binding to the test.
TEST_F(DefinitionTest, BindingFailuresAreReportedByTheDatabaseCalls) {
  MakeShop({});
  NewReport(false);
  EXPECT_EQ(RPT_OPENCATALOG(report_, user_, "NOSUCH", "Sales"), 0);
  EXPECT_EQ(TakeReported(), std::vector<std::string>({"Catalog \"NOSUCH\" has not been loaded."}));
  EXPECT_EQ(RPT_OPENCATALOG(report_, user_, "SHOP", "Nothing"), 0);
  EXPECT_FALSE(TakeReported().empty());
  // The two failed attempts leave the report usable: the same handle now binds. In the same way
  // the refused order below does not undo the binding, and RPT_CLOSECATALOG still returns 1.
  EXPECT_EQ(RPT_OPENCATALOG(report_, user_, "SHOP", "Sales"), 1);
  EXPECT_EQ(RPT_SETORDER(report_, "REGION"), 1);
  EXPECT_EQ(RPT_SETORDER(report_, "NOSUCH"), 0);
  EXPECT_FALSE(TakeReported().empty());
  EXPECT_EQ(RPT_CLOSECATALOG(report_), 1);
}

// Neither export is given a table or user handle; both find them through the report's binding. The
// drop comes first because it needs the session that RPT_EXITDATABASE ends.
TEST_F(DefinitionTest, DropTableAndExitDatabaseGoThroughTheBinding) {
  MakeShop({{"North", "a", "1.00", 1}});
  NewReport();
  ASSERT_NE(DB_K8TABLEHANDLE("Sales"), 0);
  EXPECT_EQ(RPT_DROPTABLE(report_), 1) << ::testing::PrintToString(TakeReported());
  EXPECT_EQ(DB_K8TABLEHANDLE("Sales"), 0);
  EXPECT_EQ(RPT_EXITDATABASE(report_), 1);
  // The session has ended: its handle is refused now.
  MessageBoxRecorder boxes;
  EXPECT_EQ(DB_CLOSECATALOG(user_, "SHOP"), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
  user_ = DB_INIT("REPORTS", K8Init_SingleUser);  // for the fixture's end
}

}  // namespace
}  // namespace k8test
