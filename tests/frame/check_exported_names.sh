#!/usr/bin/env bash
# Compares the dynamic symbols of the engine library with its export list: every listed export
# is defined, and nothing else of the engine's leaks out.
set -euo pipefail
lib=$1
list=$2
expected=$(grep -oE 'K8_EXPORT\([0-9]+, [A-Z0-9_]+' "$list" | awk '{print $2}' | sort)
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^K8OrdinalTable$' | sort)
if [ "$expected" != "$actual" ]; then
  echo "exported names differ from the export list:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "$(echo "$expected" | wc -l) exports match the export list"
