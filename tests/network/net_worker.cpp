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
//   setid:ID:NEW      positions on the row ID and gives it the primary key NEW (DB_UPDATEROW)
//   notes:PREFIX:N    adds the rows PREFIX1 .. PREFIXN with the memo NOTES (NotesOf), every
//                     other one through the row buffer (DB_PUTTEXT, DB_BUFFERADD)
//   rename:IDS:N      N rounds of changing the indexed NAME of each row of IDS ("C1+C2") to
//                     "<id>-<round>", one DB_UPDATEROW each; the result counts the updates
//   txrename:IDS:N:K  the same, K rounds to a transaction (DB_BEGINWORK .. DB_COMMITWORK); the
//                     result counts the updates of committed transactions
//   txadd:PREFIX:N:K  adds PREFIX1 .. PREFIXN, K rows to a transaction; counts committed rows
//   walk:ORDER:W:ROWS:IDS  walks the rows in the index ORDER (ID or NAME) from the first until it
//                     has walked W times and seen ROWS rows in one walk (at most 300 walks); a
//                     walk is bad when a call fails, or a settled row (one of IDS, or an added
//                     row, whose NAME is its ID) comes twice, out of order or, for IDS, not at
//                     all (in NAME order a renamed row may make the walk step back once), or
//                     when it meets more than 4 x ROWS + 100 rows (it does not end). Prints "walks <n> bad <n> [<first bad walk>]"; the result is the
//                     number of bad walks
//   begin, commit     DB_BEGINWORK, DB_COMMITWORK
//   close             DB_CLOSETABLE;  exit  DB_EXIT;  crash  ends the process without DB_EXIT
//   deleteuser:NAME   DBNET_DELETEUSER
// Message boxes are printed as "box [<caption>] <text>"; the engine's reports as "warning".
// With NET_NO_WRITER_LOCK=1 in the environment the tables' writer locks are granted without
// being taken, to show what they protect.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "worker_notes.h"
#include "platform/dosfile.h"
#include "platform/msgbox.h"

namespace {

std::string Printable(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = '|';
  }
  return text;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Say(const std::string& line) {
  std::cout << line << std::endl;
}

void Warning(const char* text) { Say("warning " + Printable(text ? text : "")); }

std::vector<std::string> Split(const std::string& step, char separator = ':') {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = step.find(separator, start)) != std::string::npos; start = at + 1) {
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

  // The row's NAME becomes "<id>-<round>".
  bool Rename(const std::string& id, int round) {
    if (!Position(id)) return false;
    const std::string values = "NAME = ^" + id + "-" + std::to_string(round) + "^";
    return DB_UPDATEROW(user, table, values.c_str()) == 1;
  }

  // Renames every row of ids for rounds first .. last; false at the first failure.
  bool RenameRounds(const std::vector<std::string>& ids, int first, int last, int* done) {
    for (int round = first; round <= last; ++round) {
      for (const std::string& id : ids) {
        if (!Rename(id, round)) return false;
        ++*done;
      }
    }
    return true;
  }

  bool AddWithNotes(const std::string& id, bool throughBuffer) {
    const std::string notes = k8test::NotesOf(id);
    if (!throughBuffer) {
      const std::string values = "ID = ^" + id + "^, NAME = ^" + id + "^, COUNT = 0, NOTES = ^" +
                                 notes + "^";
      return DB_ADDROW(user, table, values.c_str()) == 1;
    }
    return DB_BUFFERCLEAR(user, table) == 1 && DB_PUTTEXT(user, table, "ID", id.c_str()) == 1 &&
           DB_PUTTEXT(user, table, "NAME", id.c_str()) == 1 &&
           DB_PUTTEXT(user, table, "COUNT", "0") == 1 &&
           DB_PUTTEXT(user, table, "NOTES", notes.c_str()) == 1 &&
           DB_BUFFERADD(user, table) == 1;
  }

  bool Add(const std::string& id) {
    const std::string values = "ID = ^" + id + "^, NAME = ^" + id + "^, COUNT = 0";
    return DB_ADDROW(user, table, values.c_str()) == 1;
  }

  // One walk in the current order; the reason it is bad, empty when it is not. The settled rows
  // (those of `settled`, and added rows, whose NAME is their ID) must each come, in the order
  // of `column`. A row another process renames is read again under its lock and the walk goes
  // on from its new place: in NAME order the walk may then step back and meet rows again.
  std::string Walk(const char* column, const std::set<std::string>& settled, size_t most,
                   size_t* rows) {
    const bool byName = std::string(column) == "NAME";
    *rows = 0;
    std::set<std::string> all;
    std::set<std::string> sinceStepBack;
    std::string previous;
    std::string previousSettled;
    uint8_t found = 0;
    if (DB_GETFIRSTROW(user, table, &found) != 1) return "first row failed";
    while (found) {
      char id[8] = {};
      char name[16] = {};
      if (DB_GETTEXT(user, table, "ID", id) != 1 || DB_GETTEXT(user, table, "NAME", name) != 1) {
        return "reading a row failed";
      }
      const std::string key = Trimmed(id);
      const std::string value = Trimmed(byName ? name : id);
      if (value < previous) {
        if (!byName) return value + " after " + previous;
        sinceStepBack.clear();
        previousSettled.clear();
      }
      previous = value;
      if (settled.count(key) != 0 || key == Trimmed(name)) {
        if (value < previousSettled) return value + " after " + previousSettled;
        previousSettled = value;
        if (!sinceStepBack.insert(key).second) return "row " + key + " twice";
        all.insert(key);
      }
      if (++*rows > most) return "the walk does not end";
      if (DB_GETNEXTROW(user, table, &found) != 1) return "next row failed";
    }
    for (const std::string& id : settled) {
      if (all.count(id) == 0) return "row " + id + " missing";
    }
    return std::string();
  }

  // One locked read-increment-write of the counter row.
  bool Increment(const std::string& id) {
    if (!Position(id)) return false;
    if (DBNET_READROWLOCKED(user, table, K8Lock_RowUpdate) != 1) return false;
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
    if (verb == "notes") {
      const int times = std::stoi(part.at(2));
      int done = 0;
      for (int i = 1; i <= times; ++i) {
        if (AddWithNotes(part.at(1) + std::to_string(i), i % 2 == 0)) ++done;
      }
      return done;
    }
    if (verb == "setid") {
      const std::string values = "ID = ^" + part.at(2) + "^";
      return Position(part.at(1)) && DB_UPDATEROW(user, table, values.c_str()) == 1 ? 1 : 0;
    }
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
        if (Add(part.at(1) + std::to_string(i))) ++done;
      }
      return done;
    }
    if (verb == "rename" || verb == "txrename") {
      const std::vector<std::string> ids = Split(part.at(1), '+');
      const int rounds = std::stoi(part.at(2));
      const int perTransaction = verb == "txrename" ? std::stoi(part.at(3)) : rounds;
      int done = 0;
      for (int first = 1; first <= rounds; first += perTransaction) {
        const int last = std::min(rounds, first + perTransaction - 1);
        if (verb == "rename") {
          if (!RenameRounds(ids, first, last, &done)) return done;
          continue;
        }
        int inside = 0;
        if (DB_BEGINWORK(user) != 1) return done;
        if (!RenameRounds(ids, first, last, &inside) || DB_COMMITWORK(user) != 1) {
          DB_ROLLBACKWORK(user);
          return done;
        }
        done += inside;
      }
      return done;
    }
    if (verb == "txadd") {
      const int rows = std::stoi(part.at(2));
      const int perTransaction = std::stoi(part.at(3));
      int done = 0;
      for (int first = 1; first <= rows; first += perTransaction) {
        const int last = std::min(rows, first + perTransaction - 1);
        if (DB_BEGINWORK(user) != 1) return done;
        bool ok = true;
        for (int i = first; ok && i <= last; ++i) ok = Add(part.at(1) + std::to_string(i));
        if (!ok || DB_COMMITWORK(user) != 1) {
          DB_ROLLBACKWORK(user);
          return done;
        }
        done += last - first + 1;
      }
      return done;
    }
    if (verb == "walk") {
      const std::string& order = part.at(1);
      const int walks = std::stoi(part.at(2));
      const size_t rows = std::stoul(part.at(3));
      const std::vector<std::string> ids = Split(part.at(4), '+');
      const std::set<std::string> settled(ids.begin(), ids.end());
      if (DB_SETORDER(user, table, order.c_str()) != 1) {
        Say("walks 0 bad 1 setting the order failed");
        return 1;
      }
      int walked = 0;
      int bad = 0;
      std::string firstBad;
      for (size_t most = 0; walked < 300 && (walked < walks || most < rows); ++walked) {
        size_t seen = 0;
        // A walk can step back only as often as rows are renamed meanwhile.
        const std::string fault = Walk(order.c_str(), settled, 4 * rows + 100, &seen);
        most = std::max(most, seen);
        if (fault.empty()) continue;
        if (bad++ == 0) firstBad = fault;
      }
      Say("walks " + std::to_string(walked) + " bad " + std::to_string(bad) + " " + firstBad);
      return bad;
    }
    if (verb == "begin") return DB_BEGINWORK(user);
    if (verb == "commit") return DB_COMMITWORK(user);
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
  if (const char* off = std::getenv("NET_NO_WRITER_LOCK"); off != nullptr && off[0] == '1') {
    platform::SetRegionLocksIgnored(true);
  }
  Worker worker{argv[1], argv[2], argv[3]};
  for (int i = 4; i < argc; ++i) {
    const int result = worker.Run(argv[i]);
    Say(std::string(argv[i]) + " " + std::to_string(result));
  }
  return 0;
}
