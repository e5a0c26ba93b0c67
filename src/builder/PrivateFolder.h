#pragma once

#include <string>

namespace vantro {

// A fresh folder that only this user may enter, removed with everything in it
// when the object goes. The document stages a saver's files here and keeps
// the blobs it had to read out of an opened saver.
class PrivateFolder
{
public:
    // A new folder inside parent; inside the system's temporary folder
    // ($TMPDIR, else /tmp) when parent is empty. Throws std::system_error.
    explicit PrivateFolder(const std::string& parent = {});
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    // Without a trailing '/'.
    const std::string& Path() const { return path_; }

    // Makes one folder (its parent must exist), 0700. Throws std::system_error.
    static void MakeFolder(const std::string& path);

private:
    std::string path_;
};

} // namespace vantro
