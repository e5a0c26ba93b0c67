/*
 * A minimal Wayland compositor for tests, with its libwayland event loop on a thread of its own.
 * Tests reach its state only through OnServer, which queues a task, wakes the loop through an
 * eventfd and blocks until RunTasks has run it. Client requests arrive through the interface
 * tables below. A surface commit hands its buffer to the LockSurface role. Committed records sizes
 * and calls LockOnceEveryOutputShowsIt, which sends `locked` once each output has a buffer from a
 * surface of the current lock. All that is seen goes into a LockRecord. Its surfaces vector is
 * indexed by each LockSurface's `record` field, so entries are only appended and marked destroyed,
 * never removed.
 */
#include "wayland/LockCompositor.h"

#include "ext-session-lock-v1-server-protocol.h"

#include <wayland-server.h>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>

namespace vantro::wayland {

// Once the constructor has started the thread, this state is touched on the event-loop thread, by
// request handlers and by OnServer tasks.
struct LockCompositor::Server
{
    // Outputs live in a std::list, so the addresses given as global data and kept in
    // LockSurface::output stay valid as outputs are added.
    struct Output
    {
        TestOutput mode;
        // Every bound wl_output of this output, so ChangeMode can resend the mode. The resource
        // destructor erases each one.
        std::vector<wl_resource*> resources;
    };
    struct LockSurface;
    // Owned by its wl_surface resource, which deletes it on destruction.
    struct Surface
    {
        wl_resource* pendingBuffer = nullptr;
        // Tells an attach of a null buffer apart from no attach at all. Commit passes a buffer on
        // only when one was attached since the last commit.
        bool attached = false;
        // Double-buffered like the protocol: set_buffer_scale writes pendingScale, and commit
        // copies it into scale.
        int pendingScale = 1;
        int scale = 1;
        // Frame callbacks are answered and destroyed at the next commit.
        std::vector<wl_resource*> frames;
        // Either destructor clears this link, so neither object keeps a pointer to the other after
        // it is gone.
        LockSurface* role = nullptr;
    };
    // Heap-allocated by get_lock_surface and deleted when its resource is destroyed.
    struct LockSurface
    {
        Server* server;
        wl_resource* resource;
        // The lock resource it was made from. Only surfaces of the current lock count towards
        // `locked`.
        wl_resource* lock;
        // Null once its wl_surface has been destroyed.
        Surface* surface;
        Output* output;
        // Index into record.surfaces, stable because entries are only ever appended.
        std::size_t record;
        // Serial of the last configure. ack_configure must name this one.
        std::uint32_t serial = 0;
        bool acked = false;
        // The configured size copied at ack time. Committed checks buffer sizes against it.
        int ackedWidth = 0;
        int ackedHeight = 0;
        // Set by the first committed shm buffer and never cleared.
        bool hasBuffer = false;
    };
    // Tells the record when a client goes.
    struct ClientWatch
    {
        wl_listener listener;
        Server* server;
    };

    void AddOutput(const TestOutput& mode);
    void Configure(LockSurface& surface);
    void Committed(LockSurface& surface, wl_resource* buffer, int scale);
    void LockOnceEveryOutputShowsIt();

    wl_display* display = nullptr;
    std::list<Output> outputs;
    std::vector<LockSurface*> lockSurfaces;
    // The lock asked for or held; null when none or its client went.
    wl_resource* lock = nullptr;
    // `locked` was sent for it: from then on only the client unlocks it.
    bool lockedSent = false;
    // Set by RefuseLocks: every later lock request gets `finished`.
    bool refuse = false;
    LockRecord record;
    // The display's client-created listener. Its server pointer lets WatchClient reach the record.
    ClientWatch clientCreated{{}, this};
};

namespace {

using Server = LockCompositor::Server;

// The caller must name the type that was set as this resource's user data.
template <typename T> T* Data(wl_resource* resource)
{
    return static_cast<T*>(wl_resource_get_user_data(resource));
}

void DestroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

void SendMode(wl_resource* resource, const TestOutput& mode)
{
    // Refresh is in millihertz, so 60000 is 60 Hz. Scale and done exist only from their protocol
    // versions on, so older bindings do not get them.
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT, mode.width, mode.height, 60000);
    if (wl_resource_get_version(resource) >= WL_OUTPUT_SCALE_SINCE_VERSION)
        wl_output_send_scale(resource, mode.scale);
    if (wl_resource_get_version(resource) >= WL_OUTPUT_DONE_SINCE_VERSION)
        wl_output_send_done(resource);
}

const struct wl_output_interface kOutputImpl = {.release = DestroyResource};

void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    auto* output = static_cast<Server::Output*>(data);
    // Capped at 4, the version the global advertises.
    wl_resource* resource = wl_resource_create(client, &wl_output_interface, std::min(version, 4u), id);
    // Removing the resource here keeps ChangeMode from sending to a gone binding.
    wl_resource_set_implementation(resource, &kOutputImpl, output, [](wl_resource* gone) {
        std::erase(Data<Server::Output>(gone)->resources, gone);
    });
    output->resources.push_back(resource);
    // Geometry and name are sent before SendMode, because `done` closes the batch of output events
    // and has to come last.
    wl_output_send_geometry(resource, 0, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "Vantro", "Test",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    if (wl_resource_get_version(resource) >= WL_OUTPUT_NAME_SINCE_VERSION)
        wl_output_send_name(resource, output->mode.name.c_str());
    SendMode(resource, output->mode);
}

// Only attach, frame, commit and set_buffer_scale change state. The other requests are accepted
// and ignored.
const struct wl_surface_interface kSurfaceImpl = {
    .destroy = DestroyResource,
    .attach =
        [](wl_client*, wl_resource* resource, wl_resource* buffer, int32_t, int32_t) {
            Data<Server::Surface>(resource)->pendingBuffer = buffer;
            Data<Server::Surface>(resource)->attached = true;
        },
    .damage = [](wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {},
    .frame =
        [](wl_client* client, wl_resource* resource, std::uint32_t id) {
            // Frame callbacks get no implementation. They are only answered, at the next commit.
            wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
            wl_resource_set_implementation(callback, nullptr, nullptr, nullptr);
            Data<Server::Surface>(resource)->frames.push_back(callback);
        },
    .set_opaque_region = [](wl_client*, wl_resource*, wl_resource*) {},
    .set_input_region = [](wl_client*, wl_resource*, wl_resource*) {},
    .commit =
        [](wl_client*, wl_resource* resource) {
            auto* surface = Data<Server::Surface>(resource);
            // Example: attach B and set scale 2, then commit. The scale becomes 2 and B goes to
            // the role. A second commit with no new attach passes a null buffer.
            surface->scale = surface->pendingScale;
            wl_resource* buffer = surface->attached ? surface->pendingBuffer : nullptr;
            surface->attached = false;
            // The role sees the commit before the buffer is released and the callbacks are
            // answered.
            if (surface->role)
                surface->role->server->Committed(*surface->role, buffer, surface->scale);
            // Taken in at once, as if copied: the client may draw into it again.
            if (buffer)
                wl_buffer_send_release(buffer);
            for (wl_resource* callback : surface->frames) {
                wl_callback_send_done(callback, 0);
                wl_resource_destroy(callback);
            }
            surface->frames.clear();
        },
    .set_buffer_transform = [](wl_client*, wl_resource*, int32_t) {},
    .set_buffer_scale = [](wl_client*, wl_resource* resource,
                           int32_t scale) { Data<Server::Surface>(resource)->pendingScale = scale; },
    .damage_buffer = [](wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {},
    .offset = [](wl_client*, wl_resource*, int32_t, int32_t) {},
};

const struct wl_region_interface kRegionImpl = {
    .destroy = DestroyResource,
    .add = [](wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {},
    .subtract = [](wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {},
};

const struct wl_compositor_interface kCompositorImpl = {
    .create_surface =
        [](wl_client* client, wl_resource* resource, std::uint32_t id) {
            // The surface takes the version the client bound the compositor with.
            wl_resource* surface =
                wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
            // The destructor detaches any lock-surface role before freeing the Surface, so the
            // role never points at freed memory.
            wl_resource_set_implementation(surface, &kSurfaceImpl, new Server::Surface,
                                           [](wl_resource* gone) {
                                               auto* data = Data<Server::Surface>(gone);
                                               if (data->role)
                                                   data->role->surface = nullptr;
                                               delete data;
                                           });
        },
    .create_region =
        [](wl_client* client, wl_resource* resource, std::uint32_t id) {
            wl_resource* region =
                wl_resource_create(client, &wl_region_interface, wl_resource_get_version(resource), id);
            wl_resource_set_implementation(region, &kRegionImpl, nullptr, nullptr);
        },
};

void BindCompositor(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, std::min(version, 4u), id);
    wl_resource_set_implementation(resource, &kCompositorImpl, data, nullptr);
}

const struct ext_session_lock_surface_v1_interface kLockSurfaceImpl = {
    .destroy = DestroyResource,
    .ack_configure =
        [](wl_client*, wl_resource* resource, std::uint32_t serial) {
            auto* surface = Data<Server::LockSurface>(resource);
            // Only the latest configure's serial is accepted. After ChangeMode sends a new
            // configure, acking the older serial is a protocol error.
            if (serial != surface->serial) {
                wl_resource_post_error(resource, EXT_SESSION_LOCK_SURFACE_V1_ERROR_INVALID_SERIAL,
                                       "ack of a configure not sent last");
                return;
            }
            // The size comes from the record entry, which Configure filled for this same serial.
            LockSurfaceRecord& record = surface->server->record.surfaces[surface->record];
            surface->acked = true;
            surface->ackedWidth = record.configuredWidth;
            surface->ackedHeight = record.configuredHeight;
            ++record.acks;
        },
};

const struct ext_session_lock_v1_interface kLockImpl = {
    .destroy =
        [](wl_client*, wl_resource* resource) {
            Server* server = Data<Server>(resource);
            // Set before the check, so a destroy refused as an error is still recorded.
            server->record.withdrawn = true;
            // A destroy before `locked`, or of a lock that is not the current one, just destroys
            // the resource.
            if (resource == server->lock && server->lockedSent) {
                wl_resource_post_error(resource, EXT_SESSION_LOCK_V1_ERROR_INVALID_DESTROY,
                                       "destroy while locked");
                return;
            }
            wl_resource_destroy(resource);
        },
    .get_lock_surface =
        [](wl_client* client, wl_resource* resource, std::uint32_t id, wl_resource* surfaceResource,
           wl_resource* outputResource) {
            Server* server = Data<Server>(resource);
            // Aggregate order: server, resource, lock, surface, output, record. The index is the
            // size before the push_back below, so it names that new entry.
            auto* surface = new Server::LockSurface{
                server,
                wl_resource_create(client, &ext_session_lock_surface_v1_interface, 1, id),
                resource,
                Data<Server::Surface>(surfaceResource),
                Data<Server::Output>(outputResource),
                server->record.surfaces.size()};
            wl_resource_set_implementation(surface->resource, &kLockSurfaceImpl, surface,
                                           [](wl_resource* gone) {
                                               // Marks the entry destroyed and leaves it in place,
                                               // detaches the wl_surface and drops the surface from
                                               // lockSurfaces, so it no longer counts towards
                                               // `locked`.
                                               auto* data = Data<Server::LockSurface>(gone);
                                               data->server->record.surfaces[data->record].destroyed = true;
                                               if (data->surface)
                                                   data->surface->role = nullptr;
                                               std::erase(data->server->lockSurfaces, data);
                                               delete data;
                                           });
            surface->surface->role = surface;
            server->record.surfaces.push_back({.output = surface->output->mode.name});
            server->lockSurfaces.push_back(surface);
            // The first configure goes out at once. The client must ack it before its commits
            // count as acked.
            server->Configure(*surface);
        },
    .unlock_and_destroy =
        [](wl_client*, wl_resource* resource) {
            Server* server = Data<Server>(resource);
            // Accepted only for the current lock after `locked` was sent.
            if (resource != server->lock || !server->lockedSent) {
                wl_resource_post_error(resource, EXT_SESSION_LOCK_V1_ERROR_INVALID_UNLOCK,
                                       "unlock while not locked");
                return;
            }
            server->record.unlockAndDestroy = true;
            server->record.locked = false;
            // Destroying runs the lock's destructor, which clears server->lock, so a later lock
            // request is accepted.
            wl_resource_destroy(resource);
        },
};

const struct ext_session_lock_manager_v1_interface kManagerImpl = {
    .destroy = DestroyResource,
    .lock =
        [](wl_client* client, wl_resource* resource, std::uint32_t id) {
            Server* server = Data<Server>(resource);
            // The resource is created and implemented before the decision, so a refused lock still
            // exists for its client to destroy.
            wl_resource* lock = wl_resource_create(client, &ext_session_lock_v1_interface, 1, id);
            wl_resource_set_implementation(lock, &kLockImpl, server, [](wl_resource* gone) {
                // The session stays as it was: a lock whose client went holds.
                if (Data<Server>(gone)->lock == gone)
                    Data<Server>(gone)->lock = nullptr;
            });
            // A lock already held, even one ended by EndLock whose resource lives, refuses the new
            // one.
            if (server->refuse || server->lock) {
                server->record.refused = true;
                ext_session_lock_v1_send_finished(lock);
                return;
            }
            server->lock = lock;
            // Resets the flag a previous lock may have left set, because the lock destructor does
            // not clear it.
            server->lockedSent = false;
        },
};

void BindManager(wl_client* client, void* data, std::uint32_t, std::uint32_t id)
{
    wl_resource* resource = wl_resource_create(client, &ext_session_lock_manager_v1_interface, 1, id);
    wl_resource_set_implementation(resource, &kManagerImpl, data, nullptr);
}

// Runs for each new client. It allocates a ClientWatch whose destroy listener sets clientGone and
// frees the watch.
void WatchClient(wl_listener* listener, void* data)
{
    Server::ClientWatch* created = wl_container_of(listener, created, listener);
    auto* watch = new Server::ClientWatch{{}, created->server};
    watch->listener.notify = [](wl_listener* gone, void*) {
        Server::ClientWatch* self = wl_container_of(gone, self, listener);
        self->server->record.clientGone = true;
        delete self;
    };
    wl_client_add_destroy_listener(static_cast<wl_client*>(data), &watch->listener);
}

} // namespace

void Server::AddOutput(const TestOutput& mode)
{
    // The list element's address becomes the global's data and is never invalidated.
    Output& output = outputs.emplace_back(Output{mode, {}});
    wl_global_create(display, &wl_output_interface, 4, &output, BindOutput);
}

void Server::Configure(LockSurface& surface)
{
    LockSurfaceRecord& entry = record.surfaces[surface.record];
    const TestOutput& mode = surface.output->mode;
    // In surface coordinates: the client's buffer scale multiplies it back.
    entry.configuredWidth = mode.width / mode.scale;
    entry.configuredHeight = mode.height / mode.scale;
    ++entry.configures;
    // Each configure takes a fresh display serial.
    surface.serial = wl_display_next_serial(display);
    ext_session_lock_surface_v1_send_configure(surface.resource, surface.serial, entry.configuredWidth,
                                               entry.configuredHeight);
}

// Example: acked 1280x720 and committed at scale 2 expects a 2560x1440 buffer. Anything else
// counts as a mismatch. Buffers that are not shm, and null buffers, leave the sizes and hasBuffer
// alone.
void Server::Committed(LockSurface& surface, wl_resource* buffer, int scale)
{
    LockSurfaceRecord& entry = record.surfaces[surface.record];
    if (!surface.acked)
        entry.committedBeforeFirstAck = true;
    wl_shm_buffer* pixels = buffer ? wl_shm_buffer_get(buffer) : nullptr;
    if (pixels) {
        entry.bufferWidth = wl_shm_buffer_get_width(pixels);
        entry.bufferHeight = wl_shm_buffer_get_height(pixels);
        if (entry.bufferWidth != surface.ackedWidth * scale ||
            entry.bufferHeight != surface.ackedHeight * scale)
            ++entry.mismatchedBuffers;
        surface.hasBuffer = true;
    }
    LockOnceEveryOutputShowsIt();
}

void Server::LockOnceEveryOutputShowsIt()
{
    // Acts only while a lock is pending and `locked` has not been sent.
    if (!lock || lockedSent)
        return;
    for (Output& output : outputs) {
        const bool shown =
            std::any_of(lockSurfaces.begin(), lockSurfaces.end(), [&](const LockSurface* surface) {
                // A surface whose wl_surface has gone still counts if it showed a buffer before.
                return surface->lock == lock && surface->output == &output && surface->hasBuffer;
            });
        if (!shown)
            return;
    }
    record.locked = true;
    lockedSent = true;
    ext_session_lock_v1_send_locked(lock);
}

LockCompositor::LockCompositor(const std::vector<TestOutput>& outputs) : server_(std::make_unique<Server>())
{
    // mkdtemp fills in the X's. On failure error_ is set, and socket_, display and thread stay
    // empty, so the destructor skips them.
    char folder[] = "/tmp/vantro-lock-XXXXXX";
    if (!mkdtemp(folder)) {
        error_ = std::string("cannot make a folder for the socket: ") + std::strerror(errno);
        return;
    }
    folder_ = folder;
    const std::string path = folder_ + "/wayland-0";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The socket is made by hand in the private folder and handed over with add_socket_fd, so
    // Socket() can give an absolute path.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(fd, 8) < 0) {
        error_ = std::string("cannot listen on ") + path + ": " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return;
    }
    socket_ = path;
    server_->display = wl_display_create();
    wl_display_add_socket_fd(server_->display, fd);
    wl_display_init_shm(server_->display);
    server_->clientCreated.listener.notify = WatchClient;
    wl_display_add_client_created_listener(server_->display, &server_->clientCreated.listener);
    wl_global_create(server_->display, &wl_compositor_interface, 4, server_.get(), BindCompositor);
    wl_global_create(server_->display, &ext_session_lock_manager_v1_interface, 1, server_.get(), BindManager);
    for (const TestOutput& output : outputs)
        server_->AddOutput(output);

    // The eventfd becomes readable when OnServer writes. Its callback runs RunTasks on the loop
    // thread.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wl_event_loop_add_fd(
        wl_display_get_event_loop(server_->display), wakeFd_, WL_EVENT_READABLE,
        [](int, std::uint32_t, void* data) {
            static_cast<LockCompositor*>(data)->RunTasks();
            return 0;
        },
        this);
    // The thread starts last, after all globals and listeners exist.
    thread_ = std::thread([this] { Run(); });
}

LockCompositor::~LockCompositor()
{
    if (thread_.joinable()) {
        // The flag is set by a task, so it changes on the loop thread and the dispatch that ran
        // the task returns.
        OnServer([this](Server&) { stopping_ = true; });
        thread_.join();
    }
    if (server_->display) {
        // Clients go first, so their resource destructors run while the display still exists. The
        // socket file is unlinked before rmdir, so the folder is empty.
        wl_display_destroy_clients(server_->display);
        wl_display_destroy(server_->display);
    }
    if (wakeFd_ >= 0)
        close(wakeFd_);
    if (!socket_.empty())
        unlink(socket_.c_str());
    if (!folder_.empty())
        rmdir(folder_.c_str());
}

void LockCompositor::Run()
{
    wl_event_loop* loop = wl_display_get_event_loop(server_->display);
    // Flushing before each blocking dispatch sends the events queued by handlers and tasks before
    // waiting.
    while (!stopping_) {
        wl_display_flush_clients(server_->display);
        wl_event_loop_dispatch(loop, -1);
    }
}

void LockCompositor::OnServer(const std::function<void(Server&)>& task)
{
    std::unique_lock<std::mutex> hold(mutex_);
    tasks_.push_back(task);
    // Tickets let several waiting callers each wait for their own task. Called from the loop
    // thread, it would wait for itself forever.
    const std::size_t ticket = ++tasksAsked_;
    const std::uint64_t one = 1;
    // An eventfd write fails only on overflow, far beyond a test's tasks.
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    // Because the caller waits, tasks may capture its locals by reference, as AddOutput and
    // ChangeMode do.
    done_.wait(hold, [&] { return tasksRun_ >= ticket; });
}

void LockCompositor::RunTasks()
{
    std::uint64_t count = 0;
    // The read resets the eventfd counter. EAGAIN means an earlier call already drained it, and
    // the tasks are still run.
    if (read(wakeFd_, &count, sizeof count) < 0 && errno != EAGAIN)
        return;
    std::unique_lock<std::mutex> hold(mutex_);
    std::vector<std::function<void(Server&)>> tasks;
    tasks.swap(tasks_);
    // Tasks run without the mutex, so other threads can queue more meanwhile.
    hold.unlock();
    for (const auto& task : tasks)
        task(*server_);
    hold.lock();
    // Example: tickets 1 and 2 queued before the loop wakes are run together. tasksRun_ goes from
    // 0 to 2 and both callers wake.
    tasksRun_ += tasks.size();
    done_.notify_all();
}

void LockCompositor::RefuseLocks()
{
    OnServer([](Server& server) { server.refuse = true; });
}

void LockCompositor::AddOutput(const TestOutput& output)
{
    OnServer([&](Server& server) { server.AddOutput(output); });
}

void LockCompositor::ChangeMode(const std::string& output, int width, int height)
{
    // An unknown name changes nothing. Each lock surface on the output gets a new configure and
    // serial.
    OnServer([&](Server& server) {
        for (Server::Output& changed : server.outputs) {
            if (changed.mode.name != output)
                continue;
            changed.mode.width = width;
            changed.mode.height = height;
            for (wl_resource* resource : changed.resources)
                SendMode(resource, changed.mode);
            for (Server::LockSurface* surface : server.lockSurfaces) {
                if (surface->output == &changed)
                    server.Configure(*surface);
            }
        }
    });
}

void LockCompositor::EndLock()
{
    OnServer([](Server& server) {
        // Acts only once locked. The lock and lockedSent stay as they are, so new locks are still
        // refused while this lock resource lives.
        if (!server.lock || !server.lockedSent)
            return;
        server.record.locked = false;
        server.record.ended = true;
        ext_session_lock_v1_send_finished(server.lock);
    });
}

LockRecord LockCompositor::Record()
{
    LockRecord record;
    // The record is copied on the loop thread and returned by value.
    OnServer([&](Server& server) { record = server.record; });
    return record;
}

LockRecord LockCompositor::Settled()
{
    // The first task may run in the same round of events as the client's last
    // requests (or its hangup), before them; the second runs after that round.
    Record();
    return Record();
}

} // namespace vantro::wayland
