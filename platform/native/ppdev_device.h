// SPDX-License-Identifier: MIT
// A claimed /dev/parportN: the ioctls and the read()/write() of EPP cycles.
#pragma once

#include <memory>
#include <string>

#include "platform/native/ppdev_io.h"

namespace vorpelt {

class PpdevDevice : public PpdevIo {
  public:
    // Opens and claims the device; on failure gives nullptr and a line saying why.
    static std::unique_ptr<PpdevDevice> claim(const std::string& path, std::string& error);
    ~PpdevDevice() override;
    PpdevDevice(const PpdevDevice&) = delete;
    PpdevDevice& operator=(const PpdevDevice&) = delete;

    void write_data(uint8_t value) override;
    uint8_t read_data() override;
    void write_control(uint8_t value) override;
    uint8_t read_control() override;
    uint8_t read_status() override;
    void set_mode(int mode) override;
    bool write_cycle(uint8_t value) override;
    bool read_cycle(uint8_t& value) override;

    // Whether the port's hardware makes EPP cycles (PPGETMODES); without them the kernel
    // would imitate EPP with a handshake of its own on the standard lines.
    bool has_epp() const { return has_epp_; }

  private:
    PpdevDevice(int fd, bool has_epp) : fd_(fd), has_epp_(has_epp) {}
    int fd_;
    bool has_epp_;
};

}  // namespace vorpelt
