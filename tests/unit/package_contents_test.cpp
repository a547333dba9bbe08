// The Debian package holds the five programs, the simulator and their manual pages, in
// the places a Debian system looks for them, and nothing else; it is marked for the
// machines its programs run on.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// The package of this build tree, made into dir; empty when cpack failed.
std::string build_deb(const TempDir& dir) {
    const CommandResult built = run_command(shell_quote(VORPELT_CPACK) + " -G DEB --config " +
                                            shell_quote(VORPELT_BINARY_DIR "/CPackConfig.cmake") +
                                            " -B " + shell_quote(dir.path()));
    EXPECT_EQ(built.status, 0) << built.out << built.err;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".deb") return entry.path().string();
    }
    ADD_FAILURE() << "no package: " << built.out;
    return "";
}

std::string control_field(const std::string& deb, const std::string& field) {
    const CommandResult got = run_command("dpkg-deb -f " + shell_quote(deb) + " " + field);
    EXPECT_EQ(got.status, 0) << got.err;
    return got.out;
}

TEST(Package, DebHoldsProgramsAndManPages) {
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    const std::string deb = build_deb(dir);
    ASSERT_FALSE(deb.empty());

    const CommandResult listing = run_command("dpkg-deb -c " + shell_quote(deb));
    ASSERT_EQ(listing.status, 0) << listing.err;
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    std::string line;
    while (std::getline(lines, line)) {
        // "-rwxr-xr-x root/root 1399624 2026-12-22 17:21 ./usr/bin/vorpelt-lpt"
        if (line.empty() || line[0] == 'd') continue;
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    std::set<std::string> expected;
    for (const char* program : {"vorpelt-lpt", "vorpelt-lptb", "vorpelt-io48", "vorpelt-io56",
                                "vorpelt-xc", "vorpelt-sim"}) {
        expected.insert(std::string("./usr/bin/") + program);
        expected.insert(std::string("./usr/share/man/man1/") + program + ".1.gz");
    }
    expected.insert("./usr/share/man/man1/vorpelt.1.gz");
    EXPECT_EQ(files, expected);

    EXPECT_EQ(control_field(deb, "Package"), "vorpelt\n");
}

// What the ELF header and program headers of a packaged program say about where it runs.
struct ElfFacts {
    unsigned machine = EM_NONE;
    bool dynamic = false;  // has an interpreter, so it needs the system's libraries
};

template <typename Ehdr, typename Phdr>
ElfFacts elf_facts(const std::vector<uint8_t>& bytes) {
    ElfFacts facts;
    Ehdr header{};
    if (bytes.size() < sizeof header) return facts;
    std::memcpy(&header, bytes.data(), sizeof header);
    facts.machine = header.e_machine;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr entry{};
        const std::size_t at = header.e_phoff + std::size_t{i} * header.e_phentsize;
        if (at + sizeof entry > bytes.size()) break;
        std::memcpy(&entry, bytes.data() + at, sizeof entry);
        if (entry.p_type == PT_INTERP) facts.dynamic = true;
    }
    return facts;
}

ElfFacts elf_facts(const std::vector<uint8_t>& bytes) {
    if (bytes.size() <= EI_CLASS) return {};
    return bytes[EI_CLASS] == ELFCLASS32 ? elf_facts<Elf32_Ehdr, Elf32_Phdr>(bytes)
                                         : elf_facts<Elf64_Ehdr, Elf64_Phdr>(bytes);
}

// An i386 machine cannot install a package marked amd64, and an amd64 one must not be
// offered 32-bit programs as its own; a static program needs no library package.
TEST(Package, ArchitectureAndDependenciesFitItsPrograms) {
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    const std::string deb = build_deb(dir);
    ASSERT_FALSE(deb.empty());
    const std::string root = dir.file("root");
    const CommandResult unpacked =
        run_command("dpkg-deb -x " + shell_quote(deb) + " " + shell_quote(root));
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;

    const std::string architecture = control_field(deb, "Architecture");
    const std::string depends = control_field(deb, "Depends");
    for (const char* program : {"vorpelt-lpt", "vorpelt-lptb", "vorpelt-io48", "vorpelt-io56",
                                "vorpelt-xc", "vorpelt-sim"}) {
        const ElfFacts facts = elf_facts(read_bytes(root + "/usr/bin/" + program));
        ASSERT_TRUE(facts.machine == EM_386 || facts.machine == EM_X86_64)
            << program << ": machine " << facts.machine;
        EXPECT_EQ(architecture, facts.machine == EM_386 ? "i386\n" : "amd64\n") << program;
        // dpkg-deb prints a missing field as an empty line.
        EXPECT_EQ(depends == "\n", !facts.dynamic) << program << ": " << depends;
    }
}

}  // namespace
}  // namespace vorpelt::testing
