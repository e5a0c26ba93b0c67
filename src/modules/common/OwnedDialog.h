#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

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

private:
    std::unique_ptr<QWindow> foreignOwner_;
};

} // namespace vantro
