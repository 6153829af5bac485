// mailbox-init: creates the address book's catalog "mailbox" with its tables "List", "Types" and
// "itype" in a directory, through the engine's own calls (bound by ordinal), and optionally adds
// sample addresses. An existing catalog is never changed, except by an import.
//
//   mailbox-init [--samples] [--import FILE] [--export FILE] [DIRECTORY]
//
// DIRECTORY defaults to the current directory. --import adds the addresses of a browser's
// bookmark file (all of them or, on a failure, none), --export writes every address to one;
// both make the catalog first when there is none.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bookmark_transfer.h"
#include "catalog_schema.h"
#include "engine_api.h"
#include "platform/code_page.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mailbox-init [--samples] [--import FILE] [--export FILE] [DIRECTORY]\n");
  return 2;
}

struct Options {
  bool samples = false;
  std::string importFile;
  std::string exportFile;
  std::string directory = ".";
};

bool ParseOptions(int argc, char** argv, Options* options) {
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--samples") {
      options->samples = true;
    } else if ((arg == "--import" || arg == "--export") && i + 1 < argc) {
      (arg == "--import" ? options->importFile : options->exportFile) = argv[++i];
    } else if (arg.empty() || arg[0] == '-' || positional++ > 0) {
      return false;
    } else {
      options->directory = arg;
    }
  }
  return true;
}

// Messages of the catalog's texts (code page 1252) on the terminal, which reads UTF-8.
void Fail(const std::string& problem) {
  std::fprintf(stderr, "mailbox-init: %s\n", platform::AnsiToUtf8(problem).c_str());
}

// Opens the existing catalog in a fresh session for an import or export.
bool OpenExisting(const mailbox::Engine& db, K8USER user, const std::string& directory) {
  std::string file = mailbox::CatalogFileIn(directory);
  return db.DB_LOADCATALOG(user, mailbox::kCatalogName, file.c_str()) &&
         db.DB_OPENCATALOG(user, mailbox::kCatalogName);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();
  const std::string& directory = options.directory;
  bool transfer = !options.importFile.empty() || !options.exportFile.empty();
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    std::fprintf(stderr, "mailbox-init: %s is not a directory\n", directory.c_str());
    return 1;
  }
  // A bookmark file is read before anything is made, so a refused one changes nothing.
  mailbox::BookmarkReading reading;
  std::string problem;
  if (!options.importFile.empty() &&
      !mailbox::ReadBookmarkFile(options.importFile, &reading, &problem)) {
    Fail(problem + " Nothing was imported.");
    return 1;
  }

  const mailbox::Engine* db = mailbox::BindEngine(&problem);
  if (!db) {
    Fail(problem);
    return 1;
  }
  K8USER user = db->DB_INIT("MBXINIT", K8Init_SingleUser);
  if (!user) return 1;
  bool exists = std::filesystem::exists(mailbox::CatalogFileIn(directory), ec);
  bool create = !exists || !transfer;  // an existing catalog is refused without a transfer
  bool ok = true;
  if (create) {
    ok = mailbox::CreateMailboxCatalog(*db, user, directory, &problem);
    if (ok) std::printf("Created %s", mailbox::CatalogFileIn(directory).c_str());
  }
  if (ok && create && options.samples) {
    // A fresh session, as the address book will open the catalog.
    db->DB_EXIT(user);
    user = db->DB_INIT("MBXINIT", K8Init_SingleUser);
    int added = mailbox::AddSampleAddresses(*db, user, directory, &problem);
    ok = added > 0;
    if (ok) std::printf(" with %d sample addresses", added);
  }
  if (ok && create) std::printf(".\n");
  if (ok && transfer) {
    db->DB_EXIT(user);
    user = db->DB_INIT("MBXINIT", K8Init_SingleUser);
    ok = OpenExisting(*db, user, directory);
    if (!ok) problem = "cannot load and open " + mailbox::CatalogFileIn(directory);
  }
  if (ok && !options.importFile.empty()) {
    mailbox::ImportCounts counts;
    ok = mailbox::ImportBookmarks(*db, user, 0, reading, &counts, &problem);
    if (ok) {
      std::printf("Imported %s: %s\n", options.importFile.c_str(),
                  mailbox::ImportReport(counts).c_str());
    }
  }
  if (ok && !options.exportFile.empty()) {
    int written = mailbox::ExportBookmarks(*db, user, 0, options.exportFile, &problem);
    ok = written >= 0;
    if (ok) std::printf("Exported %d addresses to %s.\n", written, options.exportFile.c_str());
  }
  db->DB_EXIT(user);
  if (!ok) {
    Fail(problem);
    return 1;
  }
  return 0;
}
