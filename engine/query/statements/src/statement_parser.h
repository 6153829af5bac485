// A statement text parsed into what it asks for, before anything runs: a malformed text is
// refused with its message and changes nothing.
#pragma once
#include <optional>
#include <string_view>

#include "frame/session.h"

namespace k8::query {

struct Statement {
  enum class Kind { kUpdate, kDelete, kInsert, kBeginWork, kCommitWork, kRollbackWork };
  Kind kind = Kind::kUpdate;
  std::string_view table;
  std::optional<std::string_view> condition;  // UPDATE and DELETE; none: every row
  std::string_view values;                    // UPDATE
  std::string_view fileName;                  // INSERT
  char delimiter = ' ';                       // INSERT: the blank for BY COLUMNS
};

// The statement, or false with its message added. The views point into the text.
bool ParseStatement(Session& session, std::string_view text, Statement* statement);

}  // namespace k8::query
