#pragma once

#include "wayland/Output.h"

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

namespace vantro {

// One output of the compositor and the place its screen takes on Qt's
// desktop.
struct OutputScreen
{
    std::uint32_t outputGlobal = 0;
    std::string name;
    QRect box;
};

// The outputs side by side from left to right, in the order the compositor
// named them, each at its size in pixels. Outputs without a mode yet are left
// out.
std::vector<OutputScreen> LayOutOutputs(const std::vector<const wayland::Output*>& outputs);

// The offscreen platform's description of one screen per output, at the same
// place and size.
QByteArray OffscreenScreensConfig(const std::vector<OutputScreen>& screens);

// Writes that description into folder and has Qt, once its application is
// made, paint offscreen on those screens. The file's path (Qt reads it as the
// application is made; it may go then), or empty with the reason when it
// could not be written.
std::string UseOffscreenScreens(const std::vector<OutputScreen>& screens, const std::string& folder,
                                std::string& error);

} // namespace vantro
