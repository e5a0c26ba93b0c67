#include "modules/common/OwnedDialog.h"

#include <QWindow>

namespace vantro {

OwnedDialog::OwnedDialog(std::uint64_t owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    if (owner == 0)
        return;
    if (QWidget* own = QWidget::find(static_cast<WId>(owner))) {
        setParent(own, windowFlags());
        return;
    }
    FForeignOwner.reset(QWindow::fromWinId(static_cast<WId>(owner)));
    if (FForeignOwner) {
        winId(); // the native window the transient parent is set on
        windowHandle()->setTransientParent(FForeignOwner.get());
    }
}

OwnedDialog::~OwnedDialog() = default;

} // namespace vantro
