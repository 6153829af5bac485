// Exports whose subsystems are not in this build yet. Each runs its handle checks and fails
// with a plain message; the file shrinks as the subsystems arrive.
#include "export_frame.h"
#include "platform/msgbox.h"

using namespace k8;

#define K8_PENDING_USER(NAME, ...) \
  int16_t NAME(K8USER user, __VA_ARGS__) { return NotAvailable(routine::NAME, user); }
#define K8_PENDING_TABLE(NAME, ...)                                   \
  int16_t NAME(K8USER user, K8TABLE table, __VA_ARGS__) {             \
    return NotAvailableForTable(routine::NAME, user, table);          \
  }

extern "C" {

/* Command statements */
K8_PENDING_USER(DB_DO, const char*)

/* Import, export and snapshots */
K8_PENDING_TABLE(DB_IMPORTASCII, const char*)
K8_PENDING_TABLE(DB_IMPORTASCIIDELIMITED, int16_t, const char*)
K8_PENDING_TABLE(DB_EXPORTASCII, const char*)
K8_PENDING_TABLE(DB_EXPORTASCIIDELIMITED, int16_t, const char*)
K8_PENDING_USER(DB_CREATESNAPSHOTTABLE, const char*, const char*, const char*, uint16_t)
K8_PENDING_TABLE(DB_IMPORTFROM, const char*, const char*)
K8_PENDING_TABLE(DB_IMPORTROW, K8TABLE)
K8_PENDING_USER(DB_ERASESNAPSHOTTABLE, const char*)
int16_t DB_PACK(K8USER user, K8TABLE table) {
  return NotAvailableForTable(routine::DB_PACK, user, table);
}
int16_t DB_REINDEX(K8USER user, K8TABLE table) {
  return NotAvailableForTable(routine::DB_REINDEX, user, table);
}

/* Multi-user control: a single-user build refuses to start a network session. */
K8USER DBNET_INIT(const char*, const char*, int16_t) {
  platform::MessageBox(0, "\"DBNet_Init\" is not available in this version.", kRdbmsCaption,
                       platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  return 0;
}
K8_PENDING_TABLE(DBNET_LOCKTABLE, int16_t)
K8_PENDING_USER(DBNET_DELETEUSER, const char*)
int16_t DBNET_USERCANCELLED(K8USER user) {
  return NotAvailable(routine::DBNET_USERCANCELLED, user);
}
K8_PENDING_TABLE(DBNET_READROWLOCKED, int16_t)
K8_PENDING_USER(DBNET_GETUSERNAME, char*)
K8_PENDING_USER(DBNET_READUSERS, char*, int16_t, int16_t*)
K8_PENDING_USER(DBNET_READLOCKS, char*, int16_t, int16_t*)
K8_PENDING_USER(DBNET_READTABLES, char*, int16_t, int16_t*)
int16_t DBNET_STARTTIMING(K8USER user) { return NotAvailable(routine::DBNET_STARTTIMING, user); }
int16_t DBNET_STOPTIMING(K8USER user) { return NotAvailable(routine::DBNET_STOPTIMING, user); }
int32_t DBNET_GETTIME(K8USER user) { return NotAvailable(routine::DBNET_GETTIME, user); }

}  // extern "C"
