#pragma once

#include "presentation/ClickableLabel.h"

#include <QFrame>
#include <QLabel>

namespace vantro {

struct RunContext;

// The top of the settings dialog: the saver's title, its author and web or
// mail link as the building tool set them, the building tool's credit and an
// optional banner picture over all of it. Its controls are the dialog's
// children; the dialog wires the clicks.
class SettingsDialogHeader
{
public:
    // The run's context must outlive the header.
    SettingsDialogHeader(QWidget& form, const RunContext& context);

    QFrame headerFrame_;
    ClickableLabel bannerImage_;
    QLabel titleLabel_;
    ClickableLabel websiteLabel_;
    ClickableLabel authorLabel_;
    QLabel creditLabel_;
    ClickableLabel creditLink_;

    // The dialog's steps for its header, in their order.
    void ShowNames();
    void ShowCredits();
    void ShowWebsiteLink();
    void ShowEmailLinks();
    void ShowBanner();
    void AlignLinks();

private:
    const RunContext& context_;
};

} // namespace vantro
