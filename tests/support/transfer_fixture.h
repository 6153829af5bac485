// The row change fixture with these tables in the catalog "SHOP":
//
//   Contacts  NAME C 10 (primary key), AGE N 4 (an index), BORN D, CITY C 8 (default "Paris"),
//             ACTIVE L
//   Copies    the same columns
//
//   People    NAME C 10 (primary key), NOTES M
//   Tags      TAG C 4 (primary key)
//
// and helpers to write and read whole files.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "query/relational_analyzer.h"
#include "rowchanges_fixture.h"

namespace k8test {

class TransferTest : public RowChangeTest {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    // The static engine library links the analysis only when a test refers to it.
    k8::query::InstallRelationalExpressions();
  }

  void MakeTables() {
    MakeCatalog([&](K8CAT catalog) {
      for (const auto& [name, index] : {std::pair{"Contacts", "CONT"}, {"Copies", "COPY"}}) {
        const std::string file = std::string(name) + ".DBF";
        const K8TDEF table = Table(catalog, name, file.c_str(), index);
        Column(table, "NAME", kCharacter, 10);
        Column(table, "AGE", kNumeric, 4);
        Column(table, "BORN", kDate);
        Column(table, "CITY", kCharacter, 8, 0, "Paris");
        Column(table, "ACTIVE", kLogical);
        ASSERT_EQ(DB_DEFINEPK(user_, table, "NAME"), 1);
        ASSERT_EQ(DB_DEFINEINDEX(user_, table, "AGE"), 1);
      }
      const K8TDEF people = Table(catalog, "People", "PEOPLE.DBF", "PEOP");
      Column(people, "NAME", kCharacter, 10);
      Column(people, "NOTES", kMemo);
      ASSERT_EQ(DB_DEFINEPK(user_, people, "NAME"), 1);
      const K8TDEF tags = Table(catalog, "Tags", "TAGS.DBF", "TAGS");
      Column(tags, "TAG", kCharacter, 4);
      ASSERT_EQ(DB_DEFINEPK(user_, tags, "TAG"), 1);
    });
    contacts_ = Open("Contacts");
    copies_ = Open("Copies");
  }

  void AddContacts() {
    Add(contacts_, "NAME = ^Smith^, AGE = 30, BORN = ^19500416^, CITY = ^Rome^, ACTIVE = ^T^");
    Add(contacts_, "NAME = ^Ann^, AGE = 7, CITY = ^Oslo^");
    Add(contacts_, "NAME = ^Bob^, AGE = 1234, BORN = ^20011231^, ACTIVE = ^F^");
  }

  static const std::vector<const char*>& ContactColumns() {
    static const std::vector<const char*> columns = {"NAME", "AGE", "BORN", "CITY", "ACTIVE"};
    return columns;
  }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int32_t RowCount(K8TABLE table) {
    int32_t count = -1;
    EXPECT_EQ(DB_GETNUMROWS(user_, table, &count), 1) << Joined(TakeMessages());
    return count;
  }

  K8TABLE contacts_ = 0;
  K8TABLE copies_ = 0;
};

// The tables made and Contacts filled with its three rows.
class FilledTransferTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    MakeTables();
    AddContacts();
    TakeMessages();
  }
};

}  // namespace k8test
