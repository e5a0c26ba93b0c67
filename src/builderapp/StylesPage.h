#pragma once

#include "builder/SaverDocument.h"
#include "builderapp/StylePreview.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace vantro {

// The 150 transition styles by number and name, each chosen by its check:
// the saver passes between pictures with the chosen ones. The style in focus
// plays in the preview between two of the saver's own pictures.
class StylesPage : public QWidget
{
public:
    explicit StylesPage(SaverDocument& document, QWidget* parent = nullptr);
    ~StylesPage() override;

    // Follows the document again after it was replaced by another.
    void Attach();
    // Chooses every style, or none.
    void ChooseAll(bool chosen);

    QListWidget styleList_;
    QPushButton allButton_;
    QPushButton noneButton_;
    QLabel countLabel_;
    StylePreview preview_;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowStyles();
    void StoreStyles();
    // The first two shown pictures of the document, for the preview.
    void ShowPreviewPictures();

    SaverDocument& document_;
    int listener_ = -1;
    bool showing_ = false;
};

} // namespace vantro
