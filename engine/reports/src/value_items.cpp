/*
 * Supplies the values behind report items, from the database column to the printed text.
 * PrepareValueItems must run first: it stores each column's type and decimals and marks the item
 * as prepared. LoadValues then reads the column texts, Accumulate adds the footer values to the
 * aggregates, and EvaluateText formats the result. AnnounceCode restarts the aggregates that are
 * tied to a given code.
 */
#include "value_items.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "frame/dates.h"
#include "reports/value_formats.h"

namespace k8::reports {
namespace {

constexpr const char* kDatabaseError = "Database error running report";
// The size includes the terminator, so the longest accepted text has 499 characters.
constexpr size_t kApplicationTextBuffer = 500;
// Room behind the application's 500 bytes, so that an overlong text is caught, not overrun.
constexpr size_t kApplicationTextGuard = 4096;

std::tm Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// Gives the date as year, month and day without separators, so 5 March 2024 becomes "20240305". tm
// counts years from 1900 and months from 0, hence the two additions.
std::string TodayStored() {
  const std::tm now = Now();
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
                now.tm_mday);
  return buffer;
}

std::string ApplicationText(const Report& report, const Item& item) {
  std::vector<char> buffer(kApplicationTextBuffer + kApplicationTextGuard, '\0');
  if (!item.routine(report.binding.user, report.binding.table, buffer.data())) return {};
  // The search is bounded by the buffer, so a text without a terminator is still measured within
  // it. From 500 characters on, the report warns and keeps the first 499.
  const size_t length = strnlen(buffer.data(), buffer.size());
  if (length >= kApplicationTextBuffer) {
    Warn(report, "RPT_AddUserFunc: The application text is longer than " +
                     std::to_string(kApplicationTextBuffer - 1) + " characters.");
    return std::string(buffer.data(), kApplicationTextBuffer - 1);
  }
  return std::string(buffer.data(), length);
}

double ShownAggregate(const Item& item) {
  // An average is kept as total and rows and divided only when shown; with no rows it is 0. The
  // other aggregates keep their result in the accumulator.
  if (item.kind == ItemKind::kAverage) return item.rows > 0 ? item.total / item.rows : 0;
  return item.accumulator;
}

}  // namespace

bool ReadColumnText(Report& report, const std::string& column, std::string* text) {
  const DatabaseCalls& db = *report.db;
  uint16_t length = 0;
  if (!db.DB_GETTEXTLENGTH(report.binding.user, report.binding.table, column.c_str(), &length)) {
    return false;
  }
  // The extra byte holds the terminator, so a column of length 0 still gets a valid buffer. On
  // either failure *text keeps its old value.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  if (!db.DB_GETTEXT(report.binding.user, report.binding.table, column.c_str(), buffer.data())) {
    return false;
  }
  text->assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
  return true;
}

void PrepareValueItems(Report& report) {
  const DatabaseCalls& db = *report.db;
  const Binding& binding = report.binding;
  for (Section* section : report.AllSections()) {
    for (auto& item : section->items) {
      if (!ReadsColumn(item->kind)) continue;
      const int16_t position =
          db.DB_K8COLPOS(binding.user, binding.definition, item->columnName.c_str());
      // A position of 0 ends the pass over this section, so this item and those after it are not
      // prepared here.
      if (position == 0) break;
      item->columnType = db.DB_K8COLTYPE(binding.user, binding.definition, position);
      item->columnWidth = db.DB_K8COLWIDTH(binding.definition, position);
      item->columnDecimals = db.DB_K8COLDECIMALS(binding.definition, position);
      if (item->columnType == type_code::kMemo) {
        uint16_t length = 0;
        if (!db.DB_GETTEXTLENGTH(binding.user, binding.table, item->columnName.c_str(), &length)) {
          Warn(report, std::string(kDatabaseError) + ".");
          // Leaving before prepared is set means that LoadValues warns about an item that was not
          // prepared earlier and Accumulate skips it.
          continue;
        }
        // For a memo the width is the length of the current text rather than the column's declared
        // width.
        item->columnWidth = static_cast<int16_t>(length);
      }
      // Texts left from an earlier run are cleared so that they cannot be printed before the first
      // load.
      item->headerValue.clear();
      item->footerValue.clear();
      item->prepared = true;
    }
  }
}

// The header flag selects which of an item's two values is filled, so a header and a footer can
// show different texts for the same column. An item that fails gets a warning and keeps its old
// value, and the loop goes on with the next.
void LoadValues(Report& report, Section& section, bool header) {
  for (auto& item : section.items) {
    if (!ReadsColumn(item->kind)) continue;
    if (!report.HasTable()) {
      Warn(report, std::string(kDatabaseError) + " - database not open.");
      continue;
    }
    if (!item->prepared) {
      Warn(report, std::string(kDatabaseError) + " - invalid memory handle");
      continue;
    }
    std::string value;
    if (!ReadColumnText(report, item->columnName, &value)) {
      Warn(report, kDatabaseError);
      continue;
    }
    (header ? item->headerValue : item->footerValue) = std::move(value);
  }
}

bool Accumulate(Report& report, Section& section) {
  for (auto& item : section.items) {
    if (!IsAggregate(item->kind) || !item->prepared) continue;
    // A count needs no number, so rows with blank or non-numeric text are counted too.
    if (item->kind == ItemKind::kCount) {
      item->accumulator += 1;
      continue;
    }
    double value = 0;
    // A blank text counts as 0 and is not skipped: 10, blank and 20 give an average of 30 / 3 = 10
    // and a minimum of 0.
    if (item->footerValue.find_first_not_of(' ') != std::string::npos) {
      const std::optional<double> number = ReadNumber(item->footerValue);
      if (!number) {
        Warn(report, "Database value \"" + item->footerValue +
                         "\" is not a valid numeric item for a report sum.");
        // Stopping here leaves the items earlier in the section with this row already added.
        return false;
      }
      value = *number;
    }
    switch (item->kind) {
      case ItemKind::kSum: item->accumulator += value; break;
      case ItemKind::kAverage:
        item->total += value;
        item->rows += 1;
        break;
      case ItemKind::kMinimum:
      case ItemKind::kMaximum: {
        const bool better = item->kind == ItemKind::kMinimum ? value < item->accumulator
                                                             : value > item->accumulator;
        // The first value is taken without comparison, since the accumulator starts at 0: the
        // values 5 and 8 would otherwise give a minimum of 0.
        if (!item->haveFirst || better) item->accumulator = value;
        item->haveFirst = true;
        break;
      }
      default: break;
    }
  }
  return true;
}

void AnnounceCode(Report& report, int16_t code) {
  for (Section* section : report.AllSections()) {
    // Aggregates in the report header are left out, so no code restarts them.
    if (section->code == kReportHeader) continue;
    for (auto& item : section->items) {
      if (IsAggregate(item->kind) && item->resetCode == code) item->Restart();
    }
  }
}

std::string EvaluateText(Report& report, const Section& section, const Item& item) {
  switch (item.kind) {
    case ItemKind::kLine:
    case ItemKind::kRectangle:
    case ItemKind::kEllipse:
    case ItemKind::kBitmap: return {};
    case ItemKind::kText: return item.text;
    case ItemKind::kColumnValue: {
      if (!item.prepared) return {};
      const ColumnText shown =
          FormatColumnValue(item.columnType, item.columnDecimals,
                            section.header ? item.headerValue : item.footerValue, item.formatName);
      if (!shown.warning.empty()) Warn(report, shown.warning);
      return shown.text;
    }
    case ItemKind::kSum:
    case ItemKind::kAverage:
    case ItemKind::kMinimum:
    case ItemKind::kMaximum:
      return FormatNumber(ShownAggregate(item), item.columnDecimals, item.formatName);
    case ItemKind::kCount: return FormatNumber(item.accumulator, 0, item.formatName);
    case ItemKind::kPageNumber:
      // The counter is shifted by the first page number: with a first number of 5, a pageCounter
      // of 3 prints 7.
      return FormatNumber(report.pageCounter + report.firstPageNumber - 1, 0, item.formatName);
    case ItemKind::kDate: {
      const DateResult today = FormatDate(TodayStored(), item.formatName);
      // An item format that FormatDate rejects prints nothing and raises no warning, unlike a date
      // column.
      return today.ok ? today.value : std::string();
    }
    case ItemKind::kTime: {
      const std::tm now = Now();
      return FormatTime(now.tm_hour, now.tm_min, now.tm_sec, item.formatName);
    }
    case ItemKind::kApplicationText: return ApplicationText(report, item);
  }
  return {};
}

}  // namespace k8::reports
