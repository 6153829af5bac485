#!/usr/bin/env bash
# A program without a GUI gets the engine's message boxes on stderr, one stable line each.
set -euo pipefail
demo=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$demo" </dev/null >/dev/null 2>"$err"
expected='K8 MessageBox [RDBMS]: This message was collected by the engine. | ----------------------------------------------- | And this one too; both are shown together.'
if ! grep -qxF "$expected" "$err"; then
  echo "expected line not found on stderr:"; echo "$expected"; echo "--- stderr was:"; cat "$err"
  exit 1
fi
# A refused session start shows its box on stderr too.
"$demo" 'BAD ID' </dev/null >/dev/null 2>"$err" || true
grep -qxF 'K8 MessageBox [RDBMS]: Attempt to add a User with an invalid User ID - ID must be no more than 8 alphanumeric characters.' "$err"
echo "console message boxes as expected"
