// A session with the catalog SHOP (CUSTOMER, ITEMS and ORDERS, related by foreign keys) built,
// loaded and opened through the exports, its rows appended through the exports, and the same
// rows held in memory as a model from which the tests compute what each derived table yields.
//
//   CUSTOMER  CUST N 4 (key), NAME C 20 (default "nobody"), CITY C 12; indexes NAME, CITY
//   ITEMS     ITEM C 8 (key), PRICE N 6.2 (default "0")
//   ORDERS    ORDNO N 5 (key), CUST N 4 -> CUSTOMER (may be empty), ITEM C 8 -> ITEMS,
//             QTY N 3 (default "1"); index CUST + ITEM
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "catalog/catalog.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_loading.h"
#include "frame/session.h"
#include "query/relational_analyzer.h"
#include "query/table_instance.h"
#include "temp_dir.h"
#include "warning_recorder.h"

namespace k8test {

// A value as the column calls read it: numbers right-aligned in their width with their
// decimals, texts without trailing blanks.
inline std::string NumberText(double value, int width, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}
inline std::string CharText(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A relation of the model: qualified column names, each column's key width and default value
// text, and rows of value texts. Rows of a base table know their record number.
struct Relation {
  std::vector<std::string> columns;
  std::vector<int> widths;
  std::vector<std::string> defaults;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> records;  // base tables: 1-based record number of each row

  size_t Position(const std::string& column) const {
    auto at = std::find(columns.begin(), columns.end(), column);
    EXPECT_NE(at, columns.end()) << column;
    return static_cast<size_t>(at - columns.begin());
  }
  // The key value of a row over the named columns: each text padded to its width.
  std::string Key(const std::vector<std::string>& row,
                  const std::vector<std::string>& names) const {
    std::string key;
    for (const std::string& name : names) {
      const size_t i = Position(name);
      std::string part = row[i];
      part.resize(static_cast<size_t>(widths[i]), ' ');
      key += part;
    }
    return key;
  }
  std::vector<std::string> DefaultRow() const { return defaults; }
};

// The model's relational operations, each giving its rows in the order the engine walks them.
namespace model {

// A base table in the order of an index (key value, then record number for equal keys).
inline Relation OrderedBy(const Relation& table, const std::vector<std::string>& keyColumns) {
  std::vector<size_t> order(table.rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const std::string ka = table.Key(table.rows[a], keyColumns);
    const std::string kb = table.Key(table.rows[b], keyColumns);
    if (ka != kb) return ka < kb;
    return table.records[a] < table.records[b];
  });
  Relation sorted = table;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.rows[i] = table.rows[order[i]];
    sorted.records[i] = table.records[order[i]];
  }
  return sorted;
}

inline Relation Restrict(
    const Relation& in,
    const std::function<bool(const std::function<std::string(const std::string&)>&)>& keep) {
  Relation out = in;
  out.rows.clear();
  out.records.clear();
  for (size_t i = 0; i < in.rows.size(); ++i) {
    auto value = [&](const std::string& column) { return in.rows[i][in.Position(column)]; };
    if (keep(value)) {
      out.rows.push_back(in.rows[i]);
      if (!in.records.empty()) out.records.push_back(in.records[i]);
    }
  }
  return out;
}

// Keeps the named columns, in the relation's column order.
inline Relation Project(const Relation& in, const std::vector<std::string>& keep) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < in.columns.size(); ++i) {
    if (std::find(keep.begin(), keep.end(), in.columns[i]) != keep.end()) kept.push_back(i);
  }
  Relation out;
  for (size_t i : kept) {
    out.columns.push_back(in.columns[i]);
    out.widths.push_back(in.widths[i]);
    out.defaults.push_back(in.defaults[i]);
  }
  for (const auto& row : in.rows) {
    std::vector<std::string> values;
    for (size_t i : kept) values.push_back(row[i]);
    out.rows.push_back(values);
  }
  out.records = in.records;
  return out;
}

inline Relation Columns(const Relation& left, const Relation& right,
                        const std::vector<std::string>& without = {}) {
  Relation out;
  for (const Relation* side : {&left, &right}) {
    for (size_t i = 0; i < side->columns.size(); ++i) {
      if (std::find(without.begin(), without.end(), side->columns[i]) != without.end()) continue;
      out.columns.push_back(side->columns[i]);
      out.widths.push_back(side->widths[i]);
      out.defaults.push_back(side->defaults[i]);
    }
  }
  return out;
}

inline std::vector<std::string> Joined(const Relation& left, const std::vector<std::string>& l,
                                       const Relation& right, const std::vector<std::string>& r,
                                       const Relation& out) {
  std::vector<std::string> row;
  for (const std::string& column : out.columns) {
    auto inLeft = std::find(left.columns.begin(), left.columns.end(), column);
    if (inLeft != left.columns.end()) {
      row.push_back(l[static_cast<size_t>(inLeft - left.columns.begin())]);
    } else {
      row.push_back(r[right.Position(column)]);
    }
  }
  return row;
}

inline Relation Product(const Relation& left, const Relation& right) {
  Relation out = Columns(left, right);
  for (const auto& l : left.rows) {
    for (const auto& r : right.rows) out.rows.push_back(Joined(left, l, right, r, out));
  }
  return out;
}

// How two relations are linked: the columns whose key values must be equal on each side.
struct Link {
  std::vector<std::string> leftColumns;
  std::vector<std::string> rightColumns;
};

// The right rows linked to a left row, in the right's order (the right relation is given in
// the order of the index the link is searched in).
inline std::vector<size_t> Partners(const Relation& left, const std::vector<std::string>& l,
                                    const Relation& right, const Link& link) {
  std::vector<size_t> partners;
  const std::string key = left.Key(l, link.leftColumns);
  for (size_t i = 0; i < right.rows.size(); ++i) {
    if (right.Key(right.rows[i], link.rightColumns) == key) partners.push_back(i);
  }
  return partners;
}

// The pairs of linked rows; the unmatched rows of either side when asked, with the other
// side's defaults. `without` are the columns the result leaves out.
inline Relation Join(const Relation& left, const Relation& rightInLinkOrder,
                     const Relation& rightInOwnOrder, const Link& link,
                     const std::vector<std::string>& without, bool unmatchedLeft,
                     bool unmatchedRight) {
  Relation out = Columns(left, rightInLinkOrder, without);
  for (const auto& l : left.rows) {
    const std::vector<size_t> partners = Partners(left, l, rightInLinkOrder, link);
    for (size_t p : partners) {
      out.rows.push_back(Joined(left, l, rightInLinkOrder, rightInLinkOrder.rows[p], out));
    }
    if (partners.empty() && unmatchedLeft) {
      out.rows.push_back(Joined(left, l, rightInLinkOrder, rightInLinkOrder.DefaultRow(), out));
    }
  }
  if (unmatchedRight) {
    const Link back{link.rightColumns, link.leftColumns};
    for (const auto& r : rightInOwnOrder.rows) {
      if (Partners(rightInOwnOrder, r, left, back).empty()) {
        out.rows.push_back(Joined(left, left.DefaultRow(), rightInOwnOrder, r, out));
      }
    }
  }
  return out;
}

// The left rows with (keepLinked) or without linked right rows; the left's columns.
inline Relation Filter(const Relation& left, const Relation& right, const Link& link,
                       bool keepLinked) {
  Relation out = left;
  out.rows.clear();
  out.records.clear();
  for (size_t i = 0; i < left.rows.size(); ++i) {
    if (Partners(left, left.rows[i], right, link).empty() != keepLinked) {
      out.rows.push_back(left.rows[i]);
    }
  }
  return out;
}

inline Relation Reversed(Relation in) {
  std::reverse(in.rows.begin(), in.rows.end());
  return in;
}

}  // namespace model

// The rows of SHOP and the model's view of its tables.
struct Shop {
  struct CustomerRow {
    int cust;
    std::string name;
    std::string city;
  };
  struct ItemRow {
    std::string item;
    double price;
  };
  struct OrderRow {
    int ordno;
    std::optional<int> cust;  // empty: the order has no customer
    std::string item;
    int qty;
  };

  // The rows the tables hold, in the order they are appended.
  static std::vector<CustomerRow> Customers() {
    return {{3, "Carla", "Rome"}, {1, "Anna", "Oslo"},  {5, "Eric", "Bern"},
            {2, "Bruno", "Rome"}, {6, "Frida", "Oslo"}, {4, "Dora", "Bern"}};
  }
  static std::vector<ItemRow> Items() {
    return {{"C03", 3.25}, {"A01", 1.5}, {"D04", 10.0}, {"B02", 2.75}};
  }
  static std::vector<OrderRow> Orders() {
    return {{7, 1, "D04", 2}, {2, 1, "A01", 1},   {9, 2, "B02", 5}, {4, 1, "B02", 3},
            {1, 4, "A01", 2}, {11, {}, "C03", 1}, {5, 1, "C03", 1}, {3, 4, "D04", 4},
            {8, 2, "A01", 1}, {10, {}, "A01", 7}, {6, 4, "B02", 1}, {12, 4, "C03", 2},
            {13, 5, "C03", 3}};
  }

  // The model's base tables, in record order.
  static Relation CustomerTable() {
    Relation r{{"CUSTOMER.CUST", "CUSTOMER.NAME", "CUSTOMER.CITY"},
               {4, 20, 12},
               {"", "nobody", ""},
               {},
               {}};
    int record = 0;
    for (const CustomerRow& c : Customers()) {
      r.rows.push_back({NumberText(c.cust, 4, 0), c.name, c.city});
      r.records.push_back(++record);
    }
    return r;
  }
  static Relation ItemTable() {
    Relation r{{"ITEMS.ITEM", "ITEMS.PRICE"}, {8, 6}, {"", "0"}, {}, {}};
    int record = 0;
    for (const ItemRow& i : Items()) {
      r.rows.push_back({i.item, NumberText(i.price, 6, 2)});
      r.records.push_back(++record);
    }
    return r;
  }
  static Relation OrderTable() {
    Relation r{{"ORDERS.ORDNO", "ORDERS.CUST", "ORDERS.ITEM", "ORDERS.QTY"},
               {5, 4, 8, 3},
               {"", "", "", "1"},
               {},
               {}};
    int record = 0;
    for (const OrderRow& o : Orders()) {
      r.rows.push_back({NumberText(o.ordno, 5, 0), o.cust ? NumberText(*o.cust, 4, 0) : "", o.item,
                        NumberText(o.qty, 3, 0)});
      r.records.push_back(++record);
    }
    return r;
  }
  // In the order of their primary keys, as a base table is walked by default.
  static Relation CustomerRows() { return model::OrderedBy(CustomerTable(), {"CUSTOMER.CUST"}); }
  static Relation ItemRows() { return model::OrderedBy(ItemTable(), {"ITEMS.ITEM"}); }
  static Relation OrderRows() { return model::OrderedBy(OrderTable(), {"ORDERS.ORDNO"}); }
  // ORDERS in the order of the CUST key's index and of the ITEM key's index. (Read back from
  // the catalog file, the keys get indexes of their own: the CUST + ITEM index comes after.)
  static Relation OrdersByCustomer() { return model::OrderedBy(OrderTable(), {"ORDERS.CUST"}); }
  static Relation OrdersByItem() { return model::OrderedBy(OrderTable(), {"ORDERS.ITEM"}); }

  static model::Link CustomerToOrders() { return {{"CUSTOMER.CUST"}, {"ORDERS.CUST"}}; }
  static model::Link OrdersToCustomer() { return {{"ORDERS.CUST"}, {"CUSTOMER.CUST"}}; }
  static model::Link OrdersToItems() { return {{"ORDERS.ITEM"}, {"ITEMS.ITEM"}}; }
  static model::Link ItemsToOrders() { return {{"ITEMS.ITEM"}, {"ORDERS.ITEM"}}; }
};

class DerivedTest : public ::testing::Test, public Shop {
 protected:
  void SetUp() override {
    k8::query::InstallRelationalExpressions();
    user_ = DB_INIT("DERTEST", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &RecordWarnings);
    ReportedMessages().clear();
    ASSERT_NO_FATAL_FAILURE(WriteShopCatalog());
    ASSERT_EQ(DB_LOADCATALOG(user_, "SHOP", Path("SHOP.SC").c_str()), 1);
    ASSERT_EQ(DB_OPENCATALOG(user_, "SHOP"), 1);
    ASSERT_NO_FATAL_FAILURE(AppendRows());
    ASSERT_EQ(TakeMessages(), std::vector<std::string>());
  }

  void TearDown() override {
    DB_EXIT(user_);
    ReportedMessages().clear();
  }

  k8::Session* session() const { return k8::FindSession(user_); }
  std::string Path(const std::string& name) const { return dir_.file(name); }

  std::vector<std::string> TakeMessages() {
    std::vector<std::string> messages;
    messages.swap(ReportedMessages());
    return messages;
  }

  // DB_CREATEDERIVEDTABLE in SHOP; the result.
  int16_t Create(const char* name, const std::string& expression) {
    return DB_CREATEDERIVEDTABLE(user_, "SHOP", name, expression.c_str());
  }
  // Creates and opens a derived table; 0 on failure.
  K8TABLE CreateAndOpen(const char* name, const std::string& expression) {
    if (Create(name, expression) != 1) return 0;
    return DB_OPENTABLE(user_, name);
  }

  const k8::catalog::TableDefinition* Definition(const char* name) {
    k8::catalog::Catalog* shop = k8::catalog::FindLoadedCatalog(*session(), "SHOP");
    return shop ? k8::catalog::FindTable(*shop, name) : nullptr;
  }

  static std::vector<std::string> QualifiedNames(const std::vector<k8::catalog::Column*>& columns) {
    std::vector<std::string> names;
    for (const k8::catalog::Column* column : columns) names.push_back(column->QualifiedName());
    return names;
  }

  // The current row's texts of the named columns (DB_GETTEXT with the qualified names).
  std::vector<std::string> CurrentRow(K8TABLE table, const std::vector<std::string>& columns) {
    std::vector<std::string> row;
    for (const std::string& column : columns) {
      char buffer[256] = "?";
      EXPECT_EQ(DB_GETTEXT(user_, table, column.c_str(), buffer), 1) << column;
      row.push_back(buffer);
    }
    return row;
  }

  // Every row from the first to the last (forward) or from the last to the first, through the
  // _C navigation calls.
  std::vector<std::vector<std::string>> Walk(K8TABLE table, const std::vector<std::string>& columns,
                                             bool forward = true) {
    std::vector<std::vector<std::string>> rows;
    int16_t found = -1;
    int16_t ok =
        forward ? DB_GETFIRSTROW_C(user_, table, &found) : DB_GETLASTROW_C(user_, table, &found);
    while (ok == 1 && found == 1 && rows.size() < 1000) {
      rows.push_back(CurrentRow(table, columns));
      ok = forward ? DB_GETNEXTROW_C(user_, table, &found) : DB_GETPREVROW_C(user_, table, &found);
    }
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(found, 0);
    return rows;
  }

  K8USER user_ = 0;
  TempDir dir_;

 private:
  void WriteShopCatalog() {
    const K8CAT shop = DB_CREATECATALOG(user_, "SHOP", Path("SHOP.SC").c_str());
    ASSERT_NE(shop, 0);
    const K8TDEF customer = DB_DEFINETABLE(user_, shop, "CUSTOMER", "CUSTOMER.DBF", "CUS",
                                           K8Format_dBase4 | K8Format_NDX, nullptr);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, customer, "CUST", K8Column_Numeric, 4, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, customer, "NAME", K8Column_Character, 20, 0, "nobody", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, customer, "CITY", K8Column_Character, 12, 0, "", 3), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, customer, "CUST"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, customer, "NAME"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, customer, "CITY"), 1);

    const K8TDEF items = DB_DEFINETABLE(user_, shop, "ITEMS", "ITEMS.DBF", "ITM",
                                        K8Format_dBase4 | K8Format_NDX, nullptr);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, items, "ITEM", K8Column_Character, 8, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, items, "PRICE", K8Column_Numeric, 6, 2, "0", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, items, "ITEM"), 1);

    const K8TDEF orders = DB_DEFINETABLE(user_, shop, "ORDERS", "ORDERS.DBF", "ORD",
                                         K8Format_dBase4 | K8Format_NDX, nullptr);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "ORDNO", K8Column_Numeric, 5, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "CUST", K8Column_Numeric, 4, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "ITEM", K8Column_Character, 8, 0, "", 3), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, orders, "QTY", K8Column_Numeric, 3, 0, "1", 4), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, orders, "ORDNO"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, orders, "CUST + ITEM"), 1);
    ASSERT_EQ(DB_DEFINEFK(user_, orders, "CUST", "CUSTOMER", K8FK_NullsAllowed), 1);
    ASSERT_EQ(DB_DEFINEFK(user_, orders, "ITEM", "ITEMS", 0), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, shop), 1);
  }

  void Append(K8TABLE table, const std::vector<std::pair<const char*, std::string>>& values) {
    ASSERT_EQ(DB_BUFFERCLEAR(user_, table), 1);
    for (const auto& [column, text] : values) {
      ASSERT_EQ(DB_PUTTEXT(user_, table, column, text.c_str()), 1) << column;
    }
    ASSERT_EQ(DB_BUFFERADD(user_, table), 1);
  }

  void AppendRows() {
    const K8TABLE customer = DB_OPENTABLE(user_, "CUSTOMER");
    ASSERT_NE(customer, 0);
    for (const CustomerRow& c : Customers()) {
      Append(customer, {{"CUST", std::to_string(c.cust)}, {"NAME", c.name}, {"CITY", c.city}});
    }
    const K8TABLE items = DB_OPENTABLE(user_, "ITEMS");
    ASSERT_NE(items, 0);
    for (const ItemRow& i : Items()) {
      Append(items, {{"ITEM", i.item}, {"PRICE", NumberText(i.price, 1, 2)}});
    }
    const K8TABLE orders = DB_OPENTABLE(user_, "ORDERS");
    ASSERT_NE(orders, 0);
    for (const OrderRow& o : Orders()) {
      Append(orders, {{"ORDNO", std::to_string(o.ordno)},
                      {"CUST", o.cust ? std::to_string(*o.cust) : ""},
                      {"ITEM", o.item},
                      {"QTY", std::to_string(o.qty)}});
    }
    for (K8TABLE table : {customer, items, orders}) ASSERT_EQ(DB_CLOSETABLE(user_, table), 1);
  }
};

}  // namespace k8test
