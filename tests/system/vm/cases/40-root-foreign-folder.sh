# SPDX-License-Identifier: MIT
# Root keeps root: saving into a folder of another user (mode 755) works.
unload_modules ppdev parport_pc parport
folder=/home/player/saves
mkdir "$folder" && chown 1000:1000 "$folder" && chmod 755 "$folder" && cd "$folder" || fail "no folder $folder"
run vorpelt-io48 -w 1 -c game
expect_status 0
expect_file game.gb 2097152 0
cd "$CASE_DIR" && rm -rf "$folder"
