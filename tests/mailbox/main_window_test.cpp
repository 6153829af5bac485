// The main window as a user drives it: choosing each type, the five orders with visits recorded
// in between, selecting and double-clicking addresses (clipboard, count, date, favourite mark).
#include <algorithm>

#include "mailbox_fixture.h"
#include "main_window.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;

namespace mbtest {
namespace {

// Today in the stored date form "YYYYMMDD".
std::string StoredToday() {
  const std::string& t = TheProgram().today;  // MM/DD/YYYY
  // Year, month and day are cut out by position: "05/02/1995" gives "1995" + "05" + "02", that is
  // "19950502".
  return t.substr(6, 4) + t.substr(0, 2) + t.substr(3, 2);
}

// The fixture keeps a model of the Web samples beside the real program. Visit changes both in
// step, and WebOrderedBy computes from the model the order that the program's list is compared
// with.
class MainWindowTest : public MailboxTest {
 protected:
  // Descriptions of the Web samples ordered by a key, greatest first (ties keep name order).
  std::vector<std::string> WebOrderedBy(
      const std::function<std::string(const std::string&, const SampleRow&)>& key) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& [description, row] : model_) rows.push_back({key(description, row), description});
    // Keys are compared as text, so a numeric key must be padded to a fixed width by the caller.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.second);
    return names;
  }
  void Visit(const std::string& description) {
    DoubleClickLine(Child(kAddressList), description);
    // The description must be one of the Web samples, because operator[] would add an empty row to
    // the model for any other.
    SampleRow& row = model_[description];
    ++row.visits;
    row.lastVisit = StoredToday();
    // The same limit as Count=10 in the settings file; a test with other settings could not use
    // this model unchanged.
    if (row.visits >= 10) row.favourite = true;
  }
  std::vector<std::string> ListedAfterClicking(int orderButton) {
    ClickRadio(Child(orderButton));
    EXPECT_EQ(IsDlgButtonChecked(main(), orderButton), BST_CHECKED);
    return ListTexts(Child(kAddressList));
  }

  // GoogleTest makes a new fixture object for each test, so visits recorded in one test do not
  // reach the next.
  std::map<std::string, SampleRow> model_ = WebSamples();
};

TEST_F(MainWindowTest, ChoosingEachTypeShowsItsStatusAndUnchecksTheOrder) {
  struct Case {
    int button;
    int code;
    const char* status;
  };
  const Case cases[] = {
      {kWebButton, kWorldWideWeb, "WWW addresses are in the List Box"},
      {kGopherButton, kGopher, "Gopher sites are in the List Box"},
      {kMailButton, kEMail, "E-Mail addresses are in the List Box"},
      {kNewsButton, kNewsGroups, "Usenet News Groups are in the List Box"},
      {kFtpButton, kFtp, "FTP sites are in the List Box"},
  };
  for (const Case& c : cases) {
    // An order is checked and a text put into the address field before each type is chosen;
    // otherwise there would be nothing to see cleared from the second round on.
    ClickRadio(Child(kFavoritePlacesButton));
    ASSERT_EQ(IsDlgButtonChecked(main(), kFavoritePlacesButton), BST_CHECKED);
    SetDlgItemText(main(), kAddressField, "left over");
    ClickButton(Child(c.button));
    EXPECT_EQ(TheProgram().currentType, c.code);
    EXPECT_EQ(GetWindowText(main()), c.status);
    EXPECT_EQ(GetDlgItemText(main(), kAddressField), "");
    EXPECT_EQ(IsDlgButtonChecked(main(), kFavoritePlacesButton), BST_UNCHECKED) << c.status;
  }
}

TEST_F(MainWindowTest, ChoosingATypeListsItsAddresses) {
  if (!ListBindingAvailable()) GTEST_SKIP() << "DB_DATATOLISTBOX is not in this engine yet";
  ClickButton(Child(kGopherButton));
  std::vector<std::string> listed = ListTexts(Child(kAddressList));
  // The order of the addresses is left open here and they are sorted before comparing. The type
  // descriptions below are compared as listed, so their order counts.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Minnesota Gopher", "Project Gutenberg Gopher",
                                               "Veronica Search", "Weather Underground"}));
  std::vector<std::string> types = ListTexts(Child(kTypeDescriptionList));
  EXPECT_EQ(types, (std::vector<std::string>{"General", "Leisure", "Reference", "Work"}));
}

TEST_F(MainWindowTest, TheFileMenuChoosesATypeThroughItsButton) {
  // Posted like a menu command, with the command number and no control handle, and delivered by
  // the pump that follows.
  PostMessage(main(), WM_COMMAND, kCmdNewsGroups, 0);
  k8test::Pump();
  EXPECT_EQ(TheProgram().currentType, kNewsGroups);
  EXPECT_EQ(GetWindowText(main()), "Usenet News Groups are in the List Box");
}

TEST_F(MainWindowTest, AnOrderBeforeAnyTypeListsNothing) {
  ClickRadio(Child(kAlphabeticalButton));
  EXPECT_TRUE(ListTexts(Child(kAddressList)).empty());
  // With no type chosen, an order is accepted quietly: an empty list and no message.
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(MainWindowTest, TheFiveOrdersWithVisitsInBetween) {
  ClickButton(Child(kWebButton));
  std::vector<std::string> alphabetical;
  for (const auto& entry : model_) alphabetical.push_back(entry.first);  // std::map: by name
  EXPECT_EQ(ListedAfterClicking(kAlphabeticalButton), alphabetical);

  // The Library of Congress, never visited, three times; CERN twelve times (becoming a favourite
  // and the most visited).
  for (int i = 0; i < 3; ++i) Visit("Library of Congress");
  // CERN goes from 4 visits to 16, passing the limit of 10 on the sixth and ending just above
  // Yahoo's 15. The twelve visits are needed for it to come first by frequency.
  for (int i = 0; i < 12; ++i) Visit("CERN Home Page");

  std::vector<std::string> reversed(alphabetical.rbegin(), alphabetical.rend());
  EXPECT_EQ(ListedAfterClicking(kReverseAlphaButton), reversed);

  auto visitKey = [](const std::string&, const SampleRow& r) {
    char key[16];
    // Zero padding makes text order equal numeric order: "00000016" sorts above "00000009",
    // whereas "16" would sort below "9".
    std::snprintf(key, sizeof key, "%08d", r.visits);
    return std::string(key);
  };
  // After the visits the counts are CERN 16, Yahoo 15, W3 12, NCSA 9 and Library of Congress 3.
  EXPECT_EQ(ListedAfterClicking(kMostFrequentButton), WebOrderedBy(visitKey));
  std::vector<std::string> frequent = WebOrderedBy(visitKey);
  EXPECT_EQ(frequent.front(), "CERN Home Page");

  // Visiting W3 now makes it the latest visit, CERN next.
  Visit("W3 Consortium");
  std::vector<std::string> recent = ListedAfterClicking(kMostRecentButton);
  ASSERT_EQ(recent.size(), 5u);
  EXPECT_EQ(recent[0], "W3 Consortium") << "its visit, today, was the last one recorded";
  // Stored dates carry no time of day, and three addresses now share today's. The two not visited
  // here follow by their sample dates, 19950628 before 19950620.
  EXPECT_EQ(std::vector<std::string>(recent.begin() + 3, recent.end()),
            (std::vector<std::string>{"Yahoo Directory", "NCSA Mosaic What's New"}));
  // CERN leads by frequency and W3 by date, so equal lists would mean that the second order had
  // not been applied.
  EXPECT_NE(recent, ListedAfterClicking(kMostFrequentButton));

  // Favourites first: W3 and Yahoo from the samples, CERN from its twelve visits.
  std::vector<std::string> faves = ListedAfterClicking(kFavoritePlacesButton);
  ASSERT_EQ(faves.size(), 5u);
  std::vector<std::string> firstThree(faves.begin(), faves.begin() + 3);
  // Which favourites come first is checked, but not their order among themselves.
  std::sort(firstThree.begin(), firstThree.end());
  EXPECT_EQ(firstThree,
            (std::vector<std::string>{"CERN Home Page", "W3 Consortium", "Yahoo Directory"}));
  for (int other : {kReverseAlphaButton, kAlphabeticalButton, kMostFrequentButton,
                    kMostRecentButton}) {
    EXPECT_EQ(IsDlgButtonChecked(main(), other), BST_UNCHECKED) << other;
  }
  // The message after << is evaluated only if the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes_->boxes().empty()) << boxes_->boxes().front().text;
}

TEST_F(MainWindowTest, SelectingShowsTheAddressAndDoubleClickRecordsAVisit) {
  ClickButton(Child(kWebButton));
  ClickRadio(Child(kAlphabeticalButton));
  SelectLine(Child(kAddressList), "Library of Congress");
  EXPECT_EQ(GetDlgItemText(main(), kAddressField), "http://www.loc.gov/");
  // A single click shows the address but must not count as a visit.
  EXPECT_EQ(ListValue("Library of Congress", "NUM_VISITS"), "0");

  // DoubleClickLine selects the line again before the double-click, and the count must still rise
  // by exactly one, from 0 to 1.
  DoubleClickLine(Child(kAddressList), "Library of Congress");
  std::string clipboard;
  ASSERT_TRUE(GetClipboardText(&clipboard));
  EXPECT_EQ(clipboard, "http://www.loc.gov/");
  EXPECT_EQ(ListValue("Library of Congress", "NUM_VISITS"), "1");
  EXPECT_EQ(ListValue("Library of Congress", "LAST_VISIT"), StoredToday()) << "today, stored";
  EXPECT_EQ(ListValue("Library of Congress", "FAVORITE"), "");
  EXPECT_EQ(ListValue("CERN Home Page", "NUM_VISITS"), "4") << "other rows are untouched";
}

TEST_F(MainWindowTest, TheVisitThatReachesTheCountMarksAFavouriteForGood) {
  ClickButton(Child(kMailButton));
  ClickRadio(Child(kAlphabeticalButton));
  // "Help Desk" has 7 visits; the favourite place count is 10.
  DoubleClickLine(Child(kAddressList), "Help Desk");
  // The first two visits bring the count from 7 to 8 and 9, one short of the limit, so the mark
  // must still be absent. The third reaches 10 and sets it.
  DoubleClickLine(Child(kAddressList), "Help Desk");
  EXPECT_EQ(ListValue("Help Desk", "NUM_VISITS"), "9");
  EXPECT_EQ(ListValue("Help Desk", "FAVORITE"), "");
  DoubleClickLine(Child(kAddressList), "Help Desk");
  EXPECT_EQ(ListValue("Help Desk", "NUM_VISITS"), "10");
  EXPECT_EQ(ListValue("Help Desk", "FAVORITE"), "Y");
  // The limit is raised in the running program, where it is held as text. With 11 visits against
  // 50 the address would no longer qualify, which shows whether an existing mark is kept.
  TheProgram().favoriteCount = "50";
  DoubleClickLine(Child(kAddressList), "Help Desk");
  EXPECT_EQ(ListValue("Help Desk", "NUM_VISITS"), "11");
  EXPECT_EQ(ListValue("Help Desk", "FAVORITE"), "Y") << "the mark is never taken away";
}

TEST_F(MainWindowTest, ChoosingATypeAfterSelectingEmptiesTheAddressField) {
  ClickButton(Child(kFtpButton));
  ClickRadio(Child(kMostFrequentButton));
  EXPECT_EQ(ListTexts(Child(kAddressList)).front(), "CICA Windows Archive");
  // Selecting a line fills the address field, so the emptying after the change of type can be
  // observed.
  SelectLine(Child(kAddressList), "GNU Software");
  EXPECT_EQ(GetDlgItemText(main(), kAddressField), "ftp://prep.ai.mit.edu/pub/gnu/");
  ClickButton(Child(kNewsButton));
  EXPECT_EQ(GetDlgItemText(main(), kAddressField), "");
  EXPECT_EQ(IsDlgButtonChecked(main(), kMostFrequentButton), BST_UNCHECKED);
}

TEST_F(MainWindowTest, ResizingMovesTheAddressListAndTheHelpButton) {
  MoveWindow(main(), 50, 50, 500, 400, true);
  k8test::Pump();
  RECT client, list, help;
  GetClientRect(main(), &client);
  GetWindowRect(Child(kAddressList), &list);
  GetWindowRect(Child(kHelpButton), &help);
  // Expected positions are computed from the client area, whose width depends on the window frame.
  // With a client width of 480 the list would be 463 wide and the Help button would start at 440.
  EXPECT_EQ(list.Width(), client.right - 17);
  POINT helpAt{help.left, help.top};
  // GetWindowRect gives screen coordinates, so the corner is converted before it is compared with
  // client positions. The list's width needs no conversion.
  ScreenToClient(main(), &helpAt);
  EXPECT_EQ(helpAt.x, client.right - 40);
  EXPECT_EQ(helpAt.y, 2);
}

}  // namespace
}  // namespace mbtest
