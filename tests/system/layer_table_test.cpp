// SPDX-License-Identifier: MIT
// The layers as the README's table has them, held against every include of the tree: a
// file may include from its own layer and from the layers its row builds on, directly or
// through theirs. A header included from a layer above is a climb, even where nothing
// of it would be missing at link time (a constant, an inline function).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"

namespace vorpelt::testing {
namespace {

// Folder (with its closing slash) -> the folders its row builds on.
using LayerTable = std::map<std::string, std::vector<std::string>>;

// The folders a cell names: each in backticks, with its closing slash.
std::vector<std::string> folders_in(const std::string& cell) {
    std::vector<std::string> found;
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string word = cell.substr(open + 1, close - open - 1);
        if (word.ends_with('/')) found.push_back(word);
        open = cell.find('`', close + 1);
    }
    return found;
}

// The header a line includes in quotes, or nothing.
std::string quoted_include(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    const std::size_t open = line.find('"', at + 7);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos || line.find_first_not_of(" \t", at + 7) != open) return {};
    return line.substr(open + 1, close - open - 1);
}

// The table under the header "| folder | holds | builds on |"; a row may name several
// folders, which then build on the same.
LayerTable read_layer_table(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line) && line != "| folder | holds | builds on |") {
    }
    std::getline(in, line);  // the |---| line
    while (std::getline(in, line) && line.starts_with("|")) {
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() != 3) {
            ADD_FAILURE() << "a layer row without three cells: " << line;
            continue;
        }
        for (const std::string& folder : folders_in(cells[0]))
            table[folder] = folders_in(cells[2]);
    }
    return table;
}

// The row a file or folder belongs to: its folder's, else the nearest parent's with one.
std::string layer_of(const LayerTable& table, const std::string& path) {
    for (std::string folder = path.substr(0, path.rfind('/') + 1); !folder.empty();) {
        if (table.contains(folder)) return folder;
        folder = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
    }
    return {};
}

// Every layer a layer may include from: itself and what it builds on, all the way down.
std::set<std::string> reachable(const LayerTable& table, const std::string& layer) {
    std::set<std::string> seen{layer};
    std::vector<std::string> next{layer};
    while (!next.empty()) {
        const std::string at = next.back();
        next.pop_back();
        const auto row = table.find(at);
        if (row == table.end()) continue;
        for (const std::string& below : row->second) {
            if (seen.insert(below).second) next.push_back(below);
        }
    }
    return seen;
}

struct Include {
    std::string file;    // from the top of the tree
    std::string header;  // as the file names it
};

// What is wrong with the includes, one line each; nothing when every one keeps its layer.
std::vector<std::string> climbs(const LayerTable& table, const std::vector<Include>& includes) {
    std::vector<std::string> faults;
    for (const Include& include : includes) {
        const std::string from = layer_of(table, include.file);
        const std::string to = layer_of(table, include.header);
        if (from.empty()) {
            faults.push_back(include.file + ": its folder has no row in the layer table");
        } else if (!to.empty() && !reachable(table, from).contains(to)) {
            std::string fault = include.file;
            fault += " (" + from + ") includes ";
            fault += include.header;
            fault += " (" + to + ")";
            faults.push_back(fault);
        }
    }
    return faults;
}

// The tree's own includes of its own headers, outside the tests and any build tree. The
// folders the tree keeps its builds in (build*, as git ignores them) are left out whole:
// the benchmark's baseline keeps an older tree's sources there.
std::vector<Include> tree_includes(const std::filesystem::path& root) {
    std::vector<Include> includes;
    auto it = std::filesystem::recursive_directory_iterator(root);
    for (; it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory()) {
            if ((it.depth() == 0 && (name == "tests" || name.starts_with("build"))) ||
                name.starts_with(".") || std::filesystem::exists(path / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
        const std::string file = std::filesystem::relative(path, root).string();
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            const std::string header = quoted_include(line);
            if (!header.empty() && std::filesystem::exists(root / header))
                includes.push_back({file, header});
        }
    }
    return includes;
}

LayerTable readme_table() {
    std::ifstream readme(source_dir() + "/README.md");
    return read_layer_table(readme);
}

TEST(LayerTable, EveryIncludeKeepsToItsLayer) {
    const LayerTable table = readme_table();
    ASSERT_GT(table.size(), 10u) << "no layer table in the README";
    for (const auto& [folder, below] : table) {
        EXPECT_TRUE(std::filesystem::is_directory(source_dir() + "/" + folder)) << folder;
        for (const std::string& layer : below)
            EXPECT_EQ(table.count(layer), 1u) << folder << " builds on " << layer << ", no row";
    }
    const std::vector<Include> includes = tree_includes(source_dir());
    ASSERT_GT(includes.size(), 100u);
    for (const std::string& fault : climbs(table, includes))
        ADD_FAILURE() << fault;
}

// The table read the same way from a small one, and the climbs it must find. A layer
// below may never reach up, even through a row that builds on both.
TEST(LayerTable, AClimbIsFoundWhereverItIs) {
    std::istringstream text(
        "| folder | holds | builds on |\n|---|---|---|\n"
        "| `bus/` | the bus | nothing |\n"
        "| `bus/lpt/`, `bus/xc/` | backends | `bus/` |\n"
        "| `run/` | run values | `bus/` |\n"
        "| `transfer/` | saves | `run/` |\n"
        "| `frontend/` | the command line | `transfer/`, `bus/lpt/` |\n");
    const LayerTable table = read_layer_table(text);
    ASSERT_EQ(table.size(), 6u);
    struct Case {
        Include include;
        bool climbs;
    };
    const Case cases[] = {
        {{"transfer/save.cpp", "run/context.h"}, false},
        {{"frontend/options.cpp", "bus/bus.h"}, false},      // two layers down
        {{"bus/lpt/pins/wires.h", "bus/lpt/lpt.h"}, false},  // a folder without a row
        {{"run/wait.cpp", "run/wait.h"}, false},
        {{"run/wait.cpp", "gtest/gtest.h"}, false},  // a header from elsewhere
        {{"transfer/save.cpp", "frontend/options.h"}, true},
        {{"bus/lpt/lpt.cpp", "run/context.h"}, true},
        {{"run/wait.cpp", "frontend/usage.h"}, true},
        {{"bus/lpt/lpt.cpp", "bus/xc/xc.h"}, true},  // a sibling
        {{"bus/bus.h", "bus/lpt/lpt.h"}, true},      // the parent into a child
        {{"sim/pc.cpp", "bus/bus.h"}, true},         // a folder with no row
    };
    for (const Case& c : cases)
        EXPECT_EQ(climbs(table, {c.include}).size(), c.climbs ? 1u : 0u)
            << c.include.file << " -> " << c.include.header;
}

}  // namespace
}  // namespace vorpelt::testing
