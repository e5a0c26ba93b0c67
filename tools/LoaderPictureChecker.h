#pragma once

#include "builder/PictureCheck.h"

namespace vantro::tool {

// Judges pictures with the engine's own loader: a picture passes when the
// saver would show it.
class LoaderPictureChecker : public PictureChecker
{
public:
    bool IsPictureName(const std::string& fileName) const override;
    std::string Problem(const std::string& path) const override;
};

} // namespace vantro::tool
