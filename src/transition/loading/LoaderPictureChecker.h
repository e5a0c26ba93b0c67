#pragma once

#include "builder/PictureCheck.h"

namespace vantro {

// Judges pictures with the engine's own loader: a picture passes when the
// saver would show it. `vantro-tool make` and the builder window both use it.
class LoaderPictureChecker : public PictureChecker
{
public:
    bool IsPictureName(const std::string& fileName) const override;
    std::string Problem(const std::string& path) const override;
};

} // namespace vantro
