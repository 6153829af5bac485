// The single-user claim: while a session that is not a network session (TakesSingleUserClaim)
// has a catalog opened, its process holds a byte-range lock on the catalog file, so that a
// second process opening the same catalog is refused instead of writing the same table files
// unseen. The claim is the process's: every session of the process that opens the catalog
// shares it (one handle, one lock), and it is released when the last of them lets go.
//
// The lock lies far beyond any byte a catalog file holds and beyond the records the network side
// locks; open-file-description locks make it hold between processes and on network file systems.
#pragma once
#include <memory>
#include <string>

#include "frame/session.h"
#include "platform/dosfile.h"

namespace k8::catalog {

struct Catalog;

class CatalogClaim {
 public:
  static constexpr uint32_t kClaimOffset = 0xFFFFFF00u;

  ~CatalogClaim();
  CatalogClaim(const CatalogClaim&) = delete;
  CatalogClaim& operator=(const CatalogClaim&) = delete;

 private:
  friend bool ClaimCatalog(Session& session, Catalog& catalog);
  CatalogClaim(std::string key, platform::DosHandle handle) : key_(std::move(key)), handle_(handle) {}
  std::string key_;
  platform::DosHandle handle_;
};

// Takes (or shares) the process's claim on the catalog's file for the session's opening; a
// network session takes none. Refused with a message naming the catalog when another process
// holds it.
bool ClaimCatalog(Session& session, Catalog& catalog);

}  // namespace k8::catalog
