// mailbox-init: creates the address book's catalog "mailbox" with its tables "List", "Types" and
// "itype" in a directory, through the engine's own calls (bound by ordinal), and optionally adds
// sample addresses. An existing catalog is never touched.
//
//   mailbox-init [--samples] [DIRECTORY]      (DIRECTORY defaults to the current directory)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog_schema.h"
#include "engine_api.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mailbox-init [--samples] [DIRECTORY]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool samples = false;
  std::string directory = ".";
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--samples") == 0) {
      samples = true;
    } else if (argv[i][0] == '-' || positional++ > 0) {
      return Usage();
    } else {
      directory = argv[i];
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    std::fprintf(stderr, "mailbox-init: %s is not a directory\n", directory.c_str());
    return 1;
  }

  std::string problem;
  const mailbox::Engine* db = mailbox::BindEngine(&problem);
  if (!db) {
    std::fprintf(stderr, "mailbox-init: %s\n", problem.c_str());
    return 1;
  }
  K8USER user = db->DB_INIT("MBXINIT", K8Init_SingleUser);
  if (!user) return 1;
  bool ok = mailbox::CreateMailboxCatalog(*db, user, directory, &problem);
  int added = 0;
  if (ok && samples) {
    // A fresh session, as the address book will open the catalog.
    db->DB_EXIT(user);
    user = db->DB_INIT("MBXINIT", K8Init_SingleUser);
    added = mailbox::AddSampleAddresses(*db, user, directory, &problem);
    ok = added > 0;
  }
  db->DB_EXIT(user);
  if (!ok) {
    std::fprintf(stderr, "mailbox-init: %s\n", problem.c_str());
    return 1;
  }
  std::printf("Created %s", mailbox::CatalogFileIn(directory).c_str());
  if (samples) std::printf(" with %d sample addresses", added);
  std::printf(".\n");
  return 0;
}
