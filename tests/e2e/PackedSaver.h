#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A saver built the way users build one: pictures made here, a settings file,
// and `vantro-tool pack` over the engine that the tests were built with.
class PackedSaver
{
public:
    // Writes a picture into the saver's folder, to be packed as a blob.
    void AddPicture(const QString& name, const QImage& picture);
    void AddPicture(const QString& name, QColor color, int width, int height);
    // Writes any file into the saver's folder, to be packed as a blob.
    void AddFile(const QString& name, const QByteArray& bytes);
    // Packs a file that the test made at FilePath(name) as a blob.
    void AddFile(const QString& name);
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

    // Packs the pictures with the settings file's text (CR LF lines) onto
    // the engine (the build's own when empty); the path of the saver, or
    // empty when packing failed.
    QString Pack(const QString& settings, const QString& engine = {});

    QString Folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QStringList blobs_;
};

// The files directly in a folder (symlinks and other non-folders included).
QStringList FilesIn(const QString& folder);
