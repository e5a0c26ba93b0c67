#pragma once

#include <QString>
#include <QStringList>

// Sound files of one pure tone, made with sox: the file's extension picks its
// format (.mp3, .wav, .ogg, .flac), extra goes before the file name (say
// {"-C", "-4.2"} for variable-bitrate MP3). False when sox failed.
bool MakeTone(const QString& path, double frequency, double seconds, int rate = 44100, int channels = 2,
              const QStringList& extra = {});

// Wraps an MP3 file in an ID3v2 tag in front and an ID3v1 tag behind, as
// tagging programs leave them.
bool AddId3Tags(const QString& path);

// The first `fraction` of a file, as a download that broke off leaves it.
bool Truncate(const QString& path, double fraction);
