// The database the durability tests break: the catalog "DATA" (DATA.SC) with the table People
// (ID C 6 the key, NAME C 20, CITY C 12, NOTES memo; an index on CITY + NAME) and rows R0001 ...
// named "OLD". Made through the exports only, by the tests and by the helper program alike.
#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "K8DBN200.h"

namespace k8test {

inline constexpr const char* kCatalogName = "DATA";
inline constexpr const char* kCities[] = {"Rome", "Oslo", "Lima", "Bern", "Kyiv"};

inline std::string RowId(int i) {
  char id[16];
  std::snprintf(id, sizeof id, "R%04d", i);
  return id;
}

inline std::string RowValues(int i, const std::string& name) {
  return "ID = ^" + RowId(i) + "^, NAME = ^" + name + "^, CITY = ^" + kCities[i % 5] +
         "^, NOTES = ^note " + std::to_string(i) + "^";
}

// Defines the catalog in directory (with `extraColumn`, a restructured People also has AGE N 4).
inline bool WriteDataCatalog(K8USER user, const std::string& directory, bool extraColumn) {
  const std::string file = directory + "/DATA.SC";
  const K8CAT catalog = DB_CREATECATALOG(user, kCatalogName, file.c_str());
  const K8TDEF people = DB_DEFINETABLE(user, catalog, "People", "PEOPLE.DBF", "PEOP",
                                       K8Format_dBase3 | K8Format_NDX, nullptr);
  bool ok = catalog != 0 && people != 0;
  ok = ok && DB_DEFINECOLUMN(user, people, "ID", K8Column_Character, 6, 0, "", 1) == 1;
  ok = ok && DB_DEFINECOLUMN(user, people, "NAME", K8Column_Character, 20, 0, "", 2) == 1;
  ok = ok && DB_DEFINECOLUMN(user, people, "CITY", K8Column_Character, 12, 0, "", 3) == 1;
  ok = ok && DB_DEFINECOLUMN(user, people, "NOTES", K8Column_Memo, 0, 0, "", 4) == 1;
  if (extraColumn)
    ok = ok && DB_DEFINECOLUMN(user, people, "AGE", K8Column_Numeric, 4, 0, "7", 5) == 1;
  ok = ok && DB_DEFINEPK(user, people, "ID") == 1;
  ok = ok && DB_DEFINEINDEX(user, people, "CITY + NAME") == 1;
  if (!ok || DB_WRITECATALOG(user, catalog) != 1) return false;
  // File times have DOS's two-second steps: a catalog rewritten within them would look like
  // the one its backup was made from.
  if (extraColumn) {
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file, ec) +
                                               std::chrono::seconds(4), ec);
  }
  return true;
}

inline bool LoadAndOpen(K8USER user, const std::string& directory) {
  const std::string file = directory + "/DATA.SC";
  return DB_LOADCATALOG(user, kCatalogName, file.c_str()) == 1 &&
         DB_OPENCATALOG(user, kCatalogName) == 1;
}

// A new database with `rows` rows, made in a session of its own.
inline bool MakeDataDatabase(const std::string& directory, int rows) {
  const K8USER user = DB_INIT("MAKER", K8Init_SingleUser);
  DB_ENABLEERRORHANDLING(user, 0);
  bool ok = WriteDataCatalog(user, directory, false) && LoadAndOpen(user, directory);
  const K8TABLE people = ok ? DB_OPENTABLE(user, "People") : 0;
  ok = ok && people != 0;
  // Many rows go in one transaction (one commit rather than one per row).
  const bool together = rows > 100;
  if (together) ok = ok && DB_BEGINWORK(user) == 1;
  for (int i = 1; ok && i <= rows; ++i) {
    ok = DB_ADDROW(user, people, RowValues(i, "OLD").c_str()) == 1;
  }
  if (together) ok = ok && DB_COMMITWORK(user) == 1;
  DB_EXIT(user);
  return ok;
}

}  // namespace k8test
