// A written catalog reads back with the indexes it was written with, for every order in which the
// definition calls may make its keys and indexes: reading replays the keys before the stored
// index entries, and a stored entry must not be swallowed by a longer key index read before it.
// After loading, the catalog opens and every index written is there to order by.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/names.h"
#include "catalog/table_definition.h"
#include "catalog_fixture.h"

namespace k8test {
namespace {

struct Call {
  const char* text;  // what the call does, for the trace
  std::function<int16_t(K8USER, K8TDEF)> make;
};

Call Pk(const char* columns) {
  return {columns, [columns](K8USER u, K8TDEF t) { return DB_DEFINEPK(u, t, columns); }};
}
Call Fk(const char* columns) {
  return {columns, [columns](K8USER u, K8TDEF t) {
            return DB_DEFINEFK(u, t, columns, "Types", K8FK_DeleteCascade | K8FK_NullsAllowed);
          }};
}
Call Index(const char* columns) {
  return {columns, [columns](K8USER u, K8TDEF t) { return DB_DEFINEINDEX(u, t, columns); }};
}

struct Scenario {
  const char* name;
  std::vector<Call> calls;
};

// The indexes of a table: column lists joined with "+", and those the user defined.
struct IndexLists {
  std::set<std::string> all;
  std::set<std::string> user;
};

IndexLists ListsOf(const k8::catalog::TableDefinition& table) {
  IndexLists lists;
  for (const k8::catalog::Index* index : table.indexes) {
    std::string joined = k8::catalog::JoinNames(k8::catalog::ColumnNames(index->columns));
    lists.all.insert(joined);
    if (index->userDefined) lists.user.insert(joined);
  }
  return lists;
}

class CatalogRoundTripTest : public CatalogTest, public ::testing::WithParamInterface<Scenario> {
 protected:
  // Defines the catalog in directory dir with the calls in that order; the List table's
  // indexes before writing.
  IndexLists DefineAndWrite(const std::string& dir, const std::vector<const Call*>& order) {
    const std::string file = dir + "/DATA.SC";
    const K8CAT catalog = DB_CREATECATALOG(user_, "DATA", file.c_str());
    EXPECT_NE(catalog, 0);
    const K8TDEF types = DB_DEFINETABLE(user_, catalog, "Types", "TYPES.DBF", "TYP",
                                        K8Format_dBase4 | K8Format_NDX, nullptr);
    EXPECT_EQ(DB_DEFINECOLUMN(user_, types, "CODE", K8Column_Character, 4, 0, "", 1), 1);
    EXPECT_EQ(DB_DEFINEPK(user_, types, "CODE"), 1);
    const K8TDEF list = DB_DEFINETABLE(user_, catalog, "List", "LIST.DBF", "LIST",
                                       K8Format_dBase4 | K8Format_NDX, nullptr);
    EXPECT_EQ(DB_DEFINECOLUMN(user_, list, "DESCRIPTIO", K8Column_Character, 40, 0, "", 2), 1);
    EXPECT_EQ(DB_DEFINECOLUMN(user_, list, "ADDRESS", K8Column_Character, 40, 0, "", 3), 1);
    EXPECT_EQ(DB_DEFINECOLUMN(user_, list, "CODE", K8Column_Character, 4, 0, "", 4), 1);
    for (const Call* call : order) EXPECT_EQ(call->make(user_, list), 1) << call->text;
    IndexLists before =
        ListsOf(*k8::catalog::FindTable(*k8::catalog::CatalogFromHandle(catalog), "List"));
    EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 1);
    return before;
  }
};

TEST_P(CatalogRoundTripTest, EveryOrderOfDefinitionsReadsBackItsIndexes) {
  const Scenario& scenario = GetParam();
  std::vector<const Call*> order;
  for (const Call& call : scenario.calls) order.push_back(&call);
  std::sort(order.begin(), order.end());
  int round = 0;
  do {
    std::string trace;
    for (const Call* call : order) trace += std::string(call->text) + " ";
    SCOPED_TRACE(trace);
    const std::string dir = Path("r" + std::to_string(++round));
    std::filesystem::create_directory(dir);
    const IndexLists before = DefineAndWrite(dir, order);
    ASSERT_EQ(DB_LOADCATALOG(user_, "DATA", (dir + "/DATA.SC").c_str()), 1) << TakeMessages()[0];
    const IndexLists after = ListsOf(
        *k8::catalog::FindTable(*k8::catalog::FindLoadedCatalog(*session(), "DATA"), "List"));
    // Every index written is read; the user's own ones exactly. The file cannot tell a key
    // whose index was an earlier, longer user index from one with its own index, so reading
    // may give such a key its own index.
    EXPECT_EQ(after.user, before.user);
    EXPECT_TRUE(
        std::includes(after.all.begin(), after.all.end(), before.all.begin(), before.all.end()));
    EXPECT_LE(after.all.size(), before.all.size() + 1);
    ASSERT_EQ(DB_OPENCATALOG(user_, "DATA"), 1);
    const K8TABLE table = DB_OPENTABLE(user_, "List");
    ASSERT_NE(table, 0);
    for (const std::string& columns : before.all) {
      EXPECT_EQ(DB_SETORDER(user_, table, columns.c_str()), 1) << columns;
    }
    EXPECT_EQ(DB_CLOSETABLE(user_, table), 1);
    EXPECT_EQ(DB_UNLOADCATALOG(user_, "DATA"), 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  } while (std::next_permutation(order.begin(), order.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, CatalogRoundTripTest,
    ::testing::Values(
        Scenario{"IndexAndLongerKey", {Pk("DESCRIPTIO+ADDRESS"), Index("DESCRIPTIO")}},
        Scenario{"KeyAndLongerIndex", {Pk("DESCRIPTIO"), Index("DESCRIPTIO+ADDRESS")}},
        Scenario{"KeyAndIndexAlike", {Pk("DESCRIPTIO+ADDRESS"), Index("DESCRIPTIO+ADDRESS")}},
        Scenario{"KeysAndIndexes",
                 {Pk("DESCRIPTIO+ADDRESS"), Fk("CODE"), Index("DESCRIPTIO"), Index("CODE+ADDRESS"),
                  Index("ADDRESS")}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace k8test
