#include "picture/JpegDecoder.h"

#include "picture/ExifOrientation.h"
#include "picture/PictureError.h"
#include "raster/Orient.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace vantro {

namespace {

// Real photos have a handful of scans; a crafted progressive file can have
// thousands, each a pass over the whole picture.
constexpr int kMaxScans = 100;
// What libjpeg itself may allocate (a progressive picture keeps all its
// coefficients): past this it fails instead of growing.
constexpr long kMaxDecoderMemory = 1L << 30;

// libjpeg's own error handler prints and ends the process. This one records
// the message and jumps back to the decode, which then raises.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool sawEnd; // the file ended and libjpeg made up an end marker
};

ErrorManager& ErrorsOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<ErrorManager*>(cinfo->err);
}

[[noreturn]] void Fail(j_common_ptr cinfo, const char* message)
{
    ErrorManager& err = ErrorsOf(cinfo);
    std::snprintf(err.message, sizeof err.message, "%s", message);
    std::longjmp(err.jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    ErrorManager& err = ErrorsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, err.message);
    std::longjmp(err.jump, 1);
}

// Warnings about damaged data are tolerated (the damage shows as a smear),
// except a file that ends before the picture does: libjpeg would fill the
// rest with grey and call that a picture.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    ErrorManager& err = ErrorsOf(cinfo);
    ++err.pub.num_warnings;
    if (err.pub.msg_code == JWRN_JPEG_EOF)
        err.sawEnd = true;
    else if (err.pub.msg_code == JWRN_HIT_MARKER && err.sawEnd)
        Fail(cinfo, "the file ends before the picture does");
}

void OutputMessage(j_common_ptr) {}

void CheckScans(j_common_ptr cinfo)
{
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        Fail(cinfo, "too many scans");
}

int DivideUp(std::int64_t a, int b)
{
    return int((a + b - 1) / b);
}

// Four-colour rows as libjpeg gives them. Files with an Adobe marker store
// the inks inverted, as Photoshop writes them.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = std::uint8_t(y * k / 255);
        bgr[1] = std::uint8_t(m * k / 255);
        bgr[2] = std::uint8_t(c * k / 255);
    }
}

struct FileCloser
{
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};

} // namespace

struct JpegDecoder::State
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    jpeg_progress_mgr progress{};
    std::vector<std::uint8_t> inkRow;
    // What the file's Exif block says of the last picture decoded.
    int orientation = 1;

    State()
    {
        jpeg_std_error(&err.pub);
        err.pub.error_exit = ErrorExit;
        err.pub.emit_message = EmitMessage;
        err.pub.output_message = OutputMessage;
        progress.progress_monitor = CheckScans;
    }

    // The libjpeg calls of one decode. libjpeg reports an error by jumping
    // back to the setjmp here, past its own frames: this frame holds nothing
    // that needs destroying, and the objects it fills live with the caller.
    // false: libjpeg gave up, with the reason in err.message. The
    // decompressor it creates is the caller's to destroy, whatever happens.
    bool Run(std::FILE* file, const FittedSize& fittedSize, DecodedPicture& picture, Bitmap& reduced);
};

namespace {

// Every file gets a decompressor of its own. libjpeg keeps the quantisation
// and Huffman tables of one file for the next (its rule for abbreviated
// streams), so a damaged file without tables would otherwise decode with the
// last picture's, as noise that depends on what was shown before.
struct DecompressorCloser
{
    jpeg_decompress_struct& cinfo;
    ~DecompressorCloser() { jpeg_destroy_decompress(&cinfo); }
};

} // namespace

bool JpegDecoder::State::Run(std::FILE* file, const FittedSize& fittedSize, DecodedPicture& picture,
                             Bitmap& reduced)
{
    if (setjmp(err.jump))
        return false;
    err.sawEnd = false;
    err.pub.num_warnings = 0;
    cinfo.err = &err.pub;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    cinfo.progress = &progress;
    // Keep the Exif segments, which say how the camera was held.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);

    const int width = int(cinfo.image_width), height = int(cinfo.image_height);
    if (std::int64_t(width) * height > kMaxPicturePixels) {
        std::snprintf(err.message, sizeof err.message, "the picture is too large (%dx%d)", width, height);
        return false;
    }
    picture.size = {width, height};

    orientation = 1;
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            orientation = ExifBlockOrientation(marker->data, marker->data_length);
            break;
        }
    }
    const bool swapped = SwapsSides(orientation);

    const bool inks = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGR;

    int scale = 8;
    if (fittedSize) {
        // The fit is worked out for the picture standing upright; the
        // decoder reduces it as the file stores it.
        std::optional<PictureSize> fit =
            fittedSize(swapped ? PictureSize{height, width} : PictureSize{width, height});
        if (fit && swapped)
            fit = PictureSize{fit->height, fit->width};
        if (fit && width >= 2 * fit->width && height >= 2 * fit->height) {
            scale = 1;
            while (DivideUp(std::int64_t(width) * scale, 8) < fit->width ||
                   DivideUp(std::int64_t(height) * scale, 8) < fit->height)
                ++scale;
        }
    }
    cinfo.scale_num = unsigned(scale);
    cinfo.scale_denom = 8;

    jpeg_start_decompress(&cinfo);
    const int outWidth = int(cinfo.output_width), outHeight = int(cinfo.output_height);
    picture.reduced = scale < 8;
    picture.area = Rect::FromSize(outWidth, outHeight);
    Bitmap* target = &picture.bitmap;
    if (picture.reduced) {
        // The buffer only grows: pictures of one camera reuse it as it is.
        if (reduced.Width() < outWidth || reduced.Height() < outHeight)
            reduced = Bitmap(std::max(outWidth, reduced.Width()), std::max(outHeight, reduced.Height()));
        target = &reduced;
    } else {
        picture.bitmap = Bitmap(outWidth, outHeight);
    }

    if (inks) {
        inkRow.resize(std::size_t(outWidth) * 4);
        JSAMPROW row = inkRow.data();
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = int(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, &row, 1);
            CmykToBgr(inkRow.data(), target->Row(y), outWidth, cinfo.saw_Adobe_marker);
        }
    } else {
        constexpr int kBatch = 8;
        JSAMPROW rows[kBatch];
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = int(cinfo.output_scanline);
            const int count = std::min(kBatch, outHeight - y);
            for (int i = 0; i < count; ++i)
                rows[i] = target->Row(y + i);
            jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count));
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() = default;

std::optional<DecodedPicture> JpegDecoder::Decode(const std::string& path, const FittedSize& fittedSize)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw PictureError("cannot open " + path + ": " + std::strerror(errno));
    }
    FileCloser closer{file};
    DecompressorCloser decompressor{state_->cinfo};
    DecodedPicture picture;
    if (!state_->Run(file, fittedSize, picture, reduced_))
        throw PictureError("cannot decode " + path + ": " + state_->err.message);
    const int orientation = state_->orientation;
    if (IsTurningOrientation(orientation)) {
        if (picture.reduced) {
            reduced_ = Orient(reduced_, picture.area, orientation);
            picture.area = reduced_.Bounds();
        } else {
            picture.bitmap = Orient(picture.bitmap, picture.bitmap.Bounds(), orientation);
            picture.area = picture.bitmap.Bounds();
        }
        if (SwapsSides(orientation))
            std::swap(picture.size.width, picture.size.height);
    }
    return picture;
}

} // namespace vantro
