#!/bin/sh
# The number text of all 2^32 Single bit patterns on amd64 and, under
# qemu-user, on other Debian architectures, compared block by block (see
# all_single_texts.cpp). Not run by the tests or CI: natively it takes
# minutes, under qemu about a quarter of an hour per target with two processes.
#
#   bench/all_single_texts.sh [TRIPLET...]    default: i686-linux-gnu s390x-linux-gnu
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-all-singles"
mkdir -p "$out"
[ $# -eq 0 ] && set -- i686-linux-gnu s390x-linux-gnu
build() {
  "$1" -O2 -std=c++20 -ffp-contract=off -I"$here/src" "$here/bench/all_single_texts.cpp" \
    "$here/src/numbers/number_text.cpp" -o "$2"
}
build g++ "$out/native"
"$out/native" 0 255 > "$out/native.txt" &
for triplet in "$@"; do
  build "$triplet-g++" "$out/$triplet"
  cpu=$(echo "$triplet" | sed 's/-.*//; s/^i686$/i386/; s/^powerpc64le$/ppc64le/; s/^arm$/arm/')
  for half in "0 127" "128 255"; do
    # shellcheck disable=SC2086
    "qemu-$cpu" -L "/usr/$triplet" "$out/$triplet" $half > "$out/$triplet.${half% *}.txt" &
  done
done
wait
for triplet in "$@"; do
  cat "$out/$triplet.0.txt" "$out/$triplet.128.txt" > "$out/$triplet.txt"
  if cmp -s "$out/native.txt" "$out/$triplet.txt"; then
    echo "$triplet: all 256 blocks as on this machine"
  else
    echo "$triplet: blocks that differ (all_single_texts dump BLOCK shows one):"
    diff "$out/native.txt" "$out/$triplet.txt" | grep '^>' || true
  fi
done
