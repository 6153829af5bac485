// Values expressions: the assignments of a row change, as in NAME = ^Smith, John^, AGE = 30.
//
// Syntax. Assignments are separated by ",". Each is a column name (blanks and control
// characters around it dropped), "=", and a value:
//  - a value that starts with "^" runs to the next "^"; the assignment then ends at the next ","
//    after it (whatever lies between is not read);
//  - any other value runs to the next "," outside a literal between "^" characters, or to the
//    end of the text, with trailing blanks dropped.
// Column names are looked up among the visible columns; AutoKey columns cannot be assigned.
//
// Two forms. Adding takes each value as a text (a literal without its "^" characters) and puts
// it by the column's type. Updating parses each value as an expression of the condition
// language (a literal keeps its "^" characters) and evaluates it on the current row.
//
// Contract: false means failure with the messages added to the session.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "query/condition.h"
#include "query/table_instance.h"

namespace k8::query {

enum class ValuesForm { kAdding, kUpdating };

struct ValueAssignment {
  ColumnBinding* binding = nullptr;
  // Adding: the value text; updating: the value as written.
  std::string text;
  // Updating: the value parsed as an expression, with its type.
  Expression expression;
};

using ValueAssignments = std::vector<ValueAssignment>;

bool ParseValues(Session& session, TableInstance& instance, std::string_view text,
                 ValuesForm form, ValueAssignments* assignments);

// Adding: Character and Memo columns receive the text, Numeric columns its number (""AddRow":
// Invalid numeric data." when it is none), Date columns the date it gives in the session's
// default date format, Logical columns true for a first character T, t, Y or y; Binary columns
// nothing. Every assigned column is marked set. A failing put adds "Error in "DB_AddRow".".
bool AssignValuesForAdding(Session& session, const ValueAssignments& assignments);

// Updating, in assignment order, each expression evaluated on the row as the assignments before
// it left it: Character and Memo columns receive the expression's text, Numeric columns its
// number, Date columns the date of its day number (rounded), Logical columns true for a text
// starting with T, t, Y or y; Binary columns nothing. A failing evaluation or put adds
// "Error in "DB_UpdateRow".".
bool AssignValuesForUpdating(Session& session, TableInstance& instance,
                             const ValueAssignments& assignments);

// A value as an updating assignment writes it: a number as it is ("0" when empty), any other
// value between "^" characters.
std::string ValueLiteral(const catalog::Column& column, std::string_view value);

}  // namespace k8::query
