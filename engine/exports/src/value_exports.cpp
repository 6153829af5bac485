// Column value exports: the getters and putters of the current row, the text lengths, the
// default values and the row buffer calls. Each checks its handles, finds the column, calls the
// table layer and, on failure, adds its summary and reports.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/names.h"
#include "instance_frame.h"
#include "query/real48.h"
#include "query/value_access.h"

using namespace k8;
using query::ColumnBinding;
using query::TableInstance;

namespace {

// A call on one column named by the caller: the work receives its binding.
template <typename Work>
int16_t ByName(const char* routine, const char* summary, K8USER user, K8TABLE table,
               const char* column, Work work) {
  // The routine name serves the handle check and the summary goes to Run; they are separate
  // parameters because the length getters use different texts for the two.
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  return Run(*session, summary, [&] {
    ColumnBinding* binding = query::BindingForValue(*session, *instance, catalog::ArgFrom(column));
    // A column that is not found ends the call as a failure before the work runs, so the work can
    // take its binding by reference without testing it.
    return binding != nullptr && work(*session, *binding);
  }) ? 1 : 0;
}

// The twin of ByName for callers that give a column's position. The position is passed on
// unchanged, so its range is BindingForPosition's concern, and a null binding again counts as
// failure.
template <typename Work>
int16_t ByPosition(const char* routine, const char* summary, K8USER user, K8TABLE table,
                   int16_t position, Work work) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  return Run(*session, summary, [&] {
    ColumnBinding* binding = query::BindingForPosition(*session, *instance, position);
    return binding != nullptr && work(*session, *binding);
  }) ? 1 : 0;
}

// For calls on the whole row buffer: no column is looked up, and the routine name doubles as the
// summary.
template <typename Work>
int16_t OnInstance(const char* routine, K8USER user, K8TABLE table, Work work) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  // The work's result becomes the 1 or 0 of the C interface; session and instance are captured by
  // reference, which holds because Run is finished before this function returns.
  return Run(*session, routine, [&] { return work(*session, *instance); }) ? 1 : 0;
}

// Copies a text into a caller's buffer (the caller sizes it from the text length).
void CopyOut(char* buffer, const std::string& text) {
  // A null buffer is passed over, and the getter still succeeds. Otherwise the text and its
  // terminating zero are written, so 10 characters need 11 bytes.
  if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// The text getters.
bool ReadTextInto(Session& session, const ColumnBinding& binding, char* buffer) {
  std::string scratch;
  std::string_view text;
  if (!query::ReadValueView(session, binding, &scratch, &text)) return false;
  if (buffer) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
  }
  return true;
}

// Follows the same pattern as ReadTextInto: the caller's variable is written only after a
// successful read, and a null pointer just drops the value.
bool ReadLengthInto(Session& session, const ColumnBinding& binding, uint16_t* length) {
  uint16_t value = 0;
  if (!query::ReadTextLength(session, binding, &value)) return false;
  if (length) *length = value;
  return true;
}

// These two are the summaries of the length getters. They differ from the routine names
// DB_GETTEXTLENGTH and DB_GETTEXTLENGTH_POS, which go to the handle check, so they are not
// interchangeable with them.
constexpr const char* kGetLength = "DB_GetLength";
constexpr const char* kGetLengthPos = "DB_GetLength_Pos";

}  // namespace

extern "C" {

int16_t DB_GETTEXT(K8USER user, K8TABLE table, const char* column, char* buffer) {
  return ByName(routine::DB_GETTEXT, routine::DB_GETTEXT, user, table, column,
                [&](Session& s, ColumnBinding& b) { return ReadTextInto(s, b, buffer); });
}

int16_t DB_GETTEXT_POS(K8USER user, K8TABLE table, int16_t position, char* buffer) {
  return ByPosition(routine::DB_GETTEXT_POS, routine::DB_GETTEXT_POS, user, table, position,
                    [&](Session& s, ColumnBinding& b) { return ReadTextInto(s, b, buffer); });
}

int16_t DB_GETDEFAULT_POS(K8USER user, K8TABLE table, int16_t position, char* buffer) {
  return ByPosition(routine::DB_GETDEFAULT_POS, routine::DB_GETDEFAULT_POS, user, table,
                    position, [&](Session&, ColumnBinding& b) {
                      // The text comes from the column's definition and not from the current row,
                      // so nothing is read through the session and the work cannot answer false
                      // once the column is found.
                      CopyOut(buffer, b.column->DefaultValue());
                      return true;
                    });
}

int16_t DB_GETTEXTLENGTH(K8USER user, K8TABLE table, const char* column, uint16_t* length) {
  return ByName(routine::DB_GETTEXTLENGTH, kGetLength, user, table, column,
                [&](Session& s, ColumnBinding& b) { return ReadLengthInto(s, b, length); });
}

int16_t DB_GETTEXTLENGTH_POS(K8USER user, K8TABLE table, int16_t position, uint16_t* length) {
  return ByPosition(routine::DB_GETTEXTLENGTH_POS, kGetLengthPos, user, table, position,
                    [&](Session& s, ColumnBinding& b) { return ReadLengthInto(s, b, length); });
}

int16_t DB_GETINT(K8USER user, K8TABLE table, const char* column, int32_t* value) {
  return ByName(routine::DB_GETINT, routine::DB_GETINT, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  // Read into a local first, so the caller's value changes only on success.
                  int32_t number = 0;
                  if (!query::ReadLong(s, b, &number)) return false;
                  if (value) *value = number;
                  return true;
                });
}

int16_t DB_GETREAL(K8USER user, K8TABLE table, const char* column, K8Real* value) {
  return ByName(routine::DB_GETREAL, routine::DB_GETREAL, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  double number = 0.0;
                  if (!query::ReadReal(s, b, &number)) return false;
                  // The table layer works in double while the caller receives a K8Real, so the
                  // number is converted on the way out. FromDouble returns an empty optional for a
                  // number it cannot convert.
                  const std::optional<query::Real48> real = query::Real48::FromDouble(number);
                  if (!real) {
                    // The read itself succeeded, so the message for this failure has to be added
                    // here; returning false then sends it down the same path as a failed read.
                    AddMessage(s, "Invalid numeric value.");
                    return false;
                  }
                  if (value) *value = real->ToAbi();
                  return true;
                });
}

int16_t DB_GETDATE(K8USER user, K8TABLE table, const char* column, char* buffer) {
  return ByName(routine::DB_GETDATE, routine::DB_GETDATE, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  std::string text;
                  // The null stands in the place of a format: this getter gives none, while
                  // DB_GETFORMATTEDDATE passes one there.
                  if (!query::ReadDate(s, b, nullptr, &text)) return false;
                  CopyOut(buffer, text);
                  return true;
                });
}

int16_t DB_GETFORMATTEDDATE(K8USER user, K8TABLE table, const char* column, const char* format,
                            char* buffer) {
  return ByName(routine::DB_GETFORMATTEDDATE, routine::DB_GETFORMATTEDDATE, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  // A null format becomes an empty one but is still passed by address, so ReadDate
                  // sees a given, empty format and not the null that DB_GETDATE passes. The string
                  // is a named local because its address must stay valid during the call.
                  const std::string given = format ? format : "";
                  std::string text;
                  if (!query::ReadDate(s, b, &given, &text)) return false;
                  CopyOut(buffer, text);
                  return true;
                });
}

int16_t DB_GETLOGICAL(K8USER user, K8TABLE table, const char* column, uint8_t* value) {
  return ByName(routine::DB_GETLOGICAL, routine::DB_GETLOGICAL, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  bool logical = false;
                  if (!query::ReadLogical(s, b, &logical)) return false;
                  // The caller's byte is exactly 1 or 0, whatever byte it held before.
                  if (value) *value = logical ? 1 : 0;
                  return true;
                });
}

int16_t DB_GETBINARY(K8USER user, K8TABLE table, const char* column, void* buffer) {
  return ByName(routine::DB_GETBINARY, routine::DB_GETBINARY, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  std::vector<uint8_t> data;
                  if (!query::ReadBinary(s, b, &data)) return false;
                  // The test for empty matters because data() may be null for an empty vector, and
                  // memcpy must not be given a null pointer even for 0 bytes. No terminating zero
                  // or length is written, so the caller needs DB_GETBINARYLENGTH to know how many
                  // bytes arrived.
                  if (buffer && !data.empty()) std::memcpy(buffer, data.data(), data.size());
                  return true;
                });
}

// Returns the length itself as 32 bits, which the 1 or 0 of ByName could not carry; that is why
// the handle check, the lookup and the failure path are written out here.
int32_t DB_GETBINARYLENGTH(K8USER user, K8TABLE table, const char* column) {
  constexpr int32_t kFailed = -1;
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_GETBINARYLENGTH, user, table, &session);
  // A handle that fails its check gives 0, as for every export; other failures -1.
  if (!instance) return 0;
  int32_t length = kFailed;
  bool ok = false;
  try {
    ColumnBinding* binding = query::BindingForValue(*session, *instance, catalog::ArgFrom(column));
    // The lookup is tested first, so ReadBinaryLength never runs on a null binding.
    ok = binding != nullptr && query::ReadBinaryLength(*session, *binding, &length);
  } catch (...) {
    // ok is still false here, because an exception leaves the assignment undone, so the failure
    // branch below reports this message.
    AddMessage(*session, "Out of memory.");
  }
  // Reported without a summary.
  if (!ok) {
    Report(*session);
    // Returns the constant and not length, which the failed read may have changed. A binary value
    // of 0 bytes gives 0, the same answer as a failed handle check.
    return kFailed;
  }
  return length;
}

// A null text is stored through the same call as an empty one; this layer keeps no difference
// between them.
int16_t DB_PUTTEXT(K8USER user, K8TABLE table, const char* column, const char* text) {
  return ByName(routine::DB_PUTTEXT, routine::DB_PUTTEXT, user, table, column,
                [&](Session& s, ColumnBinding& b) { return query::PutText(s, b, text ? text : ""); });
}

int16_t DB_PUTDATE(K8USER user, K8TABLE table, const char* column, const char* date) {
  // As in DB_PUTTEXT, a null date is passed on as an empty text, and PutDate decides what that
  // means.
  return ByName(routine::DB_PUTDATE, routine::DB_PUTDATE, user, table, column,
                [&](Session& s, ColumnBinding& b) { return query::PutDate(s, b, date ? date : ""); });
}

int16_t DB_PUTLOGICAL(K8USER user, K8TABLE table, const char* column, int16_t value) {
  // The number goes on as the caller gave it, without being reduced to 1 or 0 as DB_GETLOGICAL
  // does on the way out.
  return ByName(routine::DB_PUTLOGICAL, routine::DB_PUTLOGICAL, user, table, column,
                [&](Session& s, ColumnBinding& b) { return query::PutLogical(s, b, value); });
}

int16_t DB_PUTREAL(K8USER user, K8TABLE table, const char* column, K8Real value) {
  return ByName(routine::DB_PUTREAL, routine::DB_PUTREAL, user, table, column,
                [&](Session& s, ColumnBinding& b) {
                  return query::PutReal(s, b, query::Real48::FromAbi(value).ToDouble());
                });
}

int16_t DB_PUTBINARY(K8USER user, K8TABLE table, const char* column, const void* data,
                     int32_t length) {
  return ByName(routine::DB_PUTBINARY, routine::DB_PUTBINARY, user, table, column,
                [&](Session& s, ColumnBinding& b) { return query::PutBinary(s, b, data, length); });
}

// Written out instead of using ByName because the column is looked up with FindBinding, and a
// missing column gets a message that names this call.
int16_t DB_CLEARCOLUMN(K8USER user, K8TABLE table, const char* column) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_CLEARCOLUMN, user, table, &session);
  if (!instance) return 0;
  return Run(*session, routine::DB_CLEARCOLUMN, [&] {
    // A null name has to become an empty text first, as a string_view must not be built from a
    // null pointer. The view refers to the caller's characters without copying them, which is
    // enough for the length of this call.
    const std::string_view name = column ? column : "";
    ColumnBinding* binding = query::FindBinding(*session, *instance, name);
    if (binding == nullptr) {
      AddMessage(*session, "Error in \"DB_ClearColumn\" - column \"" + std::string(name) +
                               "\" does not exist in the specified table.");
      // False makes Run treat the call as failed, after the message above has been added.
      return false;
    }
    return query::ClearColumn(*session, *binding);
  }) ? 1 : 0;
}

int16_t DB_BUFFERCLEAR(K8USER user, K8TABLE table) {
  // The work needs nothing from the caller beyond the session and the instance, so the lambda
  // captures nothing; DB_BUFFERADD and DB_BUFFERUPDATE are built the same way.
  return OnInstance(routine::DB_BUFFERCLEAR, user, table,
                    [](Session& s, TableInstance& i) { return query::BufferClear(s, i); });
}

int16_t DB_BUFFERADD(K8USER user, K8TABLE table) {
  // Takes no values itself: the call names only the table, so what is added must already be in the
  // instance.
  return OnInstance(routine::DB_BUFFERADD, user, table,
                    [](Session& s, TableInstance& i) { return query::BufferAdd(s, i); });
}

int16_t DB_BUFFERUPDATE(K8USER user, K8TABLE table) {
  // Like DB_BUFFERADD, it hands over only the session and the instance, and a false result from
  // the table layer becomes 0 for the caller.
  return OnInstance(routine::DB_BUFFERUPDATE, user, table,
                    [](Session& s, TableInstance& i) { return query::BufferUpdate(s, i); });
}

}  // extern "C"
