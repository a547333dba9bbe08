# SPDX-License-Identifier: MIT
# A cartridge behind the kernel's ioctl path: vorpelt-cuse-port presents the simulated
# reader (or GB-Xchanger) as /dev/parport0, and the kernel's list gets the entry the
# driver would make for a port at 0x378. A user in group lp then runs the programs
# through it; the files, the text and every port access must be those of vorpelt-sim
# with the same cartridge. Every access is a round trip through the kernel and back,
# slow in an emulated machine, so only the first build runs it.
[ "$BUILD" = "$FIRST_BUILD" ] || skip "the device is tested with the first build's programs only"
unload_modules ppdev parport_pc parport
load_modules fuse cuse
mkdir -p "$CASE_DIR/sysdev/parport/parport0"
printf '888\t0\n' >"$CASE_DIR/sysdev/parport/parport0/base-addr"
mount --bind "$CASE_DIR/sysdev" /proc/sys/dev || fail "cannot stand in for the kernel's port list"
trap 'umount /proc/sys/dev' EXIT

# A 32 KB MBC1 cartridge with 2 KB of battery RAM, cut from the demo cartridge: small,
# because every access is a round trip through the kernel.
(cd "$CASE_DIR" && "$BUILD/vorpelt-sim" -- -s demo >/dev/null) || fail "no demo image"
head -c 32768 "$CASE_DIR/demo.gb" >"$CASE_DIR/cart.gb"
patch_byte() { printf "\\$(printf %o "$2")" | dd of="$CASE_DIR/cart.gb" bs=1 seek=$(($1)) conv=notrunc 2>/dev/null; }
patch_byte 0x147 3
patch_byte 0x148 0
patch_byte 0x149 1
sum=0
for byte in $(od -An -tu1 -j $((0x134)) -N 25 "$CASE_DIR/cart.gb"); do
    sum=$(((sum - byte - 1) & 255))
done
patch_byte 0x14D $sum
dd if="$CASE_DIR/demo.gb" of="$CASE_DIR/pattern.sav" bs=2048 skip=5 count=1 2>/dev/null
cd "$CASE_DIR" || fail "no scratch folder"

# same_as_simulator NAME [SERVICE_OPTIONS] -- SIM_OPTIONS -- PROGRAM OPTIONS: runs
# PROGRAM as the lp user through the device in folder NAME.cuse, and vorpelt-sim with
# the same cartridge (SIM_OPTIONS, where @ stands for the folder) in NAME.sim, each
# folder starting with the files of NAME.seed if there is one; then the status, the
# text, every file in the two folders and the port accesses must be the same.
same_as_simulator() {
    local name=$1 service_options="" sim_options="" program
    shift
    while [ "$1" != -- ]; do
        service_options="$service_options $1"
        shift
    done
    shift
    while [ "$1" != -- ]; do
        sim_options="$sim_options $1"
        shift
    done
    shift
    program=$1
    shift
    local cuse_dir=$CASE_DIR/$name.cuse sim_dir=$CASE_DIR/$name.sim
    mkdir "$cuse_dir" "$sim_dir"
    if [ -d "$CASE_DIR/$name.seed" ]; then
        cp "$CASE_DIR/$name.seed"/* "$cuse_dir" && cp "$CASE_DIR/$name.seed"/* "$sim_dir" ||
            fail "$name: cannot copy its starting files"
    fi
    chown 1001 "$cuse_dir"

    cd "$cuse_dir" || fail "no folder $cuse_dir"
    vorpelt-cuse-port parport0 $service_options $(echo "$sim_options" | sed "s|@|$cuse_dir|g") \
        --trace "$CASE_DIR/$name.cuse.trace" 2>"$CASE_DIR/service.err" &
    local service=$!
    wait_until "the service made no device" test -e /dev/parport0
    devices_for_group_lp
    run as=printer "$program" "$@"
    cp "$CASE_DIR/out" "$CASE_DIR/$name.cuse.out"
    local cuse_status=$status
    kill $service && wait $service || fail "the service failed: $(cat "$CASE_DIR/service.err")"

    cd "$sim_dir" && run vorpelt-sim $(echo "$sim_options" | sed "s|@|$sim_dir|g") --trace "$CASE_DIR/$name.sim.trace" -- "$@"
    cd "$CASE_DIR" || fail "no scratch folder"
    [ "$cuse_status" = "$status" ] || fail "$name: status $cuse_status through the device, $status simulated"
    cmp -s "$name.cuse.out" out || fail "$name: the text differs: $(diff "$name.cuse.out" out | head -n 5)"
    for path in "$sim_dir"/*; do
        [ -e "$path" ] || fail "$name: the simulator left no file"
        file=${path##*/}
        cmp -s "$path" "$cuse_dir/$file" || fail "$name: $file differs or is missing"
    done
    [ "$(ls "$cuse_dir")" = "$(ls "$sim_dir")" ] || fail "$name: other files: $(ls "$cuse_dir")"
    [ -s "$name.sim.trace" ] || fail "$name: no trace"
    # The status register cannot be written through the driver (the GB-Xchanger's
    # opening writes it); every other access must be the same.
    grep -v '^W 0379 ' "$name.sim.trace" >"$name.sim.reachable"
    cmp -s "$name.cuse.trace" "$name.sim.reachable" ||
        fail "$name: the port accesses differ: $(cmp "$name.cuse.trace" "$name.sim.reachable")"
}

# A page of ROM bank 1 (the bank write, the address latches, the reads), the battery
# RAM read and written back: every kind of access a whole ROM save makes is there, in
# 4 KB of cartridge cycles where the save alone made 32 KB.
same_as_simulator reader -- --rom "$CASE_DIR/cart.gb" --sram @/cart.sav -- \
    vorpelt-lpt -d 65 -b backup -r ../pattern.sav
expect_status 0
for file in backup.sav cart.sav; do
    [ -s "reader.cuse/$file" ] || fail "reader: no $file"
done
cmp -s reader.cuse/cart.sav pattern.sav || fail "reader: the restore did not reach the cartridge"
grep ' - ' reader.cuse.out >reader.page

same_as_simulator xchanger --epp -- --interface xc --rom "$CASE_DIR/cart.gb" -- \
    vorpelt-xc -d 65 -b backup
expect_status 0
[ "$(grep -c ' - ' reader.page)" = 16 ] && grep ' - ' xchanger.cuse.out | cmp -s - reader.page ||
    fail "xchanger: another page than the reader's"
[ -s xchanger.cuse/backup.sav ] || fail "xchanger: no backup.sav"
# In EPP mode: the register numbers went out as EPP address cycles.
grep -q '^W 037B ' xchanger.cuse.trace || fail "xchanger: no EPP address cycle"

# An own flash cartridge programmed from a 2 KB image, on a chip that held the test
# cartridge. The simulated chip erase is over at once: its data sheet's seconds would be
# millions of status polls through the kernel, and how many of them depends on how fast
# each side's clock runs (the simulator's clock is charged for the program's looks at its
# own, the service's is not). Each byte is polled as the chip's program time has it.
mkdir flash.seed
cp cart.gb flash.seed/flash.bin
head -c 2048 cart.gb >small.gb
same_as_simulator flash -- --flash AM29F040 --erase-time 0 --flash-image @/flash.bin -- \
    vorpelt-lpt -p ../small.gb
expect_status 0
[ "$(tail -n 1 flash.cuse.out)" = "2048 bytes programmed !" ] ||
    fail "flash: the run ends [$(tail -n 1 flash.cuse.out)]"
# The chip's 512 KB: the image, then what the erase left.
{
    cat small.gb
    head -c $((0x80000 - 2048)) /dev/zero | tr '\0' '\377'
} >flash.expected
cmp -s flash.cuse/flash.bin flash.expected || fail "flash: the chip holds other than the image"
