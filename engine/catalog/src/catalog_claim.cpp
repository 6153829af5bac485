#include "catalog/catalog_claim.h"

#include <filesystem>
#include <map>

#include "catalog/catalog.h"
#include "frame/warnings.h"
#include "messages.h"

namespace k8::catalog {
namespace {

// The claims this process holds, by the catalog file's host path. A claim lives while some
// opened catalog of some session holds it.
std::map<std::string, std::weak_ptr<CatalogClaim>>& ProcessClaims() {
  static std::map<std::string, std::weak_ptr<CatalogClaim>> claims;
  return claims;
}

std::string ClaimKey(const Catalog& catalog) {
  std::error_code ec;
  const std::filesystem::path host = platform::HostPath(catalog.FilePath());
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(host, ec);
  return ec ? host.string() : canonical.string();
}

}  // namespace

CatalogClaim::~CatalogClaim() {
  platform::DosUnlock(handle_, kClaimOffset, 1);
  platform::DosClose(handle_);
  auto& claims = ProcessClaims();
  auto found = claims.find(key_);
  if (found != claims.end() && found->second.expired()) claims.erase(found);
}

bool ClaimCatalog(Session& session, Catalog& catalog) {
  if (!TakesSingleUserClaim(session) || catalog.claim) return true;
  const std::string key = ClaimKey(catalog);
  auto& claims = ProcessClaims();
  if (auto found = claims.find(key); found != claims.end()) {
    if (std::shared_ptr<CatalogClaim> shared = found->second.lock()) {
      catalog.claim = std::move(shared);
      return true;
    }
  }
  platform::DosHandle handle = 0;
  // Read access in compatibility mode, as the catalog's readers open it.
  platform::DosError result =
      platform::DosOpen(catalog.FilePath(), platform::kAccessRead, &handle);
  if (result == platform::dos::kOk) {
    result = platform::DosLock(handle, CatalogClaim::kClaimOffset, 1);
    if (result != platform::dos::kOk) platform::DosClose(handle);
  }
  if (result == platform::dos::kLockViolation) {
    AddMessage(session, "Catalog " + Quoted(catalog.name) +
                            " is in use by another program. Only network sessions can share a "
                            "catalog.");
    return false;
  }
  // A catalog file that cannot be opened or locked here is reported by the opening itself; the
  // claim is taken where the file system supports it.
  if (result != platform::dos::kOk) return true;
  std::shared_ptr<CatalogClaim> claim(new CatalogClaim(key, handle));
  claims[key] = claim;
  catalog.claim = std::move(claim);
  return true;
}

}  // namespace k8::catalog
