// The editing dialog "Edit Address File" and the type dialog: adding, updating and deleting
// addresses and user types, and the answers to bad input.
#include "dialogs.h"
#include "mailbox_fixture.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;

namespace mbtest {
namespace {

// Each test starts from the fresh catalog and main window that MailboxTest sets up, so rows added
// or deleted by one test are not seen by the next.
class ListEditTest : public MailboxTest {
 protected:
  // Clicks the main window's Add button, which opens the dialog and blocks in its modal loop;
  // drive runs inside that loop. The call returns after the dialog has ended, so checks written
  // after it see the tables and lists as the dialog left them. A drive need not close the dialog
  // itself: WithDialog ends one that is still open.
  void InEditDialog(const std::function<void(HWND)>& drive) {
    WithDialog([&] { ClickButton(Child(kAddButton)); }, &TheProgram().listEditDialog, drive);
  }
};

TEST_F(ListEditTest, OpensWithWebCheckedAndTheActionsDisabledAndClosesItsTables) {
  InEditDialog([&](HWND dialog) {
    EXPECT_EQ(GetWindowText(dialog), "Edit Address File");
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLeWebRadio), BST_CHECKED);
    // Nonzero handles mean open tables; typesTable is looked at again once the dialog has closed.
    EXPECT_NE(TheProgram().typesTable, 0);
    EXPECT_NE(TheProgram().itypeTable, 0);
    for (int id : {kLeAdd, kLeUpdate, kLeDelete}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id)));
    // The address field alone switches the three actions: the description is still empty here, and
    // emptying the address disables Add again.
    TypeInto(GetDlgItem(dialog, kLeAddressField), "http://example.com/");
    for (int id : {kLeAdd, kLeUpdate, kLeDelete}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id)));
    TypeInto(GetDlgItem(dialog, kLeAddressField), "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kLeAdd)));
    // Closing through the dialog's own Cancel button, not through the EndDialog in WithDialog,
    // puts its normal closing path under test.
    ClickButton(GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_EQ(TheProgram().typesTable, 0);
  EXPECT_EQ(TheProgram().listEditDialog, 0);
}

// The codes are the ones stored in INTERNET_T: FTP gives "5" here, and the row added with the FTP
// button below holds "5".
TEST_F(ListEditTest, RadioButtonsWriteTheirTypeCodes) {
  InEditDialog([&](HWND dialog) {
    const std::pair<int, const char*> radios[] = {{kLeMailRadio, "3"}, {kLeGopherRadio, "2"},
                                                  {kLeFtpRadio, "5"},  {kLeNewsRadio, "4"},
                                                  {kLeWebRadio, "1"}};
    // Web is already checked when the dialog opens, so it comes last, when clicking it is a real
    // change from News.
    for (const auto& [id, code] : radios) {
      ClickRadio(GetDlgItem(dialog, id));
      EXPECT_EQ(GetDlgItemText(dialog, kLeTypeCodeField), code) << id;
    }
  });
}

// The dialog opens with Web checked, yet that does not count as a choice: with no radio button
// clicked, Add still asks for a type.
TEST_F(ListEditTest, AddWithoutATypeAsksAndNoStoresNothing) {
  // The recorder answers Yes unless told otherwise, and Yes would accept the World Wide Web
  // default, so No is set before the dialog opens.
  boxes_->set_answer(IDNO);
  InEditDialog([&](HWND dialog) {
    TypeInto(GetDlgItem(dialog, kLeAddressField), "http://new.example/");
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "New Example");
    ClickButton(GetDlgItem(dialog, kLeAdd));
    EXPECT_EQ(GetDlgItemText(dialog, kLeAddressField), "http://new.example/") << "kept";
  });
  auto asked = BoxesWithCaption("List Entry Error");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text,
            "An Internet Type must be chosen by selecting one of the radio buttons.  Click Yes "
            "to default to the World Wide Web");
  // The mask leaves only the button set, so the icon and default button bits of the style do not
  // matter.
  EXPECT_EQ(asked[0].style & MB_TYPEMASK, MB_YESNO);
  EXPECT_FALSE(HasRow("New Example"));
}

TEST_F(ListEditTest, TextsWithTheQuoteCharacterAndTakenDescriptionsAreRefusedAndKept) {
  InEditDialog([&](HWND dialog) {
    // With a type chosen, the question about a missing type cannot come up and add to the two
    // boxes counted below.
    ClickRadio(GetDlgItem(dialog, kLeMailRadio));
    TypeInto(GetDlgItem(dialog, kLeAddressField), "odd^name@example.com");
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "Odd Name");
    ClickButton(GetDlgItem(dialog, kLeAdd));
    EXPECT_EQ(GetDlgItemText(dialog, kLeAddressField), "odd^name@example.com");
    // The address is now acceptable, so the second refusal can only come from the description.
    TypeInto(GetDlgItem(dialog, kLeAddressField), "someone@example.com");
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "Jane Doe");  // a sample's description
    ClickButton(GetDlgItem(dialog, kLeAdd));
    EXPECT_EQ(GetDlgItemText(dialog, kLeDescriptionField), "Jane Doe");
  });
  auto refused = BoxesWithCaption("List Entry Error");
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_NE(refused[0].text.find("cannot contain the character ^"), std::string::npos);
  EXPECT_NE(refused[1].text.find("\"Jane Doe\" already exists"), std::string::npos);
  EXPECT_FALSE(HasRow("Odd Name"));
  EXPECT_EQ(ListValue("Jane Doe", "ADDRESS"), "jane.doe@example.org");
}

TEST_F(ListEditTest, EditFieldsTakeAtMost99Characters) {
  std::string typed(120, 'a');
  std::string kept;
  InEditDialog([&](HWND dialog) {
    TypeInto(GetDlgItem(dialog, kLeAddressField), typed);
    // Read while the dialog is open, as its controls are gone once InEditDialog returns. Of the
    // 120 typed characters the first 99 stay and the last 21 are dropped.
    kept = GetDlgItemText(dialog, kLeAddressField);
  });
  EXPECT_EQ(kept, std::string(99, 'a'));
}

TEST_F(ListEditTest, DeleteAsksAndRemovesTheRowFromTheTableAndTheLists) {
  // Web has five sample addresses, so the list starts at a known five lines, and alphabetical
  // order fixes the sequence compared below.
  ClickButton(Child(kWebButton));
  ClickRadio(Child(kAlphabeticalButton));
  ASSERT_EQ(ListTexts(Child(kAddressList)).size(), 5u);
  InEditDialog([&](HWND dialog) {
    TypeInto(GetDlgItem(dialog, kLeAddressField), "http://info.cern.ch/");  // enables Delete
    // The row to delete is found by its description; the address above only has to be non-empty.
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "CERN Home Page");
    ClickButton(GetDlgItem(dialog, kLeDelete));  // the recorder answers Yes
    EXPECT_EQ(GetDlgItemText(dialog, kLeDescriptionField), "");
  });
  auto asked = BoxesWithCaption("Confirm Deletion");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Really delete CERN Home Page ?");
  EXPECT_FALSE(HasRow("CERN Home Page"));
  // Nothing in the main window has been clicked since the deletion, so the dialog itself must have
  // taken the line out of the list there.
  std::vector<std::string> listed = ListTexts(Child(kAddressList));
  EXPECT_EQ(listed, (std::vector<std::string>{"Library of Congress", "NCSA Mosaic What's New",
                                               "W3 Consortium", "Yahoo Directory"}));
  // Changing the order lists the addresses anew, so a line removed only from the display would
  // come back as a fifth.
  ClickRadio(Child(kReverseAlphaButton));
  EXPECT_EQ(ListTexts(Child(kAddressList)).size(), 4u) << "the table agrees";
}

// Two clicks on Delete give one question: the unknown description is passed over without asking,
// and "Movies" is asked about and answered No.
TEST_F(ListEditTest, DeleteAnsweredNoOrOfAnUnknownDescriptionChangesNothing) {
  boxes_->set_answer(IDNO);
  InEditDialog([&](HWND dialog) {
    TypeInto(GetDlgItem(dialog, kLeAddressField), "x");  // enables Delete
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "No Such Address");
    ClickButton(GetDlgItem(dialog, kLeDelete));
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "Movies");
    ClickButton(GetDlgItem(dialog, kLeDelete));
  });
  EXPECT_EQ(BoxesWithCaption("Confirm Deletion").size(), 1u) << "only for a row that exists";
  EXPECT_TRUE(HasRow("Movies"));
}

// Typing the description of an existing row does not choose it; the test further down chooses one
// by double-clicking its line, and there Update goes through.
TEST_F(ListEditTest, UpdateWithoutAChosenAddressIsRefused) {
  std::string before = ListValue("Movies", "ADDRESS");
  InEditDialog([&](HWND dialog) {
    TypeInto(GetDlgItem(dialog, kLeAddressField), "rec.arts.movies.reviews");
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "Movies");
    ClickButton(GetDlgItem(dialog, kLeUpdate));
  });
  auto refused = BoxesWithCaption("List Entry Error");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].text.find("choose the address to update first"), std::string::npos);
  EXPECT_EQ(ListValue("Movies", "ADDRESS"), before);
}

// Typed texts are stored in the Windows code page: the en dash survives; a character without a
// place in it is refused at the field, not stored as "?".
TEST_F(ListEditTest, TypedTextsAreStoredInTheWindowsCodePage) {
  if (!EditBindingAvailable()) GTEST_SKIP() << "the edit binding is not in this engine yet";
  std::string refused;
  InEditDialog([&](HWND dialog) {
    ClickRadio(GetDlgItem(dialog, kLeWebRadio));
    TypeInto(GetDlgItem(dialog, kLeAddressField), "https://www.debian.org/");
    TypeInto(GetDlgItem(dialog, kLeDescriptionField),
             "Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9\u2192");
    // Has to be read before Add is clicked, because a successful Add empties the fields. Despite
    // its name, the variable holds what the field kept.
    refused = GetDlgItemText(dialog, kLeDescriptionField);
    ClickButton(GetDlgItem(dialog, kLeAdd));
  });
  // The literal is split after \xEF and \xF8 because a hex escape takes in every hex digit that
  // follows: "\xEFc" would be read as one escape of three digits. The n after \xFC is no hex
  // digit, so no split is needed there. \x96 is the en dash in code page 1252.
  const std::string stored = "Debian Home \x96 \xFCn\xEF" "c\xF8" "d\xE9";
  EXPECT_EQ(refused, stored) << "the arrow has no place in code page 1252";
  EXPECT_EQ(ListValue(stored, "ADDRESS"), "https://www.debian.org/");
  ClickButton(Child(kWebButton));
  // List box texts come back as code page bytes too, so they compare with the same stored string.
  std::vector<std::string> listed = ListTexts(Child(kAddressList));
  EXPECT_NE(std::find(listed.begin(), listed.end(), stored), listed.end());
}

TEST_F(ListEditTest, AddStoresTheAddressAndShowsItInBothLists) {
  if (!EditBindingAvailable()) GTEST_SKIP() << "the edit binding is not in this engine yet";
  InEditDialog([&](HWND dialog) {
    ClickRadio(GetDlgItem(dialog, kLeFtpRadio));
    TypeInto(GetDlgItem(dialog, kLeAddressField), "ftp://ftp.example.org/pub/");
    TypeInto(GetDlgItem(dialog, kLeDescriptionField), "Example Archive");
    ClickButton(GetDlgItem(dialog, kLeAdd));
    EXPECT_EQ(GetDlgItemText(dialog, kLeAddressField), "") << "the fields are emptied";
    EXPECT_EQ(GetDlgItemText(dialog, kLeTypeCodeField), "");
  });
  EXPECT_EQ(ListValue("Example Archive", "ADDRESS"), "ftp://ftp.example.org/pub/");
  EXPECT_EQ(ListValue("Example Archive", "INTERNET_T"), "5");
  // A new row does not leave the user type empty: without a choice it gets type 1.
  EXPECT_EQ(ListValue("Example Archive", "TYPE_ID"), "1") << "no user type chosen";
  std::vector<std::string> listed = ListTexts(Child(kAddressList));
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Example Archive"), listed.end());
}

TEST_F(ListEditTest, UpdateChangesTheChosenAddress) {
  if (!EditBindingAvailable() || !ListBindingAvailable()) {
    GTEST_SKIP() << "the list and edit bindings are not in this engine yet";
  }
  InEditDialog([&](HWND dialog) {
    // The double click is what chooses the address: it loads the row into the fields, checks the
    // radio button of its type and disables Add.
    DoubleClickLine(GetDlgItem(dialog, kLeAddressList), "Movies");
    EXPECT_EQ(GetDlgItemText(dialog, kLeAddressField), "rec.arts.movies");
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLeNewsRadio), BST_CHECKED) << "its stored type";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kLeAdd)));
    TypeInto(GetDlgItem(dialog, kLeAddressField), "rec.arts.movies.reviews");
    ClickButton(GetDlgItem(dialog, kLeUpdate));
  });
  EXPECT_EQ(ListValue("Movies", "ADDRESS"), "rec.arts.movies.reviews");
  // The two fours are unrelated: this one is the code for News, the next one names a user type.
  EXPECT_EQ(ListValue("Movies", "INTERNET_T"), "4");
  EXPECT_EQ(ListValue("Movies", "TYPE_ID"), "4") << "the user type is kept";
}

TEST_F(ListEditTest, ThePlusButtonAddsAUserType) {
  if (!EditBindingAvailable()) GTEST_SKIP() << "the edit binding is not in this engine yet";
  InEditDialog([&](HWND dialog) {
    // A dialog within a dialog: this drive already runs in the edit dialog's modal loop, and
    // clicking the plus button starts a second loop inside it. The inner WithDialog returns when
    // the type dialog has closed, with the edit dialog still open.
    WithDialog([&] { ClickButton(GetDlgItem(dialog, kLePlus)); }, &TheProgram().addTypesDialog,
               [&](HWND types) {
                 EXPECT_EQ(GetWindowText(types), "Add Your Own Descriptions");
                 TypeInto(GetDlgItem(types, kAtDescriptionField), "Family");
                 ClickButton(GetDlgItem(types, kAtAdd));
                 EXPECT_EQ(GetDlgItemText(types, kAtDescriptionField), "");
                 ClickButton(GetDlgItem(types, kAtCancel));
               });
    // The edit dialog was open before the type existed, so its list must have been refreshed when
    // the type was added.
    std::vector<std::string> types = ListTexts(GetDlgItem(dialog, kLeUserTypeList));
    EXPECT_NE(std::find(types.begin(), types.end(), "Family"), types.end());
  });
  // The main window's list has to show the new type as well, without a restart.
  std::vector<std::string> mainTypes = ListTexts(Child(kTypeDescriptionList));
  EXPECT_NE(std::find(mainTypes.begin(), mainTypes.end(), "Family"), mainTypes.end());
}

}  // namespace
}  // namespace mbtest
