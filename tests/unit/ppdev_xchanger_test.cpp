// SPDX-License-Identifier: MIT
// The GB-Xchanger's backend on a port reached through the kernel's device: its EPP
// register cycles become the driver's EPP address and data cycles, so a device that
// answers them is found and used in EPP mode, and one that does not is reported missing.
#include <gtest/gtest.h>
#include <linux/parport.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bus/xchanger/xchanger_backend.h"
#include "platform/native/ppdev_port.h"
#include "tests/support/end_status.h"
#include "tests/support/memory_console.h"

namespace vorpelt::testing {
namespace {

// The device as the kernel's EPP cycles see it: an address cycle selects one of four
// registers, a data cycle writes or reads the selected one. A read of the data register
// returns the cartridge byte at the address in registers 0 and 1.
class EppXchanger : public PpdevIo {
  public:
    bool answers = true;
    uint8_t regs[4] = {};
    uint8_t cart_byte_at_1234 = 0x9C;

    void write_data(uint8_t) override {}
    uint8_t read_data() override { return 0xFF; }
    void write_control(uint8_t) override {}
    uint8_t read_control() override { return 0; }
    // A standard-port handshake gets no answer: the status lines stay low.
    uint8_t read_status() override { return 0x00; }
    void set_mode(int mode) override { address_mode_ = (mode & IEEE1284_ADDR) != 0; }
    bool write_cycle(uint8_t value) override {
        if (!answers) return false;
        if (address_mode_) {
            selected_ = value & 3;
        } else {
            regs[selected_] = value;
        }
        return true;
    }
    bool read_cycle(uint8_t& value) override {
        if (!answers) return false;
        if (address_mode_) {
            value = selected_;
        } else if (selected_ == 3) {
            value = regs[0] == 0x34 && regs[1] == 0x12 ? cart_byte_at_1234 : 0xFF;
        } else {
            value = regs[selected_];
        }
        return true;
    }

  private:
    bool address_mode_ = false;
    uint8_t selected_ = 0;
};

// LPT1 at 0x378, every access of its five addresses through the device.
class KernelPortPlatform : public Platform {
  public:
    explicit KernelPortPlatform(std::unique_ptr<PpdevIo> io) : port_(0x378, std::move(io)) {}
    void port_out(uint16_t port, uint8_t value) override {
        ASSERT_TRUE(port_.covers(port)) << std::hex << port;
        port_.out(port, value);
    }
    uint8_t port_in(uint16_t port) override {
        EXPECT_TRUE(port_.covers(port)) << std::hex << port;
        return port_.in(port);
    }
    uint16_t bios_word(uint16_t offset) override { return offset == 0x08 ? 0x378 : 0; }
    void delay(uint32_t) override {}
    uint32_t millis() override { return 0; }
    int read_key() override { return -1; }

  private:
    PpdevPort port_;
};

struct XchangerRun {
    XchangerRun() {
        auto io = std::make_unique<EppXchanger>();
        device = io.get();
        platform = std::make_unique<KernelPortPlatform>(std::move(io));
        bus = std::make_unique<XchangerBackend>(*platform, memory.console(), wait_count);
    }
    std::string out() { return memory.text(); }

    EppXchanger* device = nullptr;
    std::unique_ptr<KernelPortPlatform> platform;
    MemoryConsole memory;
    int16_t wait_count = 0;
    std::unique_ptr<XchangerBackend> bus;
};

TEST(PpdevXchanger, AnsweringDeviceIsFoundInEppModeAndReadsTheCartridge) {
    XchangerRun run;
    run.bus->bus_open(1);
    EXPECT_EQ(run.out(), "GB-Xchanger found at port 378\n\n");
    EXPECT_FALSE(run.bus->uses_spp());
    EXPECT_EQ(run.device->regs[2], 0x80);

    run.bus->cart_set_addr_low(0x34);
    run.bus->cart_set_addr_high(0x12);
    EXPECT_EQ(run.bus->cart_read_byte(0), 0x9C);
}

TEST(PpdevXchanger, TimedOutCyclesMeanNoDevice) {
    XchangerRun run;
    run.device->answers = false;
    EXPECT_EQ(end_status([&] { run.bus->bus_open(1); }), 1);
    EXPECT_EQ(run.out(), "\nNo GB-Xchanger present !\a\n\n");
}

}  // namespace
}  // namespace vorpelt::testing
