// SPDX-License-Identifier: MIT
// Opening the files the checks read, with the reason in words when that fails.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vorpelt::check {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens path as raw bytes; a folder is refused (it would read as an empty file). On
// failure the result is empty and error says why, naming the file.
InputFile open_input(const std::string& path, std::string& error);

// Every byte of file; false with the reason in error when a read fails.
bool read_all(std::FILE* file, const std::string& path, std::string& bytes, std::string& error);

}  // namespace vorpelt::check
