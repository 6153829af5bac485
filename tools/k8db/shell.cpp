/*
 * Runs the shell's commands against the engine. Execute sends a line to the engine as a statement,
 * or to the method for its first word; a method that fails prints to err_ and returns false, which
 * becomes the result of the line. Start must set session_ before a catalog can be opened, and the
 * data commands need catalog_ as well. Open tables are shared between commands through instances_,
 * which is emptied when the catalog changes and loses a table when its indexes change. A catalog
 * being defined is kept apart in definition_ until .write stores it and opens it through
 * OpenCatalog.
 */
#include "shell.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "command_text.h"
#include "definition_text.h"

namespace k8db_shell {
namespace {

// The derived table that .show makes for an expression and drops within the same command, so one
// fixed name serves each use.
constexpr const char* kShowTable = "k8dbShow";

// Gives the keys of instances_ and of the definition's tables, so names that differ in case find
// the same entry. The lambda takes unsigned char because toupper is undefined for negative char
// values.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The value of column position of the current row as text, without the padding of the field.
std::string ValueAt(K8USER user, K8TABLE table, int16_t position) {
  uint16_t length = 0;
  if (!DB_GETTEXTLENGTH_POS(user, table, position, &length)) return "";
  // One byte more than the reported length leaves room for a closing zero. The resize below cuts
  // the text at the first zero byte, so unused buffer bytes do not reach the output.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (!DB_GETTEXT_POS(user, table, position, text.data())) return "";
  text.resize(std::char_traits<char>::length(text.c_str()));
  return std::string(Trim(text));
}

// A delimiter argument: one character, or its code.
std::optional<int16_t> DelimiterCode(const std::string& text) {
  // The single character is tested first, so a lone digit stands for itself: "," gives 44, "9"
  // gives 57, but "09" gives code 9, the same as "tab".
  if (text.size() == 1) return static_cast<int16_t>(static_cast<unsigned char>(text[0]));
  if (SameWord(text, "tab")) return static_cast<int16_t>('\t');
  if (!text.empty() && std::all_of(text.begin(), text.end(), ::isdigit)) {
    return static_cast<int16_t>(std::stoi(text));
  }
  return std::nullopt;
}

// The row references of a walk of the table in its current order (live rows only).
std::optional<std::multiset<std::string>> References(K8USER user, K8TABLE table) {
  int16_t size = DB_GETREFSIZE(user, table);
  if (size <= 0) return std::nullopt;
  // A multiset keeps a row met twice as two entries, so Check can tell it from a row met once. An
  // empty table gives an empty set, while nullopt means that the walk failed.
  std::multiset<std::string> references;
  uint8_t found = 0;
  if (!DB_GETFIRSTROW(user, table, &found)) return std::nullopt;
  while (found) {
    std::string reference(static_cast<size_t>(size), '\0');
    DB_MAKEROWREF(user, table, reference.data());
    // References are compared as strings, so the unused tail of the buffer is cut off before the
    // reference is stored.
    reference.resize(std::char_traits<char>::length(reference.c_str()));
    references.insert(reference);
    if (!DB_GETNEXTROW(user, table, &found)) return std::nullopt;
  }
  return references;
}

// Execute does not read this text: a new command needs a branch there and a line here.
constexpr const char* kHelp =
    "Commands (a line that is not a command is a statement for DB_DO, e.g. UPDATE, DELETE,\n"
    "INSERT INTO, BEGIN WORK, COMMIT WORK, ROLLBACK WORK):\n"
    "  .open FILE [NAME]                 load and open a catalog file\n"
    "  .tables                           tables of the catalog\n"
    "  .columns TABLE                    columns of a table: name, type, width\n"
    "  .schema                           the schema listing: tables, columns, keys, indexes\n"
    "  .show TABLE|( EXPRESSION ) [where ( CONDITION )] [order COLUMNS]\n"
    "                                    rows of a table or a relational expression\n"
    "  .mode aligned|csv                 how .show writes rows\n"
    "  .add TABLE VALUES                 add a row: .add People NAME = ^Ada^, CITY = ^London^\n"
    "  .update TABLE ( CONDITION ) VALUES   change the rows meeting the condition\n"
    "  .delete TABLE ( CONDITION )       delete the rows meeting the condition\n"
    "  .import TABLE FILE [DELIMITER]    add rows from an ASCII file (fixed columns, or delimited)\n"
    "  .export TABLE FILE [DELIMITER]    write the rows to an ASCII file\n"
    "  .check TABLE                      check the table's indexes against its rows\n"
    "  .reindex TABLE                    rebuild the table's index files\n"
    "  .pack TABLE                       remove deleted rows for good\n"
    "  .createindex TABLE NAME COLUMNS   add an index for this session (built at the next use)\n"
    "  .dropindex TABLE NAME             remove an index made by .createindex\n"
    "A new catalog:\n"
    "  .create FILE [NAME]               start defining a catalog (the file must not exist)\n"
    "  .table TABLE FILE INDEX [dbase3|dbase4] [ndx|ntx]   a base table, its data file and the\n"
    "                                    base name of its index files (up to 5 characters)\n"
    "  .column TABLE COLUMN TYPE [WIDTH [DECIMALS]] [default VALUE]\n"
    "                                    TYPE: character numeric date autokey memo logical binary\n"
    "  .primary TABLE COLUMNS            the primary key (every base table needs one)\n"
    "  .foreign TABLE COLUMNS references PARENT [update cascade|default|restrict]\n"
    "           [delete cascade|default|restrict] [nulls]   a foreign key (rules: restrict)\n"
    "  .index TABLE COLUMNS              an index\n"
    "  .derived TABLE EXPRESSION         a derived table kept in the catalog\n"
    "  .write                            write the catalog file and open it\n"
    "  .help, .quit\n";

}  // namespace

Shell::Shell(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

Shell::~Shell() {
  // Closes the tables while the session and the catalog still exist, before the members are
  // destroyed.
  CloseInstances();
  // A definition never written leaves the empty file its start made: nothing of the user's.
  if (definition_) {
    std::error_code ec;
    // Both conditions are needed to remove the file: it can be measured and it is empty. A file
    // with content stays, and after a successful .write definition_ is empty, so this block is
    // skipped.
    if (std::filesystem::file_size(definition_->file, ec) == 0 && !ec) {
      std::filesystem::remove(definition_->file, ec);
    }
  }
}

// Returns false in each case, so that a command can print its message and end with one return
// statement. Report does the same for engine errors.
bool Shell::Fail(const std::string& text) {
  err_ << "k8db: " << text << "\n";
  return false;
}

bool Shell::Report(const k8db::Error& error) {
  for (const std::string& message : error.messages()) {
    std::string text = message;
    // Each pass shortens the text by one carriage return, so the search ends when no pair is left.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    err_ << text << "\n";
  }
  return false;
}

bool Shell::Start(const std::string& userId) {
  auto session = k8db::Session::Open(userId);
  if (!session.ok()) return Report(session.error());
  session_.emplace(std::move(session).value());
  return true;
}

void Shell::CloseInstances() { instances_.clear(); }

// The file is checked before anything is closed, so a mistyped name leaves the current catalog
// open. After that check the old catalog is given up, even if opening the new one then fails.
// Without a name the file's stem is used: data/shop.cat becomes shop.
bool Shell::OpenCatalog(const std::string& file, const std::string& name) {
  if (!session_) return Fail("no session");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail("no catalog file " + file);
  std::string catalogName = name.empty() ? std::filesystem::path(file).stem().string() : name;
  // Table instances belong to the catalog that is about to go, so they are closed before it.
  CloseInstances();
  catalog_.reset();
  auto catalog = session_->OpenCatalog(catalogName, file);
  if (!catalog.ok()) return Report(catalog.error());
  catalog_.emplace(std::move(catalog).value());
  return true;
}

bool Shell::NeedCatalog() {
  if (catalog_) return true;
  return Fail("no catalog is open (.open FILE)");
}

// Returns the open table of that name, opening it at first use. On failure the error has been
// printed already, so callers just return false. The pointer refers into instances_ and must not
// be used after CloseInstances or after the entry is erased. Callers make sure that session_ is
// set, since it is used here without a test.
k8db::Table* Shell::Instance(const std::string& table) {
  std::string key = Upper(table);
  auto it = instances_.find(key);
  if (it != instances_.end()) return &it->second;
  auto opened = session_->OpenTable(table);
  if (!opened.ok()) {
    Report(opened.error());
    return nullptr;
  }
  return &instances_.emplace(key, std::move(opened).value()).first->second;
}

bool Shell::Execute(const std::string& rawLine) {
  std::string line(Trim(rawLine));
  // Blank lines and comments count as success, so they do not stop a script.
  if (line.empty() || line.rfind("--", 0) == 0 || line[0] == '#') return true;
  // Anything without a leading dot goes to the engine. This happens before the catalog test
  // further down, which is why Statement makes its own.
  if (line[0] != '.') return Statement(line);
  Split command = FirstWord(line);
  const std::string& name = command.word;
  const std::string& rest = command.rest;
  if (name == ".help") return Help();
  if (name == ".quit" || name == ".exit") {
    quit_ = true;
    return true;
  }
  if (name == ".open") {
    Split file = FirstWord(rest);
    if (file.word.empty()) return Fail("usage: .open FILE [NAME]");
    // The name may be missing; the empty word then makes OpenCatalog derive it from the file.
    return OpenCatalog(file.word, FirstWord(file.rest).word);
  }
  if (name == ".mode") {
    if (SameWord(rest, "csv")) {
      mode_ = OutputMode::kCsv;
    } else if (SameWord(rest, "aligned")) {
      mode_ = OutputMode::kAligned;
    } else {
      return Fail("usage: .mode aligned|csv");
    }
    return true;
  }
  // The defining commands work on definition_ and need no open catalog, so they come before the
  // catalog test.
  if (name == ".create") return Create(rest);
  if (name == ".table") return DefineTable(rest);
  if (name == ".column" || name == ".primary" || name == ".foreign" || name == ".index") {
    return DefineOnTable(name, rest);
  }
  if (name == ".derived") return DefineDerived(rest);
  if (name == ".write") return WriteDefinition();
  // The methods below use catalog_ and session_ without testing them, so a command that touches
  // the open catalog belongs after this line.
  if (!NeedCatalog()) return false;
  if (name == ".createindex") return CreateIndex(rest);
  if (name == ".dropindex") return DropIndex(rest);
  if (name == ".tables") return Tables();
  if (name == ".columns") return Columns(rest);
  if (name == ".schema") return Schema();
  if (name == ".show") return Show(rest);
  if (name == ".add") return Add(rest);
  if (name == ".update") return Update(rest);
  if (name == ".delete") return Delete(rest);
  if (name == ".import") return Transfer(rest, true);
  if (name == ".export") return Transfer(rest, false);
  if (name == ".check") return Check(rest);
  if (name == ".reindex") return Rebuild(rest, false);
  if (name == ".pack") return Rebuild(rest, true);
  return Fail("unknown command " + name + " (.help lists them)");
}

bool Shell::Help() {
  out_ << kHelp;
  return true;
}

bool Shell::Tables() {
  auto tables = SchemaTables();
  if (!tables) return false;
  TableText text{{"table", "kind"}, {}};
  for (const SchemaTable& table : *tables) {
    text.rows.push_back({table.name, table.derived ? "derived" : "base"});
  }
  WriteTable(out_, text, mode_);
  return true;
}

bool Shell::Columns(const std::string& name) {
  if (name.empty()) return Fail("usage: .columns TABLE");
  k8db::Table* table = Instance(name);
  if (!table) return false;
  auto columns = table->Columns();
  if (!columns.ok()) return Report(columns.error());
  TableText text{{"column", "type", "width"}, {}};
  for (const k8db::ColumnInfo& column : *columns) {
    text.rows.push_back({column.name, ColumnTypeName(column.type), std::to_string(column.width)});
  }
  WriteTable(out_, text, mode_);
  return true;
}

// Gets the listing by letting the engine write it to a temporary file and reading that back.
// Nullopt means failure, with the message already printed. Tables, Check and Schema all depend on
// it.
std::optional<std::string> Shell::SchemaListing() {
  char pattern[] = "/tmp/k8db-schema-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) {
    Fail("cannot make a temporary file");
    return std::nullopt;
  }
  // mkstemp has created the file and so reserved a unique name. The engine is given the path, not
  // the descriptor, which can be closed at once.
  close(fd);
  // A direct DB_ call is preceded by BeginCall, and Failure builds the error to report if it does
  // not succeed. Transfer and Rebuild follow the same pattern.
  k8db::detail::BeginCall();
  bool written = DB_WRITESCHEMATEXTFILE(session_->handle().get(), catalog_->name().c_str(),
                                        pattern) != 0;
  std::optional<std::string> listing;
  if (written) {
    // Binary mode keeps the bytes as written; ReadSchemaListing removes carriage returns itself.
    std::ifstream in(pattern, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    listing = text.str();
  } else {
    Report(k8db::detail::Failure("DB_WRITESCHEMATEXTFILE"));
  }
  // Reached on success and on failure alike, so no temporary file is left by either path.
  std::remove(pattern);
  return listing;
}

std::optional<std::vector<SchemaTable>> Shell::SchemaTables() {
  auto listing = SchemaListing();
  if (!listing) return std::nullopt;
  return ReadSchemaListing(*listing);
}

bool Shell::Schema() {
  auto listing = SchemaListing();
  if (!listing) return false;
  out_ << *listing;
  return true;
}

// Writes the rows of a table or of an expression. An expression is first turned into a derived
// table, and from then on both cases share the same code. After that table is made there must be
// no early return, or it would stay in the catalog under the fixed name; errors are kept in ok
// instead.
bool Shell::Show(const std::string& text) {
  std::string error;
  auto request = ParseShow(text, &error);
  if (!request) return Fail(error);
  std::string name = request->table;
  bool derived = !request->expression.empty();
  if (derived) {
    name = kShowTable;
    k8db::Status made = catalog_->CreateDerivedTable(name, request->expression);
    if (!made.ok()) return Report(made.error());
  }
  bool ok = true;
  {
    // The block around this ends before DropTable is called, so the derived table's instance is
    // closed by then.
    std::optional<k8db::Table> own;  // the derived table's instance lives for this command
    k8db::Table* table = nullptr;
    if (!derived) {
      table = Instance(name);
    } else if (auto opened = session_->OpenTable(name); opened.ok()) {
      own.emplace(std::move(opened).value());
      table = &*own;
    } else {
      Report(opened.error());
    }
    if (!table) {
      ok = false;
    } else {
      // Stays false until the rows have been written, so the error branches below need only
      // report.
      ok = false;
      // Without an order a default Status stands for success, and the table keeps the order it
      // has.
      k8db::Status ordered = request->order.empty() ? k8db::Status() : table->SetOrder(request->order);
      auto columns = table->Columns();
      if (!ordered.ok()) {
        Report(ordered.error());
      } else if (!columns.ok()) {
        Report(columns.error());
      } else {
        TableText rows;
        for (const k8db::ColumnInfo& column : *columns) rows.header.push_back(column.name);
        const K8USER user = session_->handle().get();
        const K8TABLE handle = table->handle().get();
        // The loop serves to move the table from row to row; the values are read through the raw
        // handle, which stands on the current row. Column positions start at 1.
        k8db::Rows walk = request->condition.empty() ? table->All() : table->Where(request->condition);
        for (k8db::Row row : walk) {
          (void)row;
          std::vector<std::string> values;
          for (int16_t position = 1; position <= static_cast<int16_t>(columns->size()); ++position) {
            values.push_back(ValueAt(user, handle, position));
          }
          rows.rows.push_back(std::move(values));
        }
        // A range loop cannot return an error, so a walk that broke off is recognised here. The
        // rows were collected rather than printed on the way, so a failed walk writes no partial
        // table.
        if (!walk.status().ok()) {
          Report(walk.status().error());
        } else {
          WriteTable(out_, rows, mode_);
          ok = true;
        }
      }
    }
  }
  if (derived) {
    k8db::Status dropped = catalog_->DropTable(name);
    // Report returns false, so a failed drop makes the command fail even if the rows were shown.
    if (!dropped.ok()) ok = Report(dropped.error());
  }
  return ok;
}

bool Shell::Add(const std::string& arguments) {
  Split table = FirstWord(arguments);
  if (table.word.empty() || table.rest.empty()) return Fail("usage: .add TABLE VALUES");
  k8db::Table* instance = Instance(table.word);
  if (!instance) return false;
  k8db::Status added = instance->Add(table.rest);
  return added.ok() ? true : Report(added.error());
}

bool Shell::Update(const std::string& arguments) {
  Split table = FirstWord(arguments);
  auto condition = LeadingGroup(table.rest);
  // The order of the tests matters: condition may be read only once it is known to hold a value.
  // The group chooses the rows and the text after it gives the new values, as in .update People (
  // CITY = ^London^ ) NAME = ^Ada^.
  if (table.word.empty() || !condition || condition->rest.empty()) {
    return Fail("usage: .update TABLE ( CONDITION ) VALUES");
  }
  k8db::Table* instance = Instance(table.word);
  if (!instance) return false;
  k8db::Status updated = instance->UpdateWhere(condition->group, condition->rest);
  return updated.ok() ? true : Report(updated.error());
}

bool Shell::Delete(const std::string& arguments) {
  Split table = FirstWord(arguments);
  auto condition = LeadingGroup(table.rest);
  // A condition is required and nothing may follow it, so a bare .delete People, or one with stray
  // text after the group, changes no rows.
  if (table.word.empty() || !condition || !condition->rest.empty()) {
    return Fail("usage: .delete TABLE ( CONDITION )");
  }
  k8db::Table* instance = Instance(table.word);
  if (!instance) return false;
  k8db::Status deleted = instance->DeleteWhere(condition->group);
  return deleted.ok() ? true : Report(deleted.error());
}

// Handles .import and .export, which take the same arguments. Without a delimiter the fixed-column
// calls are used. The optional, not its value, makes that choice, so a delimiter with code 0 still
// counts as given.
bool Shell::Transfer(const std::string& arguments, bool import) {
  Split table = FirstWord(arguments);
  Split file = FirstWord(table.rest);
  std::string usage = import ? "usage: .import TABLE FILE [DELIMITER]"
                             : "usage: .export TABLE FILE [DELIMITER]";
  if (table.word.empty() || file.word.empty()) return Fail(usage);
  std::optional<int16_t> delimiter;
  if (!file.rest.empty()) {
    // The whole rest of the line must be the delimiter, so further words after it are refused
    // before the table is opened.
    delimiter = DelimiterCode(file.rest);
    if (!delimiter) return Fail("the delimiter is one character, tab, or a character code");
  }
  k8db::Table* instance = Instance(table.word);
  if (!instance) return false;
  const K8USER user = session_->handle().get();
  const K8TABLE handle = instance->handle().get();
  k8db::detail::BeginCall();
  int16_t result = 0;
  if (import) {
    result = delimiter ? DB_IMPORTASCIIDELIMITED(user, handle, *delimiter, file.word.c_str())
                       : DB_IMPORTASCII(user, handle, file.word.c_str());
  } else {
    result = delimiter ? DB_EXPORTASCIIDELIMITED(user, handle, *delimiter, file.word.c_str())
                       : DB_EXPORTASCII(user, handle, file.word.c_str());
  }
  if (result) return true;
  return Report(k8db::detail::Failure(import ? "DB_IMPORTASCII" : "DB_EXPORTASCII"));
}

// Every index of the table (its primary key's, its foreign keys' and its own, as the schema
// listing names them) must hold the same rows: none missing, none twice. The indexes are
// compared with each other (the engine walks a table through an index even in its default
// order), and the live rows with the records of the file. A key whose columns start a longer
// index has no index of its own; the longer one is checked.
bool Shell::Check(const std::string& name) {
  if (name.empty()) return Fail("usage: .check TABLE");
  auto tables = SchemaTables();
  if (!tables) return false;
  const SchemaTable* listed = FindTable(*tables, name);
  if (!listed) return Fail("no table " + name + " in the catalog");
  // A derived table is refused before Instance would open it.
  if (listed->derived) return Fail(name + " is a derived table: it has no indexes of its own");
  k8db::Table* table = Instance(name);
  if (!table) return false;
  const K8USER user = session_->handle().get();
  const K8TABLE handle = table->handle().get();
  // Error handling is off for this user until the matching call below, while refused orders and
  // failed reads are dealt with here. The code between the two calls must not return early, or
  // later commands would run with it off.
  DB_ENABLEERRORHANDLING(user, 0);
  std::vector<std::pair<std::string, std::multiset<std::string>>> walks;
  bool unreadable = false;
  for (const std::string& order : KeyColumnLists(*listed)) {
    // A refused order is not a fault: the key may have no index of its own. The warning is cleared
    // so that it does not linger into the next call.
    if (!DB_SETORDER(user, handle, order.c_str())) {
      DB_CLEARWARNINGS(user);
      continue;
    }
    auto references = References(user, handle);
    if (!references) {
      err_ << "index " << order << ": cannot be read\n";
      // The remaining indexes are still walked, so one run reports on as many as possible.
      unreadable = true;
      continue;
    }
    walks.emplace_back(order, std::move(*references));
  }
  int32_t records = 0;
  bool counted = DB_GETNUMROWS(user, handle, &records) != 0;
  DB_CLEARWARNINGS(user);
  DB_ENABLEERRORHANDLING(user, 1);
  // The rows the fullest index holds stand for the table's rows.
  const std::multiset<std::string>* rows = nullptr;
  // The pointer refers into walks, which must not grow from here on. With no walk at all it stays
  // null and the count of live rows below is 0.
  for (const auto& walk : walks) {
    if (!rows || walk.second.size() > rows->size()) rows = &walk.second;
  }
  // Unreadable indexes add one fault together, however many there are; each one has had its own
  // message.
  int faults = unreadable ? 1 : 0;
  for (const auto& [order, references] : walks) {
    // Compares the references themselves, not just their number, so two indexes with 10 entries
    // each still differ if one row is different. With 10 entries in one and 9 in another, the
    // second is reported as 9 entries for 10 rows.
    if (references == *rows) continue;
    ++faults;
    err_ << "index " << order << ": " << references.size() << " entries for " << rows->size()
         << " rows, or other rows than the table's\n";
  }
  size_t live = rows ? rows->size() : 0;
  out_ << listed->name << ": " << live << " rows, " << walks.size() << " indexes checked, "
       << faults << (faults == 1 ? " fault" : " faults") << "\n";
  // This is a note, not a fault: with 12 records and 10 live rows in matching indexes the check
  // still succeeds. It is left out if the records could not be counted.
  if (counted && static_cast<size_t>(records) > live) {
    out_ << listed->name << ": the file holds " << records << " records: deleted rows (.pack "
         << listed->name << "), or rows that no index holds\n";
  }
  if (faults) return Fail("indexes of " + name + " do not match its rows (.reindex " + name + ")");
  return true;
}

bool Shell::Rebuild(const std::string& name, bool pack) {
  if (name.empty()) return Fail(pack ? "usage: .pack TABLE" : "usage: .reindex TABLE");
  k8db::Table* table = Instance(name);
  if (!table) return false;
  k8db::detail::BeginCall();
  int16_t result = pack ? DB_PACK(session_->handle().get(), table->handle().get())
                        : DB_REINDEX(session_->handle().get(), table->handle().get());
  if (result) return true;
  return Report(k8db::detail::Failure(pack ? "DB_PACK" : "DB_REINDEX"));
}

bool Shell::Create(const std::string& arguments) {
  Split file = FirstWord(arguments);
  if (file.word.empty()) return Fail("usage: .create FILE [NAME]");
  // There is room for one definition at a time, and replacing it would lose the tables defined so
  // far.
  if (definition_) return Fail("a catalog is being defined already (.write it first)");
  std::error_code ec;
  if (std::filesystem::exists(file.word, ec)) return Fail(file.word + " exists already");
  std::string name = FirstWord(file.rest).word;
  if (name.empty()) name = std::filesystem::path(file.word).stem().string();
  // The engine writes a new catalog only to a full path.
  const std::string path = std::filesystem::absolute(file.word, ec).string();
  auto catalog = session_->CreateCatalog(name, path);
  if (!catalog.ok()) return Report(catalog.error());
  // Starts with no tables; DefineTable fills the map that Defined searches.
  definition_.emplace(Definition{std::move(catalog).value(), path, name, {}});
  return true;
}

bool Shell::NeedDefinition() {
  if (definition_) return true;
  return Fail("no catalog is being defined (.create FILE)");
}

// Callers must have passed NeedDefinition, since definition_ is used without a test. A missing
// table has been reported when this returns nullptr.
k8db::TableDefinition* Shell::Defined(const std::string& table) {
  auto it = definition_->tables.find(Upper(table));
  if (it != definition_->tables.end()) return &it->second;
  Fail("no table " + table + " in the new catalog (.table defines one)");
  return nullptr;
}

bool Shell::DefineTable(const std::string& arguments) {
  if (!NeedDefinition()) return false;
  Split table = FirstWord(arguments);
  Split file = FirstWord(table.rest);
  Split index = FirstWord(file.rest);
  // Words are taken from left to right, so an empty third word also covers a missing table or file
  // name.
  if (index.word.empty()) return Fail("usage: .table TABLE FILE INDEX [dbase3|dbase4] [ndx|ntx]");
  std::string error;
  auto format = TableFormat(index.rest, &error);
  if (!format) return Fail(error);
  auto defined = definition_->catalog.Table(table.word, file.word, index.word, *format);
  if (!defined.ok()) return Report(defined.error());
  // Stored after the engine has accepted the table. A later definition under the same name, in any
  // case, replaces the entry.
  definition_->tables.insert_or_assign(Upper(table.word), std::move(defined).value());
  return true;
}

bool Shell::DefineOnTable(const std::string& command, const std::string& arguments) {
  if (!NeedDefinition()) return false;
  Split table = FirstWord(arguments);
  if (table.rest.empty()) return Fail("usage: " + command + " TABLE ... (.help shows the rest)");
  k8db::TableDefinition* defined = Defined(table.word);
  if (!defined) return false;
  std::string error;
  k8db::Status done;
  if (command == ".column") {
    auto column = ParseColumnDefinition(table.rest, &error);
    if (!column) return Fail(error);
    done = defined->Column(column->name, column->type, column->width, column->decimals,
                           column->defaultValue);
  } else if (command == ".foreign") {
    auto key = ParseForeignKey(table.rest, &error);
    if (!key) return Fail(error);
    done = defined->ForeignKey(key->columns, key->parent, key->options);
  } else if (command == ".primary") {
    done = defined->PrimaryKey(table.rest);
  } else {
    // Execute sends four commands here, so what remains is .index. Its columns, like those of
    // .primary, go to the engine as typed.
    done = defined->Index(table.rest);
  }
  return done.ok() ? true : Report(done.error());
}

bool Shell::DefineDerived(const std::string& arguments) {
  if (!NeedDefinition()) return false;
  Split table = FirstWord(arguments);
  if (table.rest.empty()) return Fail("usage: .derived TABLE EXPRESSION");
  // Derived tables are not entered in the map, so .column and the key commands do not find them.
  k8db::Status done = definition_->catalog.DerivedTable(table.word, table.rest);
  return done.ok() ? true : Report(done.error());
}

bool Shell::WriteDefinition() {
  if (!NeedDefinition()) return false;
  k8db::Status written = definition_->catalog.Write();
  // If writing fails, definition_ is kept, so the definition can be completed and .write repeated.
  if (!written.ok()) return Report(written.error());
  // Moved out and cleared before opening, so a new .create is possible even if OpenCatalog fails.
  // The local copy still supplies the file and the name.
  Definition done = std::move(*definition_);
  definition_.reset();
  return OpenCatalog(done.file, done.name);
}

bool Shell::CreateIndex(const std::string& arguments) {
  Split table = FirstWord(arguments);
  Split index = FirstWord(table.rest);
  // Empty columns also cover a missing table or index name, as the words are split off in order.
  if (index.rest.empty()) return Fail("usage: .createindex TABLE NAME COLUMNS");
  instances_.erase(Upper(table.word));  // the engine adds indexes to closed tables only
  k8db::detail::BeginCall();
  if (DB_CREATEINDEX(session_->handle().get(), catalog_->name().c_str(), table.word.c_str(),
                     index.word.c_str(), index.rest.c_str())) {
    return true;
  }
  return Report(k8db::detail::Failure("DB_CREATEINDEX"));
}

bool Shell::DropIndex(const std::string& arguments) {
  Split table = FirstWord(arguments);
  Split index = FirstWord(table.rest);
  if (index.word.empty() || !index.rest.empty()) return Fail("usage: .dropindex TABLE NAME");
  // Closes the shell's instance before the index goes; the next command that needs the table opens
  // it again through Instance.
  instances_.erase(Upper(table.word));
  k8db::detail::BeginCall();
  if (DB_DROPINDEX(session_->handle().get(), catalog_->name().c_str(), table.word.c_str(),
                   index.word.c_str())) {
    return true;
  }
  return Report(k8db::detail::Failure("DB_DROPINDEX"));
}

bool Shell::Statement(const std::string& line) {
  // Execute calls this before its own catalog test, so without this line session_ could be used
  // while unset.
  if (!NeedCatalog()) return false;
  k8db::Status done = session_->Do(line);
  return done.ok() ? true : Report(done.error());
}

}  // namespace k8db_shell
