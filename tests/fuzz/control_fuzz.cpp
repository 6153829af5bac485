// The network control files: the input holds Users.dat, Tables.dat and Locks.dat (the first two
// bytes and the next two give the first two files' lengths, little-endian; Locks.dat is the rest).
// A network session starts over them, reads them back, opens the fuzz database's tables (which
// registers them and places table locks), reads and locks a row, removes a user named in the
// input and ends. A lock conflict is answered with Cancel.
#include <algorithm>

#include "fuzz_support.h"

namespace {

size_t Length(const uint8_t* data) { return static_cast<size_t>(data[0] | (data[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  static const std::string control = [] {
    DB_UNLOADCATALOG(database.user(), "FUZZ");
    std::filesystem::create_directory(database.Path("NET"));
    return database.Path("NET");
  }();
  if (size < 4) return 0;
  const size_t usersSize = std::min(Length(data), size - 4);
  const size_t tablesSize = std::min(Length(data + 2), size - 4 - usersSize);
  const uint8_t* users = data + 4;
  const uint8_t* tables = users + usersSize;
  const uint8_t* locks = tables + tablesSize;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(control, ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  k8fuzz::WriteFile(control + "/Users.dat", users, usersSize);
  k8fuzz::WriteFile(control + "/Tables.dat", tables, tablesSize);
  k8fuzz::WriteFile(control + "/Locks.dat", locks, static_cast<size_t>(data + size - locks));
  platform::SetMessageBoxHook([](const platform::MessageBoxCall&) { return platform::IDCANCEL; });

  const K8USER user = DBNET_INIT("FUZZ*", control.c_str(), 20);
  if (user != 0) {
    char buffer[4096];
    int16_t count = 0;
    DBNET_READUSERS(user, buffer, sizeof buffer, &count);
    DBNET_READTABLES(user, buffer, sizeof buffer, &count);
    DBNET_READLOCKS(user, buffer, sizeof buffer, &count);
    const std::string catalog = database.Path("FUZZ.SC");
    if (DB_LOADCATALOG(user, "FUZZ", catalog.c_str()) == 1 && DB_OPENCATALOG(user, "FUZZ") == 1) {
      const K8TABLE customer = DB_OPENTABLE(user, "CUSTOMER");
      if (customer != 0) {
        uint8_t found = 0;
        DB_GETFIRSTROW(user, customer, &found);
        if (found) DBNET_READROWLOCKED(user, customer, K8Lock_RowUpdate);
        DBNET_LOCKTABLE(user, customer, K8Lock_Release);
        DB_CLOSETABLE(user, customer);
      }
      DB_UNLOADCATALOG(user, "FUZZ");
    }
    if (usersSize > 0) {
      const std::string name = k8fuzz::CText(users, std::min<size_t>(usersSize, 9));
      DBNET_DELETEUSER(user, name.c_str());
    }
    DB_EXIT(user);
  }
  platform::SetMessageBoxHook([](const platform::MessageBoxCall&) { return platform::IDOK; });
  database.Clear();
  return 0;
}
