// SPDX-License-Identifier: MIT
// A file the run writes as it goes (the trace, the waveform), closed however the run
// ends. A name ending in ".gz" is written gzip-compressed: a long run's waveform is mostly
// the same few lines over and over.
#pragma once

#include <cstdio>
#include <string>

namespace vorpelt::simhost {

class RunOutput {
  public:
    // An empty name writes nothing; a file that cannot be made throws SimError.
    explicit RunOutput(std::string name);
    ~RunOutput();
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

    std::FILE* file() const { return file_; }
    // Closes the file; false with a message in error if it could not be written.
    bool close(std::string& error);

  private:
    std::string name_;
    std::FILE* file_ = nullptr;
};

}  // namespace vorpelt::simhost
