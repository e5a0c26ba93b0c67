/*
 * Encodes a Bitmap into JPEG bytes through libjpeg in memory, turning each row into grey, CMYK or
 * BGR samples as JpegOptions asks. It also builds a four-colour picture and compares colours
 * channel by channel to check what a decoder gives back. In the many-scans mode, libjpeg keeps
 * only a pointer to the scan script, so the vector holding it must stay alive until compression
 * finishes.
 */
#include "support/JpegTestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace vantro::test {

namespace {

// Every scan of a grey progressive picture taken one coefficient and one bit
// plane at a time.
std::vector<jpeg_scan_info> ManyScans()
{
    // 127 scans in all, each naming only component 0, so the script fits grey pictures alone.
    std::vector<jpeg_scan_info> scans;
    // The DC coefficients in one scan at full precision.
    scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        // First pass for coefficient k, with its lowest bit held back (Al = 1).
        scans.push_back({1, {0}, k, k, 0, 1});
    }
    for (int k = 1; k < 64; ++k)
        scans.push_back({1, {0}, k, k, 1, 0});
    return scans;
}

} // namespace

std::string JpegFileBytes(const Bitmap& picture, const JpegOptions& options)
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
    // manyScans forces grey, since its scan script names a single component.
    const bool grey = options.layout == JpegLayout::Grey || options.manyScans;
    const bool inks = options.layout == JpegLayout::Inks || options.layout == JpegLayout::AdobeInks;
    // The samples per pixel written into each row must match input_components: 1 for grey, 4 for
    // inks, 3 for BGR.
    cinfo.input_components = grey ? 1 : inks ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_EXT_BGR;
    // Called after in_color_space is set, because the component setup is derived from it; it also
    // clears scan_info, so the custom script is set afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.write_Adobe_marker = options.layout == JpegLayout::AdobeInks;
    std::vector<jpeg_scan_info> scans;
    if (options.manyScans) {
        scans = ManyScans();
        // cinfo only points into scans, which lives to the end of this function and so past
        // jpeg_finish_compress.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    } else if (options.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    // Sized for the widest layout, four bytes per pixel; grey and BGR rows use only its front
    // part.
    std::vector<std::uint8_t> row(std::size_t(picture.Width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Picture rows are read as three bytes per pixel, blue first.
        const std::uint8_t* bgr = picture.Row(int(cinfo.next_scanline));
        for (int x = 0; x < picture.Width(); ++x) {
            const int b = bgr[3 * x], g = bgr[3 * x + 1], r = bgr[3 * x + 2];
            if (grey) {
                // The weights sum to 256, so the shift divides exactly: white (255, 255, 255)
                // stays 255.
                row[x] = std::uint8_t((r * 77 + g * 150 + b * 29) >> 8);
            } else if (inks) {
                // Pure process inks, no black: cyan = 255 - red and so on,
                // stored inverted when the Adobe marker says so.
                const bool inverted = options.layout == JpegLayout::AdobeInks;
                // Example: red 220, green 30, blue 30 gives c 35, m 225, y 225, k 0; inverted, the
                // stored bytes are 220, 30, 30, 255.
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
        // One row per call; next_scanline advances, which ends the loop after the last row.
        jpeg_write_scanlines(&cinfo, &rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated buffer and set size during compression; the bytes are copied before
    // it is freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

Bitmap Quadrants(int width, int height)
{
    Bitmap b(width, height);
    const Color colours[] = {MakeColor(220, 30, 30), MakeColor(30, 200, 40), MakeColor(40, 50, 210),
                             MakeColor(230, 230, 60)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    return b;
}

bool Near(Color a, Color b, int tolerance)
{
    // All three channel differences must be within tolerance, the bound included.
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

} // namespace vantro::test
