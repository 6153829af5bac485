// A session with catalogs written through the definition calls (DATA holds List and Types), a
// stand-in for the relational expression analyser so that derived tables have columns and can
// be opened, and a window class that records what a list box is sent.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "K8DBN200.h"
#include "catalog/catalog.h"
#include "catalog/extension_points.h"
#include "catalog_fixture.h"
#include "frame/warnings.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "query/operator_cursor.h"
#include "query/table_cursor.h"

namespace k8test {

struct ColumnDefinition {
  const char* name;
  int16_t type;
  int16_t width;  // as given to DB_DEFINECOLUMN
  int16_t decimals;
  const char* defaultValue;
  int16_t displayWidth;   // what the queries report: the width, or the type's fixed width
  int16_t shownDecimals;  // what the queries report: only Numeric columns keep theirs
};

// Date, Memo, Logical and Binary columns are given a width of their own that they do not keep.
inline const std::vector<ColumnDefinition> kListColumns = {
    {"ID", K8Column_AutoKey, 6, 0, "", 6, 0},            // AutoKey
    {"DESCRIPTIO", K8Column_Character, 40, 0, "", 40, 0},  // Character
    {"INTERNET_T", K8Column_Numeric, 3, 0, "1", 3, 0},   // Numeric
    {"AMOUNT", K8Column_Numeric, 10, 2, "0", 10, 2},     // Numeric with decimals
    {"LASTVISIT", K8Column_Date, 25, 3, "", 10, 0},   // Date
    {"NOTES", K8Column_Memo, 25, 0, "", 10, 0},       // Memo
    {"FAV", K8Column_Logical, 25, 0, "F", 1, 0},         // Logical
    {"PHOTO", K8Column_Binary, 25, 0, "", 12, 0},       // Binary
};
inline const std::vector<ColumnDefinition> kTypesColumns = {
    {"INTERNET_T", K8Column_Numeric, 3, 0, "", 3, 0},
    {"DESCRIPTIO", K8Column_Character, 30, 0, "", 30, 0},
};

// The cursor of a product of two tables, enough to open the table: it finds no rows.
class ProductForTests final : public k8::query::OperatorCursor {
 public:
  ProductForTests(std::unique_ptr<k8::query::Cursor> left, std::unique_ptr<k8::query::Cursor> right)
      : OperatorCursor(kProduct, nullptr, std::move(left), std::move(right)) {}
  std::unique_ptr<k8::query::Cursor> Clone() const override {
    return std::make_unique<ProductForTests>(CloneLeft(), CloneRight());
  }
  bool KeySearch(k8::Session&, k8::query::NavigationMode, k8::query::SearchKey,
                 const k8::catalog::Index&, bool, bool* found) override {
    *found = false;
    return true;
  }

 protected:
  bool FilteredNavigate(k8::Session&, const k8::catalog::Index*, k8::query::NavigationMode,
                        bool* found) override {
    *found = false;
    return true;
  }

 private:
  static constexpr int16_t kProduct = 3;
};

// Stands in for the relational expression analyser (its own subsystem): "A PRODUCT B" shows
// the columns of both tables one after the other; "A PROJECT ( X , Y )" keeps only the named
// columns visible, in the table's order. The columns stay those of the source tables, and the
// cursor prototype is a table cursor of A (or a product of A and B) so that it can be opened.
inline std::unique_ptr<k8::catalog::TableDefinition> AnalyzeForTests(k8::Session& session,
                                                                     k8::catalog::Catalog& catalog,
                                                                     std::string_view expression) {
  using k8::catalog::Column;
  auto derived = k8::catalog::TableDefinition::Create(catalog, k8::catalog::TableKind::kDerived);
  std::istringstream words{std::string(expression)};
  std::string word;
  std::vector<std::string> projected;
  std::vector<std::unique_ptr<k8::query::Cursor>> operands;
  bool projecting = false;
  while (words >> word) {
    if (word == "PRODUCT" || word == "(" || word == ",") continue;
    if (word == "PROJECT") {
      projecting = true;
    } else if (word == ")") {
      projecting = false;
    } else if (projecting) {
      projected.push_back(word);
    } else if (const auto* table = k8::catalog::FindTable(catalog, word)) {
      for (Column* column : table->visibleColumns) derived->columns.push_back(column);
      operands.push_back(std::make_unique<k8::query::TableCursor>(*table));
    } else {
      k8::AddMessage(session, "No table " + word + " for the test analyser.");
      return nullptr;
    }
  }
  for (Column* column : derived->columns) {
    const bool shown = projected.empty() || std::find(projected.begin(), projected.end(),
                                                      column->Name()) != projected.end();
    if (shown) derived->visibleColumns.push_back(column);
  }
  if (operands.size() == 1) {
    derived->cursorPrototype = std::move(operands[0]);
  } else if (operands.size() == 2) {
    derived->cursorPrototype =
        std::make_unique<ProductForTests>(std::move(operands[0]), std::move(operands[1]));
  }
  return derived;
}

// One message a list box received.
struct ListBoxCall {
  platform::UINT msg;
  platform::WPARAM wParam;
  std::string text;  // LB_ADDSTRING only
  bool operator==(const ListBoxCall&) const = default;
};

inline std::vector<ListBoxCall>& ListBoxCalls() {
  static std::vector<ListBoxCall> calls;
  return calls;
}

inline platform::LRESULT RecordListBoxCalls(platform::HWND hwnd, platform::UINT msg,
                                            platform::WPARAM wParam, platform::LPARAM lParam) {
  switch (msg) {
    case platform::LB_ADDSTRING:
      ListBoxCalls().push_back({msg, wParam, reinterpret_cast<const char*>(lParam)});
      return static_cast<platform::LRESULT>(ListBoxCalls().size());
    case platform::LB_RESETCONTENT:
    case platform::WM_SETREDRAW:
      ListBoxCalls().push_back({msg, wParam, ""});
      return 0;
    default:
      return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

inline const ListBoxCall kReset{platform::LB_RESETCONTENT, 0, ""};
inline const ListBoxCall kRedrawOff{platform::WM_SETREDRAW, 0, ""};
inline const ListBoxCall kRedrawOn{platform::WM_SETREDRAW, 1, ""};
inline ListBoxCall Added(const std::string& text) { return {platform::LB_ADDSTRING, 0, text}; }

// A window of a class of its own standing in for a list box.
class ListBoxWindow {
 public:
  ListBoxWindow() {
    platform::WNDCLASS wc;
    wc.lpfnWndProc = RecordListBoxCalls;
    wc.lpszClassName = "QueriesListBoxRecorder";
    platform::RegisterClass(wc);  // false once the class exists
    hwnd_ = platform::CreateWindow(wc.lpszClassName, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ListBoxCalls().clear();
  }
  ~ListBoxWindow() { platform::DestroyWindow(hwnd_); }
  ListBoxWindow(const ListBoxWindow&) = delete;
  ListBoxWindow& operator=(const ListBoxWindow&) = delete;

  platform::HWND hwnd() const { return hwnd_; }
  std::vector<ListBoxCall> TakeCalls() {
    std::vector<ListBoxCall> calls;
    calls.swap(ListBoxCalls());
    return calls;
  }

 private:
  platform::HWND hwnd_ = 0;
};

class QueriesTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    k8::catalog::SetRelationalExpressionAnalyzer(&AnalyzeForTests);
  }

  void TearDown() override {
    for (K8USER other : otherUsers_) DB_EXIT(other);
    k8::catalog::SetRelationalExpressionAnalyzer(nullptr);
    CatalogTest::TearDown();
  }

  void DefineColumns(K8TDEF table, const std::vector<ColumnDefinition>& columns) {
    int32_t id = 0;
    for (const ColumnDefinition& c : columns) {
      ASSERT_EQ(
          DB_DEFINECOLUMN(user_, table, c.name, c.type, c.width, c.decimals, c.defaultValue, ++id),
          1)
          << c.name;
    }
  }

  // Writes "<name>.SC" holding the catalog `name` with the tables List and Types.
  void WriteStandardCatalog(const char* name = "DATA") {
    const K8CAT catalog = CreateCatalog(name, (std::string(name) + ".SC").c_str());
    ASSERT_NE(catalog, 0);
    const std::string prefix = std::string(name).substr(0, 4);
    const K8TDEF list = DefineTable(catalog, "List", (prefix + "LIST.DBF").c_str(), "LIST");
    DefineColumns(list, kListColumns);
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
    const K8TDEF types = DefineTable(catalog, "Types", (prefix + "TYPE.DBF").c_str(), "TYP",
                                     K8Format_dBase3 | K8Format_NDX);
    DefineColumns(types, kTypesColumns);
    ASSERT_EQ(DB_DEFINEPK(user_, types, "INTERNET_T"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  }

  // Writes "<name>.SC" holding the catalog `name` with one table whose only column, its key,
  // is named `column`.
  void WriteOneTableCatalog(const char* name, const char* table, const char* column) {
    const K8CAT catalog = CreateCatalog(name, (std::string(name) + ".SC").c_str());
    ASSERT_NE(catalog, 0);
    const std::string file = std::string(name) + ".DBF";
    const K8TDEF tdef =
        DefineTable(catalog, table, file.c_str(), "ONE", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(CharColumn(tdef, column, 8), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, tdef, column), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  }

  int16_t Load(const char* name = "DATA", K8USER user = 0) {
    return DB_LOADCATALOG(user ? user : user_, name, Path(std::string(name) + ".SC").c_str());
  }

  // Another session, ended with the test; it reports to the same recorder.
  K8USER OtherSession(const char* id) {
    const K8USER other = DB_INIT(id, K8Init_SingleUser);
    if (other) {
      DB_SETWARNINGPROC(other, &RecordWarnings);
      otherUsers_.push_back(other);
    }
    return other;
  }

  // The name of the first column of the table found engine-wide: tells which table was found.
  static std::string FirstColumnOf(const char* table) {
    char buffer[100] = "";
    DB_K8COLNAME(DB_K8TABLEHANDLE(table), 1, buffer);
    return buffer;
  }

  std::vector<K8USER> otherUsers_;
};

}  // namespace k8test
