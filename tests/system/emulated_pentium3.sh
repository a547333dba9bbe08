#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one vorpelt-sim command line twice, with the 64-bit simulator and with the static
# 32-bit one on an emulated Pentium III, each in a folder of its own, and fails unless
# both end with status 0 and leave the same output, the same files and the same port
# trace. The 32-bit programs are for Pentium-class PCs: a program that used an
# instruction the Pentium III lacks would die here, and one that sized its types or
# did its time arithmetic differently would write a different trace or file.
# Usage: emulated_pentium3.sh REFERENCE_SIM I386_SIM save|verify|flash
set -euo pipefail

reference=$1
i386=$2
run=$3
qemu=${QEMU_I386:-qemu-i386}

if ! command -v "$qemu" >/dev/null; then
    echo "$qemu is not installed (Debian package qemu-user)" >&2
    exit 1
fi
if [ ! -x "$reference" ]; then
    echo "no 64-bit vorpelt-sim at $reference: build it first (make build)" >&2
    exit 1
fi

# Each run: what the folder holds first (made by the 64-bit simulator), the command line,
# and the files it must leave.
case $run in
save)
    setup=()
    command=(-- -s demo -b demo)
    files=(demo.gb demo.sav)
    ;;
verify)
    setup=(-- -s demo)
    command=(-- -v demo)
    files=(demo.gb)
    ;;
flash)
    setup=(-- -s demo)
    command=(--flash AM29F040 --flash-image flash.bin -- -p demo)
    files=(flash.bin)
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
        "$reference" "${setup[@]}" >/dev/null
    fi
    sim=("$reference")
    [ $side = 32 ] && sim=("$qemu" -cpu pentium3 "$i386")
    status=0
    "${sim[@]}" --hw-time --trace trace "${command[@]}" >stdout 2>stderr || status=$?
    if [ $status != 0 ]; then
        echo "the $side-bit run ended with status $status:" >&2
        cat stdout stderr >&2
        exit 1
    fi
    for file in "${files[@]}" trace; do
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
    cmp "$work/64/trace" "$work/32/trace" >&2 || true
    exit 1
fi
echo "$run: the same output, files and trace ($(wc -l <"$work/64/trace") port accesses)"
