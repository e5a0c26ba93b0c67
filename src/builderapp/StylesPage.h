#pragma once

#include "builder/SaverDocument.h"
#include "builderapp/StylePreview.h"

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QWidget>

#include <vector>

namespace vantro {

// The 150 transition styles, a number and a name on each row, each chosen
// by its check: the saver passes between pictures with the checked ones.
// The style selected plays in the preview between two of the saver's own
// pictures; checking a style selects it, so what was just checked plays.
class StylesPage : public QWidget
{
public:
    explicit StylesPage(SaverDocument& document, QWidget* parent = nullptr);
    ~StylesPage() override;

    // Follows the document again after it was replaced by another.
    void Attach();
    // Chooses every style, or none.
    void ChooseAll(bool chosen);
    // The row of a style, wherever sorting put it.
    QTreeWidgetItem* StyleItem(TransitionStyle style) const;

    enum Column { NumberColumn, NameColumn };

    QSplitter splitter_;
    QTreeWidget styleList_;
    QPushButton allButton_;
    QPushButton noneButton_;
    QLabel countLabel_;
    QLabel playingLabel_;
    StylePreview preview_;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DesignList();
    void DesignPreview();
    void ShowStyles();
    void StyleChecked(QTreeWidgetItem* item);
    void StoreStyles();
    void PreviewStyle(QTreeWidgetItem* item);
    // The first two shown pictures of the document, for the preview.
    void ShowPreviewPictures();

    SaverDocument& document_;
    std::vector<QTreeWidgetItem*> items_;
    int listener_ = -1;
};

} // namespace vantro
