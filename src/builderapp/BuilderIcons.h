#pragma once

#include <QIcon>

namespace vantro {

// The desktop's icon of that freedesktop name; where its theme has none, the
// builder's own.
QIcon BuilderIcon(const char* name);

} // namespace vantro
