#pragma once

#include "builder/SaverDocument.h"
#include "builderapp/DocumentHistory.h"
#include "builderapp/ThumbnailLoader.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

namespace vantro {

// The document's pictures as a table for a view: the picture (a thumbnail,
// its file name, a check for "shown") and its caption, edited in place. Rows
// are dragged to a new place in the list; files and folders dropped from a
// file manager go to AddFiles. Every change goes to the document, and the
// model follows the document's changes made elsewhere, row by row. A picture
// the saver cannot show is marked with a warning that says why.
class PictureListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { PictureColumn, CaptionColumn, ColumnCount };

    PictureListModel(SaverDocument& document, DocumentHistory& history, const PictureChecker& checker,
                     QObject* parent = nullptr);
    ~PictureListModel() override;

    // Follows the document again after it was replaced by another (the
    // listeners went with the old one).
    void Attach();
    // Stops the thumbnails being made: the document is about to be replaced.
    void Detach();

    // Adds dropped files and folders before row (-1: at the end).
    std::function<void(const QStringList& paths, int row)> AddFiles;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Moves the rows (in any order) so that they stand together before row.
    void MoveRows(QList<int> rows, int row);

private:
    void DocumentChanged(SaverDocument::Change change);
    void FollowEdit(const ListEdit& edit);
    QVariant FolderData(const DocumentPicture& folder, int column, int role) const;

    SaverDocument& document_;
    DocumentHistory& history_;
    // Asked for while the view paints.
    mutable ThumbnailLoader thumbnails_;
    int listener_ = -1;
    // The rows the views were last told of.
    int rows_ = 0;
    // The model is changing the document itself and has told its views.
    bool changing_ = false;
};

} // namespace vantro
