// The catalog "mailbox" and its three tables, made through the engine's own definition calls.
// The address book itself never creates them; mailbox-init and the tests do.
//
//   List   LIST_ID AutoKey 6 (primary key), DESCRIPTIO Character 99, ADDRESS Character 99,
//          INTERNET_T Numeric 1, NUM_VISITS Numeric 8 (default 0), LAST_VISIT Date,
//          FAVORITE Character 1, TYPE_ID Numeric 6 (default 1);
//          indexes on each column the program orders by or looks rows up by.
//   Types  TYPE_ID AutoKey 6 (primary key), TYPE_DESC Character 99; row 1 is "General", the
//          user type an address gets when none is chosen.
//   itype  ITYPE_ID Numeric 1 (primary key), ITYPE_DESC Character 20: the five Internet types.
#pragma once
#include <string>

#include "engine_api.h"

namespace mailbox {

constexpr const char* kCatalogName = "mailbox";

// The catalog file of a directory: directory + "/mailbox.sc".
std::string CatalogFileIn(const std::string& directory);

// Writes the catalog file, then loads and opens it so that the table files exist, and adds the
// rows every catalog starts with (the user type "General", the five Internet types). False with
// the reason in *problem; the engine has reported its own messages by then.
bool CreateMailboxCatalog(const Engine& db, K8USER user, const std::string& directory,
                          std::string* problem);

// Adds about twenty sample addresses of all five Internet types and a few user types to the
// catalog of the directory. Answers the number of addresses added.
int AddSampleAddresses(const Engine& db, K8USER user, const std::string& directory,
                       std::string* problem);

}  // namespace mailbox
