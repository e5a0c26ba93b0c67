/*
 * Shared pixel memory for one frame, 4 bytes per pixel with rows packed tightly. Create, on the
 * keeper's side, makes a sealed memfd, sizes it, maps it read-only and keeps the descriptor to
 * hand over. Map, on the show's side, checks that a received descriptor is regular memory large
 * enough, maps it read-write and drops the descriptor. The destructor unmaps a length recomputed
 * from the stored width and height.
 */
#include "framechannel/SharedFrame.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace vantro::framechannel {
namespace {

std::size_t FrameBytes(int width, int height)
{
    // The product is taken in size_t. For example, 1920x1080 gives 8,294,400 bytes.
    return static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string Failure(const char* what)
{
    // errno is read at call time, so this must come straight after the failing call.
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

bool SharedFrame::IsValidSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

std::unique_ptr<SharedFrame> SharedFrame::Create(int width, int height, std::string& error)
{
    if (!IsValidSize(width, height)) {
        error = "cannot share a frame of " + SizeText(width, height) + " pixels";
        return nullptr;
    }
    // MFD_ALLOW_SEALING is required for the F_ADD_SEALS below.
    UniqueFd fd(memfd_create("vantro-shared-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd.IsValid()) {
        error = Failure("cannot make shared memory for a frame");
        return nullptr;
    }
    const std::size_t bytes = FrameBytes(width, height);
    // Growing the file fills it with zeros, so a frame not yet drawn reads as zero pixels.
    if (ftruncate(fd.Get(), static_cast<off_t>(bytes)) != 0) {
        error = Failure("cannot size shared memory for a frame");
        return nullptr;
    }
    // Shrunk under our mapping, the memory would fault our reads; a kernel
    // without seals leaves that to the show's good behaviour.
    fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    // The keeper only reads what the show draws, so the memory is mapped read-only.
    void* memory = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd.Get(), 0);
    if (memory == MAP_FAILED) {
        error = Failure("cannot map shared memory for a frame");
        return nullptr;
    }
    return std::unique_ptr<SharedFrame>(
        new SharedFrame(std::move(fd), static_cast<std::uint32_t*>(memory), width, height));
}

std::unique_ptr<SharedFrame> SharedFrame::Map(UniqueFd fd, int width, int height, std::string& error)
{
    if (!IsValidSize(width, height)) {
        error = "cannot map a frame of " + SizeText(width, height) + " pixels";
        return nullptr;
    }
    struct stat status = {};
    if (fstat(fd.Get(), &status) != 0) {
        error = Failure("cannot look at a shared frame");
        return nullptr;
    }
    const std::size_t bytes = FrameBytes(width, height);
    // Memory smaller than width*height*4 is refused, so the mapping cannot reach past the file.
    // Larger memory is accepted.
    if (!S_ISREG(status.st_mode) || status.st_size < 0 || static_cast<std::size_t>(status.st_size) < bytes) {
        error = "a shared frame of " + SizeText(width, height) + " pixels is not in memory that large";
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
    if (memory == MAP_FAILED) {
        error = Failure("cannot map a shared frame");
        return nullptr;
    }
    // The mapping keeps the memory; the show has no use for the descriptor.
    return std::unique_ptr<SharedFrame>(
        new SharedFrame(UniqueFd(), static_cast<std::uint32_t*>(memory), width, height));
}

SharedFrame::SharedFrame(UniqueFd fd, std::uint32_t* pixels, int width, int height)
    : fd_(std::move(fd)), pixels_(pixels), width_(width), height_(height)
{
}

SharedFrame::~SharedFrame()
{
    // The length matches the mapping because width_ and height_ are the values it was made from.
    munmap(pixels_, Bytes());
}

std::size_t SharedFrame::Bytes() const
{
    return FrameBytes(width_, height_);
}

wayland::FrameView SharedFrame::View() const
{
    // The stride is width*4 because rows have no padding.
    return {pixels_, static_cast<std::size_t>(width_) * 4, width_, height_};
}

WritableFrameView SharedFrame::Writable() const
{
    return {pixels_, static_cast<std::size_t>(width_) * 4, width_, height_};
}

} // namespace vantro::framechannel
