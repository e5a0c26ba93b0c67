/*
 * Ties a dialog to an owner given by native window id. One of this application's widgets takes it
 * as a child window; any other window becomes its transient parent through a wrapping QWindow that
 * the dialog keeps. A zero owner leaves the dialog standalone.
 */
#include "modules/common/OwnedDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QWindow>

namespace vantro {

OwnedDialog::OwnedDialog(std::uint64_t owner, Qt::WindowFlags extraFlags)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | extraFlags)
{
    if (owner == 0)
        return;
    if (QWidget* own = QWidget::find(static_cast<WId>(owner))) {
        // Passing windowFlags() keeps the dialog a top-level window with its own flags rather than
        // a plain child widget.
        setParent(own, windowFlags());
        return;
    }
    foreignOwner_.reset(QWindow::fromWinId(static_cast<WId>(owner)));
    if (foreignOwner_) {
        winId(); // the native window the transient parent is set on
        windowHandle()->setTransientParent(foreignOwner_.get());
    }
}

OwnedDialog::~OwnedDialog() = default;

QDialogButtonBox* OwnedDialog::OkCancelButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon(QIcon());
    return buttons;
}

} // namespace vantro
