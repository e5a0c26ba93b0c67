#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QDialogButtonBox;

namespace vantro {

// A dialog that belongs to a window given by its native id: one of this
// application's own windows becomes its parent; a window of another program
// (the display settings that ask for a password change) its transient parent,
// so the dialog stays above it.
class OwnedDialog : public QDialog
{
    Q_OBJECT

public:
    // extraFlags add to the usual dialog's flags.
    explicit OwnedDialog(std::uint64_t owner, Qt::WindowFlags extraFlags = {});
    ~OwnedDialog() override;

protected:
    // OK and Cancel, as buttons of this dialog, without the style's icons.
    // Each new button box takes fresh copies of those icons, and painting one
    // puts its pixmaps in the application's pixmap cache under keys that no
    // later dialog asks for: every password asked in a long locked run would
    // leave a few kilobytes there.
    QDialogButtonBox* OkCancelButtons();

private:
    std::unique_ptr<QWindow> foreignOwner_;
};

} // namespace vantro
