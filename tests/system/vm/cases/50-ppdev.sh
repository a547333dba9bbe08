# SPDX-License-Identifier: MIT
# The kernel's driver: parport_pc numbers the port at 0x278 parport0 and the one at
# 0x378 parport1, yet port 1 is LPT1 (0x378). A user in group lp, with no privilege,
# goes through the devices.
load_modules parport parport_pc ppdev
devices_for_group_lp
chmod 777 .

# Port 1 = 0x378 = parport1, silent; port 2 = 0x278 = parport0. The user cannot read
# the BIOS table, root can: both number the ports the same way.
for as in as=printer as=root; do
    for program in vorpelt-lpt vorpelt-lptb; do
        run $as $program -l 2 -l 1 -l 2
        expect_status 0
        expect_no_err
        expect_out '\nParallel port 2 is located at 278-27A\nParallel port 2 is located at 278-27A\n'
    done
done

# Nothing is attached: the port offers EPP, but no GB-Xchanger answers its handshake.
run as=printer vorpelt-xc -s nothing
expect_status 1
expect_out '\n\nNo GB-Xchanger present !\a\n\n'
expect_no_file nothing.gb

# A plain user is not in group lp: one line at start, before anything is printed.
run as=player vorpelt-lpt -s game
expect_status 1
expect_out ''
expect_err_line "$BUILD/vorpelt-lpt: cannot open /dev/parport1 (Permission denied): add the user"

# Port 2 held by another program (its line test waits for keys) stalls nothing on
# port 1; a port this user cannot open at all does not end the run either.
chmod 600 /dev/parport0
mkfifo held-keys
exec 4<>held-keys
"$BUILD/vorpelt-lpt" -l 2 -t <held-keys >held-out 2>&1 &
holder=$!
wait_until "the holder never claimed port 2" grep -q 'Press <RETURN>' held-out
run as=printer vorpelt-lpt -d 1
expect_status 0
expect_no_err
[ "$(head -n 2 "$CASE_DIR/out")" = "
Base address : 100" ] || fail "stdout: $(head -c 200 "$CASE_DIR/out")"
printf '%s' xxxxxxxxxxxxxx >&4
exec 4>&-
wait $holder
devices_for_group_lp
