#!/bin/sh
# Splits and joins one 4 GiB file with the splitter's work (split_tool)
# and with `split -b` and `cat`, in turns, on the same file system, and
# prints farm-bench's figures: the ratio of the medians of the pairs is
# the splitter's time over the yardstick's.
#
#   bench/split-bench.sh [DIRECTORY] [RUNS]    default: $TMPDIR or /tmp, 5
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/split-bench.XXXXXX")
runs=${2:-5}
trap 'rm -rf "$dir"' EXIT
piece=1073741824 # 1 GiB: four pieces

# Real bytes, not a hole: the file system must read and write them all.
head -c 4294967296 /dev/urandom >"$dir/big"

echo "== split into 1 GiB pieces: split_tool vs split -b"
farm-bench -n "$runs" --timeout 3600 \
  --vs "sh -c \"rm -f '$dir'/theirs.* && exec split -a 3 -d -b $piece '$dir/big' '$dir/theirs.'\"" \
  -- sh -c "rm -f '$dir'/ours.* && exec '$here/split_tool' split '$dir/big' '$dir/ours' $piece"

# Both join the same four files, so neither reads pieces the other left
# out of the page cache; split's pieces make room in it first.
rm -f "$dir"/theirs.*
echo "== join the four pieces: split_tool vs cat"
farm-bench -n "$runs" --timeout 3600 \
  --vs "sh -c \"rm -f '$dir/joined2' && exec cat '$dir'/ours.000 '$dir'/ours.001 '$dir'/ours.002 '$dir'/ours.003 >'$dir/joined2'\"" \
  -- sh -c "rm -f '$dir/joined' && exec '$here/split_tool' join '$dir/joined' '$dir'/ours.000 '$dir'/ours.001 '$dir'/ours.002 '$dir'/ours.003"
cmp "$dir/big" "$dir/joined" && echo "the joined file is the original, byte for byte"
