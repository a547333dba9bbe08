# SPDX-License-Identifier: MIT
# Sourced by the chroot tiers: a clean Debian 12 made once with debootstrap and kept as a
# tarball, with the packages the runs fetched, in a cache folder; each run starts from a
# fresh copy and runs in a mount namespace of its own, so that nothing stays mounted.
suite=bookworm

# The mirror apt already uses, so that a machine behind its own mirror works as it is.
find_mirror() {
    local uri
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ { print $2; exit }')
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $3 == "'"$suite"'" { print $2; exit }' \
        /etc/apt/sources.list 2>/dev/null)
    echo "${uri:-http://deb.debian.org/debian}"
}

# fresh_root WORK CACHE: a clean system in WORK/root (made first if CACHE has none).
fresh_root() {
    local work=$1 cache=$2 base=$2/$suite-base.tar mirror
    [ "$(id -u)" = 0 ] || { echo "chroot: needs root (debootstrap, chroot)" >&2; return 1; }
    mkdir -p "$work" "$cache/archives"
    # The test command runs both chroot tiers at once: one makes the clean system, the
    # other waits for it, and neither reads the archives while the other adds to them.
    exec 9>"$cache/lock"
    flock 9
    if [ ! -s "$base" ]; then
        mirror=${MIRROR:-$(find_mirror)}
        echo "chroot: making a clean $suite from $mirror"
        rm -rf "$work/base"
        debootstrap "$suite" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
            { tail -n 30 "$work/debootstrap.log"; exec 9>&-; return 1; }
        find "$work/base/var/cache/apt/archives" -name '*.deb' -delete
        tar -C "$work/base" -cf "$base.new" .
        mv "$base.new" "$base"
        rm -rf "$work/base"
    fi
    root=$work/root
    rm -rf "$root"
    mkdir "$root"
    tar -C "$root" -xf "$base"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The packages earlier runs fetched: apt takes them from its own cache.
    find "$cache/archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +
    exec 9>&-
}

# copy_clone SOURCE DEST: the clone as it is checked out, with changes not yet committed
# (a fresh machine has no git to make the copy with).
copy_clone() {
    mkdir -p "$2"
    git -C "$1" ls-files -z --cached --others --exclude-standard |
        tar -C "$1" --null --ignore-failed-read -T - -cf - | tar -C "$2" -xf -
}

# run_in_root ROOT LOG SCRIPT [COMPILER_CACHE]: SCRIPT as root's shell in the clean
# system, with a plain environment; its output into LOG. A COMPILER_CACHE folder of the
# host is the clean system's /ccache.
run_in_root() {
    unshare --mount --propagation private env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive ${JOBS:+JOBS=$JOBS} bash -c '
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        if [ -n "$3" ]; then mkdir -p "$1/ccache" && mount --bind "$3" "$1/ccache"; fi
        exec chroot "$1" /bin/bash -c "$2"' chroot-run "$1" "$3" "${4:-}" >"$2" 2>&1
}

# keep_archives ROOT CACHE: what apt fetched in this run, for the next one.
keep_archives() {
    exec 9>"$2/lock"
    flock 9
    find "$1/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -nt "$2/archives" {} +
    exec 9>&-
}
