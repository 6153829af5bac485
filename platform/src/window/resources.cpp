// Pictures compiled into the modules: every module adds its PNG files to the Qt resource tree
// under ":/bitmaps", ":/cursors" and ":/icons", named as the program asks for them.
#include <QFile>

#include "platform/handles.h"
#include "window/resource_internal.h"
#include "window/window_internal.h"

namespace platform::detail {

ResourceObject* LookupResource(HANDLE16 handle, ResourceKind kind) {
  auto* object = LookupAs<ResourceObject>(handle, HandleKind::kResource);
  return object && object->kind == kind ? object : nullptr;
}

QImage LoadPictureResource(const char* folder, const std::string& name) {
  if (name.empty()) return QImage();
  for (const std::string& candidate : {name, UpperCase(name)}) {
    QString path = QString(":/%1/%2.png").arg(folder, QString::fromStdString(candidate));
    if (!QFile::exists(path)) continue;
    QImage image(path);
    if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32);
  }
  return QImage();
}

}  // namespace platform::detail
