// SPDX-License-Identifier: MIT
// vorpelt-sim's interfaces put together from its options: which device answers where.
#include <gtest/gtest.h>

#include <string>

#include "programs/sim/sim_builders.h"
#include "tests/sim/interface_test_cart.h"

namespace vorpelt::simhost {
namespace {

using sim::testing::RecordingCart;

struct Built {
    explicit Built(const SimOptions& options) {
        connector.insert(&cart);
        build_interface(options, pc, connector, devices);
    }
    void out(uint16_t port, uint8_t value) { pc.port_out(port, value); }
    uint8_t in(uint16_t port) { return pc.port_in(port); }

    sim::SimPc pc;
    RecordingCart cart;
    sim::Connector connector;
    std::vector<std::unique_ptr<sim::PortDevice>> devices;
};

// The machine's options as vorpelt-sim's command line gives them.
SimOptions with_interface(const std::string& interface, const char* xc_mode = "epp") {
    const char* argv[] = {"vorpelt-sim", "--interface", interface.c_str(), "--xc-mode", xc_mode};
    SimOptions options;
    std::string error;
    EXPECT_TRUE(parse_sim_options(5, argv, options, error)) << error;
    return options;
}

TEST(BuildInterface, CardsSitAtTheirBaseOrTheOneGiven) {
    struct Case {
        const char* interface;
        std::optional<uint16_t> card_base;
        uint16_t base;
    };
    const Case cases[] = {
        {"io48", std::nullopt, 0x210}, {"io56", std::nullopt, 0x300}, {"io48", 0x310, 0x310}};
    for (const Case& c : cases) {
        SimOptions options = with_interface(c.interface);
        options.card_base = c.card_base;
        Built m(options);
        m.out(static_cast<uint16_t>(c.base + 3), 0x80);
        m.out(static_cast<uint16_t>(c.base + 1), 0xA5);
        EXPECT_EQ(m.in(static_cast<uint16_t>(c.base + 1)), 0xA5) << c.interface;
        EXPECT_EQ(m.connector.lines().address >> 8, 0xA5) << c.interface;
        EXPECT_EQ(m.in(static_cast<uint16_t>(c.base + 8)), 0xFF) << c.interface;
    }
}

TEST(BuildInterface, ReaderHangsOnTheAttachedPortAndTheOtherPortsAreBare) {
    SimOptions options = with_interface("lptb");
    options.lpt = {0x378, 0x278, 0, 0};
    options.attach = 2;
    Built m(options);
    // The second wiring needs no enabling: a read through the port reaches the cartridge.
    m.out(0x27A, 0);
    m.out(0x278, 0x01);
    m.out(0x27A, 8);
    m.out(0x27A, 0x0B);
    m.in(0x279);
    ASSERT_EQ(m.cart.reads.size(), 1u);
    EXPECT_EQ(m.cart.reads[0].address >> 8, 0x01);
    m.out(0x378, 0x5A);
    EXPECT_EQ(m.in(0x378), 0x5A);
    EXPECT_EQ(m.in(0x379), 0x7F);  // nothing on LPT1: its pins float high
}

TEST(BuildInterface, AttachedToAPortTheMachineLacksNothingIsThere) {
    SimOptions options = with_interface("xc");
    options.attach = 3;
    Built m(options);
    EXPECT_EQ(m.devices.size(), 1u);  // LPT1, bare
    EXPECT_EQ(m.in(0x379), 0x7F);
    EXPECT_EQ(m.in(0x37C), 0xFF);
}

TEST(BuildInterface, XchangerModesDecideWhatAnswersWhere) {
    struct Case {
        const char* mode;
        bool epp_port, device;
    };
    for (const Case& c :
         {Case{"epp", true, true}, Case{"spp", false, true}, {"none", true, false}}) {
        SimOptions options = with_interface("xc", c.mode);
        Built m(options);
        // Register 1 written and read back by EPP cycles.
        m.out(0x37A, 1);
        m.out(0x37B, 1);
        m.out(0x37C, 0x3C);
        m.out(0x37A, 0);
        m.out(0x37B, 1);
        EXPECT_EQ(m.in(0x37C), c.epp_port && c.device ? 0x3C : 0xFF) << c.mode;
        if (c.epp_port) {
            EXPECT_EQ(m.in(0x379) & 1, c.device ? 0 : 1) << c.mode;  // the time-out flag
        }
        // Register 0 through the handshake, which every port can make.
        m.out(0x37A, 1);
        m.out(0x378, 0);
        m.out(0x37A, 9);
        m.out(0x37A, 1);
        m.out(0x378, 0xC3);
        m.out(0x37A, 3);
        m.out(0x37A, 1);
        m.out(0x37A, 0);
        m.out(0x37A, 2);
        EXPECT_EQ(m.in(0x379) & 0x78, c.device ? 0x18 : 0x78) << c.mode;  // 0011
    }
}

// Every program has its simulated hardware; a row the simulator does not know is
// refused, never handed another interface's hardware.
TEST(BuildInterface, EveryDeliverableHasItsHardwareAndAnUnknownOneIsRefused) {
    for (const Deliverable& row : DELIVERABLES) {
        SimOptions options;
        options.deliverable = &row;
        EXPECT_NO_THROW(Built{options}) << "vorpelt-" << row.name << " has no simulated interface";
    }
    for (const PortKind port : {PortKind::PARALLEL_PORT, PortKind::IO_CARD}) {
        const Deliverable unknown{"usb", DELIVERABLES[0].make_bus, port, {}};
        SimOptions options;
        options.deliverable = &unknown;
        try {
            Built built(options);
            ADD_FAILURE() << "an unknown interface was built";
        } catch (const SimError& e) {
            EXPECT_STREQ(e.what(), "vorpelt-sim has no simulated interface for vorpelt-usb");
        }
    }
    // A known name on the other kind of port is not that interface either.
    const Deliverable lpt_as_card{"lpt", DELIVERABLES[0].make_bus, PortKind::IO_CARD, {0x300, 0}};
    SimOptions options;
    options.deliverable = &lpt_as_card;
    EXPECT_THROW(Built{options}, SimError);
}

}  // namespace
}  // namespace vorpelt::simhost
