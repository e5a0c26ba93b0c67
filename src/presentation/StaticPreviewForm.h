#pragma once

#include "platform/Platform.h"
#include "presentation/HostEmbedding.h"

#include <QLabel>
#include <QWidget>

#include <string>

namespace vantro {

struct RunContext;

// The static preview: one picture chosen by the building tool
// (Build_StaticImage, resolved to a file), stretched into a 152 x 112 box near
// the host area's top-left corner; the saver's name in white bold letters
// when the picture cannot be loaded.
class StaticPreviewForm : public QWidget
{
public:
    StaticPreviewForm(const RunContext& context, const Platform& platform, std::string picture,
                      QWidget* parent = nullptr);
    ~StaticPreviewForm() override;

    QLabel pictureLabel_;
    QLabel nameLabel_;

protected:
    // The first show loads the picture, or shows the name.
    void showEvent(QShowEvent* event) override;

private:
    HostEmbedding host_;
    const std::string picture_;
    // The name the saver goes by everywhere: its file's name without the
    // extension.
    const std::string saverName_;
    bool shown_ = false;
};

} // namespace vantro
