// Derived table definitions: the column lists, foreign keys and indexes each operator takes from
// its operands, the link, the working copies that leave the catalog's tables alone, the
// definition calls (DB_DEFINEDERIVEDTABLE into a catalog file and back, DB_CREATEDERIVEDTABLE)
// and the grouping of the grammar.
#include "query/derived_definition.h"

#include <functional>
#include <string>
#include <vector>

#include "catalog/table_definition.h"
#include "derived_fixture.h"
#include "query/operator_cursor.h"

namespace k8test {
namespace {

using k8::catalog::Column;
using k8::catalog::ForeignKey;
using k8::catalog::Index;
using k8::catalog::TableDefinition;

// The expected lists of a derived table. They hold pointers to the base tables' own objects, so
// comparing them checks identity and not just equal names.
struct Lists {
  std::vector<Column*> columns;
  std::vector<Column*> visible;
  std::vector<ForeignKey*> foreignKeys;
  std::vector<Index*> indexes;
};

// Takes the first list by value, so the operand's list is not changed. The order is left then
// right, and entries found in both are kept twice.
template <typename T>
std::vector<T*> Plus(std::vector<T*> a, const std::vector<T*>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Removal goes by pointer, so a column of the same name in another table stays. The remaining
// columns keep their order.
std::vector<Column*> Minus(std::vector<Column*> columns, const std::vector<Column*>& removed) {
  std::erase_if(columns, [&](Column* c) {
    return std::find(removed.begin(), removed.end(), c) != removed.end();
  });
  return columns;
}

// The base tables' definitions and the two foreign keys of ORDERS, from which the expected lists
// are built.
struct Tables {
  const TableDefinition* customer;
  const TableDefinition* items;
  const TableDefinition* orders;
  const ForeignKey* ordersCustomer;  // ORDERS' key referencing CUSTOMER
  const ForeignKey* ordersItem;
};

// Lists for operators that keep everything from both operands: the left operand's entries, then
// the right's.
Lists Both(const TableDefinition& l, const TableDefinition& r) {
  return {Plus(l.columns, r.columns), Plus(l.visibleColumns, r.visibleColumns),
          Plus(l.foreignKeys, r.foreignKeys), Plus(l.indexes, r.indexes)};
}

// The columns of the linking foreign key are dropped, since the key they refer to is already
// there. ORDERS NJOIN CUSTOMER loses ORDERS.CUST and keeps CUSTOMER.CUST. CUSTOMER LOJOIN ORDERS
// also loses ORDERS.CUST, because the link belongs to ORDERS on whichever side it stands. Foreign
// keys and indexes are left whole.
Lists Joined(const TableDefinition& l, const TableDefinition& r, const ForeignKey& link) {
  return {Minus(Plus(l.columns, r.columns), link.columns),
          Minus(Plus(l.visibleColumns, r.visibleColumns), link.columns),
          Plus(l.foreignKeys, r.foreignKeys), Plus(l.indexes, r.indexes)};
}

// The right operand takes part in the work but is not shown: its columns and indexes are added,
// while visible columns and foreign keys come from the left alone.
Lists LeftVisible(const TableDefinition& l, const TableDefinition& r) {
  return {Plus(l.columns, r.columns), l.visibleColumns, l.foreignKeys, Plus(l.indexes, r.indexes)};
}

// Also the expectation for CUSTOMER UNION CUSTOMER, where the lists are not doubled.
Lists Own(const TableDefinition& t) {
  return {t.columns, t.visibleColumns, t.foreignKeys, t.indexes};
}

// The expectation is a function because the cases are built before a test has loaded the
// definitions. It is called with the base tables once they exist.
struct ListCase {
  const char* name;
  const char* expression;
  std::function<Lists(const Tables&)> expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ListCase.
// Failures then show the expression instead of raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.expression; }

const ListCase kListCases[] = {
    {"Table", "CUSTOMER", [](const Tables& t) { return Own(*t.customer); }},
    {"Product", "CUSTOMER PRODUCT ITEMS",
     [](const Tables& t) { return Both(*t.customer, *t.items); }},
    {"InnerJoin", "ORDERS INNERJOIN ITEMS",
     [](const Tables& t) { return Both(*t.orders, *t.items); }},
    {"Intersect", "ORDERS INTERSECT CUSTOMER",
     [](const Tables& t) { return LeftVisible(*t.orders, *t.customer); }},
    {"Difference", "CUSTOMER DIFFERENCE ORDERS",
     [](const Tables& t) { return LeftVisible(*t.customer, *t.orders); }},
    {"NaturalJoin", "ORDERS NJOIN CUSTOMER",
     [](const Tables& t) { return Joined(*t.orders, *t.customer, *t.ordersCustomer); }},
    {"LeftOuterJoin", "CUSTOMER LOJOIN ORDERS",
     [](const Tables& t) { return Joined(*t.customer, *t.orders, *t.ordersCustomer); }},
    {"RightOuterJoin", "ITEMS ROJOIN ORDERS",
     [](const Tables& t) { return Joined(*t.items, *t.orders, *t.ordersItem); }},
    {"FullOuterJoin", "ORDERS FULLOUTERJOIN ITEMS",
     [](const Tables& t) { return Joined(*t.orders, *t.items, *t.ordersItem); }},
    {"Union", "CUSTOMER UNION CUSTOMER", [](const Tables& t) { return Own(*t.customer); }},
    {"Divide", "ORDERS PROJECT ( CUST, ITEM ) DIVIDE ITEMS",
     [](const Tables& t) {
       // The projection shows CUST and ITEM, and the division by ITEMS uses up ITEM as the link,
       // which leaves CUST visible. ITEMS adds nothing to the four lists.
       return Lists{Minus(t.orders->columns, t.ordersItem->columns),
                    {t.ordersCustomer->columns.front()},
                    t.orders->foreignKeys,
                    t.orders->indexes};
     }},
    // The foreign keys of the left referencing any table of the right: the last one wins.
    {"LinkIsTheLastMatchingKey", "ORDERS NJOIN ( CUSTOMER PRODUCT ITEMS )",
     [](const Tables& t) {
       // Both keys of ORDERS refer to a table on the right. The later one, to ITEMS, becomes the
       // link, so ORDERS.ITEM is dropped and ORDERS.CUST stays.
       const Lists right = Both(*t.customer, *t.items);
       return Lists{Minus(Plus(t.orders->columns, right.columns), t.ordersItem->columns),
                    Minus(Plus(t.orders->visibleColumns, right.visible), t.ordersItem->columns),
                    Plus(t.orders->foreignKeys, right.foreignKeys),
                    Plus(t.orders->indexes, right.indexes)};
     }},
};

class DerivedListsTest : public DerivedTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  // Depends on the order in which the keys of ORDERS were defined: CUSTOMER first, ITEMS second.
  // The test asserts this before using them.
  Tables Base() {
    const TableDefinition* orders = Definition("ORDERS");
    return {Definition("CUSTOMER"), Definition("ITEMS"), orders, orders->foreignKeys[0],
            orders->foreignKeys[1]};
  }
};

TEST_P(DerivedListsTest, TakesItsListsFromTheOperands) {
  const Tables base = Base();
  ASSERT_EQ(base.ordersCustomer->referencedTable, "CUSTOMER");
  ASSERT_EQ(base.ordersItem->referencedTable, "ITEMS");
  ASSERT_EQ(Create("Result", GetParam().expression), 1) << ::testing::PrintToString(TakeMessages());
  const TableDefinition* result = Definition("Result");
  ASSERT_NE(result, nullptr);
  const Lists expected = GetParam().expected(base);
  // Names are compared first so that a mismatch can be read. The next line compares pointers and
  // shows that the result shares the base tables' column objects.
  EXPECT_EQ(QualifiedNames(result->columns), QualifiedNames(expected.columns));
  EXPECT_EQ(result->columns, expected.columns);
  EXPECT_EQ(result->visibleColumns, expected.visible);
  EXPECT_EQ(result->foreignKeys, expected.foreignKeys);
  EXPECT_EQ(result->indexes, expected.indexes);
  EXPECT_TRUE(result->IsDerived());
  EXPECT_EQ(result->name, "Result");
  EXPECT_EQ(result->relationalExpression, GetParam().expression);
  // A derived table has no data file of its own.
  EXPECT_EQ(result->fileName, "");
}

INSTANTIATE_TEST_SUITE_P(Operators, DerivedListsTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DerivedTest, ColumnsKeepTheirBaseTablesQualifiedNames) {
  ASSERT_EQ(Create("Result", "ORDERS NJOIN CUSTOMER"), 1);
  // ORDERS.CUST is missing because it is the link. The customer number appears once, under
  // CUSTOMER.
  EXPECT_EQ(QualifiedNames(Definition("Result")->visibleColumns),
            (std::vector<std::string>{"ORDERS.ORDNO", "ORDERS.ITEM", "ORDERS.QTY", "CUSTOMER.CUST",
                                      "CUSTOMER.NAME", "CUSTOMER.CITY"}));
}

TEST_F(DerivedTest, WorkingCopiesLeaveTheCatalogsTablesAlone) {
  const TableDefinition* customer = Definition("CUSTOMER");
  // The lists are copied by value because customer points at the live definition. A reference
  // would change along with it and the later comparison could not fail.
  const std::vector<Column*> visible = customer->visibleColumns;
  const std::vector<Index*> indexes = customer->indexes;
  ASSERT_EQ(Create("Result", "CUSTOMER PROJECT ( NAME ) RESTRICT ( NAME = ^Anna^ )"), 1);
  // "Other" is made after the projection to one column. If that had narrowed the catalog's own
  // table, the second result would show just NAME.
  ASSERT_EQ(Create("Other", "CUSTOMER"), 1);
  EXPECT_EQ(customer->visibleColumns, visible);
  EXPECT_EQ(customer->indexes, indexes);
  EXPECT_EQ(Definition("Other")->visibleColumns, visible);
  const K8TABLE other = DB_OPENTABLE(user_, "Other");
  ASSERT_NE(other, 0);
  EXPECT_EQ(Walk(other, {"CUST"}).size(), Customers().size());
}

TEST_F(DerivedTest, ProjectKeepsTheTablesOrderAndEachColumnOnce) {
  // Four entries give two columns: CITY is listed twice, and customer.name is the same column as
  // NAME. The result follows the table's order, so NAME comes before CITY.
  ASSERT_EQ(Create("Result", "CUSTOMER PROJECT ( CITY, NAME, CITY, customer.name )"), 1);
  EXPECT_EQ(QualifiedNames(Definition("Result")->visibleColumns),
            (std::vector<std::string>{"CUSTOMER.NAME", "CUSTOMER.CITY"}));
  // Projection hides columns without removing them, so the full column list is still that of
  // CUSTOMER.
  EXPECT_EQ(Definition("Result")->columns, Definition("CUSTOMER")->columns);
}

TEST_F(DerivedTest, ProjectOfAProjectionNarrowsIt) {
  // The second projection starts from the visible columns CUST and CITY, not from the whole of
  // CUSTOMER.
  ASSERT_EQ(Create("Result", "CUSTOMER PROJECT ( CUST, CITY ) PROJECT ( CITY )"), 1);
  EXPECT_EQ(QualifiedNames(Definition("Result")->visibleColumns),
            (std::vector<std::string>{"CUSTOMER.CITY"}));
}

TEST_F(DerivedTest, KeywordsAndNamesIgnoreCase) {
  ASSERT_EQ(Create("Result", "customer Restrict (city = ^rome^) project (Name)"), 1);
  const K8TABLE table = DB_OPENTABLE(user_, "Result");
  ASSERT_NE(table, 0);
  // The expected rows are computed by the model, not written out. After the restriction they share
  // one city, so their order is the one OrderedBy leaves among equal cities. The condition says
  // ^rome^ and the model looks for "Rome", so the comparison of values ignores case too.
  const Relation rows =
      model::Project(model::Restrict(model::OrderedBy(CustomerTable(), {"CUSTOMER.CITY"}),
                                     [](const auto& v) { return v("CUSTOMER.CITY") == "Rome"; }),
                     {"CUSTOMER.NAME"});
  EXPECT_EQ(Walk(table, {"name"}), rows.rows);
}

// A op1 ( B op2 C ): the bracketed part is built first, as the right operand.
TEST_F(DerivedTest, BracketsGroupTheRightOperand) {
  ASSERT_EQ(Create("Result", "CUSTOMER NJOIN ( ORDERS NJOIN ITEMS )"), 1);
  const auto* root =
      dynamic_cast<const k8::query::OperatorCursor*>(Definition("Result")->cursorPrototype.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->operatorNumber(), 8);
  // The leaf refers to the catalog's own definition, so the pointers can be compared.
  EXPECT_EQ(root->left().Definition(), Definition("CUSTOMER"));
  const auto* right = dynamic_cast<const k8::query::OperatorCursor*>(root->right());
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->left().Definition(), Definition("ORDERS"));
  EXPECT_EQ(right->right()->Definition(), Definition("ITEMS"));
  // Without brackets the operators apply from left to right.
  ASSERT_EQ(Create("Flat", "ORDERS NJOIN ITEMS NJOIN CUSTOMER"), 1);
  const auto* flat =
      dynamic_cast<const k8::query::OperatorCursor*>(Definition("Flat")->cursorPrototype.get());
  ASSERT_NE(flat, nullptr);
  // The tree is ( ORDERS NJOIN ITEMS ) NJOIN CUSTOMER: the left side is itself an operator and the
  // right side is a plain table, the reverse of the bracketed case. left() gives a reference, so
  // its address is cast to get null instead of an exception on a mismatch.
  EXPECT_NE(dynamic_cast<const k8::query::OperatorCursor*>(&flat->left()), nullptr);
  EXPECT_EQ(flat->right()->Definition(), Definition("CUSTOMER"));
}

// ( LIST ) RESTRICT ( ... ): the ")" closes the bracketed operand and RESTRICT applies to it.
TEST_F(DerivedTest, CloseAfterABracketedOperand) {
  const K8TABLE table = CreateAndOpen("Result", "( CUSTOMER ) RESTRICT ( CUST = 2 )");
  ASSERT_NE(table, 0);
  EXPECT_EQ(Walk(table, {"NAME"}), (std::vector<std::vector<std::string>>{{"Bruno"}}));
}

TEST_F(DerivedTest, DerivedTablesAreOfTheDerivedKind) {
  ASSERT_EQ(Create("Result", "CUSTOMER NJOIN ORDERS"), 1);
  int16_t kind = 0;
  ASSERT_EQ(DB_TABLETYPE(user_, "Result", &kind), 1);
  EXPECT_EQ(kind, K8Table_Derived);
  ASSERT_EQ(DB_TABLETYPE(user_, "CUSTOMER", &kind), 1);
  EXPECT_EQ(kind, K8Table_Base);
}

TEST_F(DerivedTest, DroppedDerivedTableIsGoneAndItsNameFree) {
  ASSERT_EQ(Create("Result", "CUSTOMER NJOIN ORDERS"), 1);
  // The name is taken, so the second definition is refused. The messages give the cause first and
  // then the call that failed.
  EXPECT_EQ(Create("Result", "CUSTOMER"), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Table \"Result\" already exists in the Catalog.",
                "Error in \"DB_DefineDerivedTable\" for derived table \"Result\"."}));
  ASSERT_EQ(DB_DROPTABLE(user_, "Result"), 1);
  EXPECT_EQ(Definition("Result"), nullptr);
  // Dropping the derived table must leave the base table it was built from in the catalog.
  ASSERT_NE(Definition("CUSTOMER"), nullptr);
  // The same name is used again with another expression, and the row returned shows that the new
  // definition is in force.
  const K8TABLE table = CreateAndOpen("Result", "CUSTOMER RESTRICT ( CUST = 6 )");
  ASSERT_NE(table, 0);
  EXPECT_EQ(Walk(table, {"NAME"}), (std::vector<std::vector<std::string>>{{"Frida"}}));
}

TEST_F(DerivedTest, CreateDerivedTableNeedsALoadedCatalog) {
  EXPECT_EQ(DB_CREATEDERIVEDTABLE(user_, "NONE", "Result", "CUSTOMER"), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "Error in \"DB_CreateDerivedTable\" - the catalog \"NONE\" does "
                                "not exist or is not open."}));
}

// A derived table defined with the catalog is written to the catalog file and analysed again
// when the catalog is loaded, against the loaded catalog's tables.
TEST_F(DerivedTest, DefinedDerivedTableIsReadBackFromTheCatalogFile) {
  const K8CAT demo = DB_CREATECATALOG(user_, "DEMO", Path("DEMO.SC").c_str());
  ASSERT_NE(demo, 0);
  const K8TDEF parent = DB_DEFINETABLE(user_, demo, "PARENT", "PARENT.DBF", "PAR",
                                       K8Format_dBase4 | K8Format_NDX, nullptr);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, parent, "PID", K8Column_Character, 3, 0, "", 1), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, parent, "LABEL", K8Column_Character, 10, 0, "", 2), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, parent, "PID"), 1);
  const K8TDEF child = DB_DEFINETABLE(user_, demo, "CHILD", "CHILD.DBF", "CHI",
                                      K8Format_dBase4 | K8Format_NDX, nullptr);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, child, "CID", K8Column_Character, 3, 0, "", 1), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, child, "PID", K8Column_Character, 3, 0, "", 2), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, child, "CID"), 1);
  // Must come before "Pairs" is defined, since the natural join takes its link from this key. As a
  // result CHILD.PID is missing from the visible columns checked below.
  ASSERT_EQ(DB_DEFINEFK(user_, child, "PID", "PARENT", 0), 1);
  const K8TDEF pairs = DB_DEFINEDERIVEDTABLE(user_, demo, "Pairs", "PARENT NJOIN CHILD");
  ASSERT_NE(pairs, 0);
  // The expression is analysed as soon as it is defined, so the columns can be checked before the
  // catalog is written or loaded.
  EXPECT_EQ(QualifiedNames(k8::catalog::TableFromHandle(pairs)->visibleColumns),
            (std::vector<std::string>{"PARENT.PID", "PARENT.LABEL", "CHILD.CID"}));
  EXPECT_EQ(DB_DEFINEDERIVEDTABLE(user_, demo, "Broken", "PARENT NJOIN NOWHERE"), 0);
  // The position counts from 1 and lies just past the unknown name: "PARENT NJOIN NOWHERE" has 20
  // characters, so the error is at 21. The refused definition does not stop the catalog from being
  // written afterwards.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Syntax error at posn 21: Table Name \"NOWHERE\" in relational expression does "
                "not exist.",
                "Error in \"DB_DefineDerivedTable\" for derived table \"Broken\"."}));
  ASSERT_EQ(DB_WRITECATALOG(user_, demo), 1);

  // From here on the test works with the catalog read from the file. The definition handles above
  // are not used again.
  ASSERT_EQ(DB_LOADCATALOG(user_, "DEMO", Path("DEMO.SC").c_str()), 1);
  ASSERT_EQ(DB_OPENCATALOG(user_, "DEMO"), 1);
  const K8TABLE parentTable = DB_OPENTABLE(user_, "PARENT");
  const K8TABLE childTable = DB_OPENTABLE(user_, "CHILD");
  ASSERT_NE(parentTable, 0);
  ASSERT_NE(childTable, 0);
  // The parents are added as p2, then p1, so that key order and order of entry differ in the
  // result.
  for (const auto& [pid, label] : {std::pair{"p2", "two"}, std::pair{"p1", "one"}}) {
    // Empties the buffer so that no value of the previous row is carried into the next one.
    ASSERT_EQ(DB_BUFFERCLEAR(user_, parentTable), 1);
    ASSERT_EQ(DB_PUTTEXT(user_, parentTable, "PID", pid), 1);
    ASSERT_EQ(DB_PUTTEXT(user_, parentTable, "LABEL", label), 1);
    ASSERT_EQ(DB_BUFFERADD(user_, parentTable), 1);
  }
  // Two children belong to p1 and one to p2, and the ids are out of order, so the result shows how
  // rows under one parent are sorted.
  for (const auto& [cid, pid] :
       {std::pair{"c3", "p1"}, std::pair{"c1", "p2"}, std::pair{"c2", "p1"}}) {
    ASSERT_EQ(DB_BUFFERCLEAR(user_, childTable), 1);
    ASSERT_EQ(DB_PUTTEXT(user_, childTable, "CID", cid), 1);
    ASSERT_EQ(DB_PUTTEXT(user_, childTable, "PID", pid), 1);
    ASSERT_EQ(DB_BUFFERADD(user_, childTable), 1);
  }
  const K8TABLE table = DB_OPENTABLE(user_, "Pairs");
  ASSERT_NE(table, 0) << ::testing::PrintToString(TakeMessages());
  // The parents come in key order, p1 before p2, although p2 was added first. Under p1 the
  // children come as c3, c2, which is the order they were added and not the order of CID.
  EXPECT_EQ(Walk(table, {"PARENT.PID", "LABEL", "CID"}),
            (std::vector<std::vector<std::string>>{
                {"p1", "one", "c3"}, {"p1", "one", "c2"}, {"p2", "two", "c1"}}));
}

}  // namespace
}  // namespace k8test
