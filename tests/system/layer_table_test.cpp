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

// What a line includes, as written, with the brackets or quotes it is written in.
struct Written {
    char open = 0;  // '"' or '<'; 0: the line includes nothing
    std::string header;
};
Written written_include(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    const std::size_t open = line.find_first_not_of(" \t", at + 7);
    if (open == std::string::npos || (line[open] != '"' && line[open] != '<')) return {};
    const std::size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
    if (close == std::string::npos) return {};
    return {line[open], line.substr(open + 1, close - open - 1)};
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

// What is wrong with the way a file of the tree writes an include of the tree's own
// header, or nothing. The tree's headers are included in quotes and from the top of the
// tree ("run/context.h"), the one form the layer check reads: written in brackets, with
// "../" or from the file's own folder, a climb would pass unseen. in_tree(path) says
// whether the tree holds that file.
template <class InTree>
std::string form_fault(const std::string& file, const Written& include, const InTree& in_tree) {
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    const std::string& header = include.header;
    const bool relative = header.starts_with("./") || header.starts_with("../") ||
                          header.find("/../") != std::string::npos ||
                          header.find("/./") != std::string::npos;
    if (relative) return file + " includes " + header + " by a relative path";
    if (include.open == '<' && in_tree(header))
        return file + " includes the tree's " + header + " in brackets";
    if (include.open == '"' && !in_tree(header) && !folder.empty() && in_tree(folder + header))
        return file + " includes " + header + " from its own folder, not from the top";
    return {};
}

// The tree's own includes of its own headers, outside the tests and any build tree, and
// the faults of their form. The folders the tree keeps its builds in (build*, as git
// ignores them) are left out whole: the benchmark's baseline keeps an older tree's
// sources there.
std::vector<Include> tree_includes(const std::filesystem::path& root,
                                   std::vector<std::string>& form_faults) {
    std::vector<Include> includes;
    const auto in_tree = [&root](const std::string& path) {
        return std::filesystem::is_regular_file(root / path);
    };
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
            const Written include = written_include(line);
            if (include.open == 0) continue;
            const std::string fault = form_fault(file, include, in_tree);
            if (!fault.empty()) form_faults.push_back(fault);
            if (include.open == '"' && in_tree(include.header))
                includes.push_back({file, include.header});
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
    std::vector<std::string> form_faults;
    const std::vector<Include> includes = tree_includes(source_dir(), form_faults);
    ASSERT_GT(includes.size(), 100u);
    for (const std::string& fault : form_faults)
        ADD_FAILURE() << fault;
    for (const std::string& fault : climbs(table, includes))
        ADD_FAILURE() << fault;
}

// The forms of an include that would hide a header of the tree from the check above.
TEST(LayerTable, TheTreesHeadersAreIncludedInQuotesFromTheTop) {
    const std::set<std::string> tree{"run/context.h", "flash/jedec.h", "flash/driver/identify.h"};
    const auto in_tree = [&tree](const std::string& path) { return tree.contains(path); };
    struct Case {
        const char* file;
        Written include;
        bool fault;
    };
    const Case cases[] = {
        {"flash/jedec.cpp", {'"', "flash/jedec.h"}, false},
        {"flash/jedec.cpp", {'<', "vector"}, false},
        {"flash/jedec.cpp", {'<', "gtest/gtest.h"}, false},
        {"flash/jedec.cpp", {'"', "version.h"}, false},  // no header of the tree
        {"flash/jedec.cpp", {'<', "run/context.h"}, true},
        {"flash/jedec.cpp", {'"', "../run/context.h"}, true},
        {"flash/jedec.cpp", {'"', "flash/../run/context.h"}, true},
        {"flash/jedec.cpp", {'"', "./jedec.h"}, true},
        {"flash/jedec.cpp", {'"', "driver/identify.h"}, true},  // from its own folder
        {"flash/jedec.cpp", {'"', "jedec.h"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!form_fault(c.file, c.include, in_tree).empty(), c.fault)
            << c.file << " -> " << c.include.open << c.include.header;
    }
    EXPECT_EQ(written_include("  #  include <run/context.h>").header, "run/context.h");
    EXPECT_EQ(written_include("#include \"run/context.h\" // why").open, '"');
    EXPECT_EQ(written_include("// #include <run/context.h>").open, 0);
}

// A library's folders and the libraries it links, as CMake wrote them for this tree.
struct LinkedLayer {
    std::vector<std::string> folders;  // with their closing slash
    std::vector<std::string> links;
};

std::map<std::string, LinkedLayer> read_layer_links(std::istream& in) {
    std::map<std::string, LinkedLayer> layers;
    for (std::string line; std::getline(in, line);) {
        const std::size_t bar1 = line.find('|');
        const std::size_t bar2 = line.find('|', bar1 + 1);
        if (bar2 == std::string::npos) continue;
        LinkedLayer& layer = layers[line.substr(0, bar1)];
        std::istringstream folders(line.substr(bar1 + 1, bar2 - bar1 - 1));
        for (std::string folder; folders >> folder;)
            layer.folders.push_back(folder + "/");
        // A generator expression wraps a name: $<LINK_ONLY:vorpelt_run>.
        std::string links = line.substr(bar2 + 1);
        for (char& c : links) {
            if (c == '$' || c == '<' || c == '>' || c == ':' || c == ',') c = ' ';
        }
        std::istringstream words(links);
        for (std::string word; words >> word;)
            layer.links.push_back(word);
    }
    return layers;
}

// What is wrong with the link edges, one line each: a library that holds more than one
// layer, or links a library of a layer its row does not build on.
std::vector<std::string> link_faults(const LayerTable& table,
                                     const std::map<std::string, LinkedLayer>& layers) {
    std::vector<std::string> faults;
    const auto layer_of_library = [&](const std::string& name, const LinkedLayer& library) {
        std::set<std::string> rows;
        for (const std::string& folder : library.folders)
            rows.insert(layer_of(table, folder));
        if (rows.size() != 1 || rows.begin()->empty()) {
            faults.push_back(name + " holds " + std::to_string(library.folders.size()) +
                             " folders that are not one layer of the table");
            return std::string();
        }
        return *rows.begin();
    };
    for (const auto& [name, library] : layers) {
        const std::string from = layer_of_library(name, library);
        if (from.empty()) continue;
        for (const std::string& link : library.links) {
            const auto below = layers.find(link);
            if (below == layers.end()) continue;  // a library from outside the tree
            const std::string to = layer_of(table, below->second.folders.front());
            if (to.empty() || reachable(table, from).contains(to)) continue;
            std::string fault = name;
            fault += " (" + from + ") links ";
            fault += link;
            fault += " (" + to + ")";
            faults.push_back(fault);
        }
    }
    return faults;
}

TEST(LayerTable, EveryLinkEdgeKeepsToItsLayer) {
    const LayerTable table = readme_table();
    std::ifstream in(binary_dir() + "/layer_links.txt");
    ASSERT_TRUE(in) << "CMake wrote no layer_links.txt in " << binary_dir();
    const std::map<std::string, LinkedLayer> layers = read_layer_links(in);
    ASSERT_GT(layers.size(), 10u);
    for (const char* library : {"vorpelt_flash", "vorpelt_flash_nintendo", "vorpelt_flash_driver"})
        EXPECT_TRUE(layers.contains(library)) << library << ": each flash layer its own archive";
    for (const std::string& fault : link_faults(table, layers))
        ADD_FAILURE() << fault;
}

// The edges read from a small file, and the ones that must be found.
TEST(LayerTable, AClimbingLinkEdgeIsFound) {
    std::istringstream text(
        "| folder | holds | builds on |\n|---|---|---|\n"
        "| `run/` | run values | nothing |\n"
        "| `flash/` | chips | `run/` |\n"
        "| `flash/driver/` | the driver | `flash/` |\n"
        "| `frontend/` | the command line | `flash/driver/` |\n");
    const LayerTable table = read_layer_table(text);
    struct Case {
        const char* links;
        std::size_t faults;
    };
    const Case cases[] = {
        {"vorpelt_run|run|\nvorpelt_flash|flash|vorpelt_run ZLIB::ZLIB\n", 0},
        {"vorpelt_run|run|\nvorpelt_flash|flash|$<LINK_ONLY:vorpelt_run>\n", 0},
        {"vorpelt_run|run|\nvorpelt_front|frontend|vorpelt_run\n", 0},  // two layers down
        {"vorpelt_front|frontend|\nvorpelt_flash|flash|vorpelt_front\n", 1},
        {"vorpelt_drv|flash/driver|\nvorpelt_flash|flash|$<LINK_ONLY:vorpelt_drv>\n", 1},
        {"vorpelt_flash|flash flash/driver|\n", 1},  // two layers in one archive
        {"vorpelt_sim|sim|\n", 1},                   // a folder with no row
    };
    for (const Case& c : cases) {
        std::istringstream links(c.links);
        EXPECT_EQ(link_faults(table, read_layer_links(links)).size(), c.faults) << c.links;
    }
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
