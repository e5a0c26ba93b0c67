#include "PictureTestFiles.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace vantro::test {

namespace {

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

// Every scan of a grey progressive picture taken one coefficient and one bit
// plane at a time.
std::vector<jpeg_scan_info> ManyScans()
{
    std::vector<jpeg_scan_info> scans;
    scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, 1});
    }
    for (int k = 1; k < 64; ++k)
        scans.push_back({1, {0}, k, k, 1, 0});
    return scans;
}

} // namespace

QByteArray JpegBytes(const Bitmap& picture, const JpegOptions& options)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.Width());
    cinfo.image_height = JDIMENSION(picture.Height());
    const bool grey = options.layout == JpegLayout::Grey || options.manyScans;
    const bool inks = options.layout == JpegLayout::Inks || options.layout == JpegLayout::AdobeInks;
    cinfo.input_components = grey ? 1 : inks ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.write_Adobe_marker = options.layout == JpegLayout::AdobeInks;
    std::vector<jpeg_scan_info> scans;
    if (options.manyScans) {
        scans = ManyScans();
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    } else if (options.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(std::size_t(picture.Width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* bgr = picture.Row(int(cinfo.next_scanline));
        for (int x = 0; x < picture.Width(); ++x) {
            const int b = bgr[3 * x], g = bgr[3 * x + 1], r = bgr[3 * x + 2];
            if (grey) {
                row[x] = std::uint8_t((r * 77 + g * 150 + b * 29) >> 8);
            } else if (inks) {
                // Pure process inks, no black: cyan = 255 - red and so on,
                // stored inverted when the Adobe marker says so.
                const bool inverted = options.layout == JpegLayout::AdobeInks;
                const int c = 255 - r, m = 255 - g, y = 255 - b, k = 0;
                row[4 * x] = std::uint8_t(inverted ? 255 - c : c);
                row[4 * x + 1] = std::uint8_t(inverted ? 255 - m : m);
                row[4 * x + 2] = std::uint8_t(inverted ? 255 - y : y);
                row[4 * x + 3] = std::uint8_t(inverted ? 255 - k : k);
            } else {
                row[3 * x] = std::uint8_t(b);
                row[3 * x + 1] = std::uint8_t(g);
                row[3 * x + 2] = std::uint8_t(r);
            }
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&cinfo, &rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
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
        const std::uint32_t rgb = i < int(paletteRgb.size()) ? paletteRgb[std::size_t(i)] : 0;
        out.append(char((rgb >> 16) & 0xFF));
        out.append(char((rgb >> 8) & 0xFF));
        out.append(char(rgb & 0xFF));
    }
    for (const std::vector<int>& frame : frames) {
        // Graphic control: transparency and a delay, so readers see frames.
        out.append("\x21\xF9\x04", 3);
        out.append(char(transparentIndex >= 0 ? 0x01 : 0x00));
        AppendU16(out, 10);
        out.append(char(transparentIndex >= 0 ? transparentIndex : 0));
        out.append(char(0));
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
            put(4);
            put(index);
        }
        put(5);
        if (count > 0)
            data.append(char(bits & 0xFF));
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
    auto u32 = [](QByteArray& out, std::uint32_t v) {
        AppendU16(out, int(v & 0xFFFF));
        AppendU16(out, int(v >> 16));
    };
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
    out.append(QByteArray(36 + 12, '\0'));
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            u32(out, argb[std::size_t(y * width + x)]);
    return out;
}

QByteArray PngHeaderClaiming(int width, int height)
{
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    QByteArray chunk("IHDR");
    AppendU32BigEndian(chunk, std::uint32_t(width));
    AppendU32BigEndian(chunk, std::uint32_t(height));
    chunk.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    AppendU32BigEndian(out, 13);
    out.append(chunk);
    AppendU32BigEndian(out, Crc32(chunk));
    return out;
}

QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        throw std::logic_error("not a baseline JPEG");
    jpeg[sof + 5] = char((height >> 8) & 0xFF);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char((width >> 8) & 0xFF);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace vantro::test
