#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one command line twice, with a program of the 64-bit build and with the same
# program of the static 32-bit build on an emulated Pentium III, each in a folder of its
# own, and fails unless both end with status 0 and leave the same output and the same
# files (for vorpelt-sim also the same port trace). The 32-bit programs are for
# Pentium-class PCs: a program that used an instruction the Pentium III lacks would die
# here, and one that sized its types or did its time arithmetic differently would write
# a different trace or file.
# Usage: emulated_pentium3.sh REFERENCE_BUILD I386_BUILD save|verify|flash|check
set -euo pipefail

reference=$1
i386=$2
run=$3
qemu=${QEMU_I386:-qemu-i386}

if ! command -v "$qemu" >/dev/null; then
    echo "$qemu is not installed (Debian package qemu-user)" >&2
    exit 1
fi
if [ ! -x "$reference/vorpelt-sim" ]; then
    echo "no 64-bit build in $reference: build it first (make build)" >&2
    exit 1
fi

# Each run: what the folder holds first (made by the 64-bit simulator), the program and
# its command line, and the files it must leave.
trace=(--hw-time --trace trace)
case $run in
save)
    setup=()
    program=vorpelt-sim
    command=("${trace[@]}" -- -s demo -b demo)
    files=(demo.gb demo.sav trace)
    ;;
verify)
    setup=(-- -s demo)
    program=vorpelt-sim
    command=("${trace[@]}" -- -v demo)
    files=(demo.gb trace)
    ;;
flash)
    setup=(-- -s demo)
    program=vorpelt-sim
    command=("${trace[@]}" --flash AM29F040 --flash-image flash.bin -- -p demo)
    files=(flash.bin trace)
    ;;
check)
    # The checker's hashes come from the static zlib and nettle.
    setup=(-- -s demo)
    program=vorpelt-check
    command=(demo.gb)
    files=(stdout)
    ;;
*)
    echo "unknown run: $run" >&2
    exit 1
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in 64 32; do
    mkdir "$work/$side"
    cd "$work/$side"
    if [ ${#setup[@]} -gt 0 ]; then
        "$reference/vorpelt-sim" "${setup[@]}" >/dev/null
    fi
    runner=("$reference/$program")
    [ $side = 32 ] && runner=("$qemu" -cpu pentium3 "$i386/$program")
    status=0
    "${runner[@]}" "${command[@]}" >stdout 2>stderr || status=$?
    if [ $status != 0 ]; then
        echo "the $side-bit run ended with status $status:" >&2
        cat stdout stderr >&2
        exit 1
    fi
    for file in "${files[@]}"; do
        if [ ! -s "$file" ]; then
            echo "the $side-bit run left no $file" >&2
            exit 1
        fi
    done
done

if ! diff -r -q "$work/64" "$work/32" >&2; then
    for file in stdout stderr; do
        diff "$work/64/$file" "$work/32/$file" >&2 || true
    done
    [ -f "$work/64/trace" ] && { cmp "$work/64/trace" "$work/32/trace" >&2 || true; }
    exit 1
fi
echo "$run: the same output and files from both builds"
