#!/bin/sh
# Compares the symbols a library exports with the list kept in the
# repository, so that a change to the plug-in interface is always
# deliberate. Usage: check-exports.sh LIBRARY LIST
#
# After a deliberate change, write the new list with
#   cmake/check-exports.sh LIBRARY LIST --update
set -eu
library=$1
list=$2
exported() {
    nm -DC --defined-only "$library" | sed 's/^[0-9a-f]* [A-Za-z] //' | LC_ALL=C sort
}
if [ "${3:-}" = "--update" ]; then
    exported > "$list"
    exit 0
fi
if ! exported | diff -u "$list" -; then
    echo >&2
    echo "$library does not export what $list lists (- listed only, + exported only)." >&2
    echo "If the change to include/vantor is deliberate: $0 $library $list --update" >&2
    exit 1
fi
