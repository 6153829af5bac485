// The _C variants: the same operations with every out-value as a 16-bit integer.
#include "export_frame.h"

namespace {

// Calls a function with a 1-byte flag out and widens the flag into the caller's integer.
template <typename Fn>
int16_t WithWideFlag(int16_t* out, Fn&& call) {
  // Starts at 0 so that a call which fails before setting its flag still hands the caller a
  // defined 0. The separate byte is needed because the wrapped function writes only one byte:
  // storing 1 straight into an integer holding 0x7F00 would leave 0x7F01 on a little-endian
  // machine.
  uint8_t flag = 0;
  int16_t result = call(&flag);
  // Written whatever the result says, and any nonzero flag becomes exactly 1. A null out pointer
  // is accepted, since the wrapped call always receives the address of the local flag.
  if (out) *out = flag ? 1 : 0;
  return result;
}

}  // namespace

extern "C" {

// The export list gives this variant the same message spelling as the base routine,
// "DB_DeleteRow"; the work and the result code are those of DB_DELETEROW.
int16_t DB_DELETEROW_C(K8USER user, K8TABLE table, int16_t* deleted) {
  return WithWideFlag(deleted, [&](uint8_t* f) { return DB_DELETEROW(user, table, f); });
}
int16_t DB_GETFIRSTROW_C(K8USER user, K8TABLE table, int16_t* found) {
  return WithWideFlag(found, [&](uint8_t* f) { return DB_GETFIRSTROW(user, table, f); });
}
int16_t DB_GETLASTROW_C(K8USER user, K8TABLE table, int16_t* found) {
  return WithWideFlag(found, [&](uint8_t* f) { return DB_GETLASTROW(user, table, f); });
}
int16_t DB_GETNEXTROW_C(K8USER user, K8TABLE table, int16_t* found) {
  return WithWideFlag(found, [&](uint8_t* f) { return DB_GETNEXTROW(user, table, f); });
}
int16_t DB_GETPREVROW_C(K8USER user, K8TABLE table, int16_t* found) {
  return WithWideFlag(found, [&](uint8_t* f) { return DB_GETPREVROW(user, table, f); });
}
int16_t DB_GETFIRSTROWWHERE_C(K8USER user, K8TABLE table, const char* condition,
                              int16_t* found) {
  return WithWideFlag(found,
                      [&](uint8_t* f) { return DB_GETFIRSTROWWHERE(user, table, condition, f); });
}
int16_t DB_GETLASTROWWHERE_C(K8USER user, K8TABLE table, const char* condition,
                             int16_t* found) {
  return WithWideFlag(found,
                      [&](uint8_t* f) { return DB_GETLASTROWWHERE(user, table, condition, f); });
}
// Takes no condition, unlike the first and last variants; only those two pass condition text to
// the engine.
int16_t DB_GETNEXTROWWHERE_C(K8USER user, K8TABLE table, int16_t* found) {
  return WithWideFlag(found, [&](uint8_t* f) { return DB_GETNEXTROWWHERE(user, table, f); });
}
int16_t DB_GETPREVROWWHERE_C(K8USER user, K8TABLE table, int16_t* found) {
  return WithWideFlag(found, [&](uint8_t* f) { return DB_GETPREVROWWHERE(user, table, f); });
}

// From here on the out-values are already wider than a byte, so the pointer goes straight to the
// base routine without a local copy. A null pointer is therefore passed on too, not absorbed as in
// WithWideFlag. Row counts, deletions and DB_GETINT_C values use 32 bits.
int16_t DB_GETNUMROWS_C(K8USER user, K8TABLE table, int32_t* count) {
  return DB_GETNUMROWS(user, table, count);
}
int16_t DB_GETNUMDELETIONS_C(K8USER user, K8TABLE table, int32_t* count) {
  return DB_GETNUMDELETIONS(user, table, count);
}
int16_t DB_GETINT_C(K8USER user, K8TABLE table, const char* column, int32_t* value) {
  return DB_GETINT(user, table, column, value);
}
// The length is unsigned, so the caller must read it as 0 to 65535; read as a signed integer,
// 40000 would appear as -25536.
int16_t DB_GETTEXTLENGTH_C(K8USER user, K8TABLE table, const char* column, uint16_t* length) {
  return DB_GETTEXTLENGTH(user, table, column, length);
}
int16_t DB_GETTEXTLENGTH_POS_C(K8USER user, K8TABLE table, int16_t position,
                               uint16_t* length) {
  return DB_GETTEXTLENGTH_POS(user, table, position, length);
}
// Looks the table up by name and needs no open table handle, unlike the column variants below.
int16_t DB_TABLETYPE_C(K8USER user, const char* tableName, int16_t* kind) {
  return DB_TABLETYPE(user, tableName, kind);
}
int16_t DB_COLUMNPOS_C(K8USER user, K8TABLE table, const char* columnName, int16_t* position) {
  return DB_COLUMNPOS(user, table, columnName, position);
}
int16_t DB_COLUMNTYPE_C(K8USER user, K8TABLE table, int16_t position, int16_t* type) {
  return DB_COLUMNTYPE(user, table, position, type);
}
int16_t DB_COLUMNWIDTH_C(K8USER user, K8TABLE table, int16_t position, int16_t* width) {
  return DB_COLUMNWIDTH(user, table, position, width);
}

}  // extern "C"
