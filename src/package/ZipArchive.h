#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantro {

// No archive from a package may fill the disk: this much at most comes out of
// one archive, whatever its members declare.
inline constexpr std::uint64_t kMaxExtractedBytes = std::uint64_t(1) << 30;

struct ZipMember
{
    std::string name;
    std::string data;
};

// The bytes of a ZIP archive that holds the members, deflated, in order.
// Throws std::runtime_error.
std::string MakeZipArchive(const std::vector<ZipMember>& members);

// The file name a member lands under: the last part of its name, folders
// dropped ("Pics/a.jpg" lands as "a.jpg"). Empty, meaning the member is
// skipped, for a folder entry and for a name meant to leave the destination:
// an absolute name ("/x", "\x", "C:x") or one with a ".." part.
std::string ZipMemberFileName(std::string_view memberName);

// Extracts every member of the ZIP archive at archivePath directly into
// folder, replacing files of the same name (see ZipMemberFileName). A member
// comes out whole or not at all: one that is damaged, encrypted, or yields
// more bytes than it declares is skipped; extraction stops before the total
// would pass maxTotalBytes. Returns the number of files written. Throws
// std::runtime_error when the file is no readable ZIP archive and
// std::system_error when a file cannot be written.
std::size_t ExtractZipArchive(const std::string& archivePath, const std::string& folder,
                              std::uint64_t maxTotalBytes = kMaxExtractedBytes);

} // namespace vantro
