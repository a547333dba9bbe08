// SPDX-License-Identifier: MIT
// The five deliverables: one row each, read by their mains, by vorpelt-sim and (through
// the main) by the native platform, so that a deliverable is described in one place.
// Their names come first in deliverable_names.def, the list CMake builds them from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "bus/bus.h"
#include "bus/io8255/io8255_backend.h"
#include "bus/lpt/lpt_backend.h"
#include "bus/lptb/lptb_backend.h"
#include "bus/xchanger/xchanger_backend.h"

namespace vorpelt {

template <class P>
using BusFactoryOn = std::unique_ptr<Bus> (*)(P& platform, Console& console,
                                              const int16_t& wait_count);

// A row, with its backend built for the platform class P.
template <class P>
struct DeliverableOn {
    std::string_view name;  // the program is vorpelt-<name>; vorpelt-sim's --interface
    BusFactoryOn<P> make_bus;
    PortKind port;
    // The bases a card can sit at, its default (-l 1) first; none (0) on a parallel port.
    std::array<uint16_t, 2> card_bases;
};

namespace deliverable_factories {

template <template <class> class Backend, class P>
std::unique_ptr<Bus> make(P& platform, Console& console, const int16_t& wait_count) {
    return std::make_unique<Backend<P>>(platform, console, wait_count);
}

template <const Io8255Model& card, class P>
std::unique_ptr<Bus> make_card(P& platform, Console& console, const int16_t& wait_count) {
    return std::make_unique<Io8255BackendOn<P>>(card, platform, console, wait_count);
}

}  // namespace deliverable_factories

// The table, for any platform class: a program builds its backend for its own platform's
// final class (make_bus_on), so that each port access is known when compiling.
template <class P>
inline constexpr std::array<DeliverableOn<P>, 5> DELIVERABLES_ON{{
    {"lpt", deliverable_factories::make<LptBackendOn, P>, PortKind::PARALLEL_PORT, {}},
    {"lptb", deliverable_factories::make<LptbBackendOn, P>, PortKind::PARALLEL_PORT, {}},
    {"io48",
     deliverable_factories::make_card<IO48_CARD, P>,
     PortKind::IO_CARD,
     {IO48_CARD.default_base, Io8255Values::OTHER_BASE}},
    {"io56",
     deliverable_factories::make_card<IO56_CARD, P>,
     PortKind::IO_CARD,
     {IO56_CARD.default_base, Io8255Values::OTHER_BASE}},
    {"xc", deliverable_factories::make<XchangerBackendOn, P>, PortKind::PARALLEL_PORT, {}},
}};

using Deliverable = DeliverableOn<Platform>;
using BusFactory = BusFactoryOn<Platform>;
inline constexpr const std::array<Deliverable, 5>& DELIVERABLES = DELIVERABLES_ON<Platform>;

// The backend of row (one of DELIVERABLES) built for platform's own class.
template <class P>
std::unique_ptr<Bus> make_bus_on(const Deliverable& row, P& platform, Console& console,
                                 const int16_t& wait_count) {
    const auto index = static_cast<std::size_t>(&row - DELIVERABLES.data());
    return DELIVERABLES_ON<P>.at(index).make_bus(platform, console, wait_count);
}

// The row of that name, nullptr when there is none.
constexpr const Deliverable* find_deliverable(std::string_view name) {
    for (const Deliverable& deliverable : DELIVERABLES) {
        if (deliverable.name == name) return &deliverable;
    }
    return nullptr;
}

inline constexpr std::string_view DELIVERABLE_NAMES[] = {
#define VORPELT_DELIVERABLE_NAME(name) #name,
#include "programs/deliverable_names.def"
#undef VORPELT_DELIVERABLE_NAME
};

constexpr bool rows_are_whole() {
    if (std::size(DELIVERABLE_NAMES) != DELIVERABLES.size()) return false;
    for (std::size_t i = 0; i < DELIVERABLES.size(); ++i) {
        const Deliverable& row = DELIVERABLES[i];
        if (row.name != DELIVERABLE_NAMES[i]) return false;
        const bool card = row.port == PortKind::IO_CARD;
        for (uint16_t base : row.card_bases) {
            if ((base != 0) != card) return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (DELIVERABLES[j].name == row.name) return false;
        }
    }
    return true;
}
static_assert(rows_are_whole(),
              "the rows follow deliverable_names.def; names are unique; a card has its bases, "
              "a parallel port none");

// The row of that name where it is known when compiling: a name that is no row does not
// compile.
consteval const Deliverable& deliverable_named(std::string_view name) {
    // No pointer compared with nullptr: with the sanitizers on, GCC cannot do that while
    // compiling.
    for (const Deliverable& deliverable : DELIVERABLES) {
        if (deliverable.name == name) return deliverable;
    }
    throw std::invalid_argument("no deliverable of that name");
}

}  // namespace vorpelt
