// SPDX-License-Identifier: MIT
// The Debian package holds the five programs, the simulator, the checker, their manual
// pages, shell completions and the package's own documents, in the places a Debian system
// looks for them, and nothing else; it is marked for the machines its programs run on.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

TEST(Package, DebHoldsProgramsManPagesAndDocuments) {
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    std::string error;
    const std::string deb = build_deb(dir, error);
    ASSERT_FALSE(deb.empty()) << error;

    const CommandResult listing = run_command("dpkg-deb -c " + shell_quote(deb));
    ASSERT_EQ(listing.status, 0) << listing.err;
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    std::string line;
    while (std::getline(lines, line)) {
        // "-rwxr-xr-x root/root 1399624 2026-12-22 17:21 ./usr/bin/vorpelt-lpt", and a
        // symbolic link as "lrwxrwxrwx ... ./usr/x -> y"
        if (line.empty() || line[0] == 'd') continue;
        const std::size_t arrow = line.find(" -> ");
        if (arrow != std::string::npos) line.resize(arrow);
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    std::set<std::string> expected;
    for (const std::string& program : INSTALLED_PROGRAMS) {
        expected.insert("./usr/bin/" + program);
        expected.insert("./usr/share/man/man1/" + program + ".1.gz");
        expected.insert("./usr/share/bash-completion/completions/" + program);
    }
    expected.insert("./usr/share/man/man7/vorpelt.7.gz");
    expected.insert("./usr/share/doc/vorpelt/copyright");
    expected.insert("./usr/share/doc/vorpelt/changelog.Debian.gz");
    expected.insert("./usr/share/doc/vorpelt/changelog.gz");
    expected.insert("./usr/share/doc/vorpelt/README.md.gz");
    expected.insert("./usr/share/lintian/overrides/vorpelt");
    for (const char* picture :
         {"reader", "reader-second-wiring", "card-8255", "xchanger-epp", "xchanger-spp"}) {
        expected.insert(std::string("./usr/share/doc/vorpelt/waveforms/") + picture + ".svg");
    }
    EXPECT_EQ(files, expected);

    const CommandResult fields = run_command("dpkg-deb -f " + shell_quote(deb) + " Package");
    EXPECT_EQ(fields.out, "vorpelt\n");
}

// The package built into dir and unpacked into dir/root: the .deb's path, or an empty
// text (and a failure of the test) when either step failed.
std::string build_and_unpack(const TempDir& dir) {
    std::string error;
    std::string deb = build_deb(dir, error);
    if (deb.empty()) {
        ADD_FAILURE() << error;
        return "";
    }
    const CommandResult unpacked =
        run_command("dpkg-deb -x " + shell_quote(deb) + " " + shell_quote(dir.file("root")));
    if (unpacked.status != 0) {
        ADD_FAILURE() << unpacked.err;
        return "";
    }
    return deb;
}

// The copyright file is machine-readable and carries the licence word for word.
TEST(Package, CopyrightFileHoldsTheLicence) {
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    const std::string deb = build_and_unpack(dir);
    ASSERT_FALSE(deb.empty());
    const std::string root = dir.file("root");
    const std::string copyright = read_text(root + "/usr/share/doc/vorpelt/copyright");
    EXPECT_EQ(
        copyright.rfind(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0U);
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 Vorpelt developers\nLicense: Expat\n"),
              std::string::npos);

    // The licence paragraph, its continuation lines taken back to plain text.
    const std::size_t start = copyright.find("\nLicense: Expat\n ");
    ASSERT_NE(start, std::string::npos);
    std::istringstream body(copyright.substr(copyright.find('\n', start + 1) + 1));
    std::string text;
    // It ends at the end of the file or at the paragraph of a statically linked library.
    for (std::string line; std::getline(body, line) && !line.empty();) {
        ASSERT_EQ(line.rfind(' ', 0), 0U) << line;
        text += line == " ." ? "\n" : line.substr(1) + "\n";
    }
    const std::string licence = read_text(source_dir() + "/LICENSE");
    const std::size_t permission = licence.find("Permission is hereby granted");
    ASSERT_NE(permission, std::string::npos);
    EXPECT_EQ(text, licence.substr(permission));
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
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    const std::string deb = build_and_unpack(dir);
    ASSERT_FALSE(deb.empty());
    const std::string root = dir.file("root");

    const auto field = [&](const std::string& name) {
        return run_command("dpkg-deb -f " + shell_quote(deb) + " " + name).out;
    };
    const std::string architecture = field("Architecture");
    const std::string depends = field("Depends");
    const std::string bin = root + "/usr/bin/";
    for (const std::string& program : INSTALLED_PROGRAMS) {
        const ElfFacts facts = elf_facts(read_bytes(bin + program));
        ASSERT_TRUE(facts.machine == EM_386 || facts.machine == EM_X86_64)
            << program << ": machine " << facts.machine;
        EXPECT_EQ(architecture, facts.machine == EM_386 ? "i386\n" : "amd64\n") << program;
        // dpkg-deb prints a missing field as an empty line.
        EXPECT_EQ(depends == "\n", !facts.dynamic) << program << ": " << depends;
    }
}

// Static programs hold the libraries' code: the package names their source packages in
// Built-Using and their licences in the copyright file, as Debian's policy asks; a
// dynamic package has neither.
TEST(Package, StaticProgramsNameTheLibrariesTheyHold) {
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    const std::string deb = build_and_unpack(dir);
    ASSERT_FALSE(deb.empty());
    const bool dynamic = elf_facts(read_bytes(dir.file("root/usr/bin/vorpelt-sim"))).dynamic;
    const std::string built_using =
        run_command("dpkg-deb -f " + shell_quote(deb) + " Built-Using").out;
    const std::string copyright = read_text(dir.file("root/usr/share/doc/vorpelt/copyright"));
    const char* const libraries[][2] = {{"glibc", "LGPL-2.1+"},
                                        {"gcc-12", "GPL-3+ with GCC-exception-3.1"},
                                        {"zlib", "Zlib"},
                                        {"nettle", "LGPL-3+"},
                                        {"libcap2", "BSD-3-clause-libcap"},
                                        {"libarchive", "BSD-2-clause"},
                                        {"xz-utils", "PD"},
                                        {"libzstd", "BSD-3-clause"},
                                        {"bzip2", "BSD-variant"},
                                        {"libpng1.6", "libpng"},
                                        {"expat", "Expat"},
                                        {"nlohmann-json3", "Expat"}};
    for (const auto& [source, licence] : libraries) {
        const bool named = built_using.find(std::string(source) + " (= ") != std::string::npos;
        EXPECT_EQ(named, !dynamic) << source << ": " << built_using;
        EXPECT_EQ(copyright.find("\nLicense: " + std::string(licence) + "\n ") != std::string::npos,
                  !dynamic || std::string(licence) == "Expat")
            << licence;
    }
}

}  // namespace
}  // namespace vorpelt::testing
