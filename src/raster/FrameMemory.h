#pragma once

namespace vantro {

// Frames allocate and free the same sizes over and over (a style's region,
// work copies). With the C library's defaults a freed block of more than
// 128 KiB goes back to the kernel and the next frame faults it in again page
// by page, which costs more than drawing the frame. Called once at start-up
// by the programs that compose frames, it keeps such memory in the process.
void KeepFrameMemory();

// Gives the memory freed so far back to the system. Loading a picture frees
// several picture-sized blocks at once (each step of fitting makes a new
// bitmap); kept, they would stay in the process for as long as it runs.
void ReleaseFreedMemory();

} // namespace vantro
