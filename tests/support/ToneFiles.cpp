/*
 * Makes sound files for the tests by running sox. It also alters them as tagging programs or
 * broken downloads leave files: ID3 tags are wrapped around the audio, or the file is cut short.
 */
#include "support/ToneFiles.h"

#include <QFile>
#include <QProcess>

bool MakeTone(const QString& path, double frequency, double seconds, int rate, int channels,
              const QStringList& extra)
{
    // sox reads no input (-n) and synthesises the tone; after fade come the fade-in length, the
    // stop position and the fade-out length.
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    // Half of full scale, with short fades so that no click adds pitches.
    sox.start("sox",
              QStringList{"-n", "-r", QString::number(rate), "-c", QString::number(channels)} + extra +
                  QStringList{path, "synth", QString::number(seconds), "sine", QString::number(frequency),
                              "vol", "0.5", "fade", "0.02", QString::number(seconds), "0.02"});
    // Success needs sox to end normally within 30 s with code 0 and to have left a non-empty file.
    return sox.waitForFinished(30000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0 &&
           QFile(path).size() > 0;
}

bool AddId3Tags(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray audio = file.readAll();
    file.close();

    // Sizes in ID3v2.4 are syncsafe: 7 bits per byte.
    auto syncsafe = [](quint32 size) {
        QByteArray bytes;
        // Example: the frame here is 4 + 4 + 2 + 21 + 1000 = 1031 bytes, which encodes as 0, 0, 8,
        // 7, since 1031 = 8 * 128 + 7.
        for (const int shift : {21, 14, 7, 0})
            bytes += char((size >> shift) & 0x7F);
        return bytes;
    };
    // One title frame (UTF-8 text), then padding.
    const QByteArray title = QByteArray(1, '\x03') + "A tone for the tests";
    // The frame's own size counts only the 21 bytes of encoding byte and text; the 1000 zero bytes
    // after it are padding inside the tag.
    const QByteArray frame =
        "TIT2" + syncsafe(quint32(title.size())) + QByteArray(2, '\0') + title + QByteArray(1000, '\0');
    // The header's size covers frame and padding, not the 10-byte header itself.
    const QByteArray header = QByteArray("ID3\x04\x00\x00", 6) + syncsafe(quint32(frame.size()));

    QByteArray trailer = "TAG";
    // 3 + 30 + 30 + 30 + 4 + 30 + 1 genre byte makes the fixed 128-byte trailer.
    trailer += QByteArray("Tone").leftJustified(30, '\0') + QByteArray(30 + 30 + 4 + 30, '\0') + char(0xFF);

    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Opening WriteOnly empties the file before the new content is written.
    return file.write(header + frame + audio + trailer) > 0;
}

bool Truncate(const QString& path, double fraction)
{
    QFile file(path);
    // The size is read before resizing, and the cast drops any fraction, so 0.5 of 1001 bytes
    // leaves 500.
    return file.resize(qint64(double(file.size()) * fraction));
}
