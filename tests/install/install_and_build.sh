#!/usr/bin/env bash
# usage: install_and_build.sh <build dir> <source dir>
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# Nothing of the install may point back into the build.
for lib in "$prefix"/lib/lib*.so.*.*; do
  if readelf -d "$lib" | grep -q "$build"; then
    echo "$lib refers to the build folder"; exit 1
  fi
done

# The HTML reference goes with the docs (when the build made it).
if [ -f "$build/reference/html/index.html" ]; then
  for page in index.html group__sessions.html k8db_8hpp.html; do
    if [ ! -f "$prefix/share/doc/k8db/reference/$page" ]; then
      echo "reference page $page not installed"; exit 1
    fi
  done
fi

# pkg-config
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
libdir=$(pkg-config --variable=libdir k8db)
cc -Wall -Wextra -Werror "$source/examples/customers.c" $(pkg-config --cflags --libs k8db) \
   -Wl,-rpath,"$libdir" -o "$work/customers_c"
"$work/customers_c" "$(mktemp -d -p "$work")"
if [ -f "$source/examples/customers.cpp" ]; then
  c++ -std=c++17 -Wall -Wextra -Werror "$source/examples/customers.cpp" \
      $(pkg-config --cflags --libs k8db) -Wl,-rpath,"$libdir" -o "$work/customers_cpp"
  "$work/customers_cpp" "$(mktemp -d -p "$work")"
fi

# find_package(K8DB)
cmake -S "$source/examples" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$work/cmake-build/customers_c" "$(mktemp -d -p "$work")"
if [ -x "$work/cmake-build/customers_cpp" ]; then
  "$work/cmake-build/customers_cpp" "$(mktemp -d -p "$work")"
fi

# An installed program runs from the prefix alone.
env -u LD_LIBRARY_PATH "$prefix/bin/mailbox-init" "$(mktemp -d -p "$work")" >/dev/null
echo "installed engine works"
