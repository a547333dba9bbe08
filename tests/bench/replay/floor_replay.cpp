// SPDX-License-Identifier: MIT
#include "tests/bench/replay/floor_replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vorpelt::bench {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File open_file(const std::string& path, const char* mode) {
    File file(std::fopen(path.c_str(), mode), &std::fclose);
    if (!file) throw std::runtime_error("cannot open " + path);
    return file;
}

// The floor file is only ever read back on the machine that wrote it, by a program built
// from the same source: the values go in as they lie in memory.
template <typename T>
void put(std::FILE* out, const T* data, std::size_t count) {
    if (count != 0 && std::fwrite(data, sizeof(T), count, out) != count)
        throw std::runtime_error("cannot write the floor file");
}
template <typename T>
void put_vector(std::FILE* out, const std::vector<T>& values) {
    const uint64_t size = values.size();
    put(out, &size, 1);
    put(out, values.data(), values.size());
}

template <typename T>
void get(std::FILE* in, T* data, std::size_t count) {
    if (count != 0 && std::fread(data, sizeof(T), count, in) != count)
        throw std::runtime_error("the floor file is cut short");
}
template <typename T>
std::vector<T> get_vector(std::FILE* in) {
    uint64_t size = 0;
    get(in, &size, 1);
    std::vector<T> values(size);
    get(in, values.data(), values.size());
    return values;
}

std::string as_string(const std::vector<char>& chars) {
    return {chars.begin(), chars.end()};
}

// The least a program that keeps a file safe can do with it: the bytes in a new file
// beside the old one, on the disk, then renamed over the old one.
void write_durably(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string temp = name + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot make a file beside " + name);
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), name.c_str()) != 0) {
        unlink(temp.c_str());
        throw std::runtime_error("cannot write " + name);
    }
}

}  // namespace

Keep Keep::spread(uint64_t total) {
    if (total <= RECORDED) return {std::max<uint64_t>(total, 1), total};
    return {(total + WINDOWS - 1) / WINDOWS, RECORDED / WINDOWS};
}

void save_floor(const std::string& path, const Floor& floor) {
    const std::string temp = path + ".part";
    {
        File out = open_file(temp, "wb");
        put_vector(out.get(), floor.kinds);
        put_vector(out.get(), floor.sequence);
        const uint64_t figures[] = {floor.count, floor.keep.stretch, floor.keep.window};
        put(out.get(), figures, 3);
        put_vector(out.get(), std::vector<char>(floor.text.begin(), floor.text.end()));
        put_vector(out.get(), std::vector<char>(floor.output.begin(), floor.output.end()));
        put_vector(out.get(), floor.bytes);
        if (std::fclose(out.release()) != 0) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
}

Floor load_floor(const std::string& path) {
    const File in = open_file(path, "rb");
    Floor floor;
    floor.kinds = get_vector<Access>(in.get());
    floor.sequence = get_vector<uint16_t>(in.get());
    uint64_t figures[3] = {};
    get(in.get(), figures, 3);
    floor.count = figures[0];
    floor.keep = {figures[1], figures[2]};
    floor.text = as_string(get_vector<char>(in.get()));
    floor.output = as_string(get_vector<char>(in.get()));
    floor.bytes = get_vector<uint8_t>(in.get());
    for (const uint16_t kind : floor.sequence)
        if (kind >= floor.kinds.size()) throw std::runtime_error("the floor file is damaged");
    return floor;
}

simhost::SimOptions parse_line(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"vorpelt-sim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    simhost::SimOptions options;
    std::string error;
    if (!simhost::parse_sim_options(static_cast<int>(argv.size()), argv.data(), options, error))
        throw std::runtime_error(error);
    options.keys = "";
    return options;
}

FloorSeconds replay_floor(sim::SimPc& pc, const Floor& floor, const std::string& folder) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) throw std::runtime_error("cannot open /dev/null");
    const Keep& keep = floor.keep;
    const auto start = std::chrono::steady_clock::now();
    std::size_t window = 0;  // where the stretch's window starts in the sequence
    for (uint64_t done = 0; done < floor.count; window += keep.window) {
        const uint64_t stretch = std::min(keep.stretch, floor.count - done);
        const auto kept = static_cast<std::size_t>(std::min(keep.window, stretch));
        for (uint64_t left = stretch; left > 0;) {
            const std::size_t run = std::min<uint64_t>(left, kept);
            for (std::size_t i = 0; i < run; ++i) {
                const Access& access = floor.kinds[floor.sequence[window + i]];
                if (access.write) {
                    pc.port_out(access.port, access.value);
                } else {
                    // A call into the simulator, which the compiler cannot leave out.
                    static_cast<void>(pc.port_in(access.port));
                }
            }
            left -= run;
        }
        done += stretch;
    }
    // The operation's text, put out as the program's console puts it.
    const bool printed =
        std::fwrite(floor.text.data(), 1, floor.text.size(), sink) == floor.text.size() &&
        std::fflush(sink) == 0;
    FloorSeconds seconds;
    if (!floor.output.empty()) {
        const auto accessed = std::chrono::steady_clock::now();
        write_durably(folder + "/" + floor.output, floor.bytes);
        seconds.file =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - accessed).count();
    }
    seconds.total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (std::fclose(sink) != 0 || !printed) throw std::runtime_error("cannot write /dev/null");
    return seconds;
}

}  // namespace vorpelt::bench
