// Date format strings: checking them and writing stored dates through them.
#include <algorithm>
#include <string>

#include "date_parts.h"
#include "frame/dates.h"

namespace k8 {
namespace {

constexpr char kQuote = '^';
constexpr char kSuffixMark = '~';
constexpr char kBlankPrefix = '_';
constexpr std::string_view kSymbols = "DMYW";

// The format with every quoted character blanked and letters upper-cased; false when a quote is
// left open.
bool BlankQuotesUpper(std::string_view format, std::string* work) {
  work->assign(format);
  bool quoted = false;
  for (char& c : *work) {
    if (c == kQuote) {
      quoted = !quoted;
    } else if (quoted) {
      c = ' ';
    } else {
      c = UpperAscii(c);
    }
  }
  return !quoted;
}

// Length of the first run of `symbol` in an upper-cased format, and whether every occurrence of
// the symbol belongs to it.
struct SymbolRun {
  size_t length = 0;
  bool contiguous = true;
};

SymbolRun FindRun(std::string_view upper, char symbol) {
  SymbolRun run;
  size_t first = upper.find(symbol);
  if (first == std::string_view::npos) return run;
  size_t end = first;
  while (end < upper.size() && upper[end] == symbol) ++end;
  run.length = end - first;
  run.contiguous = upper.find(symbol, end) == std::string_view::npos;
  return run;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A number right-aligned in a field: "_" before the run gives width 2 with blanks, a run of two
// gives width 2 with zeros, any other run its length with blanks. Wider numbers are written whole.
std::string NumberField(int value, size_t runLength, bool blankPrefix) {
  std::string digits = std::to_string(value);
  size_t width = blankPrefix ? 2 : runLength;
  char pad = (!blankPrefix && runLength == 2) ? '0' : ' ';
  if (digits.size() < width) digits.insert(0, width - digits.size(), pad);
  return digits;
}

// A month or day name shaped by the letters of its run. Three letters: the name's first three
// characters, each upper-cased where the run's letter is a capital. Four: the full name, its first
// letter upper-cased when the run's first letter is a capital, all of it when the second is.
std::string ShapedName(const std::string& name, std::string_view letters, char capital) {
  if (letters.size() == 3) {
    std::string shaped = name.substr(0, 3);
    for (size_t k = 0; k < shaped.size(); ++k) {
      if (letters[k] == capital) shaped[k] = UpperAscii(shaped[k]);
    }
    return shaped;
  }
  std::string shaped = name;
  if (!shaped.empty() && letters[0] == capital) shaped[0] = UpperAscii(shaped[0]);
  if (letters[1] == capital) shaped = UpperAscii(shaped);
  return shaped;
}

const char* OrdinalSuffix(int day) {
  switch (day) {
    case 1: case 21: case 31: return "st";
    case 2: case 22: return "nd";
    case 3: case 23: return "rd";
    default: return "th";
  }
}

}  // namespace

DateResult CheckDateFormat(std::string_view format) {
  std::string upper;
  if (!BlankQuotesUpper(format, &upper)) {
    return {false, {}, "Unbalanced quote symbols (^) in date format string " + Quoted(format) + "."};
  }
  if (upper.find_first_of(kSymbols) == std::string::npos) {
    return {false, {},
            "Date format string " + Quoted(format) + " does not contain any date format symbols."};
  }
  for (char symbol : kSymbols) {
    if (!FindRun(upper, symbol).contiguous) {
      std::string letters = Quoted(std::string(1, symbol)) + ", " +
                            Quoted(std::string(1, static_cast<char>(symbol + ('a' - 'A'))));
      return {false, {},
              "Date format string " + Quoted(format) + " must have contiguous " + letters +
                  " symbols."};
    }
  }
  // Only the capital pairs as written count; "dm" is accepted.
  bool adjacent = format.find("DM") != std::string_view::npos ||
                  format.find("MD") != std::string_view::npos;
  if (adjacent && FindRun(upper, 'D').length == 1 && FindRun(upper, 'M').length == 1) {
    return {false, {},
            "Date format string " + Quoted(format) +
                " may produce ambiguous dates (e.g. does 111 = 1 11 or 11 1). Use multiple \"D\" "
                "or \"M\" symbols or some delimiting text between the symbols."};
  }
  return {true, {}, {}};
}

DateResult FormatDate(std::string_view storedDate, std::string_view format) {
  DateResult check = CheckStoredDate(storedDate);
  if (!check.ok) return {false, {}, check.reason};
  const int month = DigitsValue(storedDate.substr(4, 2));
  const int day = DigitsValue(storedDate.substr(6, 2));
  const std::string yearDigits(storedDate.substr(0, 4));

  std::string out;
  bool symbolDone[4] = {false, false, false, false};  // in the order of kSymbols
  bool dayWritten = false;
  size_t suffixPlace = std::string::npos;

  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const size_t symbol = kSymbols.find(UpperAscii(c));
    if (symbol != std::string_view::npos && !symbolDone[symbol]) {
      symbolDone[symbol] = true;
      size_t end = i;
      while (end < format.size() && UpperAscii(format[end]) == kSymbols[symbol]) ++end;
      const std::string_view run = format.substr(i, end - i);
      const bool blankPrefix = i > 0 && format[i - 1] == kBlankPrefix;
      switch (kSymbols[symbol]) {
        case 'D':
          out += NumberField(day, run.size(), blankPrefix);
          dayWritten = true;
          break;
        case 'M':
          if (run.size() <= 2) {
            out += NumberField(month, run.size(), blankPrefix);
          } else {
            out += ShapedName(MonthName(month), run.substr(0, std::min<size_t>(run.size(), 4)), 'M');
          }
          break;
        case 'W': {
          // A run shorter than three is read as three, its last letter repeated.
          std::string letters(run.substr(0, std::min<size_t>(run.size(), 4)));
          while (letters.size() < 3) letters += letters.back();
          out += ShapedName(DayName(storedDate), letters, 'W');
          break;
        }
        case 'Y': {
          size_t digits = std::min<size_t>(run.size(), 4);
          out += yearDigits.substr(4 - digits);
          break;
        }
      }
      i = end;
    } else if (c == kQuote) {
      size_t close = format.find(kQuote, i + 1);
      if (close == std::string_view::npos) close = format.size();
      out.append(format.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == kSuffixMark) {
      suffixPlace = out.size();
      ++i;
    } else if (c == kBlankPrefix) {
      ++i;  // only ever a prefix; never copied
    } else {
      out += c;
      ++i;
    }
  }
  if (dayWritten && suffixPlace != std::string::npos) {
    out.insert(std::min(suffixPlace, out.size()), OrdinalSuffix(day));
  }
  if (out.size() > kMaxDateText) out.resize(kMaxDateText);
  return {true, out, {}};
}

}  // namespace k8
