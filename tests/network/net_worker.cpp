// A network session in a process of its own, driven by the steps on its command line:
//
//   net_worker CONTROL_DIR DATABASE_DIR USER_ID STEP...
//
// Every step prints one line "<step> <result>" on standard output (flushed), so that the test
// reading it knows how far the worker got. Steps:
//   init[:MAX]        DBNET_INIT (MAX users, default 50); prints the handle and the user name
//   open              loads and opens the catalog COUNT.SC of DATABASE_DIR, opens "Counters"
//   row:ID            positions on the counter row ID (DB_GETROWBYREF)
//   readlocked:TYPE   DBNET_READROWLOCKED on the current row
//   locktable:TYPE    DBNET_LOCKTABLE
//   answer:WORD       answers the lock-conflict question with retry or cancel from now on
//   wait              prints "waiting" and reads a line from standard input
//   increment:N:ROWS  N locked read-increment-write updates, over the rows C1 .. C<ROWS> in turn
//   add:PREFIX:N      adds the rows PREFIX1 .. PREFIXN
//   close             DB_CLOSETABLE;  exit  DB_EXIT;  crash  ends the process without DB_EXIT
//   deleteuser:NAME   DBNET_DELETEUSER
// Message boxes are printed as "box [<caption>] <text>"; the engine's reports as "warning".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "platform/msgbox.h"

namespace {

std::string Printable(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = '|';
  }
  return text;
}

void Say(const std::string& line) {
  std::cout << line << std::endl;
}

void Warning(const char* text) { Say("warning " + Printable(text ? text : "")); }

std::vector<std::string> Split(const std::string& step) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = step.find(':', start)) != std::string::npos; start = at + 1) {
    parts.push_back(step.substr(start, at - start));
  }
  parts.push_back(step.substr(start));
  return parts;
}

int g_answer = platform::IDRETRY;

int AnswerBox(const platform::MessageBoxCall& call) {
  Say("box [" + call.caption + "] " + Printable(call.text));
  if (g_answer == platform::IDRETRY) usleep(500);
  // The sharing boxes of the catalog ask Yes (retry) or No.
  if ((call.style & platform::MB_TYPEMASK) == platform::MB_YESNO) {
    return g_answer == platform::IDRETRY ? platform::IDYES : platform::IDNO;
  }
  return g_answer;
}

struct Worker {
  std::string control;
  std::string database;
  std::string userId;
  K8USER user = 0;
  K8TABLE table = 0;

  // The row by its reference: the primary-key index is searched for exactly that key.
  bool Position(const std::string& id) {
    std::string reference = id;
    reference.resize(4, ' ');
    return DB_GETROWBYREF(user, table, reference.c_str()) == 1;
  }

  // One locked read-increment-write of the counter row.
  bool Increment(const std::string& id) {
    if (!Position(id)) return false;
    if (DBNET_READROWLOCKED(user, table, 3) != 1) return false;
    int32_t count = 0;
    if (DB_GETINT(user, table, "COUNT", &count) != 1) return false;
    const std::string values = "COUNT = " + std::to_string(count + 1);
    return DB_UPDATEROW(user, table, values.c_str()) == 1;
  }

  int Run(const std::string& step) {
    const std::vector<std::string> part = Split(step);
    const std::string& verb = part[0];
    if (verb == "init") {
      const int16_t max = part.size() > 1 ? static_cast<int16_t>(std::stoi(part[1])) : 50;
      user = DBNET_INIT(userId.c_str(), control.c_str(), max);
      if (user == 0) return 0;
      DB_SETWARNINGPROC(user, &Warning);
      char name[16] = {};
      DB_K8GETUSERID(user, name);
      Say("name " + std::string(name));
      return user;
    }
    if (verb == "open") {
      const std::string file = database + "/COUNT.SC";
      if (DB_LOADCATALOG(user, "COUNT", file.c_str()) != 1) return 0;
      if (DB_OPENCATALOG(user, "COUNT") != 1) return 0;
      table = DB_OPENTABLE(user, "Counters");
      return table != 0 ? 1 : 0;
    }
    if (verb == "row") return Position(part.at(1)) ? 1 : 0;
    if (verb == "readlocked") {
      return DBNET_READROWLOCKED(user, table, static_cast<int16_t>(std::stoi(part.at(1))));
    }
    if (verb == "locktable") {
      return DBNET_LOCKTABLE(user, table, static_cast<int16_t>(std::stoi(part.at(1))));
    }
    if (verb == "answer") {
      g_answer = part.at(1) == "cancel" ? platform::IDCANCEL : platform::IDRETRY;
      return 1;
    }
    if (verb == "cancelled") return DBNET_USERCANCELLED(user);
    if (verb == "wait") {
      Say("waiting");
      std::string line;
      std::getline(std::cin, line);
      return 1;
    }
    if (verb == "increment") {
      const int times = std::stoi(part.at(1));
      const int rows = std::stoi(part.at(2));
      int done = 0;
      for (int i = 0; i < times; ++i) {
        if (Increment("C" + std::to_string(i % rows + 1))) ++done;
      }
      return done;
    }
    if (verb == "add") {
      const int times = std::stoi(part.at(2));
      int done = 0;
      for (int i = 1; i <= times; ++i) {
        const std::string id = part.at(1) + std::to_string(i);
        const std::string values = "ID = ^" + id + "^, NAME = ^" + id + "^, COUNT = 0";
        if (DB_ADDROW(user, table, values.c_str()) == 1) ++done;
      }
      return done;
    }
    if (verb == "close") return DB_CLOSETABLE(user, table);
    if (verb == "exit") return DB_EXIT(user);
    if (verb == "crash") _exit(9);
    if (verb == "deleteuser") return DBNET_DELETEUSER(user, part.at(1).c_str());
    Say("unknown step " + step);
    return -1;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: net_worker CONTROL_DIR DATABASE_DIR USER_ID STEP...\n";
    return 2;
  }
  platform::SetMessageBoxHook(&AnswerBox);
  Worker worker{argv[1], argv[2], argv[3]};
  for (int i = 4; i < argc; ++i) {
    const int result = worker.Run(argv[i]);
    Say(std::string(argv[i]) + " " + std::to_string(result));
  }
  return 0;
}
