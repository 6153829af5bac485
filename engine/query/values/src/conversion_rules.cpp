// The conversion rules between the seven column types, one function per source type.
#include <cmath>
#include <optional>

#include "frame/dates.h"
#include "frame/warnings.h"
#include "query/conversion.h"
#include "storage/number_text.h"
#include "query/table_failures.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

// Longest memo text, in characters, that FromMemo still tries to read as a number. The count is
// taken before trimming, so blanks count too: 250 characters are tried, 251 are refused.
constexpr size_t kMemoNumberLimit = 250;
// FromDate compares the session's format with this exactly, case included. On a match the stored
// text is already in the wanted form and FormatDate is not called.
constexpr const char* kStoredDateFormat = "YYYYMMDD";

// What a rule decides for one value.
struct Outcome {
  // The kind tells ConvertValue which other fields count. kDefault carries no text because the
  // rules leave the lookup of the target's default value to ConvertValue.
  enum Kind { kValue, kDefault, kRefused, kFailed } kind = kValue;
  std::string text;             // kValue
  // Not owned, so it must point to text that outlives the outcome; the rules pass string literals.
  // When it is null, ConvertValue takes the message from formatted instead.
  const char* message = nullptr;  // kRefused
  std::string formatted;        // kRefused with a message built at run time

  // The factories fill the aggregate by position, so a change in the order of the fields must be
  // repeated in each of them.
  static Outcome Value(std::string text) { return {kValue, std::move(text), nullptr, {}}; }
  static Outcome Default() { return {kDefault, {}, nullptr, {}}; }
  static Outcome Refused(const char* message) { return {kRefused, {}, message, {}}; }
  static Outcome RefusedText(std::string message) {
    return {kRefused, {}, nullptr, std::move(message)};
  }
  // The message has been added already (an internal failure).
  static Outcome Failed() { return {kFailed, {}, nullptr, {}}; }
};

// The setting's choice for a refused value: the default value when it says so.
Outcome OnSetting(int16_t setting, const char* message) {
  // Only 2 selects the default value; any other number, 3 included, refuses. Cutting to the width
  // exists only in FromCharacter, which reads its setting itself.
  return setting == 2 ? Outcome::Default() : Outcome::Refused(message);
}

// Codes stay raw int16_t values instead of being cast to the enum, so a code outside the known
// types matches nothing and falls through to the failure at the end of a rule.
bool IsType(int16_t code, ColumnType type) { return code == static_cast<int16_t>(type); }

// Targets that take a value as text. Only Character among them has a width to respect, so callers
// that check the length test for Character again.
bool IsTextTarget(int16_t code) {
  return IsType(code, ColumnType::kCharacter) || IsType(code, ColumnType::kMemo) ||
         IsType(code, ColumnType::kBinary);
}

// Holds references only, so it is valid just for the ConvertValue call that builds it.
struct Context {
  Session& session;
  const ConversionColumn& source;
  const ConversionColumn& target;
  const ConversionSettings& settings;
};

// Surrounding spaces are dropped before reading; nullopt means that the remaining text was not
// accepted as a number. Each caller decides whether that is refused outright or left to a setting.
std::optional<double> NumberOf(std::string_view text) {
  double value = 0.0;
  if (!ReadNumberText(TrimSpaces(text), &value)) return std::nullopt;
  return value;
}

// A negative width becomes 0 here. Cast directly to size_t it would turn into a huge number, and
// every text would seem to fit.
size_t Width(const ConversionColumn& column) {
  return column.width > 0 ? static_cast<size_t>(column.width) : 0;
}

// Character (and Memo) text into a Numeric column.
Outcome TextToNumeric(const Context& c, std::string_view value) {
  double number = 0.0;
  // Blank text counts as the number 0 and not as a conversion error, so conversionErrors is not
  // consulted for it.
  if (!TrimSpaces(value).empty()) {
    std::optional<double> read = NumberOf(value);
    if (!read) return OnSetting(c.settings.conversionErrors, "Data is not a valid numeric value.");
    number = *read;
  }
  std::string text = FormatFixed(number, c.target.width, c.target.decimals);
  // The number is formatted with the target's decimals first and measured afterwards, so added
  // decimals count towards the width. With a width of 3, a formatted text of 4 characters goes to
  // numericOverflows, although the value itself was readable.
  if (text.size() > Width(c.target)) {
    return OnSetting(c.settings.numericOverflows, "Data is too wide to fit in column.");
  }
  return Outcome::Value(std::move(text));
}

Outcome TextToDate(const Context& c, std::string_view value) {
  // The text is read by the session's date format and its pivot for two-digit years, so the same
  // text can give another date, or none, under other session settings.
  const DateResult date =
      ReadAndCheckDate(value, c.session.defaultDateFormat, c.session.twoDigitYearPivot);
  if (!date.ok) return OnSetting(c.settings.conversionErrors, "Cannot convert the data to date format.");
  return Outcome::Value(date.value);
}

Outcome TextToLogical(const Context& c, std::string_view value) {
  static constexpr std::string_view kLogicalLetters = "FNTYfnty";
  // Exactly one character is accepted and nothing is trimmed: "T" passes, while "True", "T " and
  // an empty text go to conversionErrors. The size test comes first because value[0] needs a
  // character. The letter is stored as given, so "y" stays "y".
  if (value.size() == 1 && kLogicalLetters.find(value[0]) != std::string_view::npos) {
    return Outcome::Value(std::string(value));
  }
  return OnSetting(c.settings.conversionErrors,
                   "Text data is not a valid character for a logical value.");
}

// A whole number (a source without decimals) as a date or a logical value.
Outcome NumberToDate(const Context& c, std::string_view value, const char* notNumber) {
  // The column's declared decimals decide, not the value: a column with 2 decimals is refused even
  // when it holds "5.00". The refusals here bypass the settings, so a conversionErrors of 2 does
  // not bring in the default value.
  if (c.source.decimals > 0) return Outcome::Refused("Cannot convert a decimal number to a date.");
  std::optional<double> number = NumberOf(value);
  if (!number) return Outcome::Refused(notNumber);
  const double rounded = std::round(*number);
  // The range is tested on the double, before the cast, because casting a double that int32_t
  // cannot hold is undefined. A number outside the range, such as -1, gives an empty date without
  // a message.
  const bool inRange = rounded >= 0 && rounded <= kLastDayNumber;
  return Outcome::Value(inRange ? StoredDateFromDayNumber(static_cast<int32_t>(rounded))
                                : std::string());
}

Outcome NumberToLogical(const Context& c, std::string_view value, const char* notNumber) {
  if (c.source.decimals > 0) {
    return Outcome::Refused("Cannot convert a decimal number to a logical value.");
  }
  std::optional<double> number = NumberOf(value);
  if (!number) return Outcome::Refused(notNumber);
  // Any whole number but 0 is true, negative ones included. Rounding takes halves away from zero,
  // so 0.4 would give "F" and 0.5 "T".
  return Outcome::Value(std::round(*number) != 0 ? "T" : "F");
}

Outcome FromCharacter(const Context& c, std::string_view value) {
  const int16_t target = c.target.type;
  if (IsType(target, ColumnType::kCharacter)) {
    if (value.size() <= Width(c.target)) return Outcome::Value(std::string(value));
    // The one place where characterOverflows is read. For "Johnson" and a width of 5, setting 2
    // gives the default value, 3 gives "Johns", and any other number refuses. Trailing blanks
    // count in the length, as nothing is trimmed.
    switch (c.settings.characterOverflows) {
      case 2:
        return Outcome::Default();
      case 3:
        return Outcome::Value(std::string(value.substr(0, Width(c.target))));
      default:
        return Outcome::Refused("Data is too wide to fit in column.");
    }
  }
  if (IsType(target, ColumnType::kNumeric)) return TextToNumeric(c, value);
  if (IsType(target, ColumnType::kDate)) return TextToDate(c, value);
  if (IsType(target, ColumnType::kMemo) || IsType(target, ColumnType::kBinary)) {
    return Outcome::Value(std::string(value));
  }
  if (IsType(target, ColumnType::kLogical)) return TextToLogical(c, value);
  // Convert has already refused an AutoKey target for this source, so only a target code that
  // matches no column type gets here.
  InternalFailure(c.session, failure::kConvertFromCharacter);
  return Outcome::Failed();
}

Outcome FromNumeric(const Context& c, std::string_view value) {
  const int16_t target = c.target.type;
  if (IsTextTarget(target)) {
    std::optional<double> number = NumberOf(value);
    if (!number) return Outcome::Refused("Invalid numeric value");
    // The text keeps the source's decimals, and the target's width plays no part in the
    // formatting; it is checked below, for Character only.
    std::string text = FormatFixed(*number, 0, c.source.decimals);
    if (IsType(target, ColumnType::kCharacter) && text.size() > Width(c.target)) {
      // A number too long for a Character column follows numericOverflows, not characterOverflows,
      // so its digits are never cut off to make it fit.
      return OnSetting(c.settings.numericOverflows, "Value is too wide to fit in column.");
    }
    return Outcome::Value(std::move(text));
  }
  if (IsType(target, ColumnType::kNumeric)) {
    // Between Numeric columns the trimmed text is taken over as written. It is not parsed or
    // formatted again, so only its length can stop it.
    std::string_view text = TrimSpaces(value);
    if (text.size() > Width(c.target)) {
      return OnSetting(c.settings.numericOverflows, "Data is too wide to fit in column.");
    }
    return Outcome::Value(std::string(text));
  }
  if (IsType(target, ColumnType::kDate)) return NumberToDate(c, value, "Invalid numeric value.");
  if (IsType(target, ColumnType::kLogical)) return NumberToLogical(c, value, "Invalid numeric value");
  AddMessage(c.session, "Invalid column type.");
  return Outcome::Failed();
}

Outcome FromDate(const Context& c, std::string_view value) {
  const int16_t target = c.target.type;
  if (IsTextTarget(target)) {
    // An empty date becomes an empty text before FormatDate could see it, so it cannot raise a
    // conversion error.
    if (value.empty()) return Outcome::Value(std::string());
    std::string text(value);
    const std::string& format = c.session.defaultDateFormat;
    if (format != kStoredDateFormat) {
      const DateResult formatted = FormatDate(value, format);
      if (!formatted.ok) {
        if (c.settings.conversionErrors == 2) return Outcome::Default();
        // The message names the session's format and so has to be built at run time. OnSetting
        // takes only a fixed message, which is why the setting is tested by hand above.
        return Outcome::RefusedText("Error converting date to default format " + format + ".");
      }
      text = formatted.value;
    }
    // The length that counts is that of the formatted date, not of the stored one. If the
    // session's format yields 10 characters, a column of width 8 overflows, although the stored
    // form has 8.
    if (IsType(target, ColumnType::kCharacter) && text.size() > Width(c.target)) {
      return OnSetting(c.settings.numericOverflows, "Converted date is too wide to fit in column.");
    }
    return Outcome::Value(std::move(text));
  }
  if (IsType(target, ColumnType::kNumeric)) {
    if (c.target.decimals > 0) return Outcome::Refused("Cannot convert a date to a decimal number.");
    // An empty date is written as day number 0, while a filled one gives its day number. Target
    // decimals were refused above, so the number is formatted with none.
    const int32_t dayNumber = value.empty() ? 0 : DayNumber(value);
    std::string text = FormatFixed(dayNumber, c.target.width, 0);
    if (text.size() > Width(c.target)) {
      return OnSetting(c.settings.numericOverflows,
                       "Converted Julian value is too large to fit in column.");
    }
    return Outcome::Value(std::move(text));
  }
  if (IsType(target, ColumnType::kDate)) return Outcome::Value(std::string(value));
  if (IsType(target, ColumnType::kLogical)) {
    return Outcome::Refused("Converting a date value to a logical value is not allowed.");
  }
  InternalFailure(c.session, failure::kConvertFromDate);
  return Outcome::Failed();
}

// Follows the pattern of FromNumeric, but formats with no decimals whatever the source column
// declares, and has messages of its own.
Outcome FromAutoKey(const Context& c, std::string_view value) {
  const int16_t target = c.target.type;
  if (IsTextTarget(target)) {
    std::optional<double> number = NumberOf(value);
    if (!number) return Outcome::Refused("Invalid numeric value for AutoKey");
    std::string text = FormatFixed(*number, 0, 0);
    if (IsType(target, ColumnType::kCharacter) && text.size() > Width(c.target)) {
      return OnSetting(c.settings.numericOverflows, "AutoKey value is too wide to fit in column.");
    }
    return Outcome::Value(std::move(text));
  }
  if (IsType(target, ColumnType::kNumeric)) {
    std::string_view text = TrimSpaces(value);
    if (text.size() > Width(c.target)) {
      return OnSetting(c.settings.numericOverflows, "AutoKey data is too wide to fit in column.");
    }
    return Outcome::Value(std::string(text));
  }
  if (IsType(target, ColumnType::kDate)) return NumberToDate(c, value, "Invalid numeric value.");
  if (IsType(target, ColumnType::kLogical)) return NumberToLogical(c, value, "Invalid numeric value");
  // The only rule that fills an AutoKey column. The key is copied unchanged, so rows keep the keys
  // they had.
  if (IsType(target, ColumnType::kAutoKey)) return Outcome::Value(std::string(value));
  InternalFailure(c.session, failure::kConvertFromAutoKey);
  return Outcome::Failed();
}

Outcome FromMemo(const Context& c, std::string_view value) {
  const int16_t target = c.target.type;
  if (IsTextTarget(target)) return Outcome::Value(std::string(value));
  if (IsType(target, ColumnType::kNumeric)) {
    // Applies to Numeric targets only and ignores the settings: an overlong memo is refused even
    // when conversionErrors asks for the default value. Shorter text follows the Character rules,
    // so a blank memo becomes 0.
    if (value.size() > kMemoNumberLimit) {
      return Outcome::Refused("Memo data is too long to convert to a numeric value.");
    }
    return TextToNumeric(c, value);
  }
  if (IsType(target, ColumnType::kDate)) return TextToDate(c, value);
  if (IsType(target, ColumnType::kLogical)) return TextToLogical(c, value);
  InternalFailure(c.session, failure::kConvertFromMemo);
  return Outcome::Failed();
}

Outcome FromLogical(const Context& c, std::string_view value) {
  const int16_t target = c.target.type;
  // The stored letter is copied as it is, without being turned into one fixed form for true or
  // false.
  if (IsTextTarget(target) || IsType(target, ColumnType::kLogical)) {
    return Outcome::Value(std::string(value));
  }
  if (IsType(target, ColumnType::kNumeric)) {
    return Outcome::Refused("Converting a logical value to a numeric value is not allowed.");
  }
  if (IsType(target, ColumnType::kDate)) {
    return Outcome::Refused("Converting a logical value to a date value is not allowed.");
  }
  InternalFailure(c.session, failure::kConvertFromLogical);
  return Outcome::Failed();
}

bool HasUnprintable(std::string_view data) {
  for (char c : data) {
    // Where char is signed, bytes from 128 up are negative and would count as less than 32 without
    // the cast. Tabs and line ends do count as unprintable; byte 127 does not.
    if (static_cast<unsigned char>(c) < 32) return true;
  }
  return false;
}

// Every refusal here is final: no setting is read, so neither the default value nor cutting to the
// width can replace data that does not convert.
Outcome FromBinary(const Context& c, std::string_view value) {
  static constexpr const char* kUnprintable =
      "The data in the binary field contains non-printable characters (i.e. byte values less "
      "than 32) and cannot be converted to a character or memo field.";
  const int16_t target = c.target.type;
  if (IsType(target, ColumnType::kCharacter)) {
    // Length is tested before content, so data that is both too long and unprintable is reported
    // as too long.
    if (value.size() > Width(c.target)) {
      return Outcome::Refused(
          "The data in the binary field is too long too fit in the character field.");
    }
    if (HasUnprintable(value)) return Outcome::Refused(kUnprintable);
    return Outcome::Value(std::string(value));
  }
  if (IsType(target, ColumnType::kMemo)) {
    if (HasUnprintable(value)) return Outcome::Refused(kUnprintable);
    return Outcome::Value(std::string(value));
  }
  if (IsType(target, ColumnType::kNumeric)) {
    return Outcome::Refused("Converting a binary value to a numeric value is not allowed.");
  }
  if (IsType(target, ColumnType::kDate)) {
    return Outcome::Refused("Converting a binary value to a date value is not allowed.");
  }
  if (IsType(target, ColumnType::kLogical)) {
    return Outcome::Refused("Converting a binary value to a logical value is not allowed.");
  }
  if (IsType(target, ColumnType::kBinary)) return Outcome::Value(std::string(value));
  InternalFailure(c.session, failure::kConvertFromBinary);
  return Outcome::Failed();
}

Outcome Convert(const Context& c, std::string_view value) {
  const int16_t source = c.source.type;
  // Refusing this here spares each source rule a case for AutoKey targets. A source code outside
  // the known types is let through on purpose, so that it reaches the default branch below and is
  // reported as an internal failure, not as a refused restructure.
  if (IsType(c.target.type, ColumnType::kAutoKey) && catalog::IsColumnTypeCode(source) &&
      !IsType(source, ColumnType::kAutoKey)) {
    return Outcome::Refused("Restructure of existing data to an AutoKey is not allowed.");
  }
  switch (source) {
    case static_cast<int16_t>(ColumnType::kCharacter):
      return FromCharacter(c, value);
    case static_cast<int16_t>(ColumnType::kNumeric):
      return FromNumeric(c, value);
    case static_cast<int16_t>(ColumnType::kDate):
      return FromDate(c, value);
    case static_cast<int16_t>(ColumnType::kAutoKey):
      return FromAutoKey(c, value);
    case static_cast<int16_t>(ColumnType::kMemo):
      return FromMemo(c, value);
    case static_cast<int16_t>(ColumnType::kLogical):
      return FromLogical(c, value);
    case static_cast<int16_t>(ColumnType::kBinary):
      return FromBinary(c, value);
    default:
      InternalFailure(c.session, failure::kConvertFromUnknownType);
      return Outcome::Failed();
  }
}

}  // namespace

// The name and default value are kept as views, so the shape must not be used after the column is
// gone.
ConversionColumn ConversionColumnOf(const catalog::Column& column) {
  ConversionColumn shape;
  shape.type = column.TypeCode();
  shape.width = column.DisplayWidth();
  shape.decimals = column.Decimals();
  shape.name = column.Name();
  shape.defaultValue = column.DefaultValue();
  return shape;
}

ConversionSettings ConversionSettingsOf(const catalog::TableDefinition& table) {
  ConversionSettings settings;
  settings.characterOverflows = table.characterOverflows;
  settings.numericOverflows = table.numericOverflows;
  settings.conversionErrors = table.conversionErrors;
  return settings;
}

// The result is written only when true is returned; on failure it keeps what it held before.
bool ConvertValue(Session& session, const ConversionColumn& source,
                  const ConversionColumn& target, const ConversionSettings& settings,
                  std::string_view value, std::string* result) {
  const Context context{session, source, target, settings};
  Outcome outcome = Convert(context, value);
  switch (outcome.kind) {
    case Outcome::kValue:
      *result = std::move(outcome.text);
      return true;
    // The default value is stored as defined. It does not pass through the rules again, so neither
    // its width nor its form is checked here.
    case Outcome::kDefault:
      *result = std::string(target.defaultValue);
      return true;
    case Outcome::kRefused:
      // Two messages are added, the rule's reason first and then the value with the target
      // column's name.
      AddMessage(session, outcome.message != nullptr ? std::string(outcome.message)
                                                     : outcome.formatted);
      AddMessage(session, "Error converting data " + InQuotes(value) + " in column " +
                              InQuotes(target.name) + ".");
      return false;
    // The rule has added its own message already, so none is added here, not even the one naming
    // the column.
    case Outcome::kFailed:
      return false;
  }
  return false;
}

bool ConvertValue(Session& session, const catalog::Column& source, const catalog::Column& target,
                  std::string_view value, std::string* result) {
  // The temporaries built here live until the call returns, which is as long as the context refers
  // to them. They are built anew for each value; a caller with many rows can prepare them once and
  // use the other overload.
  return ConvertValue(session, ConversionColumnOf(source), ConversionColumnOf(target),
                      ConversionSettingsOf(target.Table()), value, result);
}

}  // namespace k8::query
