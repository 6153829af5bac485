// Assigning the values of a values expression to the row buffer.
#include <cmath>

#include "frame/dates.h"
#include "frame/warnings.h"
#include "query/condition_evaluator.h"
#include "query/table_condition.h"
#include "query/value_access.h"
#include "query/values_expression.h"
#include "storage/number_text.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

constexpr const char* kAddRow = "DB_AddRow";
constexpr const char* kUpdateRow = "DB_UpdateRow";

bool IsTrueCharacter(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  return first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

// Adding: the value text put by the column's type. A refused value has added its message; a
// failing put is followed by the routine's summary.
enum class Assigned { kDone, kRefused, kPutFailed };

Assigned AssignText(Session& session, ColumnBinding& binding, const std::string& text) {
  switch (binding.column->Type()) {
    case ColumnType::kCharacter:
    case ColumnType::kMemo:
      return PutText(session, binding, text) ? Assigned::kDone : Assigned::kPutFailed;
    case ColumnType::kNumeric: {
      double number = 0.0;
      if (!ReadNumberText(TrimSpaces(text), &number)) {
        AddMessage(session, "\"AddRow\": Invalid numeric data.");
        return Assigned::kRefused;
      }
      return PutReal(session, binding, number) ? Assigned::kDone : Assigned::kPutFailed;
    }
    case ColumnType::kDate: {
      // The conversion adds its own message; an empty result fails without another.
      const DateResult date = ReadDefaultDate(session, text);
      if (!date.ok || date.value.empty()) return Assigned::kRefused;
      return PutStoredDate(session, binding, date.value) ? Assigned::kDone : Assigned::kPutFailed;
    }
    case ColumnType::kLogical:
      return PutLogical(session, binding, IsTrueCharacter(text) ? 1 : 0) ? Assigned::kDone
                                                                         : Assigned::kPutFailed;
    case ColumnType::kBinary:
    case ColumnType::kAutoKey:
      return Assigned::kDone;
  }
  return Assigned::kDone;
}

// Updating: the expression evaluated on the current row, put by the column's type.
bool AssignExpression(Session& session, ConditionRow& row, ColumnBinding& binding,
                      const Expression& expression) {
  switch (binding.column->Type()) {
    case ColumnType::kCharacter:
    case ColumnType::kMemo: {
      const std::optional<std::string> text =
          EvaluateCharacterExpression(session, expression.atoms, row);
      return text && PutText(session, binding, *text);
    }
    case ColumnType::kNumeric: {
      const std::optional<Real48> number =
          EvaluateNumericExpression(session, expression.atoms, row);
      return number && PutReal(session, binding, number->ToDouble());
    }
    case ColumnType::kDate: {
      const std::optional<Real48> day = EvaluateNumericExpression(session, expression.atoms, row);
      if (!day) return false;
      const double rounded = std::round(day->ToDouble());
      const bool inRange = rounded >= 1 && rounded <= kLastDayNumber;
      // Day 0 (an empty date) and days outside the calendar leave the date empty.
      return PutStoredDate(session, binding,
                           inRange ? StoredDateFromDayNumber(static_cast<int32_t>(rounded))
                                   : std::string());
    }
    case ColumnType::kLogical: {
      const std::optional<std::string> text =
          EvaluateCharacterExpression(session, expression.atoms, row);
      return text && PutLogical(session, binding, IsTrueCharacter(*text) ? 1 : 0);
    }
    case ColumnType::kBinary:
    case ColumnType::kAutoKey:
      return true;
  }
  return true;
}

}  // namespace

bool AssignValuesForAdding(Session& session, const ValueAssignments& assignments) {
  for (const ValueAssignment& assignment : assignments) {
    switch (AssignText(session, *assignment.binding, assignment.text)) {
      case Assigned::kDone:
        break;
      case Assigned::kRefused:
        return false;
      case Assigned::kPutFailed:
        AddErrorIn(session, kAddRow);
        return false;
    }
    // Given a value, even an empty text that put the default.
    assignment.binding->unset = false;
  }
  return true;
}

bool AssignValuesForUpdating(Session& session, TableInstance& instance,
                             const ValueAssignments& assignments) {
  const std::unique_ptr<ConditionRow> row = MakeInstanceRow(session, instance);
  for (const ValueAssignment& assignment : assignments) {
    if (!AssignExpression(session, *row, *assignment.binding, assignment.expression)) {
      AddErrorIn(session, kUpdateRow);
      return false;
    }
  }
  return true;
}

}  // namespace k8::query
