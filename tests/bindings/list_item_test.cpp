// DB_GETLBITEM and DB_GETLBITEMLENGTH: one column of a list box line, by tab.
#include <string>

#include "bindings_fixture.h"

namespace k8test {
namespace {

using platform::HWND;
using platform::LPARAM;
using platform::SendMessage;

// Checks how one tab-separated column of a list box line is read back, as text and as a length.
// ListWith builds a list box from literal lines, and Item calls DB_GETLBITEM with a marked buffer
// and returns both the result and the text, so a test can tell a zero result from a changed
// buffer. The last test reads lines made by DB_TABLETOLISTBOX, which ties the two calls' idea of a
// column together.
class ListItemTest : public BindingsTest {
 protected:
  HWND ListWith(std::initializer_list<const char*> lines) {
    HWND list = ListBox();
    for (const char* line : lines) {
      SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    return list;
  }
  // DB_GETLBITEM's result and text (the buffer is pre-filled so an untouched one shows).
  static std::pair<int16_t, std::string> Item(HWND list, int16_t line, int16_t column) {
    // DB_GETLBITEM is given no buffer size, so the buffer must be large enough for the column and
    // its terminator. Left untouched, it reads as 99 '#' characters.
    char buffer[100];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    buffer[99] = '\0';
    const int16_t result = DB_GETLBITEM(list, line, column, buffer);
    return {result, buffer};
  }
};

TEST_F(ListItemTest, TheColumnRunsFromItsTabToTheNextOrTheEnd) {
  HWND list = ListWith({"Smith\tJohn  ", "a\tb\tc"});
  EXPECT_EQ(Item(list, 0, 0), std::make_pair(int16_t{1}, std::string("Smith")));
  EXPECT_EQ(Item(list, 0, 1), std::make_pair(int16_t{1}, std::string("John")));
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, 0, 0), 5);
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, 0, 1), 6);  // the length before the blanks go
  EXPECT_EQ(Item(list, 1, 2), std::make_pair(int16_t{1}, std::string("c")));
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, 1, 1), 1);
}

TEST_F(ListItemTest, FewerTabsThanTheColumnIndexGiveZero) {
  HWND list = ListWith({"Smith\tJohn"});
  // One tab makes two columns, 0 and 1, so index 2 is the first refused one.
  EXPECT_EQ(Item(list, 0, 2).first, 0);
  EXPECT_EQ(Item(list, 0, 2).second, std::string(99, '#'));
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, 0, 2), 0);
  EXPECT_EQ(Item(list, 0, -1).first, 0);
}

TEST_F(ListItemTest, MinusOneIsTheSelectedLine) {
  HWND list = ListWith({"one\t1", "two\t2"});
  EXPECT_EQ(Item(list, -1, 0).first, 0);  // nothing selected
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, -1, 0), 0);
  SendMessage(list, platform::LB_SETCURSEL, 1, 0);
  EXPECT_EQ(Item(list, -1, 0), std::make_pair(int16_t{1}, std::string("two")));
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, -1, 1), 1);
}

TEST_F(ListItemTest, AnInvalidLineGivesZero) {
  HWND list = ListWith({"one"});
  EXPECT_EQ(Item(list, 1, 0).first, 0);
  EXPECT_EQ(DB_GETLBITEMLENGTH(list, 5, 0), 0);
  EXPECT_EQ(Item(0, 0, 0).first, 0);
  char buffer[8];
  EXPECT_EQ(DB_GETLBITEM(list, 0, 0, nullptr), 0);
  // Just the buffer differs from the call before, which shows that the null pointer caused that
  // zero.
  EXPECT_EQ(DB_GETLBITEM(list, 0, 0, buffer), 1);
}

TEST_F(ListItemTest, TrailingControlCharactersAreRemovedToo) {
  HWND list = ListWith({"x\tvalue \r\n\t y"});
  EXPECT_EQ(Item(list, 0, 1), std::make_pair(int16_t{1}, std::string("value")));
  // Blanks are cut at the end and not at the start, so the column keeps its leading one.
  EXPECT_EQ(Item(list, 0, 2), std::make_pair(int16_t{1}, std::string(" y")));
}

TEST_F(ListItemTest, ReadsBackTheColumnsOfAFilledList) {
  const K8TABLE sites = Open("Sites");
  HWND tabbed = ListBox();
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites, tabbed, "", 1), 1);
  EXPECT_EQ(Item(tabbed, 0, 0).second, "Alpha");
  EXPECT_EQ(Item(tabbed, 0, 1).second, " 3");
  EXPECT_EQ(Item(tabbed, 2, 2).second, "19950307");
  // Without tab stops the texts have no separator, so there is no second column.
  HWND plain = ListBox();
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites, plain, nullptr, 1), 1);
  // No tab in the line means that column 0 is the whole line.
  EXPECT_EQ(Item(plain, 0, 1).first, 0);
  EXPECT_EQ(Item(plain, 0, 0).second, "Alpha 319930327N");
}

}  // namespace
}  // namespace k8test
