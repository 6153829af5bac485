#include "bookmark_transfer.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace mailbox {
namespace {

constexpr size_t kTextBuffer = 256;
constexpr int kGeneralType = 1;

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Column(const Engine& db, K8USER user, K8TABLE table, const char* column) {
  char buffer[kTextBuffer] = "";
  db.DB_GETTEXT(user, table, column, buffer);
  std::string text = buffer;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Calls row(table) for every row of the table, first to last.
template <typename Row>
bool ForEachRow(const Engine& db, K8USER user, const char* name, std::string* problem, Row row) {
  K8TABLE table = db.DB_OPENTABLE(user, name);
  if (!table) {
    *problem = std::string("the table ") + name + " cannot be opened.";
    return false;
  }
  int16_t found = 0;
  for (db.DB_GETFIRSTROW_C(user, table, &found); found; db.DB_GETNEXTROW_C(user, table, &found)) {
    row(table);
  }
  db.DB_CLOSETABLE(user, table);
  return true;
}

// User type descriptions (lower case) to their TYPE_ID.
bool ReadUserTypes(const Engine& db, K8USER user, std::map<std::string, int>* types,
                   std::string* problem) {
  return ForEachRow(db, user, "Types", problem, [&](K8TABLE table) {
    int id = std::atoi(Column(db, user, table, "TYPE_ID").c_str());
    types->emplace(LowerCase(Column(db, user, table, "TYPE_DESC")), id);
  });
}

// What makes two addresses the same for the address book: within one Internet type, the same
// address, or the same description (the program finds an address by its description).
struct Known {
  std::set<std::pair<int, std::string>> addresses;
  std::set<std::pair<int, std::string>> descriptions;

  bool Holds(const Bookmark& b) const {
    return addresses.count({b.internetType, b.address}) ||
           descriptions.count({b.internetType, b.description});
  }
  void Add(int type, const std::string& address, const std::string& description) {
    addresses.insert({type, address});
    descriptions.insert({type, description});
  }
};

// Adds a user type and answers its TYPE_ID (0 on failure).
int AddUserType(const Engine& db, K8USER user, const std::string& description) {
  K8TABLE table = db.DB_OPENTABLE(user, "Types");
  if (!table) return 0;
  std::string values = "Types.TYPE_DESC = ^" + description + "^";
  std::string condition = "( Types.TYPE_DESC = ^" + description + "^ )";
  int16_t found = 0;
  int id = 0;
  if (db.DB_ADDROW(user, table, values.c_str()) &&
      db.DB_GETFIRSTROWWHERE_C(user, table, condition.c_str(), &found) && found) {
    id = std::atoi(Column(db, user, table, "TYPE_ID").c_str());
  }
  db.DB_CLOSETABLE(user, table);
  return id;
}

// The work of an import inside the transaction; false stops it (the caller rolls back).
bool AddBookmarks(const Engine& db, K8USER user, const BookmarkReading& reading,
                  ImportCounts* counts, std::string* problem) {
  std::map<std::string, int> types;
  if (!ReadUserTypes(db, user, &types, problem)) return false;
  Known known;
  bool read = ForEachRow(db, user, "List", problem, [&](K8TABLE table) {
    known.Add(std::atoi(Column(db, user, table, "INTERNET_T").c_str()),
              Column(db, user, table, "ADDRESS"), Column(db, user, table, "DESCRIPTIO"));
  });
  if (!read) return false;
  K8TABLE list = db.DB_OPENTABLE(user, "List");
  if (!list) {
    *problem = "the table List cannot be opened.";
    return false;
  }
  bool ok = true;
  for (const Bookmark& b : reading.bookmarks) {
    if (known.Holds(b)) {
      ++counts->duplicates;
      continue;
    }
    int type = kGeneralType;
    if (!b.folder.empty()) {
      auto it = types.find(LowerCase(b.folder));
      if (it == types.end()) {
        int id = AddUserType(db, user, b.folder);
        if (id == 0) {
          *problem = "the user type \"" + b.folder + "\" cannot be added.";
          ok = false;
          break;
        }
        it = types.emplace(LowerCase(b.folder), id).first;
        ++counts->newTypes;
      }
      type = it->second;
    }
    std::string values = "List.DESCRIPTIO = ^" + b.description + "^, List.ADDRESS = ^" +
                         b.address + "^, List.INTERNET_T = " + std::to_string(b.internetType) +
                         ", List.TYPE_ID = " + std::to_string(type);
    if (!db.DB_ADDROW(user, list, values.c_str())) {
      *problem = "line " + std::to_string(b.line) + ": \"" + b.description +
                 "\" cannot be added.";
      ok = false;
      break;
    }
    known.Add(b.internetType, b.address, b.description);
    ++counts->added;
  }
  db.DB_CLOSETABLE(user, list);
  return ok;
}

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

bool ImportBookmarks(const Engine& db, K8USER user, const BookmarkReading& reading,
                     ImportCounts* counts, std::string* problem) {
  ImportCounts work;
  work.otherKinds = reading.otherKinds;
  if (!db.DB_BEGINWORK(user)) {
    *problem = "the import cannot begin a transaction.";
    return false;
  }
  if (!AddBookmarks(db, user, reading, &work, problem)) {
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

int ExportBookmarks(const Engine& db, K8USER user, const std::string& path, std::string* problem) {
  std::map<int, std::string> typeNames;
  bool read = ForEachRow(db, user, "Types", problem, [&](K8TABLE table) {
    typeNames[std::atoi(Column(db, user, table, "TYPE_ID").c_str())] =
        Column(db, user, table, "TYPE_DESC");
  });
  std::vector<Bookmark> bookmarks;
  read = read && ForEachRow(db, user, "List", problem, [&](K8TABLE table) {
    Bookmark b;
    b.description = Column(db, user, table, "DESCRIPTIO");
    b.address = Column(db, user, table, "ADDRESS");
    b.internetType = std::atoi(Column(db, user, table, "INTERNET_T").c_str());
    auto type = typeNames.find(std::atoi(Column(db, user, table, "TYPE_ID").c_str()));
    b.folder = type != typeNames.end() ? type->second : typeNames[kGeneralType];
    bookmarks.push_back(std::move(b));
  });
  if (!read || !WriteBookmarkFile(path, bookmarks, problem)) return -1;
  return static_cast<int>(bookmarks.size());
}

std::string ImportReport(const ImportCounts& counts) {
  std::string text = Counted(counts.added, "address", "addresses") + " added, " +
                     Counted(counts.duplicates, "duplicate", "duplicates") + " skipped";
  if (counts.otherKinds > 0) {
    text += ", " + Counted(counts.otherKinds, "link of another kind", "links of other kinds") +
            " skipped";
  }
  if (counts.newTypes > 0) text += "; " + Counted(counts.newTypes, "user type", "user types") + " made";
  return text + ".";
}

}  // namespace mailbox
