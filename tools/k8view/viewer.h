// What k8view shows: one session, the catalog it opened, and the table (base or restricted by a
// condition) bound to the grid control, in the order chosen. The engine reports its own failures
// (message boxes with caption "RDBMS"); the calls here answer whether they succeeded.
#pragma once
#include <string>
#include <vector>

#include "engine_calls.h"
#include "platform/window.h"

namespace k8view {

class Viewer {
 public:
  Viewer(const Engine& engine, K8USER user) : e_(engine), user_(user) {}
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  void AttachGrid(platform::HWND grid) { grid_ = grid; }

  // Loads and opens the catalog file under its file name without extension (building missing
  // indexes shows the engine's busy window); the previous catalog is closed first.
  bool OpenCatalog(const std::string& file);
  // Binds a table of the catalog to the grid and shows its first page.
  bool ShowTable(const std::string& table);
  // The columns for which the shown table has an index (DB_SETORDER accepts them).
  const std::vector<std::string>& orders() const { return orders_; }
  bool SetOrder(const std::string& order);
  // Shows the rows of the table that satisfy the condition ("(AGE > 40)"); an empty condition
  // shows every row again.
  bool SetCondition(const std::string& condition);
  // The selected row's cells separated by tabs; empty when nothing is selected.
  std::string SelectedRowText() const;
  void NextPage();
  void PreviousPage();

  const std::string& catalog() const { return catalog_; }
  const std::string& table() const { return table_; }
  const std::string& order() const { return order_; }
  const std::string& condition() const { return condition_; }
  K8TABLE tableHandle() const { return handle_; }

 private:
  void CloseShown();
  std::vector<std::string> ProbeOrders(const std::string& table);
  bool Bind(K8TABLE handle);

  const Engine& e_;
  K8USER user_;
  platform::HWND grid_ = 0;
  std::string catalog_;
  std::string table_;
  std::string order_;
  std::string condition_;
  std::vector<std::string> orders_;
  K8TABLE handle_ = 0;
  bool derived_ = false;  // handle_ is the restricted table
};

// The name of a catalog loaded from file: its file name without directory and extension.
std::string CatalogNameOf(const std::string& file);

}  // namespace k8view
