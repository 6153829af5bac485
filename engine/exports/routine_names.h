// The routine names as messages spell them, one constant per export, from the export list:
// k8::routine::DB_GETFIRSTROW is "DB_GetFirstRow".
#pragma once
#include "export_list.h"

namespace k8::routine {

#define K8_ROUTINE_NAME(ordinal, name, spelling) inline constexpr const char name[] = spelling;
K8_EXPORT_LIST(K8_ROUTINE_NAME)
#undef K8_ROUTINE_NAME

}  // namespace k8::routine
