// Parsing the statement forms. The parser reads left to right without recursion.
#include "statement_parser.h"

#include <string>

#include "frame/warnings.h"
#include "query/ascii_file_format.h"
#include "query/value_text.h"
#include "statement_text.h"

namespace k8::query {
namespace {

// Both bounds are inclusive and unsigned, because a plain char may be signed and byte 128 would
// then compare as negative.
constexpr unsigned char kFirstDelimiter = '!';
constexpr unsigned char kLastDelimiter = 128;

// Adds the message and fails.
bool Refuse(Session& session, const std::string& message) {
  AddMessage(session, message);
  return false;
}

// Another word stands where a keyword is required: the rest of the text after it is named.
bool NotACommand(Session& session, const StatementText& text) {
  return Refuse(session, InQuotes(text.Rest()) + " is not a valid database command.");
}

// The optional RESTRICT part and, for UPDATE, the SET part.
bool ParseRowParts(Session& session, StatementText& text, const std::string& command,
                   Statement* statement) {
  // The tail shared by the refusals below; for an UPDATE without its SET the message reads "SET"
  // expected in "UPDATE" command.
  const std::string inCommand = " in " + InQuotes(command) + " command.";
  // True only when a complete part was read; otherwise the message for the missing parenthesis has
  // been added, so callers just return false.
  const auto parenthesised = [&](std::string_view* inside) {
    switch (text.Parenthesised(inside)) {
      case StatementText::Part::kFound:
        return true;
      case StatementText::Part::kNoOpening:
        return Refuse(session, "( expected" + inCommand);
      case StatementText::Part::kNoClosing:
        return Refuse(session, ") expected" + inCommand);
    }
    return false;
  };
  // Reading a word consumes it, so the position after the table name is kept: when the next word
  // is not RESTRICT, it is read again as the possible SET.
  const size_t afterTable = text.position();
  if (IsKeyword(text.Word(), "RESTRICT")) {
    std::string_view condition;
    if (!parenthesised(&condition)) return false;
    // Set only when RESTRICT was given. Empty parentheses therefore store an empty text, which
    // differs from no condition at all.
    statement->condition = condition;
  } else {
    text.set_position(afterTable);
  }
  // A DELETE is complete here, with or without a condition; only UPDATE goes on to require SET.
  if (statement->kind == Statement::Kind::kDelete) return true;
  if (!IsKeyword(text.Word(), "SET")) return Refuse(session, "\"SET\" expected" + inCommand);
  return parenthesised(&statement->values);
}

// Reads the words in their fixed order and fills the statement on the way, so after a refusal it
// may be partly filled and must not be run.
bool ParseInsert(Session& session, StatementText& text, Statement* statement) {
  const std::string inCommand = " in \"INSERT INTO\" command.";
  if (!IsKeyword(text.Word(), "INTO")) return NotACommand(session, text);
  statement->table = text.Word();
  if (statement->table.empty()) return Refuse(session, "Table name expected" + inCommand);
  if (!IsKeyword(text.Word(), "FROM")) return NotACommand(session, text);
  if (!IsKeyword(text.Word(), "ASCII")) {
    return Refuse(session, "\"ASCII\" keyword expected" + inCommand);
  }
  if (!IsKeyword(text.Word(), "FILE")) return Refuse(session, "\"FILE\" keyword expected" + inCommand);
  // A word would stop at a colon, backslash or dot; the file name runs on to the next blank, so
  // C:\DATA\X.TXT is taken whole.
  statement->fileName = text.FileName();
  if (statement->fileName.empty()) return Refuse(session, "Filename expected" + inCommand);
  // Kept in a variable because the word is tested twice, for BY and then for DELIMITED, and a
  // second read would return the word after it.
  const std::string_view form = text.Word();
  if (IsKeyword(form, "BY")) {
    if (!IsKeyword(text.Word(), "COLUMNS")) {
      return Refuse(session, "\"COLUMNS\" keyword expected" + inCommand);
    }
    statement->delimiter = ascii::kFixedColumns;
    return true;
  }
  if (!IsKeyword(form, "DELIMITED")) return NotACommand(session, text);
  if (!IsKeyword(text.Word(), "BY")) return Refuse(session, "\"BY\" keyword expected" + inCommand);
  char delimiter = 0;
  if (!text.Character(&delimiter)) {
    return Refuse(session, "Delimiting character expected" + inCommand);
  }
  // Character has already skipped everything up to the space, so a blank never arrives here as a
  // delimiter and cannot be confused with the blank that means BY COLUMNS. In practice a code
  // above 128 is what gets refused.
  const auto code = static_cast<unsigned char>(delimiter);
  if (code < kFirstDelimiter || code > kLastDelimiter) {
    return Refuse(session, "Invalid delimiter character" + inCommand);
  }
  statement->delimiter = delimiter;
  return true;
}

}  // namespace

// The first word selects the form. The reader is local, but the views stored in the statement
// point into source, which must outlive the statement.
bool ParseStatement(Session& session, std::string_view source, Statement* statement) {
  StatementText text(source);
  const std::string_view command = text.Word();
  // The word is also empty when the text starts with a character no word can hold, such as "(".
  if (command.empty()) return Refuse(session, "No command has been specified.");
  if (IsKeyword(command, "UPDATE") || IsKeyword(command, "DELETE")) {
    const bool update = IsKeyword(command, "UPDATE");
    const std::string name = update ? "UPDATE" : "DELETE";
    statement->kind = update ? Statement::Kind::kUpdate : Statement::Kind::kDelete;
    statement->table = text.Word();
    if (statement->table.empty()) {
      return Refuse(session, "Table name expected in " + InQuotes(name) + " command.");
    }
    return ParseRowParts(session, text, name, statement);
  }
  if (IsKeyword(command, "INSERT")) {
    statement->kind = Statement::Kind::kInsert;
    return ParseInsert(session, text, statement);
  }
  if (IsKeyword(command, "BEGIN") || IsKeyword(command, "COMMIT") ||
      IsKeyword(command, "ROLLBACK")) {
    statement->kind = IsKeyword(command, "BEGIN")    ? Statement::Kind::kBeginWork
                      : IsKeyword(command, "COMMIT") ? Statement::Kind::kCommitWork
                                                     : Statement::Kind::kRollbackWork;
    // The word is consumed before the message is built: COMMIT ALL WORK reads ALL and then reports
    // the remaining " WORK".
    return IsKeyword(text.Word(), "WORK") || NotACommand(session, text);
  }
  return Refuse(session, InQuotes(command) + " is not a valid database command.");
}

}  // namespace k8::query
