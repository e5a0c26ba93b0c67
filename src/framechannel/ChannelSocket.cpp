/*
 * Wraps one end of a Unix SOCK_SEQPACKET socket so that each send or receive moves one whole
 * record without blocking. MakePair makes both ends in one process, and Adopt readies an end that
 * was inherited. Send can attach one descriptor as SCM_RIGHTS. Receive sorts the result of a
 * single recvmsg into an Outcome and keeps at most the first descriptor that came. The only state
 * is the owned descriptor.
 */
#include "framechannel/ChannelSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace vantro::framechannel {

bool ChannelSocket::MakePair(ChannelSocket& first, ChannelSocket& second, std::string& error)
{
    int fds[2] = {-1, -1};
    // The flags are set as the sockets are made, so neither end ever exists without them.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
        error = std::string("cannot make the frame channel's socket: ") + std::strerror(errno);
        return false;
    }
    first = ChannelSocket(UniqueFd(fds[0]));
    second = ChannelSocket(UniqueFd(fds[1]));
    return true;
}

bool ChannelSocket::Adopt(UniqueFd fd, ChannelSocket& socket, std::string& error)
{
    int type = 0;
    socklen_t length = sizeof(type);
    // A descriptor number handed over from the parent could name any open file. Anything that is
    // not a socket makes getsockopt fail, and a socket of another type fails the type test.
    if (getsockopt(fd.Get(), SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) {
        error = "descriptor " + std::to_string(fd.Get()) + " is not the frame channel's socket";
        return false;
    }
    // An end that survived exec has lost close-on-exec, so it is set again here to keep the end
    // out of any later child.
    const int flags = fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(fd.Get(), F_SETFD, FD_CLOEXEC) != 0) {
        error = std::string("cannot set up the frame channel's socket: ") + std::strerror(errno);
        return false;
    }
    socket = ChannelSocket(std::move(fd));
    return true;
}

bool ChannelSocket::Send(const void* data, std::size_t size, int fd)
{
    // iovec's base is not const, but sendmsg only reads from it.
    iovec part = {const_cast<void*>(data), size};
    msghdr message = {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // The buffer is aligned so that the cmsghdr that CMSG_FIRSTHDR places at its start is aligned,
    // and it holds exactly one int.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    // With fd at -1, msg_control stays null and no ancillary data goes out.
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    }
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
    // Anything short of the whole record counts as failure.
    const ssize_t sent = sendmsg(fd_.Get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent == static_cast<ssize_t>(size);
}

ChannelSocket::Received ChannelSocket::Receive(void* buffer, std::size_t capacity, bool takeFd)
{
    iovec part = {buffer, capacity};
    msghdr message = {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for one descriptor; the kernel closes any more than fit. Without
    // room, it closes all that come.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (takeFd) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
    }
    Received received;
    // MSG_CMSG_CLOEXEC marks a received descriptor close-on-exec as it arrives.
    const ssize_t size = recvmsg(fd_.Get(), &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (size < 0) {
        received.outcome =
            errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Outcome::Nothing : Outcome::Failed;
        return received;
    }
    // When takeFd is false there is no control buffer, so this loop does not run.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); takeFd && header;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // The descriptor count comes from the header's length. For example, one int gives
        // CMSG_LEN(4) - CMSG_LEN(0) = 4, divided by 4 is 1.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            // memcpy is used because CMSG_DATA need not be aligned for an int.
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            if (received.fd.IsValid())
                close(fd);
            else
                received.fd.Reset(fd);
        }
    }
    // Descriptors were already collected above, so one that arrives with an empty record is still
    // owned and not leaked.
    if (size == 0) {
        // A closed end and an empty message both read as nothing; only the
        // first leaves the socket hung up.
        pollfd state = {fd_.Get(), POLLIN | POLLRDHUP, 0};
        const bool hungUp = poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLRDHUP)) != 0;
        received.outcome = hungUp ? Outcome::HungUp : Outcome::BadLength;
        return received;
    }
    // With MSG_TRUNC the kernel has thrown away the rest of the record. size is then left at 0 and
    // the record counts as BadLength.
    received.outcome = (message.msg_flags & MSG_TRUNC) != 0 ? Outcome::BadLength : Outcome::Message;
    received.size = static_cast<std::size_t>(size);
    return received;
}

} // namespace vantro::framechannel
