# SPDX-License-Identifier: MIT
# What the cases share. $BUILD is the folder of the programs under test; $CASE_DIR is the
# case's scratch folder, where the last run's out and err are kept.

# Ends the case with its failure line (for the host) and the details (for a person).
fail() {
    echo "@@ fail $CASE_NAME: $*"
    exit 1
}

# Ends the case as not run, with the reason (for the host's count of skipped cases).
skip() {
    echo "@@ skip $CASE_NAME: $*"
    exit 77
}

# run [AS] PROGRAM ARGS...: runs a program of the build, as root or, with AS "as=USER"
# (player: no privileges, printer: group lp), as that user with no capabilities. Leaves
# status, stdout and stderr in $status, out and err.
run() {
    local prefix="" program
    case $1 in
        as=player) prefix="/usr/local/bin/setpriv --reuid=1000 --regid=1000 --clear-groups --inh-caps=-all --" ;;
        as=root) ;;
        as=printer) prefix="/usr/local/bin/setpriv --reuid=1001 --regid=1001 --init-groups --inh-caps=-all --" ;;
    esac
    case $1 in as=*) shift ;; esac
    program=$1
    shift
    case $program in /*) ;; *) program=$BUILD/$program ;; esac
    status=0
    $prefix "$program" "$@" >"$CASE_DIR/out" 2>"$CASE_DIR/err" || status=$?
}

expect_status() {
    [ "$status" = "$1" ] || fail "status $status, expected $1; stdout: $(head -c 300 "$CASE_DIR/out"); stderr: $(cat "$CASE_DIR/err")"
}

# expect_out TEXT: stdout is exactly TEXT (printf escapes in TEXT are honoured).
expect_out() {
    printf "$1" >"$CASE_DIR/expected"
    expect_out_file "$CASE_DIR/expected"
}

expect_out_file() {
    cmp -s "$CASE_DIR/out" "$1" ||
        fail "stdout differs ($(cmp "$CASE_DIR/out" "$1" 2>&1 | head -n 1)): got [$(head -c 300 "$CASE_DIR/out")], expected [$(head -c 300 "$1")]"
}

# What -c prints: eight blocks of sixteen banks, 64 pages each.
combined_save_text() {
    printf '\n'
    for block in 0 1 2 3 4 5 6 7; do
        printf 'Block %d\n' "$block"
        for bank in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
            printf 'Reading bank %d\n' "$bank"
            printf '................................................................\n'
        done
    done
}

# What -d PAGE prints where every byte reads as 0xFF, as an empty bus does.
empty_page_text() {
    printf '\nBase address : %x\n' $(($1 * 256))
    for row in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
        printf '%02x - ' $((row * 16))
        printf 'ff %.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16
        printf '   ................\n'
    done
}

expect_no_err() {
    [ ! -s "$CASE_DIR/err" ] || fail "stderr: $(cat "$CASE_DIR/err")"
}

# expect_err_line PREFIX: stderr is one line that starts with PREFIX.
expect_err_line() {
    [ "$(wc -l <"$CASE_DIR/err")" = 1 ] || fail "stderr is not one line: $(cat "$CASE_DIR/err")"
    case $(cat "$CASE_DIR/err") in "$1"*) ;; *) fail "stderr: $(cat "$CASE_DIR/err")" ;; esac
}

# expect_file NAME SIZE OWNER
expect_file() {
    [ -f "$1" ] || fail "no file $1"
    [ "$(stat -c %s "$1")" = "$2" ] || fail "$1 has $(stat -c %s "$1") bytes, expected $2"
    [ "$(stat -c %u "$1")" = "$3" ] || fail "$1 belongs to $(stat -c %u "$1"), expected $3"
}

expect_no_file() {
    [ ! -e "$1" ] || fail "$1 was left behind"
}

load_modules() {
    for module in "$@"; do
        grep -q "^$module " /proc/modules || insmod "/lib/modules/$module.ko" || fail "insmod $module"
    done
}

# A program of the case before may still be closing the device it held.
unload_modules() {
    for module in "$@"; do
        grep -q "^$module " /proc/modules || continue
        wait_until "cannot unload $module" rmmod "$module"
    done
}

# The parallel-port devices as a distribution's device manager leaves them.
devices_for_group_lp() {
    for device in /dev/parport*; do
        chgrp 7 "$device" && chmod 660 "$device"
    done
}

# capabilities_of PID: its four capability sets and its ids, as /proc shows them.
capabilities_of() {
    grep -E '^(Uid|Gid|Groups|CapInh|CapPrm|CapEff|CapAmb):' "/proc/$1/status"
}

# wait_until WHAT COMMAND...: waits up to a minute for COMMAND to succeed, else the case
# fails saying WHAT (a guard against a hang: a busy host's guest may be slow).
wait_until() {
    local what=$1 tries=0
    shift
    until "$@" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || fail "$what"
        sleep 0.1
    done
}

# child_of PID: the first process whose parent is PID.
child_of() {
    local stat fields parent_pid=$1
    for stat in /proc/[0-9]*/stat; do
        fields=$(cat "$stat" 2>/dev/null) || continue
        # pid (name) state ppid ...; the programs' names hold no blank.
        set -- $fields
        if [ "$4" = "$parent_pid" ]; then
            echo "$1"
            return
        fi
    done
}

# while_line_test_waits AS PROGRAM CHECK: starts PROGRAM's line test as AS, runs CHECK
# with the program's pid while it waits for its first key, then lets the test finish.
while_line_test_waits() {
    rm -f "$CASE_DIR/keys"
    mkfifo "$CASE_DIR/keys"
    exec 3<>"$CASE_DIR/keys"
    as=$1 program=$2 check=$3
    # The prompt of an earlier run must not be taken for this one's.
    rm -f "$CASE_DIR/out"
    run "$as" "$program" -t <"$CASE_DIR/keys" &
    job=$!
    wait_until "the line test never asked for a key" grep -q 'Press <RETURN>' "$CASE_DIR/out"
    # run's job is a subshell; the program is its only child.
    pid=$(child_of $job)
    [ -n "$pid" ] || fail "no process for the line test"
    $check "$pid"
    printf '%s' xxxxxxxxxxxxxx >&3
    exec 3>&-
    wait $job
}
