// Reading and writing column values: the value text of every type, unset columns and their
// defaults, the text lengths, the typed getters and putters with their refusals, and the row
// buffer calls.
#include <functional>

#include "query/real48.h"
#include "query/value_access.h"
#include "values_fixture.h"

namespace k8test {
namespace {

using k8::query::Real48;

// Checks how column values pass between the caller, the row buffer and the files, using the opened
// table Items. AddItem clears the buffer, puts the given values, adds the row and drops the
// messages; the new row stays current, so a test can read it at once. Further puts change the
// buffer, and DB_BUFFERUPDATE writes them over the current row. A binding's unset flag tells
// whether its column still awaits a value, and tests read it, the data file's fields or the raw
// files where the DB_ calls cannot show a result.
TEST_F(ValuesTest, EveryTypeReadsBackItsValueText) {
  // Longer than a 512-byte dBASE memo block, so the text cannot fit in a single one.
  const std::string longNote(600, 'n');
  AddItem({{"CODE", "A1"}, {"LABEL", "abc"}, {"QTY", "12.5"}, {"COUNT", "-7"},
           {"DUE", "19940315"}, {"FLAG", "yes"}, {"NOTE", longNote}});
  struct Case {
    const char* column;
    std::string text;
  };
  // Numbers come back right-aligned in their width but with the digits as given: 12.5 in the 8
  // places of QTY gets four blanks and no added zero, and -7 in the 12 of COUNT gets ten. "yes" is
  // stored as T. OPENED was not put and shows its default, and KEY1 and KEY2 take successive
  // numbers from one counter.
  const std::vector<Case> cases = {
      {"CODE", "A1"},       {"LABEL", "abc"},           {"QTY", "    12.5"},
      {"COUNT", "          -7"}, {"DUE", "19940315"},   {"OPENED", "19990101"},
      {"FLAG", "T"},        {"NOTE", longNote},         {"KEY1", "     1"},
      {"KEY2", "     2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(items_, c.column), c.text) << c.column;
  // Read back after navigation as well.
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, items_, &found), 1);
  for (const Case& c : cases) EXPECT_EQ(Text(items_, c.column), c.text) << c.column;
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ValuesTest, UnsetColumnsReceiveTheirDefaultsWhenTheRowIsAdded) {
  AddItem({{"CODE", "A1"}});
  EXPECT_EQ(Text(items_, "LABEL"), "none");
  // Without a default the column stays empty, and its text is "" and not a run of blanks as wide
  // as the field.
  EXPECT_EQ(Text(items_, "QTY"), "");
  EXPECT_EQ(Text(items_, "DUE"), "");
  EXPECT_EQ(Text(items_, "OPENED"), "19990101");
  EXPECT_EQ(Text(items_, "FLAG"), "T");
  EXPECT_EQ(Text(items_, "NOTE"), "memo default");
  EXPECT_EQ(DB_GETBINARYLENGTH(user_, items_, "BLOB"), 0);
}

TEST_F(ValuesTest, AnEmptyTextStoresTheDefaultAndLeavesTheColumnUnset) {
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "LABEL", "set"), 1);
  EXPECT_FALSE(Unset("LABEL"));
  // The empty text replaces "set" with the default at once, before any row is added, and turns the
  // flag back to unset.
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "LABEL", ""), 1);
  EXPECT_TRUE(Unset("LABEL"));
  EXPECT_EQ(Text(items_, "LABEL"), "none");
  // Null acts like the empty text; the default "Y" then reads as T.
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "FLAG", nullptr), 1);
  EXPECT_TRUE(Unset("FLAG"));
  EXPECT_EQ(Text(items_, "FLAG"), "T");
}

TEST_F(ValuesTest, TheTextLengthIsTheWidthExceptForMemos) {
  AddItem({{"CODE", "A1"}, {"LABEL", "abc"}, {"NOTE", std::string(321, 'x')}});
  struct Case {
    const char* column;
    int16_t position;
    uint16_t length;
  };
  // Except for NOTE the length does not depend on the value: LABEL holds three characters but
  // gives 10, and DUE gives 10 although its stored text has 8. Text() sizes its buffer by this
  // length plus one for the ending zero.
  const std::vector<Case> cases = {{"LABEL", kLabelPosition, 10}, {"QTY", kQtyPosition, 8},
                                   {"DUE", kDuePosition, 10},     {"FLAG", kFlagPosition, 1},
                                   {"NOTE", kNotePosition, 321},  {"KEY1", kKey1Position, 6},
                                   {"BLOB", kBlobPosition, 12}};
  for (const Case& c : cases) {
    uint16_t byName = 0;
    uint16_t byPosition = 0;
    ASSERT_EQ(DB_GETTEXTLENGTH(user_, items_, c.column, &byName), 1) << c.column;
    ASSERT_EQ(DB_GETTEXTLENGTH_POS_C(user_, items_, c.position, &byPosition), 1) << c.column;
    EXPECT_EQ(byName, c.length) << c.column;
    EXPECT_EQ(byPosition, c.length) << c.column;
  }
}

TEST_F(ValuesTest, PositionsCountVisibleColumns) {
  AddItem({{"CODE", "Z9"}, {"LABEL", "pos"}});
  char buffer[64] = {};
  // Positions start at 1, so CODE is 1 and LABEL is 2.
  ASSERT_EQ(DB_GETTEXT_POS(user_, items_, kLabelPosition, buffer), 1);
  EXPECT_STREQ(buffer, "pos");
  ASSERT_EQ(DB_GETDEFAULT_POS(user_, items_, kLabelPosition, buffer), 1);
  EXPECT_STREQ(buffer, "none");
  ASSERT_EQ(DB_GETDEFAULT_POS(user_, items_, kOpenedPosition, buffer), 1);
  EXPECT_STREQ(buffer, "19990101");
  // The buffer still holds 19990101 from the call before, so the empty text shows that a column
  // without a default is written too.
  ASSERT_EQ(DB_GETDEFAULT_POS(user_, items_, kKey1Position, buffer), 1);
  EXPECT_STREQ(buffer, "");
}

// Each refused call with its specific message and its summary.
TEST_F(ValuesTest, EveryRefusalHasItsMessageAndSummary) {
  // Only CODE is given, so LABEL holds its default and BLOB is empty, which cases below and the
  // last checks rely on.
  AddItem({{"CODE", "A1"}});
  char buffer[64];
  uint8_t flag = 0;
  uint16_t length = 0;
  K8Real real = Real48::FromExact(1.5).ToAbi();
  const std::vector<uint8_t> data(4, 1);
  struct Case {
    const char* what;
    std::function<int16_t()> call;
    Messages messages;
  };
  // Each case expects the specific message first and then the summary with the name of the call,
  // which is DB_GetLength for DB_GETTEXTLENGTH. Column names are found without regard to case but
  // reported as defined: "key1" appears as KEY1. Items has 11 columns, so the positions 0, 12 and
  // -1 all lie outside 1 to 11. QTY is 8 wide, and both 123456789 and 123456.75 need 9 places. The
  // calls capture the locals by reference, so they must run within this test.
  const std::vector<Case> cases = {
      {"PutText on a date", [&] { return DB_PUTTEXT(user_, items_, "DUE", "19940315"); },
       {"Cannot use \"PutText\" in a date column - use \"PutDate\".", "Error in \"DB_PutText\"."}},
      {"PutText on an AutoKey", [&] { return DB_PUTTEXT(user_, items_, "KEY1", "5"); },
       {"Column \"KEY1\" is an auto key column and will derive its value automatically.",
        "Error in \"DB_PutText\"."}},
      {"PutReal on an AutoKey", [&] { return DB_PUTREAL(user_, items_, "key1", real); },
       {"Column \"KEY1\" is an auto key column and will derive its value automatically.",
        "Error in \"DB_PutReal\"."}},
      {"PutReal on text", [&] { return DB_PUTREAL(user_, items_, "LABEL", real); },
       {"Cannot put a numeric value into a column that is not a numeric column.",
        "Error in \"DB_PutReal\"."}},
      {"PutDate on text", [&] { return DB_PUTDATE(user_, items_, "LABEL", "19940315"); },
       {"Can only use \"PutDate\" on date columns.", "Error in \"DB_PutDate\"."}},
      {"PutLogical on text", [&] { return DB_PUTLOGICAL(user_, items_, "LABEL", 1); },
       {"Cannot put a logical value into a column that is not a logical column.",
        "Error in \"DB_PutLogical\"."}},
      {"GetLogical on text", [&] { return DB_GETLOGICAL(user_, items_, "LABEL", &flag); },
       {"Attempt to get a logical value from a column that is not a logical column.",
        "Error in \"DB_GetLogical\"."}},
      {"GetDate on text", [&] { return DB_GETDATE(user_, items_, "LABEL", buffer); },
       {"Cannot get a date from a column that is not of date type.", "Error in \"DB_GetDate\"."}},
      {"GetFormattedDate on text",
       [&] { return DB_GETFORMATTEDDATE(user_, items_, "LABEL", "DD/MM/YY", buffer); },
       {"Cannot get a date from a column that is not of date type.",
        "Error in \"DB_GetFormattedDate\"."}},
      {"GetReal on text", [&] { return DB_GETREAL(user_, items_, "LABEL", &real); },
       {"Cannot get a real number from a column that is not of a numeric type.",
        "Error in \"DB_GetReal\"."}},
      {"GetBinary on text", [&] { return DB_GETBINARY(user_, items_, "LABEL", buffer); },
       {"Cannot get binary data from a column that is not a binary column.",
        "Error in \"DB_GetBinary\"."}},
      {"PutBinary on text", [&] { return DB_PUTBINARY(user_, items_, "LABEL", data.data(), 4); },
       {"Cannot put binary data into a column that is not a binary column.",
        "Error in \"DB_PutBinary\"."}},
      {"GetBinary of an empty column", [&] { return DB_GETBINARY(user_, items_, "BLOB", buffer); },
       {"The column \"BLOB\" does not contain binary data - column is empty.",
        "Error in \"DB_GetBinary\"."}},
      {"GetText of an unknown column", [&] { return DB_GETTEXT(user_, items_, "BOGUS", buffer); },
       {"Column \"BOGUS\" does not exist in the table.", "Error in \"DB_GetText\"."}},
      {"GetTextLength of an unknown column",
       [&] { return DB_GETTEXTLENGTH(user_, items_, "BOGUS", &length); },
       {"Column \"BOGUS\" does not exist in the table.", "Error in \"DB_GetLength\"."}},
      {"GetTextLength_Pos out of range",
       [&] { return DB_GETTEXTLENGTH_POS(user_, items_, 0, &length); },
       {"Column position is out of range.", "Error in \"DB_GetLength_Pos\"."}},
      {"GetText_Pos out of range", [&] { return DB_GETTEXT_POS(user_, items_, 12, buffer); },
       {"Column position is out of range.", "Error in \"DB_GetText_Pos\"."}},
      {"GetDefault_Pos out of range", [&] { return DB_GETDEFAULT_POS(user_, items_, -1, buffer); },
       {"Column position is out of range.", "Error in \"DB_GetDefault_Pos\"."}},
      {"ClearColumn of an unknown column", [&] { return DB_CLEARCOLUMN(user_, items_, "BOGUS"); },
       {"Error in \"DB_ClearColumn\" - column \"BOGUS\" does not exist in the specified table.",
        "Error in \"DB_ClearColumn\"."}},
      {"GetInt of an unknown column",
       [&] {
         int32_t value = 0;
         // A null column name is reported as an empty one.
         return DB_GETINT(user_, items_, nullptr, &value);
       },
       {"Column \"\" does not exist in the table.", "Error in \"DB_GetInt\"."}},
      // A number wider than its field would be stored cut to its last characters.
      {"PutText of a number too wide",
       [&] { return DB_PUTTEXT(user_, items_, "QTY", "123456789"); },
       {"Data is too wide to fit in column.", "Error in \"DB_PutText\"."}},
      {"PutReal of a number too wide",
       [&] { return DB_PUTREAL(user_, items_, "QTY", Real48::FromExact(123456.75).ToAbi()); },
       {"Data is too wide to fit in column.", "Error in \"DB_PutReal\"."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), 0) << c.what;
    // Taking the messages also empties the record, so the next case starts clean.
    EXPECT_EQ(TakeMessages(), c.messages) << c.what;
  }
  // The row is unchanged by the refused puts.
  EXPECT_EQ(Text(items_, "QTY"), "");
  EXPECT_EQ(Text(items_, "LABEL"), "none");
}

TEST_F(ValuesTest, AFailedPutLeavesTheUnsetFlag) {
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "QTY", "1.25"), 1);
  ASSERT_FALSE(Unset("QTY"));
  // Ten characters do not fit the width of 8; the flag keeps its state from the earlier good put.
  EXPECT_EQ(DB_PUTTEXT(user_, items_, "QTY", "1234567890"), 0);
  EXPECT_FALSE(Unset("QTY"));
  // DUE has been unset since the buffer was cleared, so together with QTY both states of the flag
  // are shown to survive a refusal.
  EXPECT_EQ(DB_PUTDATE(user_, items_, "DUE", "notadate"), 0);
  EXPECT_TRUE(Unset("DUE"));
  TakeMessages();
}

TEST_F(ValuesTest, LongIntegersAreRoundedAndRangeChecked) {
  struct Case {
    const char* column;
    const char* text;
    bool ok;
    int32_t value;
  };
  // The limits are those of a signed 32-bit integer, and one step beyond either end fails. Halves
  // round away from zero: 2.5 gives 3 and -2.5 gives -3, while 2.49 gives 2. An empty QTY, which
  // has no default, reads as 0.
  const std::vector<Case> cases = {
      {"COUNT", "2147483647", true, 2147483647},
      {"COUNT", "2147483648", false, 0},
      {"COUNT", "-2147483648", true, INT32_MIN},
      {"COUNT", "-2147483649", false, 0},  // below the range as well
      {"QTY", "2.5", true, 3},
      {"QTY", "-2.5", true, -3},
      {"QTY", "2.49", true, 2},
      {"QTY", "", true, 0},
  };
  int row = 0;
  for (const Case& c : cases) {
    // CODE is the primary key, so each case gets a key of its own, R1, R2 and so on.
    AddItem({{"CODE", "R" + std::to_string(++row)}, {c.column, c.text}});
    int32_t value = 77;
    ASSERT_EQ(DB_GETINT(user_, items_, c.column, &value), c.ok ? 1 : 0) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_TRUE(TakeMessages().empty());
    } else {
      // A refused call leaves the caller's variable as it was.
      EXPECT_EQ(value, 77);
      EXPECT_EQ(TakeMessages(), (Messages{"Value in column is larger than a long integer.",
                                          "Error in \"DB_GetInt\"."}))
          << c.text;
    }
  }
  int32_t viaAlias = 0;
  ASSERT_EQ(DB_GETINT_C(user_, items_, "KEY2", &viaAlias), 1);
  // Each row takes two numbers, KEY1 before KEY2, so after nine rows KEY2 is 18.
  EXPECT_EQ(viaAlias, 2 * row);
}

TEST_F(ValuesTest, GetIntOfAFieldThatIsNotNumericFailsAfterTheDamageBox) {
  AddItem({{"CODE", "A1"}, {"LABEL", "12"}});
  int32_t value = 0;
  // The text "12" would convert, but the type of the field decides. Unlike the refusals above,
  // only the summary is reported, and a message box is shown as well.
  EXPECT_EQ(DB_GETINT(user_, items_, "LABEL", &value), 0);
  EXPECT_EQ(TakeMessages(), Messages{"Error in \"DB_GetInt\"."});
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().caption, "Database Error");
}

TEST_F(ValuesTest, RealsRoundTripThroughTheSixByteFormat) {
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "CODE", "A1"), 1);
  ASSERT_EQ(DB_PUTREAL(user_, items_, "QTY", Real48::FromExact(-12.25).ToAbi()), 1);
  // 100000000000 has 12 digits and fills COUNT to its last place.
  ASSERT_EQ(DB_PUTREAL(user_, items_, "COUNT", Real48::FromExact(1e11).ToAbi()), 1);
  ASSERT_EQ(DB_BUFFERADD(user_, items_), 1);
  EXPECT_EQ(Text(items_, "QTY"), "  -12.25");
  EXPECT_EQ(Text(items_, "COUNT"), "100000000000");
  K8Real real{};
  ASSERT_EQ(DB_GETREAL(user_, items_, "QTY", &real), 1);
  EXPECT_EQ(Real48::FromAbi(real).ToDouble(), -12.25);
  // An AutoKey column can be read as a real, although putting a real into it is refused.
  ASSERT_EQ(DB_GETREAL(user_, items_, "KEY1", &real), 1);
  EXPECT_EQ(Real48::FromAbi(real).ToDouble(), 1.0);
  // A value is rounded to the field's decimals.
  ASSERT_EQ(DB_PUTREAL(user_, items_, "QTY", Real48::FromDouble(0.126).value().ToAbi()), 1);
  EXPECT_EQ(Text(items_, "QTY"), "    0.13");
}

TEST_F(ValuesTest, DatesGoThroughTheDefaultFormat) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "CODE", "A1"), 1);
  ASSERT_EQ(DB_PUTDATE(user_, items_, "DUE", "15/03/1994"), 1) << Joined(TakeMessages());
  EXPECT_FALSE(Unset("DUE"));
  EXPECT_EQ(Text(items_, "DUE"), "19940315");
  char buffer[K8Size_FormattedDate] = {};
  ASSERT_EQ(DB_GETDATE(user_, items_, "DUE", buffer), 1);
  EXPECT_STREQ(buffer, "15/03/1994");
  ASSERT_EQ(DB_GETFORMATTEDDATE(user_, items_, "DUE", "YY.MM.DD", buffer), 1);
  EXPECT_STREQ(buffer, "94.03.15");
  ASSERT_EQ(DB_GETDATE(user_, items_, "OPENED", buffer), 1);
  EXPECT_STREQ(buffer, "");

  EXPECT_EQ(DB_PUTDATE(user_, items_, "DUE", "31/02/1994"), 0);
  const Messages refused = TakeMessages();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].rfind("Error formatting the date \"31/02/1994\" - must be a valid date in "
                             "the format \"DD/MM/YYYY\". ",
                             0),
            0u)
      << refused[0];
  EXPECT_EQ(refused[1], "Error in \"DB_PutDate\".");
  EXPECT_EQ(Text(items_, "DUE"), "19940315");
}

TEST_F(ValuesTest, AStoredDateIsReadAsStoredAndZerosAreTheEmptyDate) {
  AddItem({{"CODE", "A1"}, {"DUE", "20000229"}});
  char buffer[K8Size_FormattedDate] = {};
  ASSERT_EQ(DB_GETDATE(user_, items_, "DUE", buffer), 1);
  EXPECT_STREQ(buffer, "20000229");
  // An empty date given to the data file is stored as zeros.
  ASSERT_TRUE(k8::PutDate(DataFile(items_), "DUE", ""));
  EXPECT_EQ(DataFile(items_).FieldGet("DUE"), "00000000");
  EXPECT_EQ(Text(items_, "DUE"), "");
  ASSERT_EQ(DB_GETDATE(user_, items_, "DUE", buffer), 1);
  EXPECT_STREQ(buffer, "");
  // An empty date put takes the default, here itself in the default format.
  ASSERT_EQ(DB_PUTDATE(user_, items_, "OPENED", ""), 1);
  EXPECT_EQ(Text(items_, "OPENED"), "19990101");
  ASSERT_EQ(DB_PUTDATE(user_, items_, "DUE", ""), 1);
  EXPECT_EQ(DataFile(items_).FieldGet("DUE"), "        ");
}

TEST_F(ValuesTest, LogicalsUseTheLowByte) {
  AddItem({{"CODE", "A1"}});
  struct Case {
    int16_t put;
    uint8_t get;
    const char* text;
  };
  // 0x100 is not zero, but its low byte is, so it stores F. The low byte of -1 is 0xFF, which
  // stores T and reads back as 1 and not as 0xFF.
  for (const Case& c : std::vector<Case>{{1, 1, "T"}, {0x100, 0, "F"}, {-1, 1, "T"}, {0, 0, "F"}}) {
    ASSERT_EQ(DB_PUTLOGICAL(user_, items_, "FLAG", c.put), 1);
    uint8_t value = 9;
    ASSERT_EQ(DB_GETLOGICAL(user_, items_, "FLAG", &value), 1);
    EXPECT_EQ(value, c.get) << c.put;
    EXPECT_EQ(Text(items_, "FLAG"), c.text) << c.put;
  }
}

TEST_F(ValuesTest, AutoKeysAreConsecutiveAndTheCounterIsKeptInTheBinaryFile) {
  AddItem({{"CODE", "A1"}});
  AddItem({{"CODE", "A2"}});
  // The first row took 1 and 2, so the second gets 3 and 4.
  EXPECT_EQ(Text(items_, "KEY1"), "     3");
  EXPECT_EQ(Text(items_, "KEY2"), "     4");
  const std::vector<uint8_t> header = ReadFileBytes(ExistingFile("ITEMS.DBB"));
  ASSERT_GE(header.size(), 4u);
  // The first four bytes of the file hold the last number given, low byte first: 4, 0, 0, 0.
  EXPECT_EQ(header[0] | header[1] << 8 | header[2] << 16 | header[3] << 24, 4);

  ASSERT_EQ(DB_CLOSETABLE(user_, items_), 1);
  // The old handle ended with the closing, so items_ must take the new one before AddItem uses it.
  items_ = Open("Items");
  AddItem({{"CODE", "A3"}});
  int32_t key = 0;
  ASSERT_EQ(DB_GETINT(user_, items_, "KEY1", &key), 1);
  // Numbering goes on after the stored 4 and does not start again when the table is reopened.
  EXPECT_EQ(key, 5);
  ASSERT_EQ(DB_GETINT(user_, items_, "KEY2", &key), 1);
  EXPECT_EQ(key, 6);
}

TEST_F(ValuesTest, BinaryValuesRoundTrip) {
  std::vector<uint8_t> data(1000);
  // Steps of 7 pass through all 256 byte values before repeating, zero included, so a value cut at
  // a zero byte would fail the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "CODE", "A1"), 1);
  EXPECT_EQ(DB_GETBINARYLENGTH(user_, items_, "BLOB"), 0);
  ASSERT_EQ(DB_PUTBINARY(user_, items_, "BLOB", data.data(), 1000), 1) << Joined(TakeMessages());
  EXPECT_FALSE(Unset("BLOB"));
  ASSERT_EQ(DB_BUFFERADD(user_, items_), 1);
  // Adding another row moves off A1, so the binary value must be fetched again when the test
  // returns to the first row.
  AddItem({{"CODE", "B1"}});
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, items_, &found), 1);
  EXPECT_EQ(DB_GETBINARYLENGTH(user_, items_, "BLOB"), 1000);
  std::vector<uint8_t> back(1000, 0);
  ASSERT_EQ(DB_GETBINARY(user_, items_, "BLOB", back.data()), 1);
  EXPECT_EQ(back, data);
  // -1 marks a column of the wrong type, while 0 means an empty binary column. This call reports
  // its reason without a summary.
  EXPECT_EQ(DB_GETBINARYLENGTH(user_, items_, "LABEL"), -1);
  EXPECT_EQ(TakeMessages(),
            Messages{"Cannot get binary data from a column that is not a binary column."});
  // A negative length cannot be written.
  EXPECT_EQ(DB_PUTBINARY(user_, items_, "BLOB", data.data(), -5), 0);
  const Messages refused = TakeMessages();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0], "FATAL ERROR 28 - please contact Tessel Technical Support.BLOB\".");
  // The refused put leaves the earlier 1000 bytes in place.
  EXPECT_EQ(DB_GETBINARYLENGTH(user_, items_, "BLOB"), 1000);
}

TEST_F(ValuesTest, ClearingAColumnStoresItsDefault) {
  AddItem({{"CODE", "A1"}, {"LABEL", "abc"}, {"NOTE", "text"}});
  const std::string keyBefore = Text(items_, "KEY1");
  ASSERT_EQ(DB_CLEARCOLUMN(user_, items_, "LABEL"), 1);
  EXPECT_EQ(Text(items_, "LABEL"), "none");
  // A default stored by clearing does not count as a given value, just as after an empty put.
  EXPECT_TRUE(Unset("LABEL"));
  ASSERT_EQ(DB_CLEARCOLUMN(user_, items_, "NOTE"), 1);
  EXPECT_EQ(Text(items_, "NOTE"), "memo default");
  ASSERT_EQ(DB_CLEARCOLUMN(user_, items_, "OPENED"), 1);
  EXPECT_EQ(Text(items_, "OPENED"), "19990101");
  // AutoKey and Binary columns stay as they are.
  ASSERT_EQ(DB_CLEARCOLUMN(user_, items_, "KEY1"), 1);
  EXPECT_EQ(Text(items_, "KEY1"), keyBefore);
  // Clearing a binary column succeeds without a message, as for an AutoKey, though nothing is
  // changed.
  ASSERT_EQ(DB_CLEARCOLUMN(user_, items_, "BLOB"), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ValuesTest, ClearingTheBufferBlanksTheRowAndUnsetsEveryColumn) {
  AddItem({{"CODE", "A1"}, {"LABEL", "abc"}, {"QTY", "1"}});
  // This value is never written to the file; the clearing must discard it.
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "LABEL", "xyz"), 1);
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  for (const auto& binding : Instance(items_).bindings) EXPECT_TRUE(binding.unset);
  // Clearing the buffer leaves blanks and not defaults: LABEL is empty here, where DB_CLEARCOLUMN
  // would store "none". The defaults come when the row is added.
  EXPECT_EQ(Text(items_, "LABEL"), "");
  EXPECT_EQ(Text(items_, "QTY"), "");
  // The whole record is compared with blanks, so columns not read above, such as the keys and the
  // memo, are covered too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(DataFile(items_).recordBuffer()),
                        DataFile(items_).recordLength()),
            std::string(DataFile(items_).recordLength(), ' '));
}

TEST_F(ValuesTest, TheBufferedRowIsWrittenOverTheCurrentRow) {
  AddItem({{"CODE", "A1"}, {"LABEL", "one"}});
  AddItem({{"CODE", "A2"}, {"LABEL", "two"}});
  // The key is padded to the six places of CODE; the memo test below passes "A1" without padding
  // and finds its row as well.
  ASSERT_EQ(DB_GETROWBYREF(user_, items_, "A1    "), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "LABEL", "changed"), 1);
  ASSERT_EQ(DB_BUFFERUPDATE(user_, items_), 1);
  uint8_t found = 0;
  // Going to the last row and back makes the changed row be read again, and shows that A2 was not
  // touched.
  ASSERT_EQ(DB_GETLASTROW(user_, items_, &found), 1);
  EXPECT_EQ(Text(items_, "LABEL"), "two");
  ASSERT_EQ(DB_GETFIRSTROW(user_, items_, &found), 1);
  EXPECT_EQ(Text(items_, "LABEL"), "changed");
  int32_t rows = 0;
  ASSERT_EQ(DB_GETNUMROWS(user_, items_, &rows), 1);
  // Still two rows: the update replaced A1 and did not append a copy.
  EXPECT_EQ(rows, 2);
}

// Opens Items in the format given by the test parameter, so that one test body covers both codes.
class MemoFormatTest : public ValuesTest, public ::testing::WithParamInterface<uint16_t> {
 protected:
  void SetUp() override {
    // Calls TablesTest::SetUp and not ValuesTest::SetUp, which would already make and open Items
    // in the fixed format kNdxDbase3.
    TablesTest::SetUp();
    MakeItemsCatalog(GetParam());
    items_ = Open("Items");
  }
};

TEST_P(MemoFormatTest, MemosOfManyPiecesAreReadBackWholeAfterRewriting) {
  std::string text;
  // The running alphabet makes a lost, repeated or swapped piece visible, which a single repeated
  // letter would hide.
  for (int i = 0; i < 700; ++i) text += static_cast<char>('a' + i % 26);
  AddItem({{"CODE", "A1"}, {"NOTE", text}});
  AddItem({{"CODE", "A2"}, {"NOTE", "short"}});
  ASSERT_EQ(DB_GETROWBYREF(user_, items_, "A1"), 1);
  EXPECT_EQ(Text(items_, "NOTE"), text);
  // The memo grows from 700 to 1400 characters after A2's memo was added, so a rewrite that ran
  // over its neighbour would spoil "short".
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "NOTE", (text + text).c_str()), 1);
  ASSERT_EQ(DB_BUFFERUPDATE(user_, items_), 1);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETLASTROW(user_, items_, &found), 1);
  EXPECT_EQ(Text(items_, "NOTE"), "short");
  ASSERT_EQ(DB_GETFIRSTROW(user_, items_, &found), 1);
  EXPECT_EQ(Text(items_, "NOTE"), text + text);
}

INSTANTIATE_TEST_SUITE_P(BothMemoForms, MemoFormatTest, ::testing::Values(kNdxDbase3, kNdxDbase4));

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

// Row changes put computed dates in the stored form, whatever the default format.
TEST_F(ValuesTest, AStoredDateIsPutAsItIs) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YY"), 1);
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  // The reference points into the open instance's bindings, so it holds only while the table stays
  // open.
  k8::query::ColumnBinding& due = *Binding(items_, "DUE");
  // The eight digits do not match DD/MM/YY, the format that DB_PUTDATE would expect here, yet they
  // are stored unchanged.
  ASSERT_TRUE(k8::query::PutStoredDate(session(), due, "19930327"));
  EXPECT_FALSE(due.unset);
  EXPECT_EQ(Text(items_, "DUE"), "19930327");
  ASSERT_TRUE(k8::query::PutStoredDate(session(), due, ""));
  EXPECT_EQ(Text(items_, "DUE"), "");
  EXPECT_FALSE(k8::query::PutStoredDate(session(), *Binding(items_, "LABEL"), "19930327"));
  // PutStoredDate is called below the DB_ layer, so the test itself passes the refusal on to the
  // warning procedure. No summary follows, because no DB_ call is involved.
  k8::Report(session());
  EXPECT_EQ(TakeMessages(), Messages{"Can only use \"PutDate\" on date columns."});
}

}  // namespace
}  // namespace k8test
