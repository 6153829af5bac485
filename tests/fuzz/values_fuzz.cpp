// Values expressions, in both forms: parsed against the fuzz database's CUSTOMER table (the
// adding form as DB_ADDROW reads it, the updating form as DB_UPDATEROW does), nothing written.
#include "fuzz_support.h"
#include "frame/session.h"
#include "query/table_instance.h"
#include "query/values_expression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  k8::Session& session = *k8::FindSession(database.user());
  k8::query::TableInstance& instance = *k8::query::InstanceFromHandle(database.customer());
  const std::string text = k8fuzz::CText(data, size);
  for (auto form : {k8::query::ValuesForm::kAdding, k8::query::ValuesForm::kUpdating}) {
    k8::query::ValueAssignments assignments;
    k8::query::ParseValues(session, instance, text, form, &assignments);
  }
  database.Clear();
  return 0;
}
