/*
 * Builds ZIP archives in memory with libzip and extracts them into a folder under a size cap.
 * MakeZipArchive adds members to an archive backed by a growable buffer source, closes it so the
 * buffer holds the bytes, then reads them back. ExtractZipArchive walks the members by index, maps
 * each name through ZipMemberFileName to a flat file name, and checks the running total against
 * the cap. It then hands each member to CopyMember, which writes through a PendingFile and names
 * the file only once the full declared length has been read.
 */
#include "package/ZipArchive.h"

#include "package/PendingFile.h"
#include "package/WorkFolder.h"

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace vantro {

namespace {

// These deleters release each libzip handle on every exit path, throws included.
struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ZipSourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

// The message is built before zip_error_fini because the text from zip_error_strerror belongs to
// the error being cleared.
[[noreturn]] void ThrowZipError(const std::string& what, zip_error_t* error)
{
    const std::string message = what + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    throw std::runtime_error(message);
}

// Copies one member into a new file of folder; false when the member is not
// whole (damaged, or longer than it says).
bool CopyMember(zip_t* archive, zip_uint64_t index, zip_uint64_t declaredSize, const std::string& folder,
                const std::string& name)
{
    const ZipFilePtr member(zip_fopen_index(archive, index, 0));
    if (!member)
        return false;
    PendingFile out(folder);
    char buffer[65536];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t count = zip_fread(member.get(), buffer, sizeof buffer);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        total += zip_uint64_t(count);
        // The declared size is the cap: a member that inflates past it is a
        // bomb or a lie, and is stopped here rather than at the disk's end.
        if (total > declaredSize)
            return false;
        out.Write(std::string_view(buffer, std::size_t(count)));
    }
    // A member that stops short of its declared size is rejected as well, so only a file of
    // exactly that length is committed.
    if (total != declaredSize)
        return false;
    // Only here does the output get its name; every early return above leaves it uncommitted.
    out.Commit(name);
    return true;
}

} // namespace

std::string MakeZipArchive(const std::vector<ZipMember>& members)
{
    zip_error_t error;
    zip_error_init(&error);
    const ZipSourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        ThrowZipError("cannot make a ZIP archive", &error);
    ZipPtr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        ThrowZipError("cannot make a ZIP archive", &error);
    // The archive writes into the buffer on close; the buffer must outlive it.
    zip_source_keep(buffer.get());
    for (const ZipMember& member : members) {
        // When the add fails the source still belongs to the caller, so it is freed here before
        // throwing.
        zip_source_t* data = zip_source_buffer(archive.get(), member.data.data(), member.data.size(), 0);
        if (data == nullptr || zip_file_add(archive.get(), member.name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            if (data != nullptr)
                zip_source_free(data);
            throw std::runtime_error("cannot add " + member.name +
                                     " to a ZIP archive: " + zip_strerror(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0)
        throw std::runtime_error(std::string("cannot make a ZIP archive: ") + zip_strerror(archive.get()));
    // On success zip_close has freed the archive, so the pointer is dropped without zip_discard;
    // if the close failed, the throw above leaves the deleter to discard it.
    archive.release(); // closed

    std::string bytes;
    if (zip_source_open(buffer.get()) != 0)
        throw std::runtime_error("cannot read back a ZIP archive");
    // The size is found by seeking to the end; an empty or short read leaves bytes empty, which is
    // treated as failure.
    if (zip_source_seek(buffer.get(), 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(buffer.get());
        if (size > 0 && zip_source_seek(buffer.get(), 0, SEEK_SET) == 0) {
            bytes.resize(std::size_t(size));
            if (zip_source_read(buffer.get(), bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
    }
    zip_source_close(buffer.get());
    if (bytes.empty())
        throw std::runtime_error("cannot read back a ZIP archive");
    return bytes;
}

std::string ZipMemberFileName(std::string_view memberName)
{
    const bool absolute = (!memberName.empty() && (memberName[0] == '/' || memberName[0] == '\\')) ||
                          (memberName.size() >= 2 && memberName[1] == ':');
    // For example, "a/../b" returns empty at its ".." part, and "Pics/" ends in an empty last
    // part, which IsPlainFileName rejects.
    if (absolute)
        return {};
    std::string_view last;
    for (std::size_t start = 0;;) {
        const std::size_t end = memberName.find_first_of("/\\", start);
        last = memberName.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (last == "..")
            return {};
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return IsPlainFileName(last) ? std::string(last) : std::string();
}

std::size_t ExtractZipArchive(const std::string& archivePath, const std::string& folder,
                              std::uint64_t maxTotalBytes)
{
    const int fd = ::open(archivePath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + archivePath);
    int errorCode = 0;
    const ZipPtr archive(zip_fdopen(fd, 0, &errorCode));
    // When zip_fdopen fails it leaves the descriptor open, so it is closed here; on success the
    // archive owns it.
    if (!archive) {
        ::close(fd);
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        ThrowZipError(archivePath + " is no readable ZIP archive", &error);
    }

    std::size_t written = 0;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        zip_stat_init(&status);
        // Members whose name or size libzip cannot report are skipped rather than guessed at.
        if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &status) != 0 ||
            (status.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE))
            continue;
        const std::string name = ZipMemberFileName(status.name);
        if (name.empty())
            continue;
        // The check is written as a subtraction so it cannot overflow; total never exceeds
        // maxTotalBytes because a member is counted only after it fits. The first member that does
        // not fit ends extraction, even if later ones are smaller.
        if (status.size > maxTotalBytes - total)
            break;
        // A skipped member adds nothing to total, so a damaged member does not use up the budget.
        if (CopyMember(archive.get(), zip_uint64_t(index), status.size, folder, name)) {
            total += status.size;
            ++written;
        }
    }
    return written;
}

} // namespace vantro
