// The engine through its exported C calls only, as a program uses it, beside SQLite doing the
// same work on the same rows in the same process. Each work is run several times; the median
// times and their ratio (engine time over SQLite time) are printed as a table.
//
//   api_bench [--rows N] [--runs N] [--dir DIR] [--disk-dir DIR] [--only NAME]
//
// Rows: NAME C20 (primary key), CITY C15, AMOUNT N10.2, BORN D, ACTIVE L, from a fixed seed.
// DIR (default /dev/shm) holds both databases; DISK-DIR (default /var/tmp) the durable appends.
// Works the engine cannot finish in a reasonable time are cut off after a time budget and
// compared per operation (the row says so).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "K8DBN200.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Defaults for a run without flags. ParseOptions can change rows, runs, dir, diskDir, only and
// budgetSeconds; diskRows, lookups and children keep the values given here.
struct Options {
  int rows = 1000000;
  int runs = 3;
  int diskRows = 20000;
  int lookups = 100000;
  int children = 10000;
  double budgetSeconds = 20;
  std::string dir = "/dev/shm";
  std::string diskDir = "/var/tmp";
  std::string only;
};

// --- Fixed-seed rows ---------------------------------------------------------------------------

struct Row {
  int id = 0;  // 1-based record number, the AutoKey value SCAN gives the row
  // Values are kept as text so both sides get the same characters; ValuesText and Sql::Insert turn
  // them into the form their side needs.
  std::string name, city, amount, born, active;  // born as YYYYMMDD
};

constexpr const char* kCities[] = {"Amsterdam", "Berlin", "Cairo", "Dublin", "Edinburgh",
                                   "Florence", "Geneva", "Helsinki", "Istanbul", "Jakarta",
                                   "Kyoto", "Lisbon", "Madrid", "Nairobi", "Oslo", "Paris"};

std::vector<Row> MakeRows(int count) {
  std::vector<Row> rows(count);
  // State of a xorshift generator. It must not be zero, because shifts and exclusive-ors of zero
  // give zero again and all draws would be equal.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  char buffer[32];
  for (int i = 0; i < count; ++i) {
    Row& row = rows[i];
    row.id = i + 1;
    // A bijection of i, so names are unique and not in record order.
    const uint32_t key = static_cast<uint32_t>((static_cast<uint64_t>(i) * 2654435761u) % 4294967291u);
    // Ten digits with leading zeros make each name 14 characters long, which fits NAME C20, and
    // make text order equal number order. Row 0 gives Name0000000000, row 1 Name2654435761, and
    // row 2 wraps round the modulus to Name1013904231.
    std::snprintf(buffer, sizeof buffer, "Name%010u", key);
    row.name = buffer;
    row.city = kCities[next() % std::size(kCities)];
    // The draw is in cents, so 1234567 becomes 12345.67. The largest value, 99999.99, takes 8
    // characters and fits the N10.2 column.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(next() % 10000000) / 100.0);
    row.amount = buffer;
    // Years run from 1930 to 2009, and days stop at 28 so that the date exists in whichever month
    // is drawn. The fixed widths matter: EngineDate and SqlDate cut the text at positions 4 and 6.
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", 1930 + static_cast<int>(next() % 80),
                  1 + static_cast<int>(next() % 12), 1 + static_cast<int>(next() % 28));
    row.born = buffer;
    row.active = next() % 2 ? "T" : "F";
  }
  return rows;
}

std::string EngineDate(const Row& row) {  // DD/MM/YYYY, the session's date format
  return row.born.substr(6, 2) + "/" + row.born.substr(4, 2) + "/" + row.born.substr(0, 4);
}

std::string SqlDate(const Row& row) {
  return row.born.substr(0, 4) + "-" + row.born.substr(4, 2) + "-" + row.born.substr(6, 2);
}

// Builds the assignment list that DB_ADDROW takes. Character and date values stand between ^
// marks, the number and the logical stand bare, for example BORN = ^05/03/1960^, ACTIVE = T.
// SCAN's ID is left out because it is an AutoKey column.
std::string ValuesText(const Row& row) {
  return "NAME = ^" + row.name + "^, CITY = ^" + row.city + "^, AMOUNT = " + row.amount +
         ", BORN = ^" + EngineDate(row) + "^, ACTIVE = " + row.active;
}

// --- Timing ------------------------------------------------------------------------------------

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Takes its own copy, so the caller's order of runs is untouched. Three values give the middle
// one, four give the upper of the two middle ones (index 2). The list must not be empty, which
// ParseOptions ensures by demanding at least one run.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Ends the process on the first error, so that no time is reported for work that did not succeed.
// std::exit does not destroy local objects: the databases stay on disk, and the next run clears
// them in Engine::Create and the Sql constructor.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "api_bench: %s\n", what.c_str());
  std::exit(1);
}

// --- The engine --------------------------------------------------------------------------------

class Engine {
 public:
  // Each engine has its own session and catalog name, so several can be open at once.
  Engine(const std::string& dir, const std::string& name) : dir_(dir), name_(name) {
    user_ = DB_INIT(name.c_str(), K8Init_SingleUser);
    if (user_ == 0) Fail("DB_INIT failed");
    DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY");
  }
  // Ends the session even while the catalog is still open, as it is when AppendRows returns;
  // DiskAppend calls Close first because it then deletes the files.
  ~Engine() { DB_EXIT(user_); }

  K8USER user() const { return user_; }

  // A catalog with PEOPLE (primary key NAME), SCAN (the same columns with an AutoKey ID as its
  // primary key, so its key order is the record order), CITIES (primary key CITY) and ORDERS
  // (foreign key CITY).
  void Create() {
    // Wipes the whole directory, so dir must belong to this engine alone. This is what lets
    // repeated runs begin with empty tables.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string file = dir_ + "/" + name_ + ".SC";
    const K8CAT catalog = DB_CREATECATALOG(user_, name_.c_str(), file.c_str());
    for (const char* name : {"PEOPLE", "SCAN"}) {
      const bool scan = std::strcmp(name, "SCAN") == 0;
      const K8TDEF table =
          DB_DEFINETABLE(user_, catalog, name, (std::string(name) + ".DBF").c_str(),
                         scan ? "SCA" : "PEO", K8Format_dBase3 | K8Format_NDX, nullptr);
      DB_DEFINECOLUMN(user_, table, "NAME", K8Column_Character, 20, 0, "", 1);
      DB_DEFINECOLUMN(user_, table, "CITY", K8Column_Character, 15, 0, "", 2);
      DB_DEFINECOLUMN(user_, table, "AMOUNT", K8Column_Numeric, 10, 2, "", 3);
      DB_DEFINECOLUMN(user_, table, "BORN", K8Column_Date, 8, 0, "", 4);
      DB_DEFINECOLUMN(user_, table, "ACTIVE", K8Column_Logical, 1, 0, "", 5);
      // Added last, so the first five columns are the same in both tables and one ValuesText
      // string serves both.
      if (scan) DB_DEFINECOLUMN(user_, table, "ID", K8Column_AutoKey, 8, 0, "", 6);
      DB_DEFINEPK(user_, table, scan ? "ID" : "NAME");
    }
    const K8TDEF cities = DB_DEFINETABLE(user_, catalog, "CITIES", "CITIES.DBF", "CIT",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user_, cities, "CITY", K8Column_Character, 15, 0, "", 1);
    DB_DEFINEPK(user_, cities, "CITY");
    const K8TDEF orders = DB_DEFINETABLE(user_, catalog, "ORDERS", "ORDERS.DBF", "ORD",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user_, orders, "ID", K8Column_Character, 8, 0, "", 1);
    DB_DEFINECOLUMN(user_, orders, "CITY", K8Column_Character, 15, 0, "", 2);
    DB_DEFINEPK(user_, orders, "ID");
    // CITIES and its primary key are defined above, before this reference to them. The Children
    // work depends on it: a city must exist there before an order names it.
    DB_DEFINEFK(user_, orders, "CITY", "CITIES", 0);
    if (DB_WRITECATALOG(user_, catalog) != 1) Fail("DB_WRITECATALOG failed");
    // Leaves the new catalog loaded and open, so callers can go straight to OpenTable.
    Open();
  }

  // Loads the catalog and then opens it, stopping the program if either fails. Create uses it for
  // a new catalog, and IndexBuild times it after a Close.
  void Open() {
    const std::string file = dir_ + "/" + name_ + ".SC";
    if (DB_LOADCATALOG(user_, name_.c_str(), file.c_str()) != 1) Fail("DB_LOADCATALOG failed");
    if (DB_OPENCATALOG(user_, name_.c_str()) != 1) Fail("DB_OPENCATALOG failed");
  }

  // Undoes Open in reverse order: close, then unload. The session itself stays, so Open can be
  // called again on the same Engine.
  void Close() {
    DB_CLOSECATALOG(user_, name_.c_str());
    DB_UNLOADCATALOG(user_, name_.c_str());
  }

  // Returns a handle that is not zero, or ends the program. The caller gives it back with
  // DB_CLOSETABLE; the works do so before they return, so no table is open when IndexBuild closes
  // the catalog.
  K8TABLE OpenTable(const char* name) {
    const K8TABLE table = DB_OPENTABLE(user_, name);
    if (table == 0) Fail(std::string("DB_OPENTABLE ") + name + " failed");
    return table;
  }

  void AddRow(K8TABLE table, const std::string& values) {
    if (DB_ADDROW(user_, table, values.c_str()) != 1) Fail("DB_ADDROW failed: " + values);
  }

  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string name_;
  K8USER user_ = 0;
};

// --- SQLite ------------------------------------------------------------------------------------

class Sql {
 public:
  explicit Sql(const std::string& file) {
    fs::remove(file);
    fs::remove(file + "-journal");
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("sqlite3_open failed");
  }
  // sqlite3_close refuses to close a connection with unfinalized statements, so a user of Prepare
  // must finalize what it got before this object goes.
  ~Sql() { sqlite3_close(db_); }

  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK)
      Fail(std::string("sqlite: ") + (error ? error : "?") + " in " + sql);
  }
  // Compiles one statement and hands it over; the caller must pass it to sqlite3_finalize.
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
      Fail(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
    return statement;
  }
  // The text primary key makes SQLite keep an index on name by itself, which serves the lookups by
  // name and the scan in name order even before people_name is created.
  void CreatePeople() {
    Exec("CREATE TABLE people(name TEXT PRIMARY KEY, city TEXT, amount REAL, born TEXT, "
         "active INTEGER)");
  }
  // Adds the first count rows, which must not exceed rows.size(). It opens no transaction: the
  // caller wraps it in BEGIN and COMMIT, or leaves them out to have each insert committed alone,
  // as SqlDiskAppend does. Naming the columns lets it fill scan too, where SQLite numbers the
  // missing id from 1 in an empty table, matching Row::id.
  void Insert(const std::vector<Row>& rows, int count, const char* table = "people") {
    const std::string sql = std::string("INSERT INTO ") + table + "(name, city, amount, born, active) VALUES(?,?,?,?,?)";
    sqlite3_stmt* insert = Prepare(sql.c_str());
    for (int i = 0; i < count; ++i) {
      const Row& row = rows[i];
      const std::string date = SqlDate(row);
      // The strings live in rows for the whole loop, so SQLite may read them in place without
      // copying.
      sqlite3_bind_text(insert, 1, row.name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, row.city.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_double(insert, 3, std::atof(row.amount.c_str()));
      // The date is a local of this pass, so SQLite is told to take its own copy.
      sqlite3_bind_text(insert, 4, date.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 5, row.active == "T");
      if (sqlite3_step(insert) != SQLITE_DONE) Fail("sqlite insert failed");
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  // Steps the statement to its end reading every column as text; the rows seen.
  long StepAll(sqlite3_stmt* statement) {
    long rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        // SQL NULL comes back as a null pointer, hence the test before strlen.
        const unsigned char* text = sqlite3_column_text(statement, c);
        if (text) bytes += std::strlen(reinterpret_cast<const char*>(text));
      }
      ++rows;
    }
    // Makes the statement ready for the next binding, so SqlLookups can call this again and again
    // with one prepared statement.
    sqlite3_reset(statement);
    bytesRead += bytes;
    return rows;
  }

  size_t bytesRead = 0;  // keeps the column reads from being optimised away

 private:
  sqlite3* db_ = nullptr;
};

// --- The works ---------------------------------------------------------------------------------

struct Result {
  std::string work;
  double engine = 0;  // seconds (per operation when perOperation)
  double sqlite = 0;
  std::string note;
};

// Holds the rows, the shared databases and the results. Work runs one named comparison, taking
// seconds from a function for each side; the functions do their own setup outside the timed part
// and return the time alone.
class Bench {
 public:
  explicit Bench(Options options) : options_(std::move(options)), rows_(MakeRows(options_.rows)) {}

  // The order matters in places. The appends come first and use databases of their own; the later
  // works share what Prepare fills. The start of a name also steers Work: one beginning with
  // append or durable does not cause Prepare to run, so renaming a work can change its setup.
  void Run() {
    Work("append with DB_ADDROW, one transaction", [&] { return AppendRows(true, false); },
         [&] { return SqlAppend(true); });
    Work("append with DB_ADDROW, no transaction (SQLite: one)", [&] { return AppendRows(false, false); },
         [&] { return SqlAppend(true); });
    Work("append with the buffer calls, one transaction", [&] { return AppendRows(true, true); },
         [&] { return SqlAppend(true); });
    Work("durable appends on " + options_.diskDir + " (" + std::to_string(options_.diskRows) +
             " rows; SQLite autocommit)",
         [&] { return DiskAppend(); }, [&] { return SqlDiskAppend(); });
    Work("build the NAME index at catalog opening (SQLite: CREATE INDEX)",
         [&] { return IndexBuild(); }, [&] { return SqlIndexBuild(); });
    // The same engine work as the one above, measured again against a plain in-memory sort, to set
    // the index build beside the cost of ordering the keys alone.
    Work("build the NAME index at catalog opening (peer: std::sort of the keys)",
         [&] { return IndexBuild(); }, [&] { return SortKeys(); });
    Work("lookups by (NAME = ^...^)", [&] { return NameLookups(); },
         [&] { return SqlLookups("SELECT * FROM people WHERE name = ?", false); }, true);
    Work("lookups by row reference (NAME key)", [&] { return ReferenceLookups(); },
         [&] { return SqlLookups("SELECT * FROM people WHERE name = ?", false); }, true);
    Work("lookups by (ID = n), a numeric key", [&] { return IdLookups(); },
         [&] { return SqlLookups("SELECT * FROM scan WHERE id = ?", true); }, true);
    Work("full scan, every column with DB_GETTEXT, record order", [&] { return Scan("SCAN"); },
         [&] { return SqlScan("SELECT * FROM scan"); });
    Work("full scan in NAME order", [&] { return Scan("PEOPLE"); },
         [&] { return SqlScan("SELECT * FROM people ORDER BY name"); });
    Work("unindexed condition (CITY and AMOUNT) over every row", [&] { return Unindexed(); },
         [&] {
           return SqlScan("SELECT * FROM people WHERE city = 'Oslo' AND amount > 50000");
         });
    Work(std::to_string(options_.children) + " child rows with a foreign-key check, one transaction",
         [&] { return Children(); }, [&] { return SqlChildren(); });
    Print();
  }

 private:
  // An empty filter selects everything; otherwise the text must occur in the name, with the same
  // case. For example, --only lookups picks the three lookup works.
  bool Wanted(const std::string& work) const {
    return options_.only.empty() || work.find(options_.only) != std::string::npos;
  }

  // Runs both sides runs times; each returns seconds (or seconds per operation).
  void Work(const std::string& work, const std::function<double()>& engine,
            const std::function<double()>& sqlite, bool perOperation = false) {
    // Tested before Prepare, so works that were filtered out cost no filling time.
    if (!Wanted(work)) return;
    // The appends start from empty files of their own; every other work reads the tables
    // filled once.
    if (work.rfind("append", 0) != 0 && work.rfind("durable", 0) != 0 && !engine_) Prepare();
    std::vector<double> engineTimes, sqliteTimes;
    // Lookups writes this when it is cut off. Clearing it here keeps one work's note from showing
    // up on the next.
    note_.clear();
    // The two sides take turns within each run, so a slow spell of the machine is less likely to
    // fall on one side alone.
    for (int run = 0; run < options_.runs; ++run) {
      engineTimes.push_back(engine());
      sqliteTimes.push_back(sqlite());
    }
    Result result{work, Median(engineTimes), Median(sqliteTimes), note_};
    // A cut-off note already says that the time is per lookup, so it is not replaced.
    if (perOperation && result.note.empty()) result.note = "per lookup";
    std::printf("%-70s %10.4g %10.4g %9.2fx %s\n", result.work.c_str(), result.engine,
                result.sqlite, result.engine / result.sqlite, result.note.c_str());
    // Shows each line as soon as its work ends, even when the output goes to a pipe or a file.
    std::fflush(stdout);
    results_.push_back(result);
  }

  // Repeats the collected results as a Markdown table. A ratio above 1 means the engine was
  // slower: 3 s against 1.5 s prints 2.00x.
  void Print() const {
    std::printf("\n| Work (%d rows; median of %d runs) | engine s | SQLite s | ratio |\n",
                options_.rows, options_.runs);
    std::printf("|---|---|---|---|\n");
    for (const Result& r : results_)
      std::printf("| %s%s | %.4g | %.4g | %.2fx |\n", r.work.c_str(),
                  r.note.empty() ? "" : (" (" + r.note + ")").c_str(), r.engine, r.sqlite,
                  r.engine / r.sqlite);
  }

  // The databases the reading works use: PEOPLE and SCAN filled once, SQLite's people and scan.
  void Prepare() {
    // Setting engine_ is also the mark that the filling has been done: Work calls Prepare only
    // while this pointer is null.
    engine_ = std::make_unique<Engine>(options_.dir + "/k8-api-bench", "BENCH");
    engine_->Create();
    const K8TABLE people = engine_->OpenTable("PEOPLE");
    const K8TABLE scan = engine_->OpenTable("SCAN");
    // One transaction covers both tables, so each is filled with the same rows in the same order
    // and one commit ends it.
    DB_BEGINWORK(engine_->user());
    for (const Row& row : rows_) {
      const std::string values = ValuesText(row);
      engine_->AddRow(people, values);
      engine_->AddRow(scan, values);
    }
    if (DB_COMMITWORK(engine_->user()) != 1) Fail("DB_COMMITWORK failed");
    // The works open the tables for themselves, and IndexBuild needs to close the whole catalog.
    DB_CLOSETABLE(engine_->user(), people);
    DB_CLOSETABLE(engine_->user(), scan);
    sql_ = std::make_unique<Sql>(options_.dir + "/k8-api-bench.sqlite");
    sql_->CreatePeople();
    sql_->Exec("CREATE TABLE scan(name TEXT, city TEXT, amount REAL, born TEXT, active INTEGER, "
               "id INTEGER PRIMARY KEY)");
    sql_->Exec("BEGIN");
    sql_->Insert(rows_, options_.rows);
    sql_->Insert(rows_, options_.rows, "scan");
    sql_->Exec("COMMIT");
  }

  // A fresh catalog of its own, so the appends start from empty files.
  double AppendRows(bool transaction, bool bufferCalls) {
    Engine engine(options_.dir + "/k8-api-bench-append", "APPEND");
    engine.Create();
    const K8TABLE table = engine.OpenTable("PEOPLE");
    const K8USER user = engine.user();
    // Creating the catalog and opening the table lie outside the measured time. The building of
    // the value text lies inside it, as the binding of values does on the SQLite side.
    const auto start = Clock::now();
    if (transaction) DB_BEGINWORK(user);
    for (const Row& row : rows_) {
      if (bufferCalls) {
        const std::string date = EngineDate(row);
        // Each row starts from a cleared buffer, is filled column by column, and is added by
        // DB_BUFFERADD.
        DB_BUFFERCLEAR(user, table);
        DB_PUTTEXT(user, table, "NAME", row.name.c_str());
        DB_PUTTEXT(user, table, "CITY", row.city.c_str());
        DB_PUTTEXT(user, table, "AMOUNT", row.amount.c_str());
        DB_PUTDATE(user, table, "BORN", date.c_str());
        DB_PUTLOGICAL(user, table, "ACTIVE", row.active == "T");
        if (DB_BUFFERADD(user, table) != 1) Fail("DB_BUFFERADD failed");
      } else {
        engine.AddRow(table, ValuesText(row));
      }
    }
    // The commit belongs to the measured time; closing the table, below, does not. SqlAppend draws
    // the line in the same place.
    if (transaction && DB_COMMITWORK(user) != 1) Fail("DB_COMMITWORK failed");
    const double seconds = Seconds(start);
    DB_CLOSETABLE(user, table);
    return seconds;
  }

  double SqlAppend(bool transaction) {
    Sql sql(options_.dir + "/k8-api-bench-append.sqlite");
    sql.CreatePeople();
    const auto start = Clock::now();
    if (transaction) sql.Exec("BEGIN");
    sql.Insert(rows_, options_.rows);
    if (transaction) sql.Exec("COMMIT");
    return Seconds(start);
  }

  // Adds rows with no DB_BEGINWORK, so each DB_ADDROW stands alone, as each autocommitted insert
  // does in SqlDiskAppend.
  double DiskAppend() {
    Engine engine(options_.diskDir + "/k8-api-bench-disk", "DISK");
    engine.Create();
    const K8TABLE table = engine.OpenTable("PEOPLE");
    // The disk share may be larger than a small --rows, and the loop must not read past the end of
    // rows_.
    const int count = std::min(options_.diskRows, options_.rows);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) engine.AddRow(table, ValuesText(rows_[i]));
    const double seconds = Seconds(start);
    DB_CLOSETABLE(engine.user(), table);
    // The catalog is closed before its files are deleted.
    engine.Close();
    fs::remove_all(engine.dir());
    return seconds;
  }

  double SqlDiskAppend() {
    const std::string file = options_.diskDir + "/k8-api-bench-disk.sqlite";
    double seconds = 0;
    {
      // The inner scope closes the database before the file is removed below.
      Sql sql(file);
      sql.CreatePeople();
      const auto start = Clock::now();
      sql.Insert(rows_, std::min(options_.diskRows, options_.rows));
      seconds = Seconds(start);
    }
    fs::remove(file);
    return seconds;
  }

  // The NAME index file (PEOPLE's primary key, index name "PEO") is deleted and rebuilt by the
  // catalog's opening.
  double IndexBuild() {
    // The index file is deleted and the catalog loaded anew, so the catalog must not be open
    // meanwhile.
    engine_->Close();
    for (const auto& entry : fs::directory_iterator(engine_->dir())) {
      std::string name = entry.path().filename().string();
      // Compares in upper case, so the match does not depend on how the file name is written.
      // PEO001.NDX would match; PEOPLE.DBF starts the same but has another ending, so the data
      // stays.
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name.rfind("PEO", 0) == 0 && name.ends_with(".NDX")) fs::remove(entry.path());
    }
    // Times the whole of Open, so loading the catalog and whatever else its opening does are
    // counted along with the index.
    const auto start = Clock::now();
    engine_->Open();
    return Seconds(start);
  }

  double SortKeys() {
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    // Copied before the clock starts, and anew for each run, because sorting keys that are already
    // in order would not be the same work.
    for (const Row& row : rows_) keys.push_back(row.name);
    const auto start = Clock::now();
    std::sort(keys.begin(), keys.end());
    return Seconds(start);
  }

  double SqlIndexBuild() {
    // The first run finds no such index, hence IF EXISTS; later runs drop the one left by the run
    // before. The drop is not timed.
    sql_->Exec("DROP INDEX IF EXISTS people_name");
    const auto start = Clock::now();
    sql_->Exec("CREATE INDEX people_name ON people(name)");
    return Seconds(start);
  }

  // Lookups spread over the rows; the engine stops after the time budget and the time per
  // lookup is compared.
  template <typename Lookup>
  double Lookups(Lookup lookup) {
    const int count = std::min(options_.lookups, options_.rows);
    const auto start = Clock::now();
    int done = 0;
    for (; done < count; ++done) {
      // Steps through the rows 7919 at a time, wrapping at the end: with 1,000,000 rows the
      // lookups take indexes 0, 7919, 15838, and number 127 wraps to 5713. SqlLookups uses the
      // same formula, so both sides seek the same rows in the same order.
      lookup(rows_[static_cast<size_t>(done) * 7919 % rows_.size()]);
      // Reads the clock once in 64 lookups, to keep its cost out of the result. The budget can
      // therefore be passed by up to 64 lookups before the loop stops.
      if ((done & 63) == 63 && Seconds(start) > options_.budgetSeconds) {
        // The break skips the loop's own increment, so the lookup just finished is counted here; a
        // stop at index 63 gives 64 lookups.
        ++done;
        note_ = "per lookup; engine cut off after " + std::to_string(done) + " lookups";
        break;
      }
    }
    // At least one lookup has been done, since rows is at least 1, so this does not divide by
    // zero.
    return Seconds(start) / done;
  }

  double NameLookups() {
    const K8TABLE table = engine_->OpenTable("PEOPLE");
    const K8USER user = engine_->user();
    const double perLookup = Lookups([&](const Row& row) {
      uint8_t found = 0;
      const std::string condition = "(NAME = ^" + row.name + "^)";
      // Both answers are needed: the return value says that the call worked, found says that a row
      // matched. The names come from rows that were added, so a miss is an error.
      if (DB_GETFIRSTROWWHERE(user, table, condition.c_str(), &found) != 1 || !found)
        Fail("lookup failed: " + condition);
    });
    DB_CLOSETABLE(user, table);
    return perLookup;
  }

  double IdLookups() {
    const K8TABLE table = engine_->OpenTable("SCAN");
    const K8USER user = engine_->user();
    const double perLookup = Lookups([&](const Row& row) {
      uint8_t found = 0;
      const std::string condition = "(ID = " + std::to_string(row.id) + ")";
      if (DB_GETFIRSTROWWHERE(user, table, condition.c_str(), &found) != 1 || !found)
        Fail("lookup failed: " + condition);
    });
    DB_CLOSETABLE(user, table);
    return perLookup;
  }

  // References made in one walk (not timed), then each row found by its reference.
  double ReferenceLookups() {
    const K8TABLE table = engine_->OpenTable("PEOPLE");
    const K8USER user = engine_->user();
    const int size = DB_GETREFSIZE(user, table);
    std::vector<std::string> references;
    // One byte more than the reference size is set aside; only size bytes are kept below.
    std::vector<char> buffer(size + 1);
    uint8_t found = 0;
    for (DB_GETFIRSTROW(user, table, &found); found; DB_GETNEXTROW(user, table, &found)) {
      DB_MAKEROWREF(user, table, buffer.data());
      // Copies by length, not up to a zero byte, so a reference is kept whole whatever bytes it
      // holds.
      references.emplace_back(buffer.data(), size);
    }
    size_t next = 0;
    const double perLookup = Lookups([&](const Row&) {
      // Uses its own position in the list and ignores the row passed in, because references stand
      // in the order of the walk, not in that of rows_. The step comes before the use, so the
      // first one sought is index 7919 when the list is longer than that.
      next = (next + 7919) % references.size();
      if (DB_GETROWBYREF(user, table, references[next].data()) != 1) Fail("DB_GETROWBYREF failed");
    });
    DB_CLOSETABLE(user, table);
    return perLookup;
  }

  double SqlLookups(const char* sql, bool number) {
    sqlite3_stmt* statement = sql_->Prepare(sql);
    // One transaction round all the lookups saves SQLite from taking and releasing its file lock
    // for each of them. BEGIN and COMMIT themselves are not timed.
    sql_->Exec("BEGIN");
    const int count = std::min(options_.lookups, options_.rows);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
      const Row& row = rows_[static_cast<size_t>(i) * 7919 % rows_.size()];
      if (number)
        sqlite3_bind_int(statement, 1, row.id);
      else
        sqlite3_bind_text(statement, 1, row.name.c_str(), -1, SQLITE_STATIC);
      // StepAll also resets the statement, which allows the next bind. Finding no row ends the
      // program, as on the engine's side.
      if (sql_->StepAll(statement) < 1) Fail(std::string("sqlite lookup found nothing: ") + sql);
    }
    const double perLookup = Seconds(start) / count;
    sql_->Exec("COMMIT");
    sqlite3_finalize(statement);
    return perLookup;
  }

  static size_t ReadColumns(K8USER user, K8TABLE table) {
    static const char* const kColumns[] = {"NAME", "CITY", "AMOUNT", "BORN", "ACTIVE"};
    // The widest of these columns is NAME with 20 characters, so 64 bytes leave ample room for the
    // text.
    char buffer[64];
    size_t bytes = 0;
    for (const char* column : kColumns) {
      DB_GETTEXT(user, table, column, buffer);
      bytes += std::strlen(buffer);
    }
    return bytes;
  }

  double Scan(const char* tableName) {
    const K8TABLE table = engine_->OpenTable(tableName);
    const K8USER user = engine_->user();
    const auto start = Clock::now();
    uint8_t found = 0;
    long rows = 0;
    for (DB_GETFIRSTROW(user, table, &found); found; DB_GETNEXTROW(user, table, &found)) {
      ReadColumns(user, table);
      ++rows;
    }
    const double seconds = Seconds(start);
    // A walk that missed or repeated rows would give a time that means nothing, so the count must
    // equal the rows filled in by Prepare.
    if (rows != options_.rows) Fail("scan of " + std::string(tableName) + " saw " + std::to_string(rows));
    DB_CLOSETABLE(user, table);
    return seconds;
  }

  double SqlScan(const char* sql) {
    sqlite3_stmt* statement = sql_->Prepare(sql);
    const auto start = Clock::now();
    sql_->StepAll(statement);
    const double seconds = Seconds(start);
    sqlite3_finalize(statement);
    return seconds;
  }

  double Unindexed() {
    const K8TABLE table = engine_->OpenTable("SCAN");
    const K8USER user = engine_->user();
    const auto start = Clock::now();
    uint8_t found = 0;
    // The condition is given once; the next-row call takes none and goes on with the same search.
    // It asks for the same rows as the SQL text in Run: Oslo with an amount above 50000.
    for (DB_GETFIRSTROWWHERE(user, table, "(CITY = ^Oslo^ .AND. AMOUNT > 50000)", &found); found;
         DB_GETNEXTROWWHERE(user, table, &found))
      ReadColumns(user, table);
    const double seconds = Seconds(start);
    DB_CLOSETABLE(user, table);
    return seconds;
  }

  // Parents once; each run adds the children with new keys inside one transaction.
  double Children() {
    const K8USER user = engine_->user();
    const K8TABLE cities = engine_->OpenTable("CITIES");
    uint8_t found = 0;
    DB_GETFIRSTROW(user, cities, &found);
    // CITIES is empty on the first run only, so the 16 parents are added once. This and the
    // opening of ORDERS come before the clock starts.
    if (!found)
      for (const char* city : kCities) engine_->AddRow(cities, std::string("CITY = ^") + city + "^");
    DB_CLOSETABLE(user, cities);
    const K8TABLE orders = engine_->OpenTable("ORDERS");
    char id[16];
    const auto start = Clock::now();
    DB_BEGINWORK(user);
    for (int i = 0; i < options_.children; ++i) {
      // The serial goes on from run to run, because ID is the primary key and earlier children
      // stay in the table. With 10000 children, run one uses 00000000 to 00009999 and run two
      // starts at 00010000. Eight digits fill the C8 column exactly.
      std::snprintf(id, sizeof id, "%08d", childSerial_++);
      engine_->AddRow(orders, std::string("ID = ^") + id + "^, CITY = ^" +
                                  kCities[i % std::size(kCities)] + "^");
    }
    if (DB_COMMITWORK(user) != 1) Fail("DB_COMMITWORK failed");
    const double seconds = Seconds(start);
    DB_CLOSETABLE(user, orders);
    return seconds;
  }

  double SqlChildren() {
    if (!sqlChildren_) {
      sql_->Exec("PRAGMA foreign_keys=ON");
      sql_->Exec("CREATE TABLE cities(city TEXT PRIMARY KEY)");
      sql_->Exec("CREATE TABLE orders(id TEXT PRIMARY KEY, city TEXT REFERENCES cities(city))");
      for (const char* city : kCities)
        sql_->Exec(("INSERT INTO cities VALUES('" + std::string(city) + "')").c_str());
      sqlChildren_ = true;
    }
    sqlite3_stmt* insert = sql_->Prepare("INSERT INTO orders VALUES(?,?)");
    char id[16];
    const auto start = Clock::now();
    sql_->Exec("BEGIN");
    for (int i = 0; i < options_.children; ++i) {
      std::snprintf(id, sizeof id, "%08d", sqlSerial_++);
      // The buffer is written again on the next pass, so SQLite copies it; the city names are
      // constants and can be read in place.
      sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, kCities[i % std::size(kCities)], -1, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) Fail("sqlite child insert failed");
      sqlite3_reset(insert);
    }
    sql_->Exec("COMMIT");
    const double seconds = Seconds(start);
    sqlite3_finalize(insert);
    return seconds;
  }

  // Must stay declared before rows_: members are initialised in this order, and rows_ is made from
  // options_.rows.
  Options options_;
  std::vector<Row> rows_;
  // Null until the first work that needs the shared tables; sql_ is filled in the same call of
  // Prepare.
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Sql> sql_;
  std::vector<Result> results_;
  std::string note_;
  // Next order number for each side. They are never set back, so that keys stay unique over the
  // runs.
  int childSerial_ = 0;
  int sqlSerial_ = 0;
  bool sqlChildren_ = false;
};

// Reads flags in pairs of name and value, a later one overriding an earlier one. An unknown flag
// or a missing value ends the program.
Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag.rfind("--benchmark", 0) == 0) {  // the bench runner's flag for Google Benchmark
      // The loop moves on by two, so one step back here skips just this argument, which has no
      // separate value after it.
      --i;
      continue;
    }
    if (i + 1 >= argc) Fail("option " + flag + " needs a value");
    const std::string value = argv[i + 1];
    if (flag == "--rows") options.rows = std::stoi(value);
    else if (flag == "--runs") options.runs = std::stoi(value);
    else if (flag == "--dir") options.dir = value;
    else if (flag == "--disk-dir") options.diskDir = value;
    else if (flag == "--only") options.only = value;
    else if (flag == "--budget") options.budgetSeconds = std::stod(value);
    else Fail("unknown option " + flag);
  }
  // Other code counts on these limits: the row lookups take a remainder by the number of rows, and
  // Median needs at least one time.
  if (options.rows < 1 || options.runs < 1) Fail("--rows and --runs must be at least 1");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench(ParseOptions(argc, argv));
  // The column widths match those of the lines that Work prints, so the heading stands above its
  // figures.
  std::printf("%-70s %10s %10s %10s\n", "work", "engine s", "SQLite s", "ratio");
  bench.Run();
  return 0;
}
