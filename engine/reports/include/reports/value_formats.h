// How values become the texts a report prints: format names for numbers, character, date and
// logical columns, and time formats. Format names compare without regard to letter case.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace k8::reports {

// Column type codes as the engine's column calls answer them.
namespace type_code {
constexpr int kCharacter = 1;
constexpr int kNumeric = 2;
constexpr int kDate = 3;
constexpr int kAutoKey = 4;
constexpr int kMemo = 5;
constexpr int kLogical = 6;
}  // namespace type_code

// Format names, and the texts of group keys, compare without regard to letter case.
bool SameName(std::string_view a, std::string_view b);

// Numbers (Numeric and AutoKey columns, aggregates, page numbers): "0 (General)", "$###0",
// "#,##0", "$#,##0", "$#,##0.00"; any other name gives an empty text. A negative value gets
// "-" in front of the whole text.
std::string FormatNumber(double value, int decimals, std::string_view formatName);

// A column's value text as a number: blanks around it are ignored; nullopt when the rest is not
// a number (an empty text is not one either).
std::optional<double> ReadNumber(std::string_view text);

// Character and Memo columns: "Asis", "Upper case", "Lower case".
std::string FormatCharacter(std::string_view value, std::string_view formatName);

// Logical columns: "True / False", "T / F", "Yes / No", "Y / N", "On / Off", "1 / 0"; any other
// name gives the value as stored. "T" and "Y" (either case) count as true.
std::string FormatLogical(std::string_view value, std::string_view formatName);

// "hh:mm", "hh:mm:ss", "hh:mm am|pm", "hh:mm:ss am|pm"; any other format gives an empty text.
std::string FormatTime(int hour, int minute, int second, std::string_view format);

// The outcome of formatting one column value: the text, or the warning to give (then nothing is
// printed).
struct ColumnText {
  std::string text;
  std::string warning;
};
// A value of a column of the given type code, by the item's format name.
ColumnText FormatColumnValue(int typeCode, int decimals, std::string_view value,
                             std::string_view formatName);

}  // namespace k8::reports
