// DB_DO: one statement text run by the statements layer.
#include "instance_frame.h"
#include "query/statement.h"

using namespace k8;

extern "C" {

int16_t DB_DO(K8USER user, const char* statement) {
  Session* session = CheckUserHandle(routine::DB_DO, user);
  if (session == nullptr) return 0;
  return Run(*session, routine::DB_DO,
             [&] { return query::RunStatement(*session, statement ? statement : ""); })
             ? 1
             : 0;
}

}  // extern "C"
