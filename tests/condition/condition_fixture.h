// A session, a catalog held by the test with the table PEOPLE (a column of every type and
// several indexes), and rows held in memory behind the ConditionRow interface.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/definition.h"
#include "frame/session.h"
#include "frame/warnings.h"
#include "query/condition_compiler.h"
#include "query/condition_evaluator.h"
#include "query/condition_row.h"

namespace k8test {

using k8::catalog::Column;
using k8::catalog::Index;
using k8::catalog::TableDefinition;

// One row: the value text of each column; columns left out are missing from the instance.
class MemoryRow : public k8::query::ConditionRow {
 public:
  MemoryRow(k8::Session& session, std::map<const Column*, std::string> values)
      : session_(session), values_(std::move(values)) {}

  // Reads of this column fail with a message of the row's own.
  void FailReadsOf(const Column* column) { failing_.insert(column); }
  int reads() const { return reads_; }

  bool HasColumn(const Column& column) const override { return values_.count(&column) != 0; }

  std::optional<std::string> ValueText(const Column& column) override {
    ++reads_;
    if (failing_.count(&column)) {
      k8::AddMessage(session_, "Row read failed.");
      return std::nullopt;
    }
    return values_.at(&column);
  }

  // As the data file reads a numeric field: leading blanks allowed, 0 when not a number.
  std::optional<k8::query::Real48> Number(const Column& column) override {
    const std::optional<std::string> text = ValueText(column);
    if (!text) return std::nullopt;
    return k8::query::ParseReal48(*text).value_or(k8::query::Real48());
  }

 private:
  k8::Session& session_;
  std::map<const Column*, std::string> values_;
  std::set<const Column*> failing_;
  int reads_ = 0;
};

class ConditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = DB_INIT("CONDTEST", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    session_ = k8::FindSession(user_);
    ASSERT_NE(session_, nullptr);
    catalog_ = k8::catalog::NewCatalog(*session_, std::string_view("TEST"), "TEST.SC");
    ASSERT_NE(catalog_, nullptr);

    people_ = DefineTable("PEOPLE", "PEOPLE.DBF", "PEOP");
    ASSERT_NE(people_, nullptr);
    AddColumn(people_, "NAME", 1, 20, 0);
    AddColumn(people_, "CITY", 1, 15, 0);
    AddColumn(people_, "AGE", 2, 3, 0);
    AddColumn(people_, "PRICE", 2, 8, 2);
    AddColumn(people_, "DUE", 3, 0, 0);
    AddColumn(people_, "CODE", 4, 6, 0);
    AddColumn(people_, "NOTES", 5, 0, 0);
    AddColumn(people_, "ACTIVE", 6, 0, 0);
    AddColumn(people_, "PHOTO", 7, 0, 0);
    // Index numbers: 1 CODE (the primary key), 2 NAME, 3 CITY + AGE, 4 DUE, 5 AGE,
    // 6 AGE + NAME, 7 PRICE.
    ASSERT_TRUE(k8::catalog::DefinePrimaryKey(*session_, *people_, std::string_view("CODE")));
    for (const char* list : {"NAME", "CITY + AGE", "DUE", "AGE", "AGE + NAME", "PRICE"}) {
      ASSERT_TRUE(k8::catalog::DefineIndex(*session_, *people_, std::string_view(list))) << list;
    }
    k8::catalog::RenumberIndexes(*people_);
    ASSERT_EQ(people_->indexes.size(), 7u);

    AddRow({"Smith", "London", " 42", "   10.50", "19940201", "     1", "likes tea", "T"});
    AddRow({"SMALL", "Paris", " 30", "    5.25", "19931231", "     2", "", "F"});
    AddRow({"ASMITH", "london", " 42", "  100.00", "", "     3", "smith's notes", "Y"});
    AddRow({"Jones", "Rome", "  7", "    0.00", "19940315", "     4", "tea", "N"});
    AddRow({"smith", "Berlin", " 65", "   12.34", "19940201", "     5", "", "y"});
    AddRow({"Brown", "", " 19", "   -2.50", "19940102", "     6", "Tea time", "f"});

    // ORDERS shares the column name NAME with PEOPLE; JOINED shows the columns NAME and AGE of
    // PEOPLE and those of ORDERS, as a derived table over the two would.
    orders_ = DefineTable("ORDERS", "ORDERS.DBF", "ORDR");
    ASSERT_NE(orders_, nullptr);
    AddColumn(orders_, "NAME", 1, 10, 0);
    AddColumn(orders_, "ITEM", 1, 10, 0);
    joined_ = TableDefinition::Create(*catalog_, k8::catalog::TableKind::kDerived);
    ASSERT_NE(joined_, nullptr);
    joined_->name = "JOINED";
    for (const char* name : {"NAME", "AGE"}) {
      joined_->columns.push_back(k8::catalog::LookupColumn(people_->columns, name).column);
    }
    for (Column* column : orders_->columns) joined_->columns.push_back(column);
    joined_->visibleColumns = joined_->columns;
    ClearMessages();
  }

  void TearDown() override {
    joined_.reset();
    catalog_.reset();
    DB_EXIT(user_);
  }

  TableDefinition* DefineTable(const char* name, const char* file, const char* index) {
    k8::catalog::BaseTableArgs args;
    args.name = std::string_view(name);
    args.fileName = std::string_view(file);
    args.indexName = std::string_view(index);
    args.format = K8Format_dBase4 | K8Format_NDX;
    return k8::catalog::DefineTable(*session_, *catalog_, args);
  }

  void AddColumn(TableDefinition* table, const char* name, int16_t type, int16_t width,
                 int16_t decimals) {
    k8::catalog::ColumnArgs args;
    args.name = std::string_view(name);
    args.type = type;
    args.width = width;
    args.decimals = decimals;
    args.id = ++lastId_;
    ASSERT_NE(k8::catalog::DefineColumn(*session_, *table, args), nullptr) << name;
  }

  const Column* PeopleColumn(const char* name) const {
    return k8::catalog::LookupColumn(people_->columns, name).column;
  }

  // The values of NAME, CITY, AGE, PRICE, DUE, CODE, NOTES and ACTIVE; PHOTO is empty.
  void AddRow(const std::vector<std::string>& values) {
    static const char* const kNames[] = {"NAME", "CITY", "AGE",   "PRICE",
                                         "DUE",  "CODE", "NOTES", "ACTIVE"};
    std::map<const Column*, std::string> row;
    for (size_t i = 0; i < values.size(); ++i) row[PeopleColumn(kNames[i])] = values[i];
    row[PeopleColumn("PHOTO")] = std::string(12, ' ');
    rows_.push_back(std::make_unique<MemoryRow>(*session_, std::move(row)));
  }

  // The messages added since the last call, split at the separator lines.
  std::vector<std::string> TakeMessages() {
    static const std::string kSeparator = "\r\n-----------------------------------------------\r\n";
    std::vector<std::string> messages;
    if (session_->warningCount > 0) {
      std::string rest = session_->warnings;
      for (size_t at; (at = rest.find(kSeparator)) != std::string::npos;) {
        messages.push_back(rest.substr(0, at));
        rest.erase(0, at + kSeparator.size());
      }
      messages.push_back(rest);
    }
    ClearMessages();
    return messages;
  }
  void ClearMessages() { k8::ClearWarnings(*session_); }

  // Compiles a condition for PEOPLE, failing the test when it does not compile.
  k8::query::Condition Compile(const std::string& text, const TableDefinition* table = nullptr) {
    k8::query::Condition condition;
    size_t position = 0;
    const bool ok = k8::query::CompileCondition(*session_, table ? *table : *people_, text,
                                                position, condition);
    EXPECT_TRUE(ok) << text << ": " << ::testing::PrintToString(TakeMessages());
    return condition;
  }

  // The 1-based numbers of the rows that satisfy the condition.
  std::vector<int> RowsFound(const std::string& text) {
    const k8::query::Condition condition = Compile(text);
    std::vector<int> found;
    for (size_t i = 0; i < rows_.size(); ++i) {
      const std::optional<bool> satisfied =
          k8::query::EvaluateCondition(*session_, condition, *rows_[i]);
      EXPECT_TRUE(satisfied.has_value())
          << text << " row " << i + 1 << ": " << ::testing::PrintToString(TakeMessages());
      if (satisfied.value_or(false)) found.push_back(static_cast<int>(i) + 1);
    }
    return found;
  }

  K8USER user_ = 0;
  k8::Session* session_ = nullptr;
  std::unique_ptr<k8::catalog::Catalog> catalog_;
  TableDefinition* people_ = nullptr;
  TableDefinition* orders_ = nullptr;
  std::unique_ptr<TableDefinition> joined_;
  std::vector<std::unique_ptr<MemoryRow>> rows_;
  int32_t lastId_ = 0;
};

}  // namespace k8test
