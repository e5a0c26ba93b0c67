/*
 * Builds picture files in memory for the tests. JPEGs come from JpegFileBytes, while GIF, BMP and
 * PNG-header bytes are assembled field by field here. WithJpegSize patches the size in an existing
 * baseline JPEG. Multi-byte fields are little-endian for GIF and BMP and big-endian for PNG.
 * WriteBytes puts any result on disk and throws if it cannot.
 */
#include "PictureTestFiles.h"

#include <QFile>

#include <stdexcept>

namespace vantro::test {

namespace {

// Low byte first, as GIF and BMP store their fields.
void AppendU16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void AppendU32BigEndian(QByteArray& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

// The same bitwise CRC-32 as in the orientation test, here over a PNG chunk's type and data.
std::uint32_t Crc32(const QByteArray& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray JpegBytes(const Bitmap& picture, const JpegOptions& options)
{
    return QByteArray::fromStdString(JpegFileBytes(picture, options));
}

QByteArray GifBytes(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<std::vector<int>>& frames, int transparentIndex)
{
    QByteArray out("GIF89a");
    AppendU16(out, width);
    AppendU16(out, height);
    out.append(char(0xF1)); // global table of 4 entries
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 4; ++i) {
        // Palette entries beyond the vector are black, and the table always has 4.
        const std::uint32_t rgb = i < int(paletteRgb.size()) ? paletteRgb[std::size_t(i)] : 0;
        out.append(char((rgb >> 16) & 0xFF));
        out.append(char((rgb >> 8) & 0xFF));
        out.append(char(rgb & 0xFF));
    }
    for (const std::vector<int>& frame : frames) {
        // Graphic control: transparency and a delay, so readers see frames.
        out.append("\x21\xF9\x04", 3);
        // A negative transparentIndex clears the transparency flag and writes index 0.
        out.append(char(transparentIndex >= 0 ? 0x01 : 0x00));
        AppendU16(out, 10);
        out.append(char(transparentIndex >= 0 ? transparentIndex : 0));
        out.append(char(0));
        // The image descriptor: full size at (0, 0), with no local table.
        out.append(char(0x2C));
        AppendU16(out, 0);
        AppendU16(out, 0);
        AppendU16(out, width);
        AppendU16(out, height);
        out.append(char(0));
        // LZW with 2-bit pixels: every pixel code follows a clear code, so
        // the table never grows and every code stays 3 bits wide.
        out.append(char(2));
        QByteArray data;
        std::uint32_t bits = 0;
        int count = 0;
        // Codes are packed low bit first, and each whole byte is emitted as soon as 8 bits gather.
        // Four pixels take 4 × 6 bits plus 3 for the end code: 27 bits, so 4 bytes.
        auto put = [&](int code) {
            bits |= std::uint32_t(code) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int index : frame) {
            // With 2-bit pixels, 4 is the clear code and 5 the end code.
            put(4);
            put(index);
        }
        put(5);
        if (count > 0)
            data.append(char(bits & 0xFF));
        // Data sub-blocks hold at most 255 bytes, each preceded by its length. The zero byte after
        // them ends the image data.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

QByteArray BmpWithAlpha(int width, int height, const std::vector<std::uint32_t>& argb)
{
    // A little-endian 32-bit value, written as two little-endian halves.
    auto u32 = [](QByteArray& out, std::uint32_t v) {
        AppendU16(out, int(v & 0xFFFF));
        AppendU16(out, int(v >> 16));
    };
    // A 14-byte file header followed by a 108-byte V4 info header.
    const int headerSize = 14 + 108, imageSize = width * height * 4;
    QByteArray out("BM");
    u32(out, std::uint32_t(headerSize + imageSize));
    u32(out, 0);
    u32(out, std::uint32_t(headerSize));
    u32(out, 108);
    u32(out, std::uint32_t(width));
    u32(out, std::uint32_t(height)); // positive: rows from the bottom
    AppendU16(out, 1);
    AppendU16(out, 32);
    u32(out, 3); // bit fields
    u32(out, std::uint32_t(imageSize));
    u32(out, 2835);
    u32(out, 2835);
    u32(out, 0);
    u32(out, 0);
    for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        u32(out, mask);
    u32(out, 0x73524742); // sRGB
    // Zeroed colour endpoints (36 bytes) and gammas (12).
    out.append(QByteArray(36 + 12, '\0'));
    // argb is given top row first, so rows are written from the last one.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            u32(out, argb[std::size_t(y * width + x)]);
    return out;
}

QByteArray PngHeaderClaiming(int width, int height)
{
    // Only the signature and IHDR: no image data follows, so the claimed size is all a reader
    // sees.
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    QByteArray chunk("IHDR");
    AppendU32BigEndian(chunk, std::uint32_t(width));
    AppendU32BigEndian(chunk, std::uint32_t(height));
    chunk.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // IHDR data is 13 bytes, and its CRC covers type and data but not the length.
    AppendU32BigEndian(out, 13);
    out.append(chunk);
    AppendU32BigEndian(out, Crc32(chunk));
    return out;
}

QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    // Only the baseline start-of-frame marker is searched, so a JPEG without one throws.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        throw std::logic_error("not a baseline JPEG");
    // Height and width follow the marker's 2 bytes, the length's 2 and the precision's 1, each
    // big-endian: 65000 becomes FD E8.
    jpeg[sof + 5] = char((height >> 8) & 0xFF);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char((width >> 8) & 0xFF);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open or a short write throws, so no test runs on a partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace vantro::test
