// DB_CREATECATALOG.
#include "catalog/catalog_lifecycle.h"
#include "catalog/definition.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"

namespace k8::catalog {

// Returns the handle that HandOverToSession gives, or 0 on the failures handled here.
HANDLE16 CreateCatalog(Session& session, const TextArg& name, const TextArg& catalogFile) {
  const std::string path(catalogFile.value_or(""));
  uint8_t attributes = 0;
  // An attribute lookup that succeeds means the name is already taken, so the call stops before
  // anything is created.
  if (!path.empty() && platform::DosGetAttributes(path, &attributes) == platform::dos::kOk) {
    AddMessage(session, "Catalog file " + Quoted(path) + " already exists.");
    return 0;
  }
  std::unique_ptr<Catalog> catalog = NewCatalog(session, name, path);
  if (!catalog) return 0;

  platform::DosHandle file = 0;
  // Nothing is written: the file is created and closed at once. If creation fails, the unique_ptr
  // frees the new catalog on return.
  if (platform::DosCreate(path, 0, &file) != platform::dos::kOk) {
    AddMessage(session, "Error creating catalog file " + Quoted(path) + ".");
    return 0;
  }
  platform::DosClose(file);
  return HandOverToSession(session, session.catalogsUnderDefinition, std::move(catalog));
}

}  // namespace k8::catalog
