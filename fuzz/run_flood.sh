#!/bin/sh
# Runs a zone fuzz target once on an input that plants a flood of boxes a server can repeat; the target
# aborts (and this fails) when the flood gets through. The input, written here: the client settings' two
# bytes, then nine times the same packets.
#   death: the service that tells a death in a box (4), and the player (2000500) named as dead.
#   maps:  the sample settings, and an empty list of items to make, a move to the sample field and one back
#          to the sample town.
set -e
target=$1
kind=$2
file=$3
repeat() {
  i=0
  while [ "$i" -lt 9 ]; do
    "$@"
    i=$((i + 1))
  done
}
death() { printf '\200\000\164\206\036\000\001'; }
maps() {
  printf '\215\001\004\000'
  printf '\221\000sample_field.gat\036\000\042\000'
  printf '\221\000sample_town.gat\000\050\000\055\000'
}
case $kind in
  death) { printf '\004\000'; repeat death; } >"$file" ;;
  maps) { printf '\001\000'; repeat maps; } >"$file" ;;
  *)
    echo "run_flood.sh: no flood named $kind" >&2
    exit 2
    ;;
esac
exec "$target" -runs=1 "$file"
