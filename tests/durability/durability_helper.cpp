// The second process of the durability tests. Modes (DIR holds the catalog DATA.SC):
//   probe DIR           opens the catalog, prints the People table's state (durability_state.h)
//                       and answers 0 when the table is consistent, 1 when not, 2 when the
//                       catalog or the table does not open (the messages on standard error)
//   commit DIR NAME     one transaction that gives every row the name NAME, then answers 0
//   restructure DIR     writes the catalog with People's extra column and opens it (restructure)
//   delete-thirds DIR   deletes every third row (one transaction), then answers 0
//   pack DIR            packs People, then answers 0
//   hold DIR            opens the catalog and the table, prints "open", and keeps them open
//                       until it is killed; answers 2 when the opening is refused
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "durability_database.h"
#include "durability_state.h"

namespace {

void PrintWarnings(const char* text) { std::fprintf(stderr, "%s\n", text); }

K8USER Start() {
  const K8USER user = DB_INIT("HELPER", K8Init_SingleUser);
  DB_SETWARNINGPROC(user, &PrintWarnings);
  return user;
}

int Probe(const std::string& dir) {
  const K8USER user = Start();
  if (!k8test::LoadAndOpen(user, dir)) return 2;
  const k8test::TableState state = k8test::ReadTableState(user, dir + "/PEOPLE.DBF");
  std::cout << state.Summary() << std::endl;
  DB_EXIT(user);
  if (!state.opened) return 2;
  return state.consistent() ? 0 : 1;
}

int Commit(const std::string& dir, const std::string& name) {
  const K8USER user = Start();
  if (!k8test::LoadAndOpen(user, dir)) return 2;
  const K8TABLE people = DB_OPENTABLE(user, "People");
  if (people == 0 || DB_BEGINWORK(user) != 1) return 2;
  const std::string values = "NAME = ^" + name + "^";
  uint8_t found = 0;
  for (DB_GETFIRSTROW(user, people, &found); found; DB_GETNEXTROW(user, people, &found)) {
    if (DB_UPDATEROW(user, people, values.c_str()) != 1) return 3;
  }
  std::cout << "writing" << std::endl;
  if (DB_COMMITWORK(user) != 1) return 3;
  std::cout << "committed" << std::endl;
  DB_EXIT(user);
  return 0;
}

int Restructure(const std::string& dir) {
  const K8USER user = Start();
  std::remove((dir + "/DATA.SC").c_str());
  if (!k8test::WriteDataCatalog(user, dir, true)) return 2;
  std::cout << "writing" << std::endl;
  if (!k8test::LoadAndOpen(user, dir)) return 3;
  std::cout << "restructured" << std::endl;
  DB_EXIT(user);
  return 0;
}

int DeleteThirds(const std::string& dir) {
  const K8USER user = Start();
  if (!k8test::LoadAndOpen(user, dir)) return 2;
  const K8TABLE people = DB_OPENTABLE(user, "People");
  if (people == 0 || DB_BEGINWORK(user) != 1) return 2;
  uint8_t found = 0;
  int row = 0;
  for (DB_GETFIRSTROW(user, people, &found); found; ++row) {
    if (row % 3 == 0) {
      if (DB_DELETEROW(user, people, &found) != 1) return 3;
    } else {
      DB_GETNEXTROW(user, people, &found);
    }
  }
  if (DB_COMMITWORK(user) != 1) return 3;
  DB_EXIT(user);
  return 0;
}

int Pack(const std::string& dir) {
  const K8USER user = Start();
  if (!k8test::LoadAndOpen(user, dir)) return 2;
  const K8TABLE people = DB_OPENTABLE(user, "People");
  if (people == 0) return 2;
  std::cout << "writing" << std::endl;
  if (DB_PACK(user, people) != 1) return 3;
  std::cout << "packed" << std::endl;
  DB_EXIT(user);
  return 0;
}

int Hold(const std::string& dir) {
  const K8USER user = Start();
  if (!k8test::LoadAndOpen(user, dir) || DB_OPENTABLE(user, "People") == 0) return 2;
  std::cout << "open" << std::endl;
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string mode = argv[1];
  const std::string dir = argv[2];
  if (mode == "probe") return Probe(dir);
  if (mode == "commit" && argc >= 4) return Commit(dir, argv[3]);
  if (mode == "restructure") return Restructure(dir);
  if (mode == "hold") return Hold(dir);
  if (mode == "delete-thirds") return DeleteThirds(dir);
  if (mode == "pack") return Pack(dir);
  return 64;
}
