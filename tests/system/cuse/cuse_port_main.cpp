// SPDX-License-Identifier: MIT
// vorpelt-cuse-port: a simulated interface and cartridge behind a parallel-port device
// of the kernel's ppdev kind, made with CUSE, so that the programs can be run over the
// kernel's ioctl path against the simulator's hardware. For test machines only: it
// needs root (/dev/cuse) and creates /dev/NAME.
//
//   vorpelt-cuse-port NAME [--epp] [vorpelt-sim options, without "--"]
//
// The simulator's options choose the interface and cartridge (--interface, --rom,
// --flash, --trace, ...); the port is LPT1 of the simulated PC. --epp lists the EPP mode
// among the port's modes. The cartridge's memory is written back when the service ends
// (SIGTERM or SIGINT).
#define FUSE_USE_VERSION 31

#include <cuse_lowlevel.h>
#include <fuse_lowlevel.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"
#include "tests/system/cuse/ppdev_answers.h"

namespace {

using vorpelt::cuse::PpdevAnswers;

PpdevAnswers* answers_of(fuse_req_t req) {
    return static_cast<PpdevAnswers*>(fuse_req_userdata(req));
}

std::atomic<uint64_t> next_owner{1};

void port_open(fuse_req_t req, fuse_file_info* fi) {
    fi->fh = next_owner++;
    fi->direct_io = 1;
    fi->nonseekable = 1;
    fuse_reply_open(req, fi);
}

void port_release(fuse_req_t req, fuse_file_info* fi) {
    answers_of(req)->release(fi->fh);
    fuse_reply_err(req, 0);
}

void port_read(fuse_req_t req, size_t size, off_t, fuse_file_info* fi) {
    std::vector<uint8_t> bytes;
    const int got = answers_of(req)->read(fi->fh, size, bytes);
    if (got < 0) {
        fuse_reply_err(req, -got);
    } else {
        fuse_reply_buf(req, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

void port_write(fuse_req_t req, const char* buf, size_t size, off_t, fuse_file_info* fi) {
    const int done = answers_of(req)->write(fi->fh, reinterpret_cast<const uint8_t*>(buf), size);
    if (done < 0) {
        fuse_reply_err(req, -done);
    } else {
        fuse_reply_write(req, static_cast<size_t>(done));
    }
}

// Restricted ioctls: the kernel copies in and out as many bytes as the command's encoding
// names, which every ppdev command gives.
void port_ioctl(fuse_req_t req, int cmd, void*, fuse_file_info* fi, unsigned, const void* in_buf,
                size_t in_bufsz, size_t) {
    std::vector<uint8_t> out;
    const int err =
        answers_of(req)->ioctl(fi->fh, static_cast<unsigned>(cmd), in_buf, in_bufsz, out);
    if (err != 0) {
        fuse_reply_err(req, err);
    } else {
        fuse_reply_ioctl(req, 0, out.empty() ? nullptr : out.data(), out.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s NAME [--epp] [vorpelt-sim options]\n", argv[0]);
        return 2;
    }
    const std::string dev_name = std::string("DEVNAME=") + argv[1];
    bool has_epp = false;
    std::vector<const char*> sim_args{argv[0]};
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--epp") == 0) {
            has_epp = true;
        } else {
            sim_args.push_back(argv[i]);
        }
    }
    vorpelt::simhost::SimOptions options;
    std::string error;
    if (!vorpelt::simhost::parse_sim_options(static_cast<int>(sim_args.size()), sim_args.data(),
                                             options, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    try {
        vorpelt::simhost::SimMachine machine(options);
        std::FILE* trace = nullptr;
        if (!options.trace.empty()) {
            trace = std::fopen(options.trace.c_str(), "w");
            if (trace == nullptr) {
                std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], options.trace.c_str());
                return 2;
            }
            machine.pc().set_trace(trace);
        }
        PpdevAnswers answers(machine.pc(), machine.pc().bios_word(0x08), has_epp);

        const char* dev_info[] = {dev_name.c_str()};
        cuse_info info{};
        info.dev_info_argc = 1;
        info.dev_info_argv = dev_info;
        cuse_lowlevel_ops ops{};
        ops.open = port_open;
        ops.read = port_read;
        ops.write = port_write;
        ops.release = port_release;
        ops.ioctl = port_ioctl;
        // In the foreground and on one thread: the simulated machine is not shared.
        char foreground[] = "-f";
        char single[] = "-s";
        char* fuse_argv[] = {argv[0], foreground, single, nullptr};
        const int served = cuse_lowlevel_main(3, fuse_argv, &info, &ops, &answers);

        bool ok = machine.write_back(error);
        if (trace != nullptr && std::fclose(trace) != 0) {
            ok = false;
            error = "cannot write '" + options.trace + "'";
        }
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 2;
        }
        return served == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 2;
    }
}
