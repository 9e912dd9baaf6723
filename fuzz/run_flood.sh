#!/bin/sh
# Runs a zone fuzz target once on an input that plants a flood of boxes a server can repeat; the target
# aborts (and this fails) when the flood gets through. The input, written here: the client settings' two
# bytes, then nine times the same packets.
#   death: the service that tells a death in a box (4), and the player (2000500) named as dead.
#   maps:  the sample settings, and an empty list of items to make, a move to the sample field and one back
#          to the sample town.
#   zone-loop (the login mode's target, whose settings are one byte): the American service, and a notice of
#          the minutes left (a new number each time) with a zone server that the target points at itself.
set -e
target=$1
kind=$2
file=$3
repeat() {
  i=0
  while [ "$i" -lt 9 ]; do
    "$@" "$i"
    i=$((i + 1))
  done
}
death() { printf '\200\000\164\206\036\000\001'; }
maps() {
  printf '\215\001\004\000'
  printf '\221\000sample_field.gat\036\000\042\000'
  printf '\221\000sample_town.gat\000\050\000\055\000'
}
zone_loop() {
  printf "\\265\\001\\$(printf %03o $((200 + $1)))\\000\\000\\000"
  printf '\000\000\000\000\000\000\000\000\000\000\000\000'
  printf '\161\000\041\112\002\000sample_town.gat\000\177\000\000\001\001\000'
}
case $kind in
  death) { printf '\004\000'; repeat death; } >"$file" ;;
  maps) { printf '\001\000'; repeat maps; } >"$file" ;;
  zone-loop) { printf '\001'; repeat zone_loop; } >"$file" ;;
  *)
    echo "run_flood.sh: no flood named $kind" >&2
    exit 2
    ;;
esac
exec "$target" -runs=1 "$file"
