/*
 * Presents the document's pictures as a two-column table model and turns the views' actions back
 * into document edits. data and flags read the document directly, while rows_ keeps the count the
 * views were last told, so edits the document reports to its listener are replayed as insert,
 * remove, move or change notices. Edits the model makes itself set changing_, so the listener
 * skips them and the model reports them on its own. MoveRows splits a move of many rows into
 * single-row moves, each announced around the document's move. Thumbnails and folder counts come
 * from a ThumbnailLoader, whose Ready signal repaints the picture column.
 */
#include "builderapp/PictureListModel.h"

#include "builderapp/BuilderIcons.h"
#include "text/SettingText.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <ranges>

namespace vantro {

namespace {

// Rows dragged within the list, as their numbers.
constexpr char kRowsType[] = "application/x-vantroscreen-picture-rows";

// The warning icon where a thumbnail would be, in a cell of the same size.
QImage WarningCell()
{
    // Built on the first call and shared after that: the icon takes half the thumbnail size,
    // centred in a transparent cell of kCell by kCell, so warning rows line up with thumbnailed
    // ones.
    static const QImage cell = [] {
        QImage image(ThumbnailLoader::kCell, ThumbnailLoader::kCell, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const int side = ThumbnailLoader::kSize / 2;
        BuilderIcon("dialog-warning")
            .paint(&painter, QRect((image.width() - side) / 2, (image.height() - side) / 2, side, side));
        return image;
    }();
    return cell;
}

} // namespace

PictureListModel::PictureListModel(SaverDocument& document, DocumentHistory& history,
                                   const PictureChecker& checker, QObject* parent)
    : QAbstractTableModel(parent), document_(document), history_(history), thumbnails_(document, checker)
{
    // When the loader reports Ready, every row's decoration in the picture column is marked stale
    // so views ask for it again; with no rows there is no valid range to report.
    connect(&thumbnails_, &ThumbnailLoader::Ready, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, PictureColumn), index(rowCount() - 1, PictureColumn),
                             {Qt::DecorationRole});
    });
    // Reads the current picture count into rows_ and starts listening to the document.
    Attach();
}

PictureListModel::~PictureListModel()
{
    // Removes the listener registered in Attach, whose callback holds this model.
    document_.RemoveListener(listener_);
}

void PictureListModel::Attach()
{
    // The reset wraps the new count, so views drop every row they knew and ask for the count
    // again.
    beginResetModel();
    rows_ = int(document_.Pictures().size());
    listener_ = document_.AddListener([this](SaverDocument::Change change) { DocumentChanged(change); });
    endResetModel();
}

void PictureListModel::Detach()
{
    thumbnails_.Cancel();
}

void PictureListModel::DocumentChanged(SaverDocument::Change change)
{
    // Set while setData or MoveRows edit the document themselves: they report their own rows, and
    // a second report would count the change twice.
    if (changing_)
        return;
    // LastListEdit describes the picture edit just made, so each one is replayed as the matching
    // row notice.
    if (change == SaverDocument::Change::Pictures) {
        FollowEdit(document_.LastListEdit());
    } else if (change == SaverDocument::Change::Settings && rowCount() > 0) {
        // The captions' source shows in the caption column.
        emit dataChanged(index(0, CaptionColumn), index(rowCount() - 1, CaptionColumn));
    }
}

void PictureListModel::FollowEdit(const ListEdit& edit)
{
    // The document has changed already; the model's own row count changes
    // between the two halves of each report, as views expect. Rows, not a
    // reset, keep the views' selection and scroll position.
    const int first = int(edit.first);
    // first and last are inclusive: a count of 3 from first 2 gives rows 2 to 4.
    const int last = int(edit.first + edit.count) - 1;
    switch (edit.kind) {
    case ListEdit::Kind::Inserted:
        beginInsertRows({}, first, last);
        rows_ += int(edit.count);
        endInsertRows();
        return;
    case ListEdit::Kind::Removed:
        beginRemoveRows({}, first, last);
        rows_ -= int(edit.count);
        endRemoveRows();
        return;
    case ListEdit::Kind::Moved: {
        const int to = int(edit.to);
        // The document reports the final index, while beginMoveRows wants the row the moved one
        // goes before in the old order: moving row 1 to index 3 is announced with destination 4,
        // moving row 3 to index 1 with destination 1. A move changes no count, so rows_ stays.
        beginMoveRows({}, first, first, {}, to > first ? to + 1 : to);
        endMoveRows();
        return;
    }
    case ListEdit::Kind::Changed:
        // A Changed edit of no rows would make last smaller than first, so nothing is reported.
        if (edit.count > 0)
            emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
        return;
    case ListEdit::Kind::Reset:
        // A reset rereads the whole count from the document rather than applying a difference.
        beginResetModel();
        rows_ = int(document_.Pictures().size());
        endResetModel();
        return;
    }
}

int PictureListModel::rowCount(const QModelIndex& parent) const
{
    // rows_ rather than the document's size, since the views must see the count they were last
    // told until each report is finished.
    return parent.isValid() ? 0 : rows_;
}

int PictureListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const
{
    // The document, not rows_, bounds the read: while a removal is being reported, a view may
    // still ask for a row the document no longer has, and it gets an empty value.
    if (!index.isValid() || std::size_t(index.row()) >= document_.Pictures().size())
        return {};
    const DocumentPicture& picture = document_.Pictures()[std::size_t(index.row())];
    // Folders are handed off whole, for both columns.
    if (picture.source.IsFolder())
        return FolderData(picture, index.column(), role);
    if (index.column() == PictureColumn) {
        switch (role) {
        case Qt::DisplayRole:
            return FromSettingText(picture.source.FileName());
        case Qt::ToolTipRole: {
            const QString where =
                picture.source.IsBlob()
                    ? tr("%1 (in %2)").arg(FromSettingText(picture.source.blobName), FromSettingText(picture.source.path))
                    : FromSettingText(picture.source.path);
            // An empty problem means the loader found nothing wrong; otherwise the reason follows
            // the location on a second line.
            const QString problem = thumbnails_.Problem(picture.source);
            return problem.isEmpty() ? where
                                     : tr("%1\nThe saver cannot show this picture: %2").arg(where, problem);
        }
        case Qt::DecorationRole: {
            const QImage thumbnail = thumbnails_.Thumbnail(picture.source);
            // The problem decides the icon: a picture with any problem shows the shared warning
            // cell in place of its thumbnail.
            if (thumbnails_.Problem(picture.source).isEmpty())
                return thumbnail;
            return WarningCell();
        }
        case Qt::CheckStateRole:
            return picture.enabled ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }
    // Everything from here on is the caption column of an ordinary picture.
    const CaptionSource captions = document_.Captions();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return FromSettingText(picture.caption);
    case Qt::ForegroundRole:
        // Texts that the saver will not show, as it stands, are grey.
        return captions == CaptionSource::PerPicture ? QVariant() : QVariant(QColor(Qt::gray));
    case Qt::ToolTipRole:
        return captions == CaptionSource::PerPicture ? QVariant()
                                                     : QVariant(tr("Captions come from elsewhere: "
                                                                   "see the Captions page"));
    default:
        return {};
    }
}

QVariant PictureListModel::FolderData(const DocumentPicture& folder, int column, int role) const
{
    // A negative count means the folder is still being counted and shows the waiting text below.
    const int count = thumbnails_.PictureCount(folder.source);
    if (column == PictureColumn) {
        switch (role) {
        case Qt::DisplayRole:
            return FromSettingText(folder.source.FileName());
        case Qt::ToolTipRole:
            return tr("%1\nA live folder: the saver shows the pictures in it and in its subfolders as they "
                      "are "
                      "when it runs.")
                .arg(FromSettingText(folder.source.path));
        case Qt::DecorationRole:
            return thumbnails_.Thumbnail(folder.source);
        case Qt::CheckStateRole:
            return folder.enabled ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        if (count < 0)
            return tr("Live folder: counting its pictures...");
        // One picture gets the singular text; other counts are formatted in the user's locale, so
        // 1200 may read 1,200.
        return count == 1 ? tr("Live folder: 1 picture now")
                          : tr("Live folder: %1 pictures now").arg(QLocale().toString(count));
    case Qt::ForegroundRole:
        return QColor(Qt::gray);
    default:
        return {};
    }
}

bool PictureListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The bound is rowCount, so a row the views have not been told of yet cannot be edited.
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const std::size_t row = std::size_t(index.row());
    // The history step is held until setData returns, around every document call below.
    DocumentHistory::Step step(history_, tr("Change pictures"));
    // The document's reports of these edits are skipped; the whole row, both columns, is reported
    // once below.
    changing_ = true;
    bool changed = false;
    if (index.column() == PictureColumn && role == Qt::CheckStateRole) {
        // Any check state other than Checked turns the picture off.
        document_.SetPictureEnabled(row, value.toInt() == Qt::Checked);
        changed = true;
    } else if (index.column() == CaptionColumn && role == Qt::EditRole) {
        // A caption has no line break: the settings file keeps one per line.
        const QString caption = value.toString().simplified();
        // simplified also trims the ends and folds runs of spaces, so "a", a line break and "b" is
        // stored as "a b".
        document_.SetCaption(row, ToSettingText(caption));
        // Writing a caption is asking to see it.
        if (document_.Captions() == CaptionSource::None && !caption.isEmpty())
            document_.SetCaptions(CaptionSource::PerPicture);
        changed = true;
    }
    changing_ = false;
    // Roles and columns the model does not edit report nothing, and false tells the view the edit
    // was refused.
    if (changed)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return changed;
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Any section other than the picture column is labelled Caption.
    return section == PictureColumn ? tr("Picture") : tr("Caption");
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const
{
    // The invalid index is the space below the rows: accepting drops there lets rows and files be
    // dropped after the last row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Only the picture column has the check; captions are editable only for rows still in the
    // document that are not folders.
    if (index.column() == PictureColumn)
        flags |= Qt::ItemIsUserCheckable;
    else if (std::size_t(index.row()) < document_.Pictures().size() &&
             !document_.Pictures()[std::size_t(index.row())].source.IsFolder())
        flags |= Qt::ItemIsEditable; // a folder's pictures have no captions of their own
    return flags;
}

Qt::DropActions PictureListModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList PictureListModel::mimeTypes() const
{
    return {kRowsType, "text/uri-list"};
}

QMimeData* PictureListModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row arrives once per column, so each row number is kept once, in the order the
    // indexes came.
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (!rows.contains(index.row()))
            rows << index.row();
    QByteArray bytes;
    // The row numbers go through a QDataStream and are read back with one in dropMimeData.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << rows;
    auto* data = new QMimeData;
    data->setData(kRowsType, bytes);
    return data;
}

bool PictureListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                       const QModelIndex&) const
{
    // Any drag of rows from this list, or any with URLs, is accepted here; URLs that are not local
    // files are filtered only when dropped.
    return data->hasFormat(kRowsType) || data->hasUrls();
}

bool PictureListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    // Dropped on a row: before it.
    if (row < 0 && parent.isValid())
        row = parent.row();
    if (data->hasFormat(kRowsType)) {
        QList<int> rows;
        QDataStream in(data->data(kRowsType));
        in >> rows;
        // With neither a row nor a parent the drop fell below the rows, so they go to the end.
        MoveRows(rows, row < 0 ? rowCount() : row);
        // The rows are in their new place already: a false here keeps the
        // view from removing the "moved" originals as a drag elsewhere would.
        return false;
    }
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // Without local files, or with no AddFiles handler set, the drop is refused.
    if (paths.isEmpty() || !AddFiles)
        return false;
    // changing_ is not set here, so the model learns of the new rows through the document's
    // listener.
    AddFiles(paths, row);
    return true;
}

void PictureListModel::MoveRows(QList<int> rows, int row)
{
    // Row numbers outside the current count are removed and the rest sorted, so both loops below
    // see rows in order.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r < 0 || r >= rowCount(); }),
               rows.end());
    std::sort(rows.begin(), rows.end());
    // A target past the end goes to the end, a negative one to the top.
    row = std::clamp(row, 0, rowCount());
    // One history step covers every single-row move below.
    DocumentHistory::Step step(history_, tr("Move pictures"));
    // Rows above the target move down to just above it, from the last one;
    // rows below it move up to just below the ones placed, from the first.
    int above = row;
    // For rows 1 and 4 moved before row 3: row 1 moves to index 2, then row 4 to index 3, giving
    // the order 0, 2, 1, 4, 3. A row already in place, such as row 1 moved before 2, is not moved.
    for (const int r : std::views::reverse(rows))
        if (r < row) {
            --above;
            if (r != above) {
                // Moving down, the destination is one past the new index; changing_ keeps the
                // document's own report of the move from being replayed by FollowEdit.
                beginMoveRows({}, r, r, {}, above + 1);
                changing_ = true;
                document_.MovePicture(std::size_t(r), std::size_t(above));
                changing_ = false;
                endMoveRows();
            }
        }
    int below = row;
    for (int r : rows)
        if (r >= row) {
            if (r != below) {
                // Moving up, the destination is the new index itself.
                beginMoveRows({}, r, r, {}, below);
                changing_ = true;
                document_.MovePicture(std::size_t(r), std::size_t(below));
                changing_ = false;
                endMoveRows();
            }
            ++below;
        }
}

} // namespace vantro
