# SPDX-License-Identifier: MIT
# Root, no kernel driver loaded: direct I/O on the ports the BIOS data area lists
# (0x378 as LPT1, 0x278 as LPT2), and on the cards' ranges.
unload_modules ppdev parport_pc parport

# LPT1 at 0x378 opens silently; nothing is attached, so the floating lines are saved.
run vorpelt-lpt -w 1 -c floating
expect_status 0
expect_no_err
combined_save_text >"$CASE_DIR/combined"
expect_out_file "$CASE_DIR/combined"
expect_file floating.gb 2097152 0

run vorpelt-lpt -l 2
expect_status 0
expect_out '\nParallel port 2 is located at 278-27A\n'

run vorpelt-lptb -l 3
expect_status 1
expect_out "\nCan't find address of parallel port 3...\n"

# Both card ranges a card program can select are its own.
run vorpelt-io48 -w 1 -c card
expect_status 0
expect_no_err
expect_out_file "$CASE_DIR/combined"
expect_file card.gb 2097152 0
expect_filled card.gb 377

run vorpelt-io56 -l 0 -l 1
expect_status 0
expect_no_err
expect_out '\nAddress of IO-56 programming card = 310 hex\n'

run vorpelt-xc -s nothing
expect_status 1
expect_out '\n\nNo GB-Xchanger present !\a\n\n'
expect_no_file nothing.gb
