// Schema listing exports: check the user handle, list the catalog, report a failure.
#include "K8DBN200.h"
#include "catalog/schema_listing.h"
#include "export_frame.h"

namespace catalog = k8::catalog;

int16_t DB_WRITESCHEMATEXTFILE(K8USER user, const char* catalogName, const char* outputFile) {
  return k8::RunForUser(k8::routine::DB_WRITESCHEMATEXTFILE, user, [&](k8::Session& session) {
    return catalog::WriteSchemaTextFile(session, catalog::ArgFrom(catalogName),
                                        catalog::ArgFrom(outputFile));
  });
}

int16_t DB_PRINTSCHEMATEXT(K8USER user, const char* catalogName, uint16_t printTarget) {
  return k8::RunForUser(k8::routine::DB_PRINTSCHEMATEXT, user, [&](k8::Session& session) {
    return catalog::PrintSchemaText(session, catalog::ArgFrom(catalogName), printTarget);
  });
}
