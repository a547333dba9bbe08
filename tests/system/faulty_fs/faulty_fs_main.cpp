// SPDX-License-Identifier: MIT
// vorpelt-faulty-fs: a small FUSE file system for the save tests, one flat folder held in
// memory, that fails writes the way real disks and network shares do. It claims no space
// ahead (no fallocate), as ext2 and many FUSE shares do not. For test machines only.
//
//   vorpelt-faulty-fs [--fail-beyond=N] [--fail-after=N] [--hold-writes=FIFO]
//                     [--log=FILE] MOUNTPOINT
//
// --fail-beyond: a write reaching past offset N of its file fails with ENOSPC (a full
// disk: the start of a file can still be rewritten). --fail-after: once N bytes have been
// written in all, every write fails with EIO (a share that went away). --hold-writes:
// each write by a process other than the one that started the file system waits, once
// it has begun, for one byte from FIFO, so that a test can act while one is under way.
// --log: each write is noted there ("/name offset") as it begins, for the test to see
// where a run is.
#define FUSE_USE_VERSION 31

#include <fcntl.h>
#include <fuse.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Node {
    std::vector<char> data;
    mode_t mode = S_IFREG | 0666;
    uid_t uid = 0;
    gid_t gid = 0;
};

struct FaultyFs {
    std::map<std::string, Node> files;  // by path, "/name"
    uint64_t fail_beyond = UINT64_MAX;
    uint64_t fail_after = UINT64_MAX;
    int hold = -1;  // the FIFO of --hold-writes
    pid_t starter = getppid();
    uint64_t written = 0;
    std::FILE* log = nullptr;
};

FaultyFs& fs() {
    return *static_cast<FaultyFs*>(fuse_get_context()->private_data);
}

Node* find(const char* path) {
    const auto found = fs().files.find(path);
    return found == fs().files.end() ? nullptr : &found->second;
}

int fs_getattr(const char* path, struct stat* st, fuse_file_info*) {
    *st = {};
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0777;
        st->st_nlink = 2;
        return 0;
    }
    const Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    st->st_mode = node->mode;
    st->st_nlink = 1;
    st->st_uid = node->uid;
    st->st_gid = node->gid;
    st->st_size = static_cast<off_t>(node->data.size());
    st->st_blocks = (st->st_size + 511) / 512;
    return 0;
}

int fs_readdir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    fill(buffer, ".", nullptr, 0, FUSE_FILL_DIR_PLUS);
    fill(buffer, "..", nullptr, 0, FUSE_FILL_DIR_PLUS);
    for (const auto& [path, node] : fs().files)
        fill(buffer, path.c_str() + 1, nullptr, 0, FUSE_FILL_DIR_PLUS);
    return 0;
}

int fs_create(const char* path, mode_t mode, fuse_file_info*) {
    if (find(path) != nullptr) return -EEXIST;
    Node node;
    node.mode = S_IFREG | (mode & 07777);
    node.uid = fuse_get_context()->uid;
    node.gid = fuse_get_context()->gid;
    fs().files[path] = node;
    return 0;
}

int fs_open(const char* path, fuse_file_info* fi) {
    Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    if ((fi->flags & O_TRUNC) != 0) node->data.clear();
    return 0;
}

int fs_read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    const Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    const auto at = static_cast<std::size_t>(offset);
    if (at >= node->data.size()) return 0;
    const std::size_t n = std::min(size, node->data.size() - at);
    std::memcpy(buffer, node->data.data() + at, n);
    return static_cast<int>(n);
}

int fs_write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info*) {
    FaultyFs& state = fs();
    if (state.log != nullptr) {
        std::fprintf(state.log, "%s %lld\n", path, static_cast<long long>(offset));
        std::fflush(state.log);
    }
    char go = 0;
    if (state.hold >= 0 && fuse_get_context()->pid != state.starter) {
        while (read(state.hold, &go, 1) < 0 && errno == EINTR) {
        }
    }
    Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    // A write that reaches a limit takes the bytes before it; the next one fails.
    uint64_t take = size;
    if (state.written >= state.fail_after) return -EIO;
    take = std::min(take, state.fail_after - state.written);
    const auto at = static_cast<uint64_t>(offset);
    if (at >= state.fail_beyond) return -ENOSPC;
    take = std::min(take, state.fail_beyond - at);
    const auto end = static_cast<std::size_t>(at + take);
    if (node->data.size() < end) node->data.resize(end);
    std::memcpy(node->data.data() + at, buffer, static_cast<std::size_t>(take));
    state.written += take;
    return static_cast<int>(take);
}

int fs_truncate(const char* path, off_t size, fuse_file_info*) {
    Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    if (static_cast<uint64_t>(size) > fs().fail_beyond) return -ENOSPC;
    node->data.resize(static_cast<std::size_t>(size));
    return 0;
}

int fs_unlink(const char* path) {
    return fs().files.erase(path) == 1 ? 0 : -ENOENT;
}

int fs_rename(const char* from, const char* to, unsigned int) {
    const auto found = fs().files.find(from);
    if (found == fs().files.end()) return -ENOENT;
    Node node = found->second;
    fs().files.erase(found);
    fs().files[to] = node;
    return 0;
}

int fs_chmod(const char* path, mode_t mode, fuse_file_info*) {
    Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    node->mode = S_IFREG | (mode & 07777);
    return 0;
}

int fs_chown(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
    Node* node = find(path);
    if (node == nullptr) return -ENOENT;
    if (uid != static_cast<uid_t>(-1)) node->uid = uid;
    if (gid != static_cast<gid_t>(-1)) node->gid = gid;
    return 0;
}

int fs_nothing_to_do(const char*, int, fuse_file_info*) {
    return 0;
}

int fs_utimens(const char*, const timespec*, fuse_file_info*) {
    return 0;
}

// "--name=N" as a number, or false.
bool take_number(const char* arg, const char* name, uint64_t& value) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0 || arg[length] != '=') return false;
    value = std::strtoull(arg + length + 1, nullptr, 10);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    FaultyFs state;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (take_number(argv[i], "--fail-beyond", state.fail_beyond) ||
            take_number(argv[i], "--fail-after", state.fail_after))
            continue;
        if (std::strncmp(argv[i], "--log=", 6) == 0) {
            state.log = std::fopen(argv[i] + 6, "a");
            if (state.log == nullptr) return 2;
            continue;
        }
        if (std::strncmp(argv[i], "--hold-writes=", 14) == 0) {
            // Read and write: the open does not wait for a writer, and the FIFO stays
            // open for each write's byte.
            state.hold = open(argv[i] + 14, O_RDWR | O_CLOEXEC);
            if (state.hold < 0) return 2;
            continue;
        }
        args.push_back(argv[i]);
    }
    // In the foreground, one request at a time: the state needs no lock. Root may let
    // the tests' unprivileged user in.
    static char foreground[] = "-f";
    static char single[] = "-s";
    static char options[] = "-oallow_other,default_permissions";
    args.insert(args.begin() + 1, {foreground, single, options});
    fuse_operations operations{};
    operations.getattr = fs_getattr;
    operations.readdir = fs_readdir;
    operations.create = fs_create;
    operations.open = fs_open;
    operations.read = fs_read;
    operations.write = fs_write;
    operations.truncate = fs_truncate;
    operations.unlink = fs_unlink;
    operations.rename = fs_rename;
    operations.chmod = fs_chmod;
    operations.chown = fs_chown;
    operations.fsync = fs_nothing_to_do;
    operations.utimens = fs_utimens;
    return fuse_main(static_cast<int>(args.size()), args.data(), &operations, &state);
}
