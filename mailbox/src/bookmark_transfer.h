// Bookmarks in and out of the catalog "mailbox" through the engine's calls. The catalog is loaded
// and opened in the session already (the address book's own session, or mailbox-init's).
#pragma once
#include <string>

#include "bookmark_file.h"
#include "engine_api.h"

namespace mailbox {

struct ImportCounts {
  int added = 0;
  int duplicates = 0;  // an address its Internet type has, or a description any address has
  int otherKinds = 0;  // links without an Internet type
  int newTypes = 0;    // user types made for folders
};

// Both take the session's open instance of "List" when it has one (a table opens once in a
// session), else 0; "Types" must not be open in the session.

// Adds the bookmarks in one transaction: every one or, on a failure, none (rolled back, false
// with the reason in *problem). Folders become user types, found without regard to case or made;
// a bookmark outside any folder gets "General".
bool ImportBookmarks(const Engine& db, K8USER user, K8TABLE openList,
                     const BookmarkReading& reading, ImportCounts* counts, std::string* problem);

// Writes every address to a bookmark file, one folder per user type. Answers the count written,
// or -1 with the reason in *problem.
int ExportBookmarks(const Engine& db, K8USER user, K8TABLE openList, const std::string& path,
                    std::string* problem);

// "12 addresses added, 3 duplicates skipped, 1 link of another kind skipped."
std::string ImportReport(const ImportCounts& counts);

}  // namespace mailbox
