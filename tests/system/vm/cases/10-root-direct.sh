# SPDX-License-Identifier: MIT
# Root, no kernel driver loaded: direct I/O on the ports the BIOS data area lists
# (0x378 as LPT1, 0x278 as LPT2), and on the cards' ranges.
unload_modules ppdev parport_pc parport

# LPT1 at 0x378 opens silently and is read; nothing is attached, so the lines float.
# A page reaches every register of the port as a whole save does.
run vorpelt-lpt -d 1
expect_status 0
expect_no_err
[ "$(head -n 2 "$CASE_DIR/out")" = "
Base address : 100" ] && [ "$(wc -l <"$CASE_DIR/out")" = 18 ] ||
    fail "stdout: $(head -c 300 "$CASE_DIR/out")"

run vorpelt-lpt -l 2
expect_status 0
expect_out '\nParallel port 2 is located at 278-27A\n'

run vorpelt-lptb -l 3
expect_status 1
expect_out "\nCan't find address of parallel port 3...\n"

# Both card ranges a card program can select are its own; the card's data port reads
# the empty bus.
run vorpelt-io48 -d 1
expect_status 0
expect_no_err
empty_page_text 1 >"$CASE_DIR/empty"
expect_out_file "$CASE_DIR/empty"

run vorpelt-io56 -l 0 -l 1
expect_status 0
expect_no_err
expect_out '\nAddress of IO-56 programming card = 310 hex\n'

run vorpelt-xc -s nothing
expect_status 1
expect_out '\n\nNo GB-Xchanger present !\a\n\n'
expect_no_file nothing.gb
