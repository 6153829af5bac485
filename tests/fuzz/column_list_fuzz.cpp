// Column lists ("NAME + CITY"): split into names, then given to the key and index definitions
// of a table under definition.
#include "catalog/names.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzSession session;
  static const K8TDEF table = [] {
    const K8USER user = session.user();
    const K8CAT catalog = DB_CREATECATALOG(user, "LISTS", session.Path("LISTS.SC").c_str());
    const K8TDEF people = DB_DEFINETABLE(user, catalog, "PEOPLE", "PEOPLE.DBF", "PEOP",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, people, "ID", K8Column_Character, 6, 0, "", 1);
    DB_DEFINECOLUMN(user, people, "NAME", K8Column_Character, 20, 0, "", 2);
    DB_DEFINECOLUMN(user, people, "CITY", K8Column_Character, 12, 0, "", 3);
    DB_DEFINECOLUMN(user, people, "AGE", K8Column_Numeric, 6, 1, "", 4);
    return people;
  }();
  const std::string list = k8fuzz::CText(data, size);
  k8::catalog::ParseColumnList(list);
  // Each definition that succeeds adds an index to the table: after a thousand the table stays
  // as it is, so memory does not grow with the run.
  static int defined = 0;
  if (defined < 1000 && DB_DEFINEINDEX(session.user(), table, list.c_str()) == 1) ++defined;
  session.Clear();
  return 0;
}
