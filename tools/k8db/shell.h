// The commands of the k8db shell over one session: a catalog opened, tables listed, rows shown,
// changed, imported and exported, indexes checked and rebuilt, statements run. Results go to
// out; the engine's messages and the shell's own go to err as text.
#pragma once
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "k8db.hpp"
#include "schema_text.h"
#include "table_text.h"

namespace k8db_shell {

class Shell {
 public:
  Shell(std::ostream& out, std::ostream& err);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Starts the session; false (with the reason on err) when the engine refuses it.
  bool Start(const std::string& userId);
  // Loads and opens a catalog file; the catalog name defaults to the file's base name.
  bool OpenCatalog(const std::string& file, const std::string& name = "");
  // Runs one command line; false when it failed (the reason is on err).
  bool Execute(const std::string& line);
  bool QuitRequested() const { return quit_; }
  void SetMode(OutputMode mode) { mode_ = mode; }

 private:
  bool Fail(const std::string& text);
  bool Report(const k8db::Error& error);
  bool NeedCatalog();
  // The session's instance of a table, opened on first use and kept for the session.
  k8db::Table* Instance(const std::string& table);
  void CloseInstances();

  // The schema listing of the open catalog, as the engine writes it.
  std::optional<std::string> SchemaListing();
  std::optional<std::vector<SchemaTable>> SchemaTables();

  bool Help();
  // A new catalog: .create, then .table/.column/.primary/.foreign/.index/.derived, then .write.
  bool Create(const std::string& arguments);
  bool NeedDefinition();
  k8db::TableDefinition* Defined(const std::string& table);
  bool DefineTable(const std::string& arguments);
  // .column, .primary, .foreign and .index: one definition on a table of the new catalog.
  bool DefineOnTable(const std::string& command, const std::string& arguments);
  bool DefineDerived(const std::string& arguments);
  bool WriteDefinition();
  // Indexes added to or dropped from the open catalog for this session.
  bool CreateIndex(const std::string& arguments);
  bool DropIndex(const std::string& arguments);
  bool Tables();
  bool Columns(const std::string& table);
  bool Schema();
  bool Show(const std::string& request);
  bool Add(const std::string& arguments);
  bool Update(const std::string& arguments);
  bool Delete(const std::string& arguments);
  bool Transfer(const std::string& arguments, bool import);
  bool Check(const std::string& table);
  bool Rebuild(const std::string& table, bool pack);
  bool Statement(const std::string& line);

  std::ostream& out_;
  std::ostream& err_;
  OutputMode mode_ = OutputMode::kAligned;
  bool quit_ = false;
  std::optional<k8db::Session> session_;
  std::optional<k8db::Catalog> catalog_;
  std::map<std::string, k8db::Table> instances_;  // by upper-case table name

  struct Definition {
    k8db::CatalogDefinition catalog;
    std::string file;
    std::string name;
    std::map<std::string, k8db::TableDefinition> tables;  // by upper-case table name
  };
  std::optional<Definition> definition_;
};

}  // namespace k8db_shell
