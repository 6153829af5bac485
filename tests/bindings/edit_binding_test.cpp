// Edit controls bound to columns: attaching and detaching, showing the current row, clearing,
// and rows added and updated from the controls, with the values texts they make.
#include <gmock/gmock.h>

#include <string>

#include "bindings/edit_binding.h"
#include "bindings_fixture.h"
#include "query/table_instance.h"

namespace k8test {
namespace {

using platform::GetWindowText;
using platform::HWND;
using platform::SetWindowText;

// Binds real edit controls to table columns and moves rows both ways between them. SetUp opens
// Cards, tests attach controls by column name, and DB_EDITSFROMROW copies the current row out to
// them; DB_EDITSADDTOTABLE and DB_EDITSUPDATEROW turn the control texts back into a row. A cursor
// position is needed before showing a row, which First or Find supplies. ValuesText skips the
// exports and shows the assignment list built from the controls, and TakeMessages drains what a
// failing call reported.
class EditBindingTest : public BindingsTest {
 protected:
  void SetUp() override {
    BindingsTest::SetUp();
    cards_ = Open("Cards");
  }
  // A table of 0 stands for cards_, since a default argument cannot name a member. The messages
  // are drained only when the assertion fails, so a successful attach leaves them for the test. A
  // failed assertion leaves this helper, not the test that called it.
  void Attach(const char* column, HWND edit, K8TABLE table = 0) {
    ASSERT_EQ(DB_EDITATTACH(user_, table ? table : cards_, column, edit), 1)
        << Joined(TakeMessages());
  }
  void First(K8TABLE table = 0) {
    uint8_t found = 0;
    // The call can succeed with no row found, so the result and the flag are checked separately.
    ASSERT_EQ(DB_GETFIRSTROW(user_, table ? table : cards_, &found), 1);
    ASSERT_EQ(found, 1);
  }
  std::string ValuesText(k8::bindings::EditsMode mode) {
    std::string values;
    // EXPECT is needed here because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(k8::bindings::BuildValuesText(session(), *k8::query::InstanceFromHandle(cards_),
                                              mode, &values));
    return values;
  }
  K8TABLE cards_ = 0;
};

using k8::bindings::EditsMode;

TEST_F(EditBindingTest, AnUnknownColumnCannotBeAttachedOrDetached) {
  HWND edit = Edit();
  EXPECT_EQ(DB_EDITATTACH(user_, cards_, "NOPE", edit), 0);
  EXPECT_EQ(DB_EDITDETACH(user_, cards_, "NOPE"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Error in \"DB_EditAttach\".", "Error in \"DB_EditDetach\"."}));
}

TEST_F(EditBindingTest, BinaryColumnsAreRefusedMemoColumnsShowTheirText) {
  const K8TABLE notes = Open("Notes");
  HWND body = Edit(), data = Edit();
  EXPECT_EQ(DB_EDITATTACH(user_, notes, "DATA", data), 0);
  // This refusal comes alone, without the "Error in" summary that an unknown column produces.
  EXPECT_EQ(TakeMessages(), Messages{"\"DB_EditAttach\" does not support Binary columns."});
  Attach("Notes.Body", body, notes);
  First(notes);
  ASSERT_EQ(DB_EDITSFROMROW(user_, notes), 1) << Joined(TakeMessages());
  EXPECT_EQ(GetWindowText(body), "A memo text");
}

TEST_F(EditBindingTest, AnAmbiguousNameIsReportedBeforeTheSummary) {
  // Cards and Notes both have a NAME column, so in their product the bare name fits two columns.
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "BOOK", "Pairs", "CARDS PRODUCT NOTES"), 1)
      << Joined(TakeMessages());
  const K8TABLE pairs = DB_OPENTABLE(user_, "Pairs");
  ASSERT_NE(pairs, 0) << Joined(TakeMessages());
  EXPECT_EQ(DB_EDITATTACH(user_, pairs, "NAME", Edit()), 0);
  const Messages messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_THAT(messages[0], ::testing::HasSubstr("is ambiguous"));
  EXPECT_EQ(messages[1], "Error in \"DB_EditAttach\".");
  // Qualified, either table's column is reached.
  EXPECT_EQ(DB_EDITATTACH(user_, pairs, "Notes.NAME", Edit()), 1);
}

TEST_F(EditBindingTest, ShowingARowBeforeAnyPositioningFails) {
  HWND name = Edit("before");
  Attach("NAME", name);
  // Nothing has moved the cursor since the table was opened, so there is no row to show and the
  // control keeps its text.
  EXPECT_EQ(DB_EDITSFROMROW(user_, cards_), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"There is no current row - you must move the table cursor to a row first.",
                      "Error in \"DB_EditsFromRow\"."}));
  EXPECT_EQ(GetWindowText(name), "before");
}

TEST_F(EditBindingTest, TheCurrentRowIsShownTrimmedWithDatesInTheDefaultFormat) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  // The city control starts with "x" so that Jones's empty city can be seen to overwrite it.
  HWND name = Edit(), city = Edit("x"), age = Edit(), born = Edit(), note = Edit();
  Attach("name", name);
  Attach("CITY", city);
  Attach("Cards.AGE", age);
  Attach("BORN", born);
  Attach("NOTE", note);
  First();  // Jones, by the primary key
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1) << Joined(TakeMessages());
  EXPECT_EQ(GetWindowText(name), "Jones");
  EXPECT_EQ(GetWindowText(city), "");
  // AGE is three places wide; the padding that DB_GETTEXT returns is trimmed off for the control.
  EXPECT_EQ(GetWindowText(age), "7");
  EXPECT_EQ(GetWindowText(born), "05/01/2009");
  EXPECT_EQ(GetWindowText(note), "");
  // Moving the cursor does not refresh the controls. The next DB_EDITSFROMROW call does.
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1) << Joined(TakeMessages());
  EXPECT_EQ(GetWindowText(city), "Oslo");
  EXPECT_EQ(GetWindowText(age), "42");
  EXPECT_EQ(GetWindowText(born), "27/03/1993");
  EXPECT_EQ(GetWindowText(note), "Likes tea");
}

TEST_F(EditBindingTest, AttachingAgainReplacesTheControl) {
  HWND first = Edit("first"), second = Edit();
  Attach("NAME", first);
  // A column holds one control per open table, so the second attach drops the first, which then
  // keeps its own text.
  Attach("NAME", second);
  First();
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(first), "first");
  EXPECT_EQ(GetWindowText(second), "Jones");
}

TEST_F(EditBindingTest, DetachedControlsAreLeftAlone) {
  HWND name = Edit("n"), city = Edit("c");
  Attach("NAME", name);
  Attach("CITY", city);
  ASSERT_EQ(DB_EDITDETACH(user_, cards_, "Name"), 1);
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(name), "n");
  EXPECT_EQ(GetWindowText(city), "Oslo");
  ASSERT_EQ(DB_EDITSDETACH(user_, cards_), 1);
  // The control still shows "Oslo" from the previous call. Without this reset, a row written to it
  // by mistake would go unnoticed.
  SetWindowText(city, "c");
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(city), "c");
  // Updating mode gives empty bound controls a default, so an empty text here means that no
  // binding is left.
  EXPECT_EQ(ValuesText(EditsMode::kUpdating), "");
}

TEST_F(EditBindingTest, ClearingEmptiesTheBoundControlsOnly) {
  HWND name = Edit("n"), city = Edit("c"), loose = Edit("loose");
  Attach("NAME", name);
  Attach("CITY", city);
  ASSERT_EQ(DB_EDITSCLEAR(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(name), "");
  EXPECT_EQ(GetWindowText(city), "");
  EXPECT_EQ(GetWindowText(loose), "loose");
}

TEST_F(EditBindingTest, OneControlCanServeColumnsOfSeveralTables) {
  const K8TABLE notes = Open("Notes");
  HWND name = Edit();
  Attach("NAME", name);
  // Bindings belong to a table and column, not to the control. Showing a row of one table writes
  // through that table's bindings, so the same control takes "first" from Notes and then "Jones"
  // from Cards.
  Attach("NAME", name, notes);
  First(notes);
  ASSERT_EQ(DB_EDITSFROMROW(user_, notes), 1);
  EXPECT_EQ(GetWindowText(name), "first");
  First();
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(name), "Jones");
}

TEST_F(EditBindingTest, AddingLeavesEmptyControlsOutSoTheirColumnsGetTheirDefaults) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  HWND name = Edit("Brown"), city = Edit(), age = Edit("33"), born = Edit("27/03/1993"),
       kind = Edit();
  Attach("NAME", name);
  Attach("CITY", city);
  Attach("AGE", age);
  Attach("BORN", born);
  Attach("KIND", kind);
  // CITY and KIND are missing because their controls are empty. Character and date values stand
  // between carets, the number stands bare, and the date keeps the session's default format.
  EXPECT_EQ(ValuesText(EditsMode::kAdding),
            "Cards.NAME = ^Brown^, Cards.AGE = 33, Cards.BORN = ^27/03/1993^");
  ASSERT_EQ(DB_EDITSADDTOTABLE(user_, cards_), 1) << Joined(TakeMessages());
  ASSERT_TRUE(Find(cards_, "NAME = ^Brown^"));
  EXPECT_EQ(Text(cards_, "CITY"), "");
  EXPECT_EQ(Text(cards_, "AGE"), " 33");
  // KIND was left out of the values, so the new row gets the column's default, P.
  EXPECT_EQ(Text(cards_, "KIND"), "P");
  char stored[16] = {};
  // Reading the date in a fixed format proves that 27/03/1993 was taken as day, month, year and
  // not merely stored as text.
  ASSERT_EQ(DB_GETFORMATTEDDATE(user_, cards_, "BORN", "YYYYMMDD", stored), 1);
  EXPECT_STREQ(stored, "19930327");
  // The controls keep their texts: clearing them is the caller's.
  EXPECT_EQ(GetWindowText(name), "Brown");
}

TEST_F(EditBindingTest, AddingWithNothingToAddFails) {
  Attach("NAME", Edit());
  Attach("CITY", Edit());
  // Adding skips empty controls, so two of them leave no value at all, and the call fails with the
  // summary alone.
  EXPECT_EQ(DB_EDITSADDTOTABLE(user_, cards_), 0);
  EXPECT_EQ(TakeMessages(), Messages{"Error in \"DB_EditsAddToTable\"."});
}

TEST_F(EditBindingTest, ARowTheIntegrityRulesRefuseIsReportedWithTheSummaryLast) {
  // Smith is already a primary key in Cards.
  Attach("NAME", Edit("Smith"));
  EXPECT_EQ(DB_EDITSADDTOTABLE(user_, cards_), 0);
  const Messages messages = TakeMessages();
  // The number of messages explaining the refusal is left open; what counts is that the summary
  // comes last.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages.back(), "Error in \"DB_EditsAddToTable\".");
  int32_t rows = 0;
  ASSERT_EQ(DB_GETNUMROWS(user_, cards_, &rows), 1);
  EXPECT_EQ(rows, 2);
}

TEST_F(EditBindingTest, UpdatingGivesEmptyControlsTheirDefaults) {
  HWND name = Edit(), city = Edit(), age = Edit(), kind = Edit();
  Attach("NAME", name);
  Attach("CITY", city);
  Attach("AGE", age);
  Attach("KIND", kind);
  ASSERT_TRUE(Find(cards_, "NAME = ^Jones^"));
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  SetWindowText(city, "");
  SetWindowText(age, "");
  SetWindowText(kind, "");
  // An update goes to the current row, not to the row last shown. The name control still holds
  // "Jones" from the load, so it is set to "Smith" to keep this row's key.
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  SetWindowText(name, "Smith");
  // Unlike adding, updating writes empty controls too, each with its column's default: an empty
  // text for CITY, 0 for AGE and P for KIND.
  EXPECT_EQ(ValuesText(EditsMode::kUpdating),
            "Cards.NAME = ^Smith^, Cards.CITY = ^^, Cards.AGE = 0, Cards.KIND = ^P^");
  ASSERT_EQ(DB_EDITSUPDATEROW(user_, cards_), 1) << Joined(TakeMessages());
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  EXPECT_EQ(Text(cards_, "CITY"), "");
  EXPECT_EQ(Text(cards_, "AGE"), "  0");
  EXPECT_EQ(Text(cards_, "KIND"), "P");
  EXPECT_EQ(Text(cards_, "NOTE"), "Likes tea");  // not bound: unchanged
}

TEST_F(EditBindingTest, ARowMakesTheRoundTripThroughTheControls) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "MM/DD/YYYY"), 1);
  HWND name = Edit(), city = Edit(), age = Edit(), born = Edit(), note = Edit();
  Attach("NAME", name);
  Attach("CITY", city);
  Attach("AGE", age);
  Attach("BORN", born);
  Attach("NOTE", note);
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(born), "03/27/1993");
  SetWindowText(city, "Bergen");
  SetWindowText(age, "43");
  SetWindowText(born, "03/07/1995");
  SetWindowText(note, "Likes coffee");
  ASSERT_EQ(DB_EDITSUPDATEROW(user_, cards_), 1) << Joined(TakeMessages());
  ASSERT_EQ(DB_EDITSCLEAR(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(city), "");

  // Read back on a fresh instance, as another dialog would.
  ASSERT_EQ(DB_CLOSETABLE(user_, cards_), 1);
  cards_ = Open("Cards");
  // Emptied first, so that the old texts cannot pass for values read back. The new table handle
  // starts without bindings, hence the attaching below.
  for (HWND edit : {name, city, age, born, note}) SetWindowText(edit, "");
  Attach("NAME", name);
  Attach("CITY", city);
  Attach("AGE", age);
  Attach("BORN", born);
  Attach("NOTE", note);
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1) << Joined(TakeMessages());
  EXPECT_EQ(GetWindowText(name), "Smith");
  EXPECT_EQ(GetWindowText(city), "Bergen");
  EXPECT_EQ(GetWindowText(age), "43");
  EXPECT_EQ(GetWindowText(born), "03/07/1995");
  EXPECT_EQ(GetWindowText(note), "Likes coffee");

  // A row added from the controls reads back the same way.
  SetWindowText(name, "Young");
  SetWindowText(city, "Rome");
  ASSERT_EQ(DB_EDITSADDTOTABLE(user_, cards_), 1) << Joined(TakeMessages());
  ASSERT_EQ(DB_EDITSCLEAR(user_, cards_), 1);
  ASSERT_TRUE(Find(cards_, "NAME = ^Young^"));
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(city), "Rome");
  EXPECT_EQ(GetWindowText(age), "43");
  EXPECT_EQ(GetWindowText(born), "03/07/1995");
  EXPECT_EQ(GetWindowText(note), "Likes coffee");
}

TEST_F(EditBindingTest, UpdatingWithNoBoundControlFails) {
  // With a current row in place, the missing bindings are the one reason left for the failure.
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  EXPECT_EQ(DB_EDITSUPDATEROW(user_, cards_), 0);
  EXPECT_EQ(TakeMessages(), Messages{"Error in \"DB_EditsUpdateRow\"."});
}

TEST_F(EditBindingTest, ATextHoldingACaretIsRefusedAndNothingIsWritten) {
  Attach("NAME", Edit("Ca^ret"));
  Attach("CITY", Edit("Oslo"));
  EXPECT_EQ(DB_EDITSADDTOTABLE(user_, cards_), 0);
  // The caret delimits literals in the values text, so one inside a value would end it early. The
  // text is refused before a row is written.
  EXPECT_EQ(TakeMessages(),
            (Messages{"The text \"Ca^ret\" holds the character \"^\", which cannot be stored "
                      "through a bound edit control.",
                      "Error in \"DB_EditsAddToTable\"."}));
  ASSERT_TRUE(Find(cards_, "NAME = ^Smith^"));
  EXPECT_EQ(DB_EDITSUPDATEROW(user_, cards_), 0);
  EXPECT_EQ(TakeMessages().back(), "Error in \"DB_EditsUpdateRow\".");
  EXPECT_EQ(Text(cards_, "NAME"), "Smith");
  int32_t rows = 0;
  ASSERT_EQ(DB_GETNUMROWS(user_, cards_, &rows), 1);
  EXPECT_EQ(rows, 2);
}

TEST_F(EditBindingTest, ClosingTheTableForgetsItsBindings) {
  HWND name = Edit("kept");
  Attach("NAME", name);
  ASSERT_EQ(DB_CLOSETABLE(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(name), "kept");
  cards_ = Open("Cards");
  First();
  // The reopened table has no bindings, yet showing its row succeeds. A binding that had survived
  // the close would have put "Jones" in the control.
  ASSERT_EQ(DB_EDITSFROMROW(user_, cards_), 1);
  EXPECT_EQ(GetWindowText(name), "kept");
}

TEST_F(EditBindingTest, TheCallsCheckTheirHandles) {
  MessageBoxRecorder boxes;
  // Without a valid session there is no warning procedure to report to, so the error appears in a
  // message box. With a valid session and a bad table handle, it goes to the session's messages.
  EXPECT_EQ(DB_EDITSCLEAR(0, cards_), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "K8DBN200 : DB_EditsClear");
  EXPECT_EQ(DB_EDITSFROMROW(user_, 0), 0);
  EXPECT_EQ(TakeMessages().size(), 1u);
}

}  // namespace
}  // namespace k8test
