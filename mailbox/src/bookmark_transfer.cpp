/*
 * Copies bookmarks into the address book's tables and out again. An import opens "List" and
 * "Types", begins a transaction, reads what both tables already hold into memory, and then adds
 * the bookmarks that are new, making user types for unknown folders; a failure while adding rolls
 * everything back. An export needs no transaction: it maps type numbers to names, turns each row
 * of "List" into a Bookmark and has the lot written as a file. Both depend on the engine's current
 * row, which the row loop moves and the column reader reads.
 */
#include "bookmark_transfer.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace mailbox {
namespace {

// Ample for the columns read here, whose texts are at most 99 characters wide.
constexpr size_t kTextBuffer = 256;
// The TYPE_ID of "General", which is also the default of List.TYPE_ID in the catalog.
constexpr int kGeneralType = 1;

// Makes the keys of the user type map. Storing and looking up must both go through it, or a folder
// would miss its type.
std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads from the table's current row, so a row must have been found first. Trailing blanks come
// off because dBase pads character columns to their width; with them a stored text would not equal
// the same text from a bookmark file.
std::string Column(const Engine& db, K8USER user, K8TABLE table, const char* column) {
  char buffer[kTextBuffer] = "";
  db.DB_GETTEXT(user, table, column, buffer);
  std::string text = buffer;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A table of the catalog for the length of a transfer: the caller's open instance when it has
// one (a session opens a table once), else one opened here and closed again.
class TableInUse {
 public:
  // Whether the table was opened here is settled once, from the handle passed in; a handle of 0
  // means that the caller has none.
  TableInUse(const Engine& db, K8USER user, const char* name, K8TABLE open)
      : db_(db), user_(user), handle_(open), owned_(open == 0) {
    if (owned_) handle_ = db_.DB_OPENTABLE(user_, name);
  }
  ~TableInUse() {
    // The caller's instance stays open, and after a failed opening there is nothing to close.
    if (owned_ && handle_) db_.DB_CLOSETABLE(user_, handle_);
  }
  // A copy would close the same handle a second time.
  TableInUse(const TableInUse&) = delete;
  TableInUse& operator=(const TableInUse&) = delete;
  K8TABLE handle() const { return handle_; }

 private:
  const Engine& db_;
  K8USER user_;
  K8TABLE handle_;
  bool owned_;
};

// Calls row() for every row of the table, first to last.
template <typename Row>
void ForEachRow(const Engine& db, K8USER user, K8TABLE table, Row row) {
  int16_t found = 0;
  // An empty table leaves found at 0 and row() is not called. row() works on the current row and
  // must not move to another one in the same table, or the loop would go on from there.
  for (db.DB_GETFIRSTROW_C(user, table, &found); found; db.DB_GETNEXTROW_C(user, table, &found)) {
    row();
  }
}

bool Opened(const TableInUse& table, const char* name, std::string* problem) {
  if (table.handle()) return true;
  *problem = std::string("the table ") + name + " cannot be opened.";
  return false;
}

// User type descriptions (lower case) to their TYPE_ID.
void ReadUserTypes(const Engine& db, K8USER user, K8TABLE types,
                   std::map<std::string, int>* ids) {
  ForEachRow(db, user, types, [&] {
    int id = std::atoi(Column(db, user, types, "TYPE_ID").c_str());
    // emplace keeps the first entry, so of two descriptions that differ only in letter case the
    // earlier row gives the id.
    ids->emplace(LowerCase(Column(db, user, types, "TYPE_DESC")), id);
  });
}

// What makes an address one the address book has already: the same address within its
// Internet type, or the same description in any type (the program finds an address by its
// description, as the editing dialog's check keeps them apart).
struct Known {
  std::set<std::pair<int, std::string>> addresses;
  std::set<std::string> descriptions;

  bool Holds(const Bookmark& b) const {
    // Both comparisons respect letter case, unlike the one for folder names. The same address
    // under another Internet type is no duplicate unless the description matches too.
    return addresses.count({b.internetType, b.address}) || descriptions.count(b.description);
  }
  void Add(int type, const std::string& address, const std::string& description) {
    addresses.insert({type, address});
    descriptions.insert(description);
  }
};

// Adds a user type and answers its TYPE_ID (0 on failure).
int AddUserType(const Engine& db, K8USER user, K8TABLE types, const std::string& description) {
  std::string values = "Types.TYPE_DESC = ^" + description + "^";
  std::string condition = "( Types.TYPE_DESC = ^" + description + "^ )";
  int16_t found = 0;
  // The engine assigns TYPE_ID itself, so the new row is looked up by its description to learn the
  // number. Column may be called only after found is set, as it reads the row that the search made
  // current.
  if (db.DB_ADDROW(user, types, values.c_str()) &&
      db.DB_GETFIRSTROWWHERE_C(user, types, condition.c_str(), &found) && found) {
    return std::atoi(Column(db, user, types, "TYPE_ID").c_str());
  }
  return 0;
}

// The work of an import inside the transaction; false stops it (the caller rolls back).
bool AddBookmarks(const Engine& db, K8USER user, const BookmarkReading& reading, K8TABLE list,
                  K8TABLE typesTable, ImportCounts* counts, std::string* problem) {
  // Both tables are read once, before the first row is added; from then on the map and the set are
  // kept up to date by hand.
  std::map<std::string, int> types;
  ReadUserTypes(db, user, typesTable, &types);
  Known known;
  ForEachRow(db, user, list, [&] {
    known.Add(std::atoi(Column(db, user, list, "INTERNET_T").c_str()),
              Column(db, user, list, "ADDRESS"), Column(db, user, list, "DESCRIPTIO"));
  });
  for (const Bookmark& b : reading.bookmarks) {
    // Tested before the folder is looked at, so a folder holding nothing but duplicates makes no
    // user type.
    if (known.Holds(b)) {
      ++counts->duplicates;
      continue;
    }
    int type = kGeneralType;
    if (!b.folder.empty()) {
      auto it = types.find(LowerCase(b.folder));
      if (it == types.end()) {
        int id = AddUserType(db, user, typesTable, b.folder);
        if (id == 0) {
          *problem = "the user type \"" + b.folder + "\" cannot be added.";
          return false;
        }
        // Remembered at once, so further links of the folder use the same type instead of adding
        // it again.
        it = types.emplace(LowerCase(b.folder), id).first;
        ++counts->newTypes;
      }
      type = it->second;
    }
    // The texts stand between "^" marks and must hold none themselves; the parser's check of each
    // text sees to that. A reading put together by other means has to keep the same rule.
    std::string values = "List.DESCRIPTIO = ^" + b.description + "^, List.ADDRESS = ^" +
                         b.address + "^, List.INTERNET_T = " + std::to_string(b.internetType) +
                         ", List.TYPE_ID = " + std::to_string(type);
    if (!db.DB_ADDROW(user, list, values.c_str())) {
      *problem = "line " + std::to_string(b.line) + ": \"" + b.description +
                 "\" cannot be added.";
      return false;
    }
    // Lets a link that occurs twice in one file be added once and then counted as a duplicate.
    known.Add(b.internetType, b.address, b.description);
    ++counts->added;
  }
  return true;
}

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

bool ImportBookmarks(const Engine& db, K8USER user, K8TABLE openList,
                     const BookmarkReading& reading, ImportCounts* counts, std::string* problem) {
  // Counted apart and handed over only after the commit, so a failed import leaves *counts
  // unchanged.
  ImportCounts work;
  work.otherKinds = reading.otherKinds;
  // Both tables are declared ahead of the transaction and so are closed only after it has been
  // committed or rolled back.
  TableInUse list(db, user, "List", openList);
  TableInUse types(db, user, "Types", 0);
  if (!Opened(list, "List", problem) || !Opened(types, "Types", problem)) return false;
  if (!db.DB_BEGINWORK(user)) {
    *problem = "the import cannot begin a transaction.";
    return false;
  }
  if (!AddBookmarks(db, user, reading, list.handle(), types.handle(), &work, problem)) {
    // Takes back the new user types along with the addresses, as both were added in this
    // transaction.
    db.DB_ROLLBACKWORK(user);
    *problem += " Nothing was imported.";
    return false;
  }
  if (!db.DB_COMMITWORK(user)) {
    *problem = "the imported addresses cannot be committed. Nothing was imported.";
    return false;
  }
  *counts = work;
  return true;
}

int ExportBookmarks(const Engine& db, K8USER user, K8TABLE openList, const std::string& path,
                    std::string* problem) {
  TableInUse table(db, user, "List", openList);
  TableInUse types(db, user, "Types", 0);
  if (!Opened(table, "List", problem) || !Opened(types, "Types", problem)) return -1;
  std::map<int, std::string> typeNames;
  ForEachRow(db, user, types.handle(), [&] {
    // Keyed by number here, the reverse of the import's map, because the rows of "List" carry only
    // the TYPE_ID.
    typeNames[std::atoi(Column(db, user, types.handle(), "TYPE_ID").c_str())] =
        Column(db, user, types.handle(), "TYPE_DESC");
  });
  std::vector<Bookmark> bookmarks;
  K8TABLE list = table.handle();
  ForEachRow(db, user, list, [&] {
    Bookmark b;
    b.description = Column(db, user, list, "DESCRIPTIO");
    b.address = Column(db, user, list, "ADDRESS");
    b.internetType = std::atoi(Column(db, user, list, "INTERNET_T").c_str());
    auto type = typeNames.find(std::atoi(Column(db, user, list, "TYPE_ID").c_str()));
    // A row whose type no longer exists is filed under the name of "General". If that is missing
    // as well, operator[] yields an empty name and the bookmark goes to the top level of the file.
    b.folder = type != typeNames.end() ? type->second : typeNames[kGeneralType];
    bookmarks.push_back(std::move(b));
  });
  // Writing starts only after all rows have been read.
  if (!WriteBookmarkFile(path, bookmarks, problem)) return -1;
  return static_cast<int>(bookmarks.size());
}

std::string ImportReport(const ImportCounts& counts) {
  // Added and skipped are reported even when zero, the other two only when above it. One address,
  // no duplicates and two new types give "1 address added, 0 duplicates skipped; 2 user types
  // made."
  std::string text = Counted(counts.added, "address", "addresses") + " added, " +
                     Counted(counts.duplicates, "duplicate", "duplicates") + " skipped";
  if (counts.otherKinds > 0) {
    text += ", " + Counted(counts.otherKinds, "link of another kind", "links of other kinds") +
            " skipped";
  }
  if (counts.newTypes > 0) {
    text += "; " + Counted(counts.newTypes, "user type", "user types") + " made";
  }
  return text + ".";
}

}  // namespace mailbox
