// SPDX-License-Identifier: MIT
#include "tests/support/archive_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace vorpelt::testing {

void write_archive(const std::string& path, ArchiveKind kind,
                   const std::vector<std::pair<std::string, std::string>>& members) {
    archive* writer = archive_write_new();
    ASSERT_NE(writer, nullptr);
    switch (kind) {
        case ArchiveKind::ZIP:
            archive_write_set_format_zip(writer);
            break;
        case ArchiveKind::SEVEN_ZIP:
            archive_write_set_format_7zip(writer);
            break;
        case ArchiveKind::GZIP:
            ASSERT_EQ(members.size(), 1U);
            archive_write_add_filter_gzip(writer);
            archive_write_set_format_raw(writer);
            break;
    }
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK)
        << archive_error_string(writer);
    for (const auto& [name, bytes] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << archive_error_string(writer);
        EXPECT_EQ(archive_write_data(writer, bytes.data(), bytes.size()),
                  static_cast<la_ssize_t>(bytes.size()));
        archive_entry_free(entry);
    }
    EXPECT_EQ(archive_write_close(writer), ARCHIVE_OK) << archive_error_string(writer);
    archive_write_free(writer);
}

}  // namespace vorpelt::testing
