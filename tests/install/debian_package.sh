#!/usr/bin/env bash
# usage: debian_package.sh <build dir>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null)
deb=$(ls "$work"/*.deb)
dpkg-deb --info "$deb" | grep -q "Package: k8db"
contents=$(dpkg-deb --contents "$deb")
for want in "usr/bin/mailbox$" "usr/bin/mailbox-init$" "libK8DBN200.so.2$" "libk8platform-qt.so.2$" \
            "usr/include/k8db/K8DBN200.h$" "pkgconfig/k8db.pc$" "cmake/K8DB/K8DBConfig.cmake$" \
            "usr/share/applications/mailbox.desktop$" "usr/share/icons/hicolor/32x32/apps/mailbox.png$" \
            $([ -f "$build/reference/html/index.html" ] && echo "usr/share/doc/k8db/reference/index.html$"); do
  if ! grep -q "$want" <<<"$contents"; then
    echo "missing from the package: $want"; exit 1
  fi
done
echo "package $(basename "$deb") holds the installed files"
