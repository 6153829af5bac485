// Reading a date text back through a date format into a stored date.
//
// Only positions and the total length count: the format's literal characters are not compared
// with the date text, so "27.03.1993" reads through "DD/MM/YYYY".
#include <algorithm>
#include <string>

#include "date_parts.h"
#include "frame/companion.h"
#include "frame/dates.h"

namespace k8 {
namespace {

constexpr char kQuote = '^';
constexpr size_t kMaxMonthName = 20;
constexpr size_t kMonthNameWidth = 4;  // the width of the MMMM run the name stands in for

DateResult Unreadable(uint16_t reason) { return {false, {}, CompanionText(reason)}; }

// Lines the date text up with the format's quotes: a "^" is inserted into the text wherever the
// format has one, then the quoted stretches of both are blanked, so quoted text is skipped.
void NeutraliseQuotes(std::string* format, std::string* text) {
  for (size_t i = 0; i < format->size(); ++i) {
    if ((*format)[i] == kQuote) text->insert(std::min(i, text->size()), 1, kQuote);
  }
  bool quoted = false;
  for (size_t i = 0; i < format->size(); ++i) {
    bool isQuote = (*format)[i] == kQuote;
    if (isQuote) quoted = !quoted;
    if (isQuote || quoted) {
      (*format)[i] = ' ';
      if (i < text->size()) (*text)[i] = ' ';
    }
  }
}

struct Run {
  size_t position = std::string::npos;
  size_t length = 0;
};

Run FirstRun(const std::string& format, char symbol) {
  Run run;
  run.position = format.find(symbol);
  if (run.position == std::string::npos) return run;
  size_t end = run.position;
  while (end < format.size() && format[end] == symbol) ++end;
  run.length = end - run.position;
  return run;
}

// The characters of the text at a run's place (fewer when the text ends first).
std::string TextAt(const std::string& text, const Run& run) {
  if (run.position >= text.size()) return {};
  return text.substr(run.position, run.length);
}

std::string TwoDigits(int month) {
  return std::string(1, static_cast<char>('0' + month / 10)) + static_cast<char>('0' + month % 10);
}

// MMM: the first abbreviation, in month order, found anywhere in the text; it is blanked.
int FindMonthAbbreviation(std::string* text) {
  for (int month = 1; month <= 12; ++month) {
    std::string abbreviation =
        CompanionText(static_cast<uint16_t>(date_text::kMonthAbbreviationBase + month));
    if (abbreviation.empty()) continue;
    size_t at = text->find(abbreviation);
    if (at == std::string::npos) continue;
    text->replace(at, abbreviation.size(), abbreviation.size(), ' ');
    return month;
  }
  return 0;
}

// MMMM: the first full name, in month order, found in the text; it is replaced by four blanks
// so that the text lines up with the four format letters.
int FindMonthName(std::string* text) {
  for (int month = 1; month <= 12; ++month) {
    std::string name = UpperAscii(MonthName(month)).substr(0, kMaxMonthName);
    if (name.empty()) continue;
    size_t at = text->find(name);
    if (at == std::string::npos) continue;
    text->replace(at, name.size(), kMonthNameWidth, ' ');
    return month;
  }
  return 0;
}

}  // namespace

DateResult ReadDate(std::string_view dateText, std::string_view dateFormat, int pivot) {
  if (dateText.empty() || dateFormat.empty()) return Unreadable(date_text::kReadEmpty);
  std::string text = UpperAscii(dateText);
  std::string format = UpperAscii(dateFormat);
  NeutraliseQuotes(&format, &text);

  if (format.find('W') != std::string::npos) return Unreadable(date_text::kReadDayName);
  if (format.find('~') != std::string::npos) return Unreadable(date_text::kReadSuffix);

  const Run monthRun = FirstRun(format, 'M');
  if (monthRun.length == 1) return Unreadable(date_text::kReadSingleMonth);
  if (monthRun.length == 0 || monthRun.length > 4) return Unreadable(date_text::kReadNoMonth);
  std::string month;
  if (monthRun.length == 2) {
    month = TextAt(text, monthRun);
  } else if (monthRun.length == 3) {
    month = TwoDigits(FindMonthAbbreviation(&text));  // "00" when none is found
  } else {
    month = TwoDigits(FindMonthName(&text));
  }

  const Run dayRun = FirstRun(format, 'D');
  if (dayRun.length == 0) return Unreadable(date_text::kReadNoDay);
  if (dayRun.length == 1) return Unreadable(date_text::kReadSingleDay);
  const std::string day = TextAt(text, dayRun);

  const Run yearRun = FirstRun(format, 'Y');
  if (yearRun.length == 0 || yearRun.length == 1 || yearRun.length == 3) {
    return Unreadable(date_text::kReadYearLength);
  }
  std::string year = TextAt(text, yearRun);
  if (yearRun.length == 2) {
    if (!IsAllDigits(year)) return {false, {}, kInvalidYear};
    year.insert(0, DigitsValue(year) < pivot ? "20" : "19");
  }

  if (text.size() != format.size()) return Unreadable(date_text::kReadLengthDiffers);
  return {true, year + month + day, {}};
}

DateResult ReadAndCheckDate(std::string_view dateText, std::string_view dateFormat, int pivot) {
  DateResult read = ReadDate(dateText, dateFormat, pivot);
  if (!read.ok) return read;
  DateResult check = CheckStoredDate(read.value);
  if (!check.ok) return {false, {}, check.reason};
  return read;
}

}  // namespace k8
