/*
 * Runs six relational expressions through create, open, walk and drop, printing messages and rows
 * for reading. Only the calls' results are asserted, not the row contents.
 */
#include "derived_fixture.h"

namespace k8test {
namespace {

class SmokeTest : public DerivedTest {};

TEST_F(SmokeTest, Walks) {
  for (const char* expr : {"CUSTOMER", "CUSTOMER NJOIN ORDERS", "ORDERS LOJOIN CUSTOMER",
                           "CUSTOMER FULLOUTERJOIN ORDERS", "ORDERS PROJECT ( CUST, ITEM ) DIVIDE ITEMS",
                           "(CUSTOMER RESTRICT ( CITY = ^Rome^ )) UNION CUSTOMER"}) {
    ASSERT_EQ(Create("X", expr), 1) << expr;
    K8TABLE t = DB_OPENTABLE(user_, "X");
    // Printed before the handle is checked, so the messages of a failed open still appear.
    for (auto& s : TakeMessages()) std::cout << "MSG " << s << "\n";
    ASSERT_NE(t, 0);
    auto cols = QualifiedNames(Definition("X")->visibleColumns);
    std::cout << expr << "\n";
    for (auto& r : Walk(t, cols)) {
      for (auto& v : r) std::cout << "[" << v << "]";
      std::cout << "\n";
    }
    // Frees the name X for the next expression.
    ASSERT_EQ(DB_DROPTABLE(user_, "X"), 1);
    auto m = TakeMessages();
    for (auto& s : m) std::cout << "MSG " << s << "\n";
  }
}

}  // namespace
}  // namespace k8test
