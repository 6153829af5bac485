/*
 * Builds the address book's catalog from a table of layouts and fills it with its first rows.
 * Creation runs in a fixed order: define the tables, write the catalog to its file, load and open
 * it from there, and only then add rows, since the table files come into being on opening. Sample
 * addresses are a separate step that opens the catalog itself and relies on the user types being
 * numbered in the order they were added. Functions stop at the first engine call that fails and
 * pass the reason up in *problem.
 */
#include "catalog_schema.h"

#include <filesystem>
#include <vector>

namespace mailbox {
namespace {

// dBase III table files with their indexes in NDX files; DefineTable gives this format to all
// tables.
constexpr uint16_t kDbase3WithNdx = K8Format_dBase3 | K8Format_NDX;

constexpr int16_t kCharacter = K8Column_Character;
constexpr int16_t kNumeric = K8Column_Numeric;
constexpr int16_t kDate = K8Column_Date;
constexpr int16_t kAutoKey = K8Column_AutoKey;

// One column of a layout. An empty defaultValue stands for no default, and the date column gives
// its width as 0.
struct ColumnSpec {
  const char* name;
  int16_t type;
  int16_t width;
  const char* defaultValue;
};

// One table of the catalog. The order of columns counts, because DefineTable numbers them by it;
// primaryKey and indexes name columns from that list.
struct TableSpec {
  const char* name;
  const char* file;
  const char* indexName;
  std::vector<ColumnSpec> columns;
  const char* primaryKey;
  std::vector<const char*> indexes;
};

const std::vector<TableSpec>& Tables() {
  // The width 99 of the text columns must agree with kLongestBookmarkText, which the bookmark
  // reader checks against. List.TYPE_ID holds a key of "Types", with 1 ("General") as default, and
  // List.INTERNET_T holds a code of "itype". The keys of "List" and "Types" are assigned by the
  // engine, whereas ITYPE_ID is an ordinary number that has to be supplied with each row.
  static const std::vector<TableSpec> tables = {
      {"List", "LIST.DBF", "LIST",
       {{"LIST_ID", kAutoKey, 6, ""},
        {"DESCRIPTIO", kCharacter, 99, ""},
        {"ADDRESS", kCharacter, 99, ""},
        {"INTERNET_T", kNumeric, 1, ""},
        {"NUM_VISITS", kNumeric, 8, "0"},
        {"LAST_VISIT", kDate, 0, ""},
        {"FAVORITE", kCharacter, 1, ""},
        {"TYPE_ID", kNumeric, 6, "1"}},
       "LIST_ID",
       {"DESCRIPTIO", "ADDRESS", "INTERNET_T", "NUM_VISITS", "LAST_VISIT", "FAVORITE"}},
      {"Types", "TYPES.DBF", "TYPES",
       {{"TYPE_ID", kAutoKey, 6, ""}, {"TYPE_DESC", kCharacter, 99, ""}},
       "TYPE_ID",
       {"TYPE_DESC"}},
      {"itype", "ITYPE.DBF", "ITYPE",
       {{"ITYPE_ID", kNumeric, 1, ""}, {"ITYPE_DESC", kCharacter, 20, ""}},
       "ITYPE_ID",
       {}},
  };
  return tables;
}

// Returns false at the first definition the engine refuses; the caller adds the table's name to
// the message.
bool DefineTable(const Engine& db, K8USER user, K8CAT catalog, const TableSpec& layout) {
  K8TDEF table = db.DB_DEFINETABLE(user, catalog, layout.name, layout.file, layout.indexName,
                                   kDbase3WithNdx, nullptr);
  if (!table) return false;
  // Column ids start at 1 and follow the layout, so in "List" LIST_ID is 1 and DESCRIPTIO is 2.
  int32_t id = 1;
  for (const ColumnSpec& column : layout.columns) {
    // All numeric columns hold whole numbers: codes, keys and counts.
    int16_t decimals = 0;
    if (!db.DB_DEFINECOLUMN(user, table, column.name, column.type, column.width, decimals,
                            column.defaultValue, id++)) {
      return false;
    }
  }
  // Comes after the columns because it refers to one of them by name, as do the indexes below.
  if (!db.DB_DEFINEPK(user, table, layout.primaryKey)) return false;
  for (const char* index : layout.indexes) {
    if (!db.DB_DEFINEINDEX(user, table, index)) return false;
  }
  return true;
}

// Adds rows to one table; every values text is a DB_ADDROW values expression.
bool AddRows(const Engine& db, K8USER user, const char* tableName,
             const std::vector<std::string>& rows, std::string* problem) {
  K8TABLE table = db.DB_OPENTABLE(user, tableName);
  if (!table) {
    *problem = std::string("cannot open table ") + tableName;
    return false;
  }
  bool ok = true;
  for (const std::string& values : rows) {
    if (!db.DB_ADDROW(user, table, values.c_str())) {
      *problem = std::string("cannot add a row to ") + tableName + ": " + values;
      ok = false;
      // Leaves the loop rather than the function, so that the table is closed on failure too. Rows
      // added before the failing one are not taken back here.
      break;
    }
  }
  db.DB_CLOSETABLE(user, table);
  return ok;
}

// Loads and opens the catalog of the directory in the session (opening creates the table files).
bool OpenCatalog(const Engine& db, K8USER user, const std::string& directory,
                 std::string* problem) {
  std::string file = CatalogFileIn(directory);
  // Opening is tried only when loading succeeded; either failure gives the same message.
  if (!db.DB_LOADCATALOG(user, kCatalogName, file.c_str()) ||
      !db.DB_OPENCATALOG(user, kCatalogName)) {
    *problem = "cannot load and open " + file;
    return false;
  }
  // Must be set before rows with dates are added: the samples write LAST_VISIT as month, day and
  // year, as in "05/02/1995".
  db.DB_SETDEFAULTDATEFORMAT(user, "MM/DD/YYYY");
  return true;
}

// Puts a text between the marks that the engine's expressions use. The value must not hold a "^"
// itself; an apostrophe, as in "What's New", does no harm.
std::string Text(const std::string& value) { return "^" + value + "^"; }

}  // namespace

std::string CatalogFileIn(const std::string& directory) {
  // An empty directory means the current one; without the "." the path would begin with "/" and
  // point to the root.
  std::string dir = directory.empty() ? "." : directory;
  return dir + "/" + kCatalogName + ".sc";
}

bool CreateMailboxCatalog(const Engine& db, K8USER user, const std::string& directory,
                          std::string* problem) {
  std::string file = CatalogFileIn(directory);
  std::error_code ec;
  // With an error code the check does not throw. If it cannot be carried out it answers false, and
  // the creation goes on and reports its own failure.
  if (std::filesystem::exists(file, ec)) {
    *problem = file + " already exists; it is left as it is";
    return false;
  }
  K8CAT catalog = db.DB_CREATECATALOG(user, kCatalogName, file.c_str());
  if (!catalog) {
    *problem = "cannot create " + file;
    return false;
  }
  for (const TableSpec& layout : Tables()) {
    if (!DefineTable(db, user, catalog, layout)) {
      *problem = std::string("cannot define table ") + layout.name;
      return false;
    }
  }
  // The definitions so far belong to the catalog being built; OpenCatalog below loads them from
  // the file, so they have to be written first.
  if (!db.DB_WRITECATALOG(user, catalog)) {
    *problem = "cannot write " + file;
    return false;
  }
  if (!OpenCatalog(db, user, directory, problem)) return false;
  // "General" must be the first row of "Types": it has to receive key 1, which List.TYPE_ID
  // defaults to and which the import uses for bookmarks without a folder.
  if (!AddRows(db, user, "Types", {"Types.TYPE_DESC = ^General^"}, problem)) return false;
  std::vector<std::string> internetTypes;
  // The order is fixed: a name's position plus 1 is its code, the same number that bookmarks carry
  // as internetType. "E-Mail" at index 2 is code 3, the type of "mailto:" links.
  const char* names[] = {"World Wide Web", "Gopher", "E-Mail", "News Groups", "FTP"};
  for (int code = 1; code <= 5; ++code) {
    internetTypes.push_back("itype.ITYPE_ID = " + std::to_string(code) +
                            ", itype.ITYPE_DESC = " + Text(names[code - 1]));
  }
  return AddRows(db, user, "itype", internetTypes, problem);
}

// Answers the number of addresses added, or 0 with the reason in *problem. The catalog must exist
// and "Types" must hold just "General", because the samples refer to the three types added here by
// the numbers 2 to 4.
int AddSampleAddresses(const Engine& db, K8USER user, const std::string& directory,
                       std::string* problem) {
  if (!OpenCatalog(db, user, directory, problem)) return 0;
  // User types 2 to 4 after "General".
  if (!AddRows(db, user, "Types",
               {"Types.TYPE_DESC = ^Work^", "Types.TYPE_DESC = ^Reference^",
                "Types.TYPE_DESC = ^Leisure^"},
               problem)) {
    return 0;
  }
  // type is the Internet type, a code of "itype"; userType is a key of "Types". An empty lastVisit
  // marks an address not visited yet.
  struct Sample {
    const char* description;
    const char* address;
    int type;
    int visits;
    const char* lastVisit;
    bool favourite;
    int userType;
  };
  // Addresses have the form that the bookmark import stores: mail addresses and news groups
  // without their scheme, the other kinds as whole links. User types are 1 General, 2 Work, 3
  // Reference and 4 Leisure.
  const Sample samples[] = {
      {"W3 Consortium", "http://www.w3.org/", 1, 12, "05/02/1995", true, 3},
      {"CERN Home Page", "http://info.cern.ch/", 1, 4, "02/14/1995", false, 3},
      {"NCSA Mosaic What's New", "http://www.ncsa.uiuc.edu/SDG/Software/Mosaic/Docs/whats-new.html",
       1, 9, "06/20/1995", false, 4},
      {"Library of Congress", "http://www.loc.gov/", 1, 0, "", false, 3},
      {"Yahoo Directory", "http://www.yahoo.com/", 1, 15, "06/28/1995", true, 1},
      {"Weather Underground", "gopher://gopher.um.cc.umich.edu/11/Weather", 2, 3, "03/01/1995",
       false, 4},
      {"Minnesota Gopher", "gopher://gopher.tc.umn.edu/", 2, 11, "05/30/1995", true, 3},
      {"Veronica Search", "gopher://veronica.scs.unr.edu/11/veronica", 2, 1, "01/09/1995",
       false, 3},
      {"Project Gutenberg Gopher", "gopher://gopher.etext.org/", 2, 0, "", false, 4},
      {"Help Desk", "helpdesk@example.com", 3, 7, "06/01/1995", false, 2},
      {"Jane Doe", "jane.doe@example.org", 3, 22, "06/29/1995", true, 2},
      {"Mailing List Server", "listserv@example.net", 3, 2, "04/11/1995", false, 2},
      {"Vendor Support", "support@example.com", 3, 0, "", false, 2},
      {"Windows Programming", "comp.os.ms-windows.programmer.misc", 4, 10, "06/15/1995", true, 2},
      {"Internet Announcements", "comp.internet.net-happenings", 4, 5, "05/05/1995", false, 1},
      {"Database Talk", "comp.databases", 4, 1, "02/02/1995", false, 2},
      {"Movies", "rec.arts.movies", 4, 0, "", false, 4},
      {"Simtel Archive", "ftp://ftp.simtel.net/pub/simtelnet/", 5, 6, "04/22/1995", false, 2},
      {"CICA Windows Archive", "ftp://ftp.cica.indiana.edu/pub/pc/win3/", 5, 13, "06/10/1995",
       true, 2},
      {"RFC Repository", "ftp://ftp.isi.edu/in-notes/", 5, 2, "03/15/1995", false, 3},
      {"GNU Software", "ftp://prep.ai.mit.edu/pub/gnu/", 5, 0, "", false, 3},
  };
  std::vector<std::string> rows;
  for (const Sample& s : samples) {
    // Builds one DB_ADDROW expression per sample, with texts between marks and numbers bare.
    // LIST_ID is left out, as the engine assigns it.
    std::string values = "List.DESCRIPTIO = " + Text(s.description) +
                         ", List.ADDRESS = " + Text(s.address) +
                         ", List.INTERNET_T = " + std::to_string(s.type) +
                         ", List.NUM_VISITS = " + std::to_string(s.visits) +
                         ", List.TYPE_ID = " + std::to_string(s.userType);
    // Without a visit the column is left out of the expression instead of being given an empty
    // date.
    if (*s.lastVisit) values += ", List.LAST_VISIT = " + Text(s.lastVisit);
    // Only favourites name this column; for the others it keeps its empty default.
    if (s.favourite) values += ", List.FAVORITE = ^Y^";
    rows.push_back(values);
  }
  // A failure answers 0 even when some rows were added before it, so 0 does not mean that "List"
  // is unchanged.
  if (!AddRows(db, user, "List", rows, problem)) return 0;
  return static_cast<int>(rows.size());
}

}  // namespace mailbox
