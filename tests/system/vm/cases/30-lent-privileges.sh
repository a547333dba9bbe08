# SPDX-License-Identifier: MIT
# A copy given cap_sys_rawio+ep and a setuid-root copy, run by users: the ports are
# taken, then the process is the user again with no capability left, so the saved file
# is theirs.
unload_modules ppdev parport_pc parport
cp "$BUILD/vorpelt-io48" "$CASE_DIR/cap-io48"
/usr/local/bin/setcap cap_sys_rawio+ep "$CASE_DIR/cap-io48" || fail "setcap"
cp "$BUILD/vorpelt-io48" "$CASE_DIR/suid-io48"
chmod 4755 "$CASE_DIR/suid-io48"
combined_save_text >"$CASE_DIR/expected"

# ids_dropped USER_ID GROUPS PID
ids_dropped() {
    capabilities_of "$3" >"$CASE_DIR/seen"
    for set in CapInh CapPrm CapEff CapAmb; do
        grep -q "^$set:[[:space:]]*0000000000000000$" "$CASE_DIR/seen" ||
            fail "$set not empty: $(cat "$CASE_DIR/seen")"
    done
    for ids in Uid Gid; do
        [ "$(grep "^$ids:" "$CASE_DIR/seen" | tr -s ' \t' ' ')" = "$ids: $1 $1 $1 $1" ] ||
            fail "$(grep "^$ids:" "$CASE_DIR/seen")"
    done
    [ "$(grep '^Groups:' "$CASE_DIR/seen" | tr -s ' \t' ' ')" = "Groups: $2" ] ||
        fail "$(grep '^Groups:' "$CASE_DIR/seen")"
}
player_dropped() { ids_dropped 1000 "" "$1"; }
printer_dropped() { ids_dropped 1001 "7 1001 " "$1"; }

for copy in cap-io48 suid-io48; do
    home=/home/player/$copy
    mkdir "$home" && chown 1000:1000 "$home" && cd "$home" || fail "no folder $home"
    run as=player "$CASE_DIR/$copy" -w 1 -c game
    expect_status 0
    expect_no_err
    expect_out_file "$CASE_DIR/expected"
    expect_file game.gb 2097152 1000
    cd "$CASE_DIR" && rm -rf "$home"

    while_line_test_waits as=player "$CASE_DIR/$copy" player_dropped
    while_line_test_waits as=printer "$CASE_DIR/$copy" printer_dropped
done
