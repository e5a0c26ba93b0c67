#include "effects/TableStyles.h"

namespace vantro {

// Not drawn yet: the old frame stays.
void DrawTableStyle(int, Bitmap&, const Bitmap&, const Rect&, int, int) {}

} // namespace vantro
