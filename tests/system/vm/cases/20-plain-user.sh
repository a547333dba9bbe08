# SPDX-License-Identifier: MIT
# A user without privileges and without a kernel driver: one line saying what to do,
# status 1, nothing on stdout and no file.
unload_modules ppdev parport_pc parport
chmod 777 .

run as=player vorpelt-lpt -s game
expect_status 1
expect_out ''
expect_err_line "$BUILD/vorpelt-lpt: no parallel port known"
expect_no_file game.gb

for program in vorpelt-io48 vorpelt-io56; do
    run as=player $program -s game
    expect_status 1
    expect_out ''
    expect_err_line "$BUILD/$program: no access to the I/O ports (Operation not permitted): run it as root"
    expect_no_file game.gb
done
