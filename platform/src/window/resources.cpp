// Pictures compiled into the modules: every module adds its PNG files to the Qt resource tree
// under ":/bitmaps", ":/cursors" and ":/icons", named as the program asks for them, and may add
// a drawing at twice the size as "<name>@2x.png" for screens of two pixels per device pixel.
#include <QFile>
#include <QGuiApplication>

#include "platform/handles.h"
#include "window/resource_internal.h"
#include "window/window_internal.h"

namespace platform::detail {

ResourceObject* LookupResource(HANDLE16 handle, ResourceKind kind) {
  auto* object = LookupAs<ResourceObject>(handle, HandleKind::kResource);
  if (!object) object = MakeStockResource(handle);
  return object && object->kind == kind ? object : nullptr;
}

QImage LoadPictureResource(const char* folder, const std::string& name) {
  if (name.empty()) return QImage();
  // On a screen of two or more pixels per device pixel, "<name>@2x.png" when the module has it.
  const bool sharp = qGuiApp && qGuiApp->devicePixelRatio() >= 1.5;
  for (const std::string& candidate : {name, UpperCase(name)}) {
    for (int ratio : {sharp ? 2 : 1, 1}) {
      QString path = QString(":/%1/%2%3.png")
                         .arg(folder, QString::fromStdString(candidate),
                              ratio == 2 ? QStringLiteral("@2x") : QString());
      if (!QFile::exists(path)) continue;
      QImage image(path);
      if (image.isNull()) continue;
      image = image.convertToFormat(QImage::Format_ARGB32);
      image.setDevicePixelRatio(ratio);
      return image;
    }
  }
  return QImage();
}

}  // namespace platform::detail
