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
#include "platform/controls.h"
#include "platform/window.h"

namespace k8db_shell {
namespace {

constexpr const char* kShowTable = "k8dbShow";

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

const char* TypeName(int type) {
  switch (type) {
    case K8Column_Character: return "Character";
    case K8Column_Numeric: return "Numeric";
    case K8Column_Date: return "Date";
    case K8Column_AutoKey: return "AutoKey";
    case K8Column_Memo: return "Memo";
    case K8Column_Logical: return "Logical";
    case K8Column_Binary: return "Binary";
    default: return "?";
  }
}

// The value of column position of the current row as text, without the padding of the field.
std::string ValueAt(K8USER user, K8TABLE table, int16_t position) {
  uint16_t length = 0;
  if (!DB_GETTEXTLENGTH_POS(user, table, position, &length)) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (!DB_GETTEXT_POS(user, table, position, text.data())) return "";
  text.resize(std::char_traits<char>::length(text.c_str()));
  return std::string(Trim(text));
}

// A delimiter argument: one character, or its code.
std::optional<int16_t> DelimiterCode(const std::string& text) {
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
  std::multiset<std::string> references;
  uint8_t found = 0;
  if (!DB_GETFIRSTROW(user, table, &found)) return std::nullopt;
  while (found) {
    std::string reference(static_cast<size_t>(size), '\0');
    DB_MAKEROWREF(user, table, reference.data());
    reference.resize(std::char_traits<char>::length(reference.c_str()));
    references.insert(reference);
    if (!DB_GETNEXTROW(user, table, &found)) return std::nullopt;
  }
  return references;
}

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
    "  .help, .quit\n";

}  // namespace

Shell::Shell(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

Shell::~Shell() { CloseInstances(); }

bool Shell::Fail(const std::string& text) {
  err_ << "k8db: " << text << "\n";
  return false;
}

bool Shell::Report(const k8db::Error& error) {
  for (const std::string& message : error.messages()) {
    std::string text = message;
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

bool Shell::OpenCatalog(const std::string& file, const std::string& name) {
  if (!session_) return Fail("no session");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail("no catalog file " + file);
  std::string catalogName = name.empty() ? std::filesystem::path(file).stem().string() : name;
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
  if (line.empty() || line.rfind("--", 0) == 0 || line[0] == '#') return true;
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
  if (!NeedCatalog()) return false;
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
  // The engine lists a catalog's tables into a list box; a hidden one serves here.
  platform::HWND list = platform::CreateWindow("LISTBOX", "", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
  if (!list) return Fail("cannot list the tables");
  DB_LOADLISTBOX_TABLES(catalog_->name().c_str(), list);
  TableText table{{"table", "kind"}, {}};
  auto count = platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0);
  for (platform::LRESULT i = 0; i < count; ++i) {
    auto length = platform::SendMessage(list, platform::LB_GETTEXTLEN, static_cast<platform::WPARAM>(i), 0);
    std::string name(static_cast<size_t>(std::max<platform::LRESULT>(length, 0)) + 1, '\0');
    platform::SendMessage(list, platform::LB_GETTEXT, static_cast<platform::WPARAM>(i),
                          reinterpret_cast<platform::LPARAM>(name.data()));
    name.resize(std::char_traits<char>::length(name.c_str()));
    int16_t kind = 0;
    DB_TABLETYPE(session_->handle().get(), name.c_str(), &kind);
    table.rows.push_back({name, kind == K8Table_Derived ? "derived" : "base"});
  }
  platform::DestroyWindow(list);
  WriteTable(out_, table, mode_);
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
    text.rows.push_back({column.name, TypeName(column.type), std::to_string(column.width)});
  }
  WriteTable(out_, text, mode_);
  return true;
}

bool Shell::Schema() {
  char pattern[] = "/tmp/k8db-schema-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) return Fail("cannot make a temporary file");
  close(fd);
  k8db::detail::BeginCall();
  bool written = DB_WRITESCHEMATEXTFILE(session_->handle().get(), catalog_->name().c_str(),
                                        pattern) != 0;
  if (written) {
    std::ifstream in(pattern, std::ios::binary);
    out_ << in.rdbuf();
  }
  std::remove(pattern);
  return written ? true : Report(k8db::detail::Failure("DB_WRITESCHEMATEXTFILE"));
}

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
      ok = false;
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
        k8db::Rows walk = request->condition.empty() ? table->All() : table->Where(request->condition);
        for (k8db::Row row : walk) {
          (void)row;
          std::vector<std::string> values;
          for (int16_t position = 1; position <= static_cast<int16_t>(columns->size()); ++position) {
            values.push_back(ValueAt(user, handle, position));
          }
          rows.rows.push_back(std::move(values));
        }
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
  if (table.word.empty() || !condition || !condition->rest.empty()) {
    return Fail("usage: .delete TABLE ( CONDITION )");
  }
  k8db::Table* instance = Instance(table.word);
  if (!instance) return false;
  k8db::Status deleted = instance->DeleteWhere(condition->group);
  return deleted.ok() ? true : Report(deleted.error());
}

bool Shell::Transfer(const std::string& arguments, bool import) {
  Split table = FirstWord(arguments);
  Split file = FirstWord(table.rest);
  std::string usage = import ? "usage: .import TABLE FILE [DELIMITER]"
                             : "usage: .export TABLE FILE [DELIMITER]";
  if (table.word.empty() || file.word.empty()) return Fail(usage);
  std::optional<int16_t> delimiter;
  if (!file.rest.empty()) {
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

// Every index the table can be ordered by on one or two of its columns must hold the same rows:
// none missing, none twice. The indexes are compared with each other (the engine walks a table
// through an index even in its default order), and the live rows with the records of the file.
bool Shell::Check(const std::string& name) {
  if (name.empty()) return Fail("usage: .check TABLE");
  k8db::Table* table = Instance(name);
  if (!table) return false;
  auto columns = table->Columns();
  if (!columns.ok()) return Report(columns.error());
  const K8USER user = session_->handle().get();
  const K8TABLE handle = table->handle().get();
  std::vector<std::string> orders;
  for (const auto& a : *columns) {
    orders.push_back(a.name);
    for (const auto& b : *columns) {
      if (a.name != b.name) orders.push_back(a.name + " + " + b.name);
    }
  }
  DB_ENABLEERRORHANDLING(user, 0);
  std::vector<std::pair<std::string, std::multiset<std::string>>> walks;
  bool unreadable = false;
  for (const std::string& order : orders) {
    if (!DB_SETORDER(user, handle, order.c_str())) {
      DB_CLEARWARNINGS(user);
      continue;
    }
    auto references = References(user, handle);
    if (!references) {
      err_ << "index " << order << ": cannot be read\n";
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
  for (const auto& walk : walks) {
    if (!rows || walk.second.size() > rows->size()) rows = &walk.second;
  }
  int faults = unreadable ? 1 : 0;
  for (const auto& [order, references] : walks) {
    if (references == *rows) continue;
    ++faults;
    err_ << "index " << order << ": " << references.size() << " entries for " << rows->size()
         << " rows, or other rows than the table's\n";
  }
  size_t live = rows ? rows->size() : 0;
  out_ << name << ": " << live << " rows, " << walks.size() << " indexes checked, " << faults
       << (faults == 1 ? " fault" : " faults") << "\n";
  if (counted && static_cast<size_t>(records) > live) {
    out_ << name << ": the file holds " << records << " records: deleted rows (.pack " << name
         << "), or rows that no index holds\n";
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

bool Shell::Statement(const std::string& line) {
  if (!NeedCatalog()) return false;
  k8db::Status done = session_->Do(line);
  return done.ok() ? true : Report(done.error());
}

}  // namespace k8db_shell
