#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when any object file that this tree compiled holds an instruction that a Pentium
# Pro lacks: MMX, SSE or AVX registers, or an instruction from a later extension. The
# emulated Pentium III runs only the paths a test takes, and the emulator lets some later
# instructions pass; this looks at every instruction of our own code. The C and C++
# libraries linked in come from Debian's i386 build, which keeps to the same floor and
# picks faster variants only on processors that have them.
# Usage: i686_instructions.sh BUILD_DIR
set -euo pipefail

build=$1
mapfile -t objects < <(find "$build/CMakeFiles" -name '*.o' | sort)
if [ ${#objects[@]} = 0 ]; then
    echo "no object files under $build/CMakeFiles" >&2
    exit 1
fi

# tzcnt is left out: it is "rep bsf", which older processors run as bsf.
later='^(movbe|popcnt|lzcnt|crc32|rdrand|rdseed|andn|bextr|blsi|blsr|blsmsk|bzhi|pdep|pext|sarx|shlx|shrx|rorx|adcx|adox|xgetbv|xsave[a-z]*|xrstor[a-z]*|fxsave|fxrstor|ldmxcsr|stmxcsr|fisttp[a-z]*|movnti|[lms]fence|clflush[a-z]*|prefetch[a-z0-9]*|emms|femms|rdtscp|vzero[a-z]*)$'
found=$(for object in "${objects[@]}"; do
    objdump -d --no-show-raw-insn "$object" | awk -F'\t' -v object="${object#"$build"/}" -v later="$later" '
        /^[0-9a-f]+ <.*>:$/ { function_name = $0 }
        /^ +[0-9a-f]+:\t/ {
            split($2, words, " ")
            if ($2 ~ /%[xyz]?mm[0-9]|%k[0-7]/ || words[1] ~ later) print object ": " function_name " " $2
        }'
done)
if [ -n "$found" ]; then
    echo "instructions a Pentium Pro lacks:" >&2
    echo "$found" | head -n 40 >&2
    exit 1
fi
echo "${#objects[@]} object files, every instruction an i686 one"
