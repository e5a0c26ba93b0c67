/*
 * Small POSIX file helpers: ReadFileBytes loads a whole regular file, WriteAllBytes pushes a
 * buffer out to an open descriptor, and SplitLines breaks loaded text into lines. The three are
 * independent and share no state. Failures come back as std::error_code values built from errno,
 * never as exceptions.
 */
#include "package/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantro {

std::error_code ReadFileBytes(const std::string& path, std::string& bytes)
{
    // Cleared first, so a failed open leaves bytes empty rather than holding earlier contents.
    bytes.clear();
    // Non-blocking open so that a pipe or device at that path cannot hang the
    // start-up; such files are refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {errno, std::generic_category()};
    std::error_code result;
    struct stat st
    {
    };
    // fstat on the descriptor checks the file actually opened, not whatever the path names a
    // moment later.
    if (::fstat(fd, &st) != 0) {
        result = {errno, std::generic_category()};
    } else if (S_ISDIR(st.st_mode)) {
        result = std::make_error_code(std::errc::is_a_directory);
    } else if (!S_ISREG(st.st_mode)) {
        // Pipes, sockets and devices are refused here, so only regular files are read.
        result = std::make_error_code(std::errc::invalid_argument);
    } else {
        // The loop does not trust st_size; it reads 64 KiB chunks until read reports end of file.
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                result = {errno, std::generic_category()};
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

std::error_code WriteAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop advances past what was taken and
        // sends the rest. Empty input returns success without calling write.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return {errno, std::generic_category()};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop ends once start reaches the end, so a final break adds no empty line and empty text
    // gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // A CR directly followed by LF counts as one break: "a\r\nb" gives "a" and "b", while
        // "a\r\rb" gives "a", "" and "b".
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace vantro
