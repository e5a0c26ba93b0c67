#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantro {

// Reads the whole regular file at path into bytes. Anything else (missing,
// a folder, a pipe, no permission, a read error) returns the reason; bytes
// then hold what could be read. Never blocks on a special file.
std::error_code ReadFileBytes(const std::string& path, std::string& bytes);

// Writes all of bytes to the open file fd, riding out short writes and
// signals. The reason when it cannot.
std::error_code WriteAllBytes(int fd, std::string_view bytes);

// Splits text into lines the way text files from the building tool's platform
// are read: a line ends at CR LF, LF or a lone CR, and the break is not part
// of the line. A break at the very end gives no empty last line.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace vantro
