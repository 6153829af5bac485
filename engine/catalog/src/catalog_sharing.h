// The catalog file in a network session: opened with deny-write sharing while the catalog is
// loaded, so that no other user can take it exclusively, and exclusively while a restructure is
// pending, so that a restructure happens only when a single user opens the database. A refused
// open asks the user (a "Database Sharing Conflict" box) whether to retry.
#pragma once
#include "catalog/catalog.h"
#include "frame/session.h"
#include "platform/dosfile.h"

namespace k8::catalog {

// Opens the catalog file for loading. *opened is 0 when the open failed for another reason than
// sharing (the reader then opens the file and reports). False after the user declined to retry.
bool OpenCatalogForSharing(Session& session, Catalog& catalog, platform::DosHandle* opened);

// After the opening: the catalog file is opened again with deny-write sharing and kept.
void KeepCatalogShared(Catalog& catalog);

}  // namespace k8::catalog
