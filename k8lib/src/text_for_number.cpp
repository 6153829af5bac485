// Ordinal 197: the text for a number (date reasons, month and day names, list failures).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "K8LIB200.h"

namespace {

// 256 - 1 = 255, which is also the largest count the single length byte can hold.
constexpr size_t kMaxTextLength = K8LIB_TEXT_AREA_SIZE - 1;

// The view refers to a string literal, which lives as long as the program, so entries own nothing.
struct NumberedText {
  uint16_t number;
  std::string_view text;
};

// Searched from the top by number, so the order of rows is free, but a repeated number would hide
// the later row. Gaps such as 19, 20 and 40 get the general text. Callers know these numbers from
// the header, so a row must keep its number.
constexpr NumberedText kTexts[] = {
    // Why a stored date "YYYYMMDD" is not valid.
    {1, "Date must be 8 characters long (YYYYMMDD)."},
    {2, "Year must be a number other than 0."},
    {3, "Month must be a number."},
    {4, "Month must be from 1 to 12."},
    {5, "Day must be a number."},
    {6, "Day must be from 1 to 31."},
    {7, "April, June, September and November have only 30 days."},
    {8, "February has only 29 days in a leap year."},
    {9, "February has only 28 days except in a leap year."},
    // Why a date text cannot be read through a date format.
    {10, "The date or the date format string is empty."},
    {11, "Day names (W) cannot be read from a date."},
    {12, "Day suffixes (~) cannot be read from a date."},
    {13, "A single month symbol (M) cannot be read - use MM, MMM or MMMM."},
    {14, "The date format string needs 2, 3 or 4 month symbols (M)."},
    {15, "The date format string has no day symbols (D)."},
    {16, "A single day symbol (D) cannot be read - use DD."},
    {17, "The date format string needs 2 or 4 year symbols (Y)."},
    {18, "The date does not have the length of the date format string."},
    // Month names.
    {21, "January"},
    {22, "February"},
    {23, "March"},
    {24, "April"},
    {25, "May"},
    {26, "June"},
    {27, "July"},
    {28, "August"},
    {29, "September"},
    {30, "October"},
    {31, "November"},
    {32, "December"},
    // Day names, Sunday first.
    {33, "Sunday"},
    {34, "Monday"},
    {35, "Tuesday"},
    {36, "Wednesday"},
    {37, "Thursday"},
    {38, "Friday"},
    {39, "Saturday"},
    // Month abbreviations, in capitals because input is compared upper-cased.
    {41, "JAN"},
    {42, "FEB"},
    {43, "MAR"},
    {44, "APR"},
    {45, "MAY"},
    {46, "JUN"},
    {47, "JUL"},
    {48, "AUG"},
    {49, "SEP"},
    {50, "OCT"},
    {51, "NOV"},
    {52, "DEC"},
    // Failures of internal linked lists; the caller shows them and ends the task.
    {55, "Internal list error - the list is damaged or out of memory."},
    {68, "Report item list error - the number of elements per block is 0."},
    {69, "Report item list error - the element size is 0."},
    {70, "Report item list error - out of memory, or more than 100 blocks."},
    {71, "Report item list error - the list is damaged."},
    {72, "Report item list error - the block table is empty."},
    {73, "Report item list error - the element size is above 63999 bytes."},
    {74, "Report item list error - an element address is outside the list."},
};

// Writes the length byte and then the characters, so "May" fills four bytes: 3, 'M', 'a', 'y'. A
// text of 300 characters would be cut to 255, filling the 256-byte area exactly. Bytes after the
// text keep their old content, so readers must go by the length.
void WriteLengthPrefixed(std::string_view text, unsigned char* result) {
  size_t length = std::min(text.size(), kMaxTextLength);
  result[0] = static_cast<unsigned char>(length);
  std::memcpy(result + 1, text.data(), length);
}

}  // namespace

// Looks the number up in kTexts and copies the text into the caller's area, which must have room
// for K8LIB_TEXT_AREA_SIZE bytes; its size can't be checked here.
extern "C" K8LIB_API void K8_TEXTFORNUMBER(uint16_t number, unsigned char* result) {
  if (!result) return;
  auto known = std::find_if(std::begin(kTexts), std::end(kTexts),
                            [number](const NumberedText& entry) { return entry.number == number; });
  if (known != std::end(kTexts)) {
    WriteLengthPrefixed(known->text, result);
    return;
  }
  // The joined string is a temporary that lives until the call returns, long enough for the copy.
  // Number 40 gives "No message text for number 40." with a length byte of 30; even 65535 needs
  // only 33.
  WriteLengthPrefixed("No message text for number " + std::to_string(number) + ".", result);
}
