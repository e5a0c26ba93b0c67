/*
 * Gives a media source its original file name and copies a blob out of its saver file.
 * ExtractMedia opens the saver and checks the blob's byte range first. A raw blob is copied
 * straight into a PendingFile that is committed under the name. A zipped blob is staged as an
 * archive in a throwaway folder, unpacked there, and only its named member is moved into place.
 */
#include "builder/MediaSource.h"

#include "builder/PrivateFolder.h"
#include "package/FileNameChecks.h"
#include "package/PendingFile.h"
#include "package/SaverFile.h"
#include "package/ZipArchive.h"

#include <cstdio>
#include <stdexcept>

namespace vantro {

std::string MediaSource::FileName() const
{
    // A folder's path ends with '/', which is dropped before the base name is taken:
    // "/pics/summer/" gives "summer".
    if (IsFolder())
        return std::string(BaseName(path.substr(0, path.size() - 1)));
    return IsBlob() ? blobName : std::string(BaseName(path));
}

void ExtractMedia(const MediaSource& blob, const std::string& folder, const std::string& name)
{
    SaverFile saver;
    if (!saver.Open(blob.path))
        throw std::runtime_error("cannot open " + blob.path);
    // Start 0 is rejected, as are an empty or reversed range and an end past the file: start 10
    // with end 10 fails.
    if (blob.start == 0 || blob.end <= blob.start || blob.end > saver.Size())
        throw std::runtime_error("the blob " + blob.blobName + " lies outside " + blob.path);
    if (blob.raw) {
        PendingFile out(folder);
        saver.CopyRange(blob.start, blob.end, out);
        out.Commit(name);
        return;
    }
    // A zipped blob holds the file under its own name; it is unpacked apart,
    // so that nothing else in the archive lands beside the document's files.
    PrivateFolder unpacked(folder);
    {
        // The inner scope ends the PendingFile once it is committed, before the archive is read.
        PendingFile archive(unpacked.Path());
        saver.CopyRange(blob.start, blob.end, archive);
        archive.Commit("blob.zip");
    }
    const std::string members = unpacked.Path() + "/members";
    PrivateFolder::MakeFolder(members);
    ExtractZipArchive(unpacked.Path() + "/blob.zip", members);
    // Checked before the rename, so a missing member is reported by its name rather than as a
    // failed write.
    if (!RegularFileExists(members + "/" + blob.blobName))
        throw std::runtime_error("the blob " + blob.blobName + " in " + blob.path +
                                 " holds no file of its name");
    // The staging folder sits inside folder, so the member moves within folder's own tree; the
    // staging folder, with the archive and any other members, goes when unpacked is destroyed, on
    // return or on a throw.
    if (std::rename((members + "/" + blob.blobName).c_str(), (folder + "/" + name).c_str()) != 0)
        throw std::runtime_error("cannot write " + folder + "/" + name);
}

} // namespace vantro
