// Pictures compiled into the modules: every module adds its PNG files to the Qt resource tree
// under ":/bitmaps", ":/cursors" and ":/icons", named as the program asks for them.
#include <QFile>

#include <algorithm>
#include <cctype>

#include "platform/handles.h"
#include "window/resource_internal.h"

namespace platform::detail {

ResourceObject* LookupResource(HANDLE16 handle, ResourceKind kind) {
  auto* object = LookupAs<ResourceObject>(handle, HandleKind::kResource);
  return object && object->kind == kind ? object : nullptr;
}

QImage LoadPictureResource(const char* folder, const std::string& name) {
  if (name.empty()) return QImage();
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const std::string& candidate : {name, upper}) {
    QString path = QString(":/%1/%2.png").arg(folder, QString::fromStdString(candidate));
    if (!QFile::exists(path)) continue;
    QImage image(path);
    if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32);
  }
  return QImage();
}

}  // namespace platform::detail
