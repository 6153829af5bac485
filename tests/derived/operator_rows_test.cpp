// One suite over every kind of cursor a derived table can have: each case is a relational
// expression over SHOP and the model of the rows it yields, computed from the rows the tables
// hold. Each case is walked forwards and backwards, turned around at every row, and found
// again by the reference of every row.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "derived_fixture.h"

namespace k8test {
namespace {

using namespace model;
using Value = std::function<std::string(const std::string&)>;

// Runs the same set of checks over a table of cases, each pairing an expression with a function
// that computes its rows from the Shop data. For each case the fixture first creates the derived
// tables the expression needs, then evaluates the model and opens "Result". The tests read rows by
// the model's column names and compare them in sequence, so both content and order count. A new
// operator or combination is covered by adding an entry to Cases(). Number turns stored text into
// a value for the models' conditions, with empty text as 0.
double Number(const std::string& text) { return text.empty() ? 0.0 : std::atof(text.c_str()); }

// Lets a model compare text without regard to case. The cast to unsigned char is needed because
// std::toupper is undefined for negative values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The right rows that equal no left row, after the left rows.
Relation Union(const Relation& left, const Relation& right) {
  // The result keeps the left's column names and starts with its rows.
  Relation out = left;
  for (const auto& row : right.rows) {
    // The lookup is in left.rows and not in out.rows, so equal rows within the right operand are
    // all kept. With left {Rome} and right {Rome, Oslo, Oslo}, the result is Rome, Oslo, Oslo.
    if (std::find(left.rows.begin(), left.rows.end(), row) == left.rows.end()) {
      out.rows.push_back(row);
    }
  }
  return out;
}

// The customers of ORDERS (in the order of the CUST + ITEM index) that ordered every item of
// `divisor`.
Relation CustomersWithEvery(const Relation& divisor) {
  // Sorting by customer first puts the orders of one customer next to each other, which the
  // comparison with the previous customer below relies on.
  const Relation orders = OrderedBy(Shop::OrderTable(), {"ORDERS.CUST", "ORDERS.ITEM"});
  // The projection is made only for its column description; its rows are cleared and built anew,
  // one per customer.
  Relation out = Project(orders, {"ORDERS.CUST"});
  out.rows.clear();
  out.records.clear();
  // Without a value until the first row, so the first customer is never taken for a repetition,
  // whatever its text.
  std::optional<std::string> previous;
  for (const auto& row : orders.rows) {
    const std::string customer = row[orders.Position("ORDERS.CUST")];
    if (previous == customer) continue;
    previous = customer;
    // Stays true if the divisor has no rows, so in that case each customer in ORDERS would
    // qualify.
    bool every = true;
    for (const auto& item : divisor.rows) {
      const std::string wanted = item[divisor.Position("ITEMS.ITEM")];
      // Once an item is missing, the && skips the search for the remaining ones. Customer and item
      // must match in the same order row.
      every = every && std::any_of(orders.rows.begin(), orders.rows.end(), [&](const auto& o) {
                return o[orders.Position("ORDERS.CUST")] == customer &&
                       o[orders.Position("ORDERS.ITEM")] == wanted;
              });
    }
    if (every) out.rows.push_back({customer});
  }
  return out;
}

// The model is a function, so its rows are computed in SetUp and not when the list of cases is
// built. A table used twice must be listed twice in baseTables, because its key then occurs twice
// in the row reference.
struct Case {
  const char* name;
  std::string expression;
  std::vector<std::string> baseTables;  // of the cursor tree, left to right (reference sizes)
  std::function<Relation()> model;
  std::vector<std::pair<const char*, const char*>> before = {};  // derived tables made first
};

// GoogleTest finds this function through the namespace of Case and prints the name for a failing
// case. It would otherwise print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Gives the number of characters each table's key takes in a row reference. An unknown name falls
// through to 5, so a new table with another width needs its own line.
int KeyWidthOf(const std::string& table) {
  if (table == "CUSTOMER") return 4;
  if (table == "ITEMS") return 8;
  return 5;  // ORDERS
}

// Stands for the third relation of Join in the cases that do not keep right rows without a
// partner.
const Relation kNone{};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"BaseTable", "CUSTOMER", {"CUSTOMER"}, [] { return Shop::CustomerRows(); }},
      {"RestrictScansTheKeyOrder",
       "CUSTOMER RESTRICT ( NAME > ^b^ )",
       {"CUSTOMER"},
       [] {
         // No OrderedBy is applied, since no index serves this condition and the rows stay in the
         // order of CustomerRows. Both sides are compared in upper case because text conditions
         // ignore case.
         return Restrict(Shop::CustomerRows(),
                         [](const Value& v) { return Upper(v("CUSTOMER.NAME")) > "B"; });
       }},
      {"RestrictSeeksItsIndex",
       "CUSTOMER RESTRICT ( CITY = ^Rome^ )",
       {"CUSTOMER"},
       [] {
         // The equality on CITY is answered through that column's index, so the model sorts by
         // CITY before restricting.
         return Restrict(OrderedBy(Shop::CustomerTable(), {"CUSTOMER.CITY"}),
                         [](const Value& v) { return v("CUSTOMER.CITY") == "Rome"; });
       }},
      {"RestrictSeeksTheKey",
       "CUSTOMER RESTRICT ( CUST = 4 .AND. NAME ~ ^D*^ )",
       {"CUSTOMER"},
       [] {
         // The model tests only the number. The case therefore holds only while the name of
         // customer 4 begins with D, which the second half of the expression demands.
         return Restrict(Shop::CustomerRows(),
                         [](const Value& v) { return Number(v("CUSTOMER.CUST")) == 4; });
       }},
      {"Project",
       "CUSTOMER PROJECT ( CITY , CUST )",
       {"CUSTOMER"},
       [] {
         // The columns appear in the order the projection lists them, not in that of the table.
         return Project(Shop::CustomerRows(), {"CUSTOMER.CITY", "CUSTOMER.CUST"});
       }},
      {"Product",
       "ITEMS PRODUCT CUSTOMER",
       {"ITEMS", "CUSTOMER"},
       [] { return Product(Shop::ItemRows(), Shop::CustomerRows()); }},
      {"RestrictedProduct",
       "ITEMS PRODUCT CUSTOMER RESTRICT ( CUST < 3 .AND. PRICE > 2 )",
       {"ITEMS", "CUSTOMER"},
       [] {
         // The condition takes CUST from the right operand and PRICE from the left, so it can be
         // decided only on a combined row.
         return Restrict(Product(Shop::ItemRows(), Shop::CustomerRows()), [](const Value& v) {
           return Number(v("CUSTOMER.CUST")) < 3 && Number(v("ITEMS.PRICE")) > 2;
         });
       }},
      {"NaturalJoinParentsToChildren",
       "CUSTOMER NJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // For each customer in turn come its orders, in the sequence of OrdersByCustomer. An
         // order whose customer does not exist has no place here, as both flags are false.
         return Join(Shop::CustomerRows(), Shop::OrdersByCustomer(), kNone,
                     Shop::CustomerToOrders(), {"ORDERS.CUST"}, false, false);
       }},
      {"NaturalJoinChildrenToParents",
       "orders njoin customer",
       {"ORDERS", "CUSTOMER"},
       [] {
         // The expression is in lower case, so keywords and table names must be recognized in that
         // form. ORDERS.CUST is dropped although ORDERS is now the left operand: the child's copy
         // of the key goes, and the parent's stays.
         return Join(Shop::OrderRows(), Shop::CustomerRows(), kNone, Shop::OrdersToCustomer(),
                     {"ORDERS.CUST"}, false, false);
       }},
      {"NaturalJoinWithDuplicateKeys",
       "ITEMS NJOIN ORDERS",
       {"ITEMS", "ORDERS"},
       [] {
         // Several orders can name one item, so OrdersByItem decides the sequence within each
         // item.
         return Join(Shop::ItemRows(), Shop::OrdersByItem(), kNone, Shop::ItemsToOrders(),
                     {"ORDERS.ITEM"}, false, false);
       }},
      {"InnerJoinKeepsTheChildColumns",
       "CUSTOMER INNERJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // The empty list drops no column, so CUST appears from both tables. That is the
         // difference from the natural join above.
         return Join(Shop::CustomerRows(), Shop::OrdersByCustomer(), kNone,
                     Shop::CustomerToOrders(), {}, false, false);
       }},
      {"LeftOuterJoinParentsToChildren",
       "CUSTOMER LOJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // The first flag keeps customers without orders, with the columns of ORDERS at their
         // defaults.
         return Join(Shop::CustomerRows(), Shop::OrdersByCustomer(), kNone,
                     Shop::CustomerToOrders(), {"ORDERS.CUST"}, true, false);
       }},
      {"LeftOuterJoinChildrenToParents",
       "ORDERS LOJOIN CUSTOMER",
       {"ORDERS", "CUSTOMER"},
       [] {
         return Join(Shop::OrderRows(), Shop::CustomerRows(), kNone, Shop::OrdersToCustomer(),
                     {"ORDERS.CUST"}, true, false);
       }},
      {"RightOuterJoinParentsToChildren",
       "CUSTOMER ROJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // The third relation supplies the right rows that found no partner. They follow the
         // sequence of OrderRows, whereas the matched orders follow OrdersByCustomer.
         return Join(Shop::CustomerRows(), Shop::OrdersByCustomer(), Shop::OrderRows(),
                     Shop::CustomerToOrders(), {"ORDERS.CUST"}, false, true);
       }},
      {"RightOuterJoinChildrenToParents",
       "ORDERS ROJOIN CUSTOMER",
       {"ORDERS", "CUSTOMER"},
       [] {
         return Join(Shop::OrderRows(), Shop::CustomerRows(), Shop::CustomerRows(),
                     Shop::OrdersToCustomer(), {"ORDERS.CUST"}, false, true);
       }},
      {"FullOuterJoin",
       "CUSTOMER FULLOUTERJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // With both flags set, unmatched rows of either side are kept: customers in their own
         // place, and orders without a customer from the third relation.
         return Join(Shop::CustomerRows(), Shop::OrdersByCustomer(), Shop::OrderRows(),
                     Shop::CustomerToOrders(), {"ORDERS.CUST"}, true, true);
       }},
      {"IntersectParents",
       "CUSTOMER INTERSECT ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // The last argument of Filter chooses which left rows stay: true keeps those with a
         // partner on the right, false those without. The reference still covers both tables, 4 +
         // 5 characters.
         return Filter(Shop::CustomerRows(), Shop::OrderRows(), Shop::CustomerToOrders(), true);
       }},
      {"IntersectChildren",
       "ORDERS INTERSECT CUSTOMER",
       {"ORDERS", "CUSTOMER"},
       [] {
         return Filter(Shop::OrderRows(), Shop::CustomerRows(), Shop::OrdersToCustomer(), true);
       }},
      {"DifferenceParents",
       "CUSTOMER DIFFERENCE ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         return Filter(Shop::CustomerRows(), Shop::OrderRows(), Shop::CustomerToOrders(), false);
       }},
      {"DifferenceChildrenWithoutParents",
       "ORDERS DIFFERENCE CUSTOMER",
       {"ORDERS", "CUSTOMER"},
       [] {
         // Leaves the orders whose customer does not exist. The Shop data must contain at least
         // one, since SetUp refuses a case without rows.
         return Filter(Shop::OrderRows(), Shop::CustomerRows(), Shop::OrdersToCustomer(), false);
       }},
      {"Divide",
       "ORDERS PROJECT ( CUST, ITEM ) DIVIDE ITEMS",
       {"ORDERS", "ITEMS"},
       [] { return CustomersWithEvery(Shop::ItemRows()); }},
      {"DivideByARestrictedDivisor",
       "ORDERS PROJECT ( CUST, ITEM ) DIVIDE ( ITEMS RESTRICT ( PRICE < 3 ) )",
       {"ORDERS", "ITEMS"},
       [] {
         // A smaller divisor asks for fewer items, so customers who lack only the dearer ones
         // qualify too.
         return CustomersWithEvery(Restrict(
             Shop::ItemRows(), [](const Value& v) { return Number(v("ITEMS.PRICE")) < 3; }));
       }},
      {"UnionOfOneTableTwice",
       "( CUSTOMER RESTRICT ( CITY = ^Rome^ ) ) UNION ( CUSTOMER RESTRICT ( CITY = ^Oslo^ ) )",
       {"CUSTOMER", "CUSTOMER"},
       [] {
         const Relation byCity = OrderedBy(Shop::CustomerTable(), {"CUSTOMER.CITY"});
         // The right operand's rows follow the left's as a block, Rome before Oslo; the union does
         // not sort the two together. CUSTOMER counts twice in the reference, 4 + 4 characters.
         return Union(
             Restrict(byCity, [](const Value& v) { return v("CUSTOMER.CITY") == "Rome"; }),
             Restrict(byCity, [](const Value& v) { return v("CUSTOMER.CITY") == "Oslo"; }));
       }},
      {"UnionLeavesOutRowsOfTheLeft",
       "( CUSTOMER RESTRICT ( CITY = ^Rome^ ) ) UNION CUSTOMER",
       {"CUSTOMER", "CUSTOMER"},
       [] {
         const Relation byCity = OrderedBy(Shop::CustomerTable(), {"CUSTOMER.CITY"});
         // The right operand is unrestricted and so comes in the sequence of CustomerRows. Its
         // Roman customers equal rows of the left and are left out.
         return Union(Restrict(byCity, [](const Value& v) { return v("CUSTOMER.CITY") == "Rome"; }),
                      Shop::CustomerRows());
       }},
      {"UnionWithoutTheKeyVisible",
       "( CUSTOMER PROJECT ( CITY ) RESTRICT ( CITY <> ^Oslo^ ) ) UNION ( CUSTOMER PROJECT ( "
       "CITY ) )",
       {"CUSTOMER", "CUSTOMER"},
       [] {
         // Only the city is visible, so rows are equal when their cities are, even for different
         // customers. Of the right operand just the Oslo rows remain, one for each customer there.
         const Relation cities = Project(Shop::CustomerRows(), {"CUSTOMER.CITY"});
         return Union(Restrict(cities, [](const Value& v) { return v("CUSTOMER.CITY") != "Oslo"; }),
                      cities);
       }},
      {"ThreeTablesFromTheLeft",
       "ORDERS NJOIN CUSTOMER NJOIN ITEMS",
       {"ORDERS", "CUSTOMER", "ITEMS"},
       [] {
         // Operators group from the left: the first join is complete before ITEMS is joined to its
         // result.
         const Relation withCustomers =
             Join(Shop::OrderRows(), Shop::CustomerRows(), kNone, Shop::OrdersToCustomer(),
                  {"ORDERS.CUST"}, false, false);
         return Join(withCustomers, Shop::ItemRows(), kNone, Shop::OrdersToItems(), {"ORDERS.ITEM"},
                     false, false);
       }},
      {"ThreeTablesRightNested",
       "CUSTOMER NJOIN ( ORDERS NJOIN ITEMS )",
       {"CUSTOMER", "ORDERS", "ITEMS"},
       [] {
         // The inner join starts from OrdersByCustomer because the outer one searches it by
         // customer. Starting from OrderRows could give one customer's orders in another sequence.
         const Relation withItems = Join(Shop::OrdersByCustomer(), Shop::ItemRows(), kNone,
                                         Shop::OrdersToItems(), {"ORDERS.ITEM"}, false, false);
         return Join(Shop::CustomerRows(), withItems, kNone, Shop::CustomerToOrders(),
                     {"ORDERS.CUST"}, false, false);
       }},
      {"LeftOuterJoinOfANode",
       "CUSTOMER LOJOIN ( ORDERS NJOIN ITEMS )",
       {"CUSTOMER", "ORDERS", "ITEMS"},
       [] {
         const Relation withItems = Join(Shop::OrdersByCustomer(), Shop::ItemRows(), kNone,
                                         Shop::OrdersToItems(), {"ORDERS.ITEM"}, false, false);
         // The inner join drops orders whose item is unknown. A customer with only such orders is
         // still kept, as one without a partner.
         return Join(Shop::CustomerRows(), withItems, kNone, Shop::CustomerToOrders(),
                     {"ORDERS.CUST"}, true, false);
       }},
      {"JoinOfRestrictedOperands",
       "( ORDERS RESTRICT ( QTY > 1 ) ) NJOIN ( CUSTOMER RESTRICT ( CITY = ^Bern^ ) )",
       {"ORDERS", "CUSTOMER"},
       [] {
         // Both operands are restricted before they are joined, so an order above quantity 1 also
         // disappears if its customer is not from Bern.
         const Relation orders = Restrict(
             Shop::OrderRows(), [](const Value& v) { return Number(v("ORDERS.QTY")) > 1; });
         const Relation customers = Restrict(
             Shop::CustomerRows(), [](const Value& v) { return v("CUSTOMER.CITY") == "Bern"; });
         return Join(orders, customers, kNone, Shop::OrdersToCustomer(), {"ORDERS.CUST"}, false,
                     false);
       }},
      {"RestrictedJoin",
       "ORDERS NJOIN CUSTOMER RESTRICT ( CITY = ^Bern^ .OR. QTY > 3 )",
       {"ORDERS", "CUSTOMER"},
       [] {
         // The restriction comes after the join and applies to the joined rows, which it must do
         // because its two halves name columns of different tables.
         return Restrict(Join(Shop::OrderRows(), Shop::CustomerRows(), kNone,
                              Shop::OrdersToCustomer(), {"ORDERS.CUST"}, false, false),
                         [](const Value& v) {
                           return v("CUSTOMER.CITY") == "Bern" || Number(v("ORDERS.QTY")) > 3;
                         });
       }},
      {"RestrictedJoinSeeksTheLeft",
       "ORDERS NJOIN CUSTOMER RESTRICT ( ORDNO = 5 )",
       {"ORDERS", "CUSTOMER"},
       [] {
         return Restrict(Join(Shop::OrderRows(), Shop::CustomerRows(), kNone,
                              Shop::OrdersToCustomer(), {"ORDERS.CUST"}, false, false),
                         [](const Value& v) { return Number(v("ORDERS.ORDNO")) == 5; });
       }},
      {"JoinOfAProjection",
       "( CUSTOMER PROJECT ( CUST, NAME ) ) LOJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // The projection keeps CUST, the column that links the customers to their orders.
         return Join(Project(Shop::CustomerRows(), {"CUSTOMER.CUST", "CUSTOMER.NAME"}),
                     Shop::OrdersByCustomer(), kNone, Shop::CustomerToOrders(), {"ORDERS.CUST"},
                     true, false);
       }},
      {"JoinOfAnIntersection",
       "( ORDERS INTERSECT CUSTOMER ) NJOIN ITEMS",
       {"ORDERS", "CUSTOMER", "ITEMS"},
       [] {
         // CUSTOMER only decides which orders stay, yet it is listed among the base tables: the
         // reference takes 5 + 4 + 8 = 17 characters.
         const Relation linked =
             Filter(Shop::OrderRows(), Shop::CustomerRows(), Shop::OrdersToCustomer(), true);
         return Join(linked, Shop::ItemRows(), kNone, Shop::OrdersToItems(), {"ORDERS.ITEM"}, false,
                     false);
       }},
      // ORDERS has keys to both tables of the right: the last one (ITEM) links them, and the
      // product is searched through the ITEMS key, each item with every customer.
      {"JoinThroughTheLastMatchingKey",
       "ORDERS NJOIN ( CUSTOMER PRODUCT ITEMS )",
       {"ORDERS", "CUSTOMER", "ITEMS"},
       [] {
         // Only ORDERS.ITEM is dropped. ORDERS.CUST stays next to CUSTOMER.CUST, and the two may
         // differ, because the customer is not part of the link.
         return Join(Shop::OrderRows(), Product(Shop::CustomerRows(), Shop::ItemRows()), kNone,
                     Shop::OrdersToItems(), {"ORDERS.ITEM"}, false, false);
       }},
      {"DerivedTableOfADerivedTable",
       "Romans NJOIN ORDERS",
       {"CUSTOMER", "ORDERS"},
       [] {
         // "Romans" is made first, through the before list. The base tables name CUSTOMER instead,
         // since a reference is built from the keys of the tables beneath.
         const Relation romans =
             Restrict(OrderedBy(Shop::CustomerTable(), {"CUSTOMER.CITY"}),
                      [](const Value& v) { return v("CUSTOMER.CITY") == "Rome"; });
         return Join(romans, Shop::OrdersByCustomer(), kNone, Shop::CustomerToOrders(),
                     {"ORDERS.CUST"}, false, false);
       },
       {{"Romans", "CUSTOMER RESTRICT ( CITY = ^Rome^ )"}}},
  };
  return cases;
}

class OperatorRowsTest : public DerivedTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    DerivedTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it must be asked for here
    // before the session is used.
    if (HasFatalFailure()) return;
    // These tables have to exist before "Result" is created, because its expression names them.
    for (const auto& [name, expression] : GetParam().before) ASSERT_EQ(Create(name, expression), 1);
    expected_ = GetParam().model();
    table_ = CreateAndOpen("Result", GetParam().expression);
    ASSERT_NE(table_, 0) << ::testing::PrintToString(TakeMessages());
    // An empty model would let the walking tests pass without checking a row, and front() and
    // back() in StaysAtTheEnds need one.
    ASSERT_FALSE(expected_.rows.empty());
  }

  // Counts from 0, so MoveTo(0) stops on the first row. Only the last value of found is checked:
  // after running past the end it stays 0, so moving too far is still noticed.
  void MoveTo(size_t row) {
    int16_t found = 0;
    ASSERT_EQ(DB_GETFIRSTROW_C(user_, table_, &found), 1);
    for (size_t i = 0; i < row; ++i) ASSERT_EQ(DB_GETNEXTROW_C(user_, table_, &found), 1);
    ASSERT_EQ(found, 1);
  }

  std::vector<std::string> Current() { return CurrentRow(table_, expected_.columns); }

  Relation expected_;
  K8TABLE table_ = 0;
};

TEST_P(OperatorRowsTest, ShowsTheModelsColumns) {
  // Compares names and their sequence, and does so without moving to a row.
  EXPECT_EQ(QualifiedNames(Definition("Result")->visibleColumns), expected_.columns);
}

TEST_P(OperatorRowsTest, WalksForwardAsTheModel) {
  EXPECT_EQ(Walk(table_, expected_.columns, true), expected_.rows);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>());
}

TEST_P(OperatorRowsTest, WalksBackwardAsTheModelReversed) {
  EXPECT_EQ(Walk(table_, expected_.columns, false), Reversed(expected_).rows);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>());
}

TEST_P(OperatorRowsTest, TurnsAroundAtEveryRow) {
  // Starts at 1 because the first row has no predecessor. Each round walks again from the first
  // row, so it does not depend on where the previous one ended. A case with a single row has
  // nothing to turn around.
  for (size_t row = 1; row < expected_.rows.size(); ++row) {
    ASSERT_NO_FATAL_FAILURE(MoveTo(row));
    int16_t found = 0;
    ASSERT_EQ(DB_GETPREVROW_C(user_, table_, &found), 1);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(Current(), expected_.rows[row - 1]) << "back from row " << row;
    ASSERT_EQ(DB_GETNEXTROW_C(user_, table_, &found), 1);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(Current(), expected_.rows[row]) << "forward again to row " << row;
  }
}

// After the last row next finds nothing, again and again; so does previous before the first.
TEST_P(OperatorRowsTest, StaysAtTheEnds) {
  int16_t found = 1;
  ASSERT_EQ(DB_GETLASTROW_C(user_, table_, &found), 1);
  // The first step leaves the last row, and the second shows that the cursor stays beyond it.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(DB_GETNEXTROW_C(user_, table_, &found), 1);
    EXPECT_EQ(found, 0);
  }
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, table_, &found), 1);
  EXPECT_EQ(Current(), expected_.rows.front());
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(DB_GETPREVROW_C(user_, table_, &found), 1);
    EXPECT_EQ(found, 0);
  }
  // Going to the last row must also work after the cursor has run off the front.
  ASSERT_EQ(DB_GETLASTROW_C(user_, table_, &found), 1);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(Current(), expected_.rows.back());
}

TEST_P(OperatorRowsTest, FindsEveryRowByItsReference) {
  // Begins at 1 for the terminator. For "CUSTOMER NJOIN ORDERS" the size is 1 + 4 + 5 = 10.
  size_t size = 1;
  for (const std::string& table : GetParam().baseTables) size += KeyWidthOf(table);
  ASSERT_EQ(DB_GETREFSIZE(user_, table_), static_cast<int16_t>(size));

  std::vector<std::string> references;
  int16_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, table_, &found), 1);
  while (found == 1) {
    // The buffer has exactly the announced size and is filled with zeros. Copying it through
    // c_str() cuts at the first zero, so the length check below shows that the text fills its full
    // width, also for rows without a partner.
    std::string reference(size, '\0');
    DB_MAKEROWREF(user_, table_, reference.data());
    references.push_back(reference.c_str());
    EXPECT_EQ(references.back().size(), size - 1);
    ASSERT_EQ(DB_GETNEXTROW_C(user_, table_, &found), 1);
  }
  ASSERT_EQ(references.size(), expected_.rows.size());
  for (size_t row = 0; row < references.size(); ++row) {
    // The cursor stands elsewhere before each lookup, past the end for the first one, so the row
    // must be found from the reference alone.
    ASSERT_EQ(DB_GETROWBYREF(user_, table_, references[row].c_str()), 1) << row;
    EXPECT_EQ(Current(), expected_.rows[row]) << row;
    // The walk goes on from the row found.
    ASSERT_EQ(DB_GETNEXTROW_C(user_, table_, &found), 1);
    // After the last row the step must find nothing; after the others it must reach the next row
    // of the model. A lookup thus has to restore the whole position and not just the values.
    EXPECT_EQ(found, row + 1 < references.size() ? 1 : 0);
    if (found == 1) {
      EXPECT_EQ(Current(), expected_.rows[row + 1]) << "after " << row;
    }
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>());
}

// The case name becomes part of the test name, so names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operators, OperatorRowsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace k8test
