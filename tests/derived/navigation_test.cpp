// Navigating derived tables through the table calls: the order of the left-most base table,
// conditions that seek through an operator's key search, instances that navigate independently
// of each other and of their base tables, and the refusals of the table calls.
#include <string>
#include <vector>

#include "derived_fixture.h"

namespace k8test {
namespace {

using namespace model;

// Creates derived tables over the shop tables, moves through them with plain and conditional row
// calls, and compares what is read with rows computed by the model functions Join, Restrict,
// OrderedBy and Reversed. Rows are compared as sequences, so a wrong order fails just as a wrong
// row does. WalkWhere does the conditional walks, while CreateAndOpen, Walk, CurrentRow and
// TakeMessages come from the fixture's base. Number reads a stored text value for the model's
// conditions and counts empty text as 0, because std::stod throws on it.
double Number(const std::string& text) { return text.empty() ? 0.0 : std::stod(text); }

class NavigationTest : public DerivedTest {
 protected:
  using Rows = std::vector<std::vector<std::string>>;

  // Every row satisfying the condition, from the first to the last or backwards, through the
  // where calls.
  Rows WalkWhere(K8TABLE table, const char* condition, const std::vector<std::string>& columns,
                 bool forward) {
    // The condition is given only to the first or last call; the next and previous calls carry on
    // with it. A plain move must therefore not be mixed into this loop.
    Rows rows;
    int16_t found = 0;
    int16_t ok = forward ? DB_GETFIRSTROWWHERE_C(user_, table, condition, &found)
                         : DB_GETLASTROWWHERE_C(user_, table, condition, &found);
    // The limit of 1000 rows stops a walk that would never report its end.
    while (ok == 1 && found == 1 && rows.size() < 1000) {
      rows.push_back(CurrentRow(table, columns));
      ok = forward ? DB_GETNEXTROWWHERE_C(user_, table, &found)
                   : DB_GETPREVROWWHERE_C(user_, table, &found);
    }
    // Separates a walk that ended with no further row from one ended by a failed call.
    EXPECT_EQ(ok, 1);
    return rows;
  }

  static Relation CustomersWithOrders() {
    // The model of "CUSTOMER NJOIN ORDERS". ORDERS.CUST is left out because it repeats
    // CUSTOMER.CUST. The two flags keep left rows and right rows without a partner; with both
    // false, only matched pairs remain.
    return Join(CustomerRows(), OrdersByCustomer(), Relation(), CustomerToOrders(), {"ORDERS.CUST"},
                false, false);
  }
};

TEST_F(NavigationTest, OrderIsTheLeftMostTablesIndex) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER NJOIN ORDERS");
  ASSERT_NE(table, 0);
  // The lower-case name must find the NAME index. The order moves only the customers; the orders
  // of one customer still follow OrdersByCustomer.
  ASSERT_EQ(DB_SETORDER(user_, table, "name"), 1);
  const Relation expected = Join(OrderedBy(CustomerTable(), {"CUSTOMER.NAME"}), OrdersByCustomer(),
                                 Relation(), CustomerToOrders(), {"ORDERS.CUST"}, false, false);
  EXPECT_EQ(Walk(table, expected.columns), expected.rows);
  EXPECT_EQ(Walk(table, expected.columns, false), Reversed(expected).rows);
  // Back to the default order: the data file keeps the order it had.
  ASSERT_EQ(DB_SETORDER(user_, table, ""), 1);
  // The expected rows are still those by name: an empty order does not bring back the key order.
  EXPECT_EQ(Walk(table, expected.columns), expected.rows);
}

TEST_F(NavigationTest, OrderOfARestrictedTableScansItsIndex) {
  // The two halves of the .OR. test different columns, so a row may qualify by its number alone.
  // The CITY order has to hold across both kinds of rows.
  const K8TABLE table =
      CreateAndOpen("Result", "CUSTOMER RESTRICT ( CITY = ^Bern^ .OR. CUST = 1 )");
  ASSERT_NE(table, 0);
  ASSERT_EQ(DB_SETORDER(user_, table, "CITY"), 1);
  const Relation expected =
      Restrict(OrderedBy(CustomerTable(), {"CUSTOMER.CITY"}), [](const auto& v) {
        return v("CUSTOMER.CITY") == "Bern" || Number(v("CUSTOMER.CUST")) == 1;
      });
  // Only the backward walk is checked here.
  EXPECT_EQ(Walk(table, expected.columns, false), Reversed(expected).rows);
}

TEST_F(NavigationTest, OrderNeedsAnIndexOfTheLeftMostTable) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER NJOIN ORDERS");
  ASSERT_NE(table, 0);
  // ORDNO belongs to ORDERS, the right operand, so no index of CUSTOMER can serve it. Refusals
  // report the reason first and the name of the call second.
  EXPECT_EQ(DB_SETORDER(user_, table, "ORDNO"), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"The order expression \"ORDNO\" cannot be satisfied by an "
                                      "existing index in the table \"Result\".",
                                      "Error in \"DB_SetOrder\"."}));
}

TEST_F(NavigationTest, OrderByAColumnProjectedAway) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER PROJECT ( CUST )");
  ASSERT_NE(table, 0);
  // CUSTOMER can be ordered by NAME when the column is visible, as other tests do. Here the
  // message says that the column does not exist rather than that an index is missing, so
  // visibility decides first.
  EXPECT_EQ(DB_SETORDER(user_, table, "NAME"), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "Column \"NAME\" in order specification does not exist in the "
                                "table \"Result\".",
                                "Error in \"DB_SetOrder\"."}));
}

// A condition on the left-most table's key is sought through the join's key search.
TEST_F(NavigationTest, WhereSeeksThroughAJoin) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER LOJOIN ORDERS");
  ASSERT_NE(table, 0);
  const Relation all = Join(CustomerRows(), OrdersByCustomer(), Relation(), CustomerToOrders(),
                            {"ORDERS.CUST"}, true, false);
  // Customer 4 has ordered every item and customer 3 has no order, so the seek meets both a group
  // of rows and a row without a partner. The model supplies the expected rows for each number,
  // including none.
  for (const char* customer : {"4", "3", "9"}) {
    const std::string condition = std::string("CUST = ") + customer;
    const Relation expected = Restrict(
        all, [&](const auto& v) { return Number(v("CUSTOMER.CUST")) == Number(customer); });
    EXPECT_EQ(WalkWhere(table, condition.c_str(), expected.columns, true), expected.rows)
        << condition;
    EXPECT_EQ(WalkWhere(table, condition.c_str(), expected.columns, false), Reversed(expected).rows)
        << condition;
  }
}

// A seek through the left-most table's key index leaves the order chosen by DB_SETORDER for the
// plain navigation that follows.
TEST_F(NavigationTest, OrderSurvivesASeekThroughAnotherIndex) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER LOJOIN ORDERS");
  ASSERT_NE(table, 0);
  ASSERT_EQ(DB_SETORDER(user_, table, "NAME"), 1);
  const Relation byName = Join(OrderedBy(CustomerTable(), {"CUSTOMER.NAME"}), OrdersByCustomer(),
                               Relation(), CustomerToOrders(), {"ORDERS.CUST"}, true, false);
  // Restricting the rows already in name order gives the right sequence, since a single customer's
  // rows stay together.
  const Relation fourth =
      Restrict(byName, [](const auto& v) { return Number(v("CUSTOMER.CUST")) == 4; });
  // Conditional and plain walks alternate, so each plain walk directly follows a seek by CUST.
  // Were the NAME order lost in the seek, the plain walk would come back in another order.
  EXPECT_EQ(WalkWhere(table, "CUST = 4", byName.columns, true), fourth.rows);
  EXPECT_EQ(Walk(table, byName.columns), byName.rows);
  EXPECT_EQ(WalkWhere(table, "CUST = 4", byName.columns, false), Reversed(fourth).rows);
  EXPECT_EQ(Walk(table, byName.columns, false), Reversed(byName).rows);
}

TEST_F(NavigationTest, WhereOnTheRightOperandsColumns) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER NJOIN ORDERS");
  ASSERT_NE(table, 0);
  // Both parts of the condition name columns of ORDERS, so the left-most table's key is of no use
  // and joined rows must be tested one by one.
  const Relation expected = Restrict(CustomersWithOrders(), [](const auto& v) {
    return v("ORDERS.ITEM") == "B02" || Number(v("ORDERS.QTY")) > 3;
  });
  EXPECT_EQ(WalkWhere(table, "ITEM = ^B02^ .OR. QTY > 3", expected.columns, true), expected.rows);
}

// On a union the left's key is sought on the left and compared on the right's rows.
TEST_F(NavigationTest, WhereSeeksThroughAUnion) {
  // The two restrictions divide the customers by city, so a given customer can come from one side
  // only. The seek must find it whichever side that is.
  const K8TABLE table = CreateAndOpen(
      "Result",
      "( CUSTOMER RESTRICT ( CITY = ^Rome^ ) ) UNION ( CUSTOMER RESTRICT ( CITY <> ^Rome^ ) )");
  ASSERT_NE(table, 0);
  for (const char* customer : {"1", "2"}) {
    const std::string condition = std::string("CUST = ") + customer;
    const std::vector<std::string> columns{"CUST", "NAME", "CITY"};
    const Rows rows = WalkWhere(table, condition.c_str(), columns, true);
    const Relation expected = Restrict(CustomerRows(), [&](const auto& v) {
      return Number(v("CUSTOMER.CUST")) == Number(customer);
    });
    EXPECT_EQ(rows, expected.rows) << condition;
  }
}

TEST_F(NavigationTest, WhereOnADivision) {
  const K8TABLE table = CreateAndOpen("Result", "ORDERS PROJECT ( CUST, ITEM ) DIVIDE ITEMS");
  ASSERT_NE(table, 0);
  // The customer number is stored right-aligned in four characters, hence the three blanks before
  // the 4. Customer 2 has not ordered every item and so is no row of the division.
  EXPECT_EQ(WalkWhere(table, "CUST = 4", {"CUST"}, true), (Rows{{"   4"}}));
  EXPECT_EQ(WalkWhere(table, "CUST = 2", {"CUST"}, false), Rows());
}

// Two derived tables over the same base table, and the base table itself, open at once: each
// instance has cursors of its own.
TEST_F(NavigationTest, InstancesNavigateIndependently) {
  const K8TABLE romans = CreateAndOpen("Romans", "CUSTOMER RESTRICT ( CITY = ^Rome^ )");
  const K8TABLE bernese =
      CreateAndOpen("Bernese", "CUSTOMER RESTRICT ( CITY = ^Bern^ ) NJOIN ORDERS");
  const K8TABLE customers = DB_OPENTABLE(user_, "CUSTOMER");
  ASSERT_NE(romans, 0);
  ASSERT_NE(bernese, 0);
  ASSERT_NE(customers, 0);
  // An equality on CITY is answered through the CITY index, so the model orders by that column
  // before it restricts.
  const Relation romanRows = Restrict(OrderedBy(CustomerTable(), {"CUSTOMER.CITY"}),
                                      [](const auto& v) { return v("CUSTOMER.CITY") == "Rome"; });
  const Relation berneseRows =
      Join(Restrict(OrderedBy(CustomerTable(), {"CUSTOMER.CITY"}),
                    [](const auto& v) { return v("CUSTOMER.CITY") == "Bern"; }),
           OrdersByCustomer(), Relation(), CustomerToOrders(), {"ORDERS.CUST"}, false, false);
  const Relation customerRows = CustomerRows();

  Rows seenRomans, seenBernese, seenCustomers;
  int16_t foundRomans = 0, foundBernese = 0, foundCustomers = 0;
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, romans, &foundRomans), 1);
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, bernese, &foundBernese), 1);
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, customers, &foundCustomers), 1);
  // Each turn reads one row from every instance that still has one and then moves it. A cursor
  // shared between instances would be displaced by the others' moves and give wrong rows. An
  // instance that has ended drops out while the rest go on.
  while (foundRomans || foundBernese || foundCustomers) {
    if (foundRomans) {
      // The row is read before the move, because the move replaces the current row.
      seenRomans.push_back(CurrentRow(romans, romanRows.columns));
      ASSERT_EQ(DB_GETNEXTROW_C(user_, romans, &foundRomans), 1);
    }
    if (foundBernese) {
      seenBernese.push_back(CurrentRow(bernese, berneseRows.columns));
      ASSERT_EQ(DB_GETNEXTROW_C(user_, bernese, &foundBernese), 1);
    }
    if (foundCustomers) {
      seenCustomers.push_back(CurrentRow(customers, customerRows.columns));
      ASSERT_EQ(DB_GETNEXTROW_C(user_, customers, &foundCustomers), 1);
    }
  }
  EXPECT_EQ(seenRomans, romanRows.rows);
  EXPECT_EQ(seenBernese, berneseRows.rows);
  EXPECT_EQ(seenCustomers, customerRows.rows);
}

// Regression: a condition sought through an index on a restricted table found rows its
// restriction refuses (a table cursor's key search does not evaluate the restriction).
TEST_F(NavigationTest, WhereOnARestrictedTableKeepsTheRestriction) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER RESTRICT ( CITY = ^Rome^ )");
  ASSERT_NE(table, 0);
  for (const char* customer : {"1", "2"}) {
    const std::string condition = std::string("CUST = ") + customer;
    // The model applies both conditions. If the customer sought does not live in Rome, the
    // expected result is empty in both directions.
    const Relation expected = Restrict(CustomerRows(), [&](const auto& v) {
      return v("CUSTOMER.CITY") == "Rome" && Number(v("CUSTOMER.CUST")) == Number(customer);
    });
    EXPECT_EQ(WalkWhere(table, condition.c_str(), expected.columns, true), expected.rows)
        << condition;
    EXPECT_EQ(WalkWhere(table, condition.c_str(), expected.columns, false), Reversed(expected).rows)
        << condition;
  }
}

TEST_F(NavigationTest, RowCountIsRefused) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER");
  ASSERT_NE(table, 0);
  // Starts at 7 so that the -1 checked below must have been written by the refused call.
  int32_t count = 7;
  EXPECT_EQ(DB_GETNUMROWS(user_, table, &count), 0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Operation not allowed on derived tables.",
                                                      "Error in \"DB_GetNumRows\"."}));
}

TEST_F(NavigationTest, ReferenceThatMatchesNoRow) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER NJOIN ORDERS");
  ASSERT_NE(table, 0);
  // The reference joins the keys of both tables at fixed widths: four characters for the customer,
  // "   9", then five for the order, "    2".
  EXPECT_EQ(DB_GETROWBYREF(user_, table, "   9    2"), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "Could not find a row in the table that matches the reference.",
                                "Error in \"DB_GetRowByRef\"."}));
}

// The columns of a side without a row read as their defaults, through every value call.
TEST_F(NavigationTest, ColumnsOfAMissingPartnerReadAsDefaults) {
  // The restriction applies to the finished join. Applied to ORDERS alone it would leave the other
  // customers in, but the walk below ends after one row.
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER LOJOIN ORDERS RESTRICT ( CUST = 3 )");
  ASSERT_NE(table, 0);
  int16_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, table, &found), 1);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(CurrentRow(table, {"NAME", "ORDNO", "QTY"}),
            (std::vector<std::string>{"Carla", "", "1"}));
  int32_t quantity = 0;
  // The integer call must agree with the text read above.
  ASSERT_EQ(DB_GETINT(user_, table, "QTY", &quantity), 1);
  EXPECT_EQ(quantity, 1);
  ASSERT_EQ(DB_GETNEXTROW_C(user_, table, &found), 1);
  EXPECT_EQ(found, 0);
}

TEST_F(NavigationTest, DerivedTablesCannotBeChanged) {
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER");
  ASSERT_NE(table, 0);
  EXPECT_EQ(DB_BUFFERADD(user_, table), 0);
  const std::vector<std::string> messages = TakeMessages();
  // Calling front() on an empty vector is undefined, so the test stops here if nothing was
  // reported.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Adding rows to derived tables is not allowed.");
}

}  // namespace
}  // namespace k8test
