// Cursor and icon objects, and the pictures compiled into the modules as Qt resources.
#pragma once
#include <QCursor>
#include <QImage>

#include <string>

#include "platform/window.h"

namespace platform::detail {

enum class ResourceKind { kCursor, kIcon };

// Behind every kResource handle.
struct ResourceObject {
  ResourceKind kind = ResourceKind::kCursor;
  Qt::CursorShape shape = Qt::ArrowCursor;  // system cursors
  QImage picture;                           // resource cursors and icons
  bool stock = false;                       // system objects are never destroyed
};

// A system cursor or icon the core gave out gets its object here on first use.
ResourceObject* LookupResource(HANDLE16 handle, ResourceKind kind);
ResourceObject* MakeStockResource(HANDLE16 handle);
// ":/<folder>/<name>.png", the name as given, then in capitals; a null image when missing.
QImage LoadPictureResource(const char* folder, const std::string& name);

}  // namespace platform::detail
