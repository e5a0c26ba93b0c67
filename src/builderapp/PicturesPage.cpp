/*
 * Builds the Pictures page: a stacked widget with an empty page that invites drops, and a list
 * page with a tree view over PictureListModel and its buttons. Files chosen in the dialogs,
 * dropped on the empty page or dropped on the list reach AddPaths, which collects picture files
 * through FindPictureFiles and inserts them into the document in one call; a live folder goes in
 * as a single folder entry instead. The page only changes the document: the model reports the new
 * rows, and FollowRows switches pages and sizes the name column when rows are inserted or removed
 * or the model resets.
 */
#include "builderapp/PicturesPage.h"

#include "builderapp/BuilderIcons.h"
#include "text/SettingText.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <stdexcept>

namespace vantro {

namespace {

// The name column never takes more than this share of the list's width: the
// caption has the rest.
constexpr double kNameShare = 0.5;
// Room, in pixels, left after the fitted names before the caption column starts.
constexpr int kColumnGap = 24;
// Rows measured to size the name column: enough for any screenful.
constexpr int kRowsMeasured = 200;

// The file dialog's filter: JPEG, which the engine reads itself, and every
// format Qt's readers take.
QString PictureFilter()
{
    // The JPEG patterns come first, and the loop skips Qt's own jpg and jpeg entries so they are
    // not listed twice.
    QStringList patterns = {"*.jpg", "*.jpeg"};
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        if (format != "jpg" && format != "jpeg")
            patterns << "*." + QString::fromLatin1(format);
    return PicturesPage::tr("Pictures (%1);;All files (*)").arg(patterns.join(' '));
}

QString PicturesFolder()
{
    // An empty result leaves the dialogs' starting folder to Qt.
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QStringList LocalFiles(const QMimeData* data)
{
    // Only local files count; other URLs in the drag are left out.
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

// The empty page takes files and folders dropped from a file manager.
class DropArea : public QWidget
{
public:
    explicit DropArea(std::function<void(const QStringList&)> dropped) : dropped_(std::move(dropped))
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Refusing the enter event for drags without local files means no drop event comes for
        // them.
        if (!LocalFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        const QStringList paths = LocalFiles(event->mimeData());
        if (paths.isEmpty())
            return;
        event->acceptProposedAction();
        dropped_(paths);
    }

private:
    std::function<void(const QStringList&)> dropped_;
};

} // namespace

PicturesPage::PicturesPage(SaverDocument& document, DocumentHistory& history, QWidget* parent)
    : QWidget(parent), addFilesButton_(tr("Add pictures...")), addFolderButton_(tr("Add folder...")),
      removeButton_(tr("Remove")), document_(document), history_(history), model_(document, history, checker_)
{
    // Both handlers are set here for the running app; as public members they can be replaced after
    // construction.
    ShowError = [this](const QString& text) { QMessageBox::warning(this, tr("Pictures"), text); };
    AskFolderUse = [this](const QString& folder) {
        QMessageBox question(
            QMessageBox::Question, tr("Add folder"),
            tr("How should the saver show the pictures of %1?").arg(QDir::toNativeSeparators(folder)),
            QMessageBox::Cancel, this);
        question.setInformativeText(
            tr("Copied, the saver holds them and shows them anywhere. Live, it shows the "
               "folder as it is each time it runs, new photos included."));
        QPushButton* copy = question.addButton(tr("&Copy the pictures"), QMessageBox::AcceptRole);
        QPushButton* live = question.addButton(tr("Show the folder &live"), QMessageBox::AcceptRole);
        question.setDefaultButton(copy);
        question.exec();
        // Any answer other than the two added buttons, Cancel included, reads as Cancel.
        return question.clickedButton() == copy   ? FolderUse::Copy
               : question.clickedButton() == live ? FolderUse::Live
                                                  : FolderUse::Cancel;
    };
    // Files dropped on the list come through the model and land before the drop row.
    model_.AddFiles = [this](const QStringList& paths, int row) { AddPaths(paths, row); };

    DesignListPage();
    // The order of addWidget fixes the indices FollowRows uses: the empty page is 0, the list page
    // 1.
    pages_.addWidget(DesignEmptyPage());
    pages_.addWidget(&listPage_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(&pages_);

    // Only changes of the row count or of all rows can switch pages, so moves and data changes are
    // not followed.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model_, signal, this, &PicturesPage::FollowRows);
    connect(&model_, &QAbstractItemModel::modelReset, this, &PicturesPage::FollowRows);
    // Run once so a document that already has pictures shows the list from the start.
    FollowRows();
}

void PicturesPage::DesignListPage()
{
    pictureList_.setModel(&model_);
    pictureList_.setRootIsDecorated(false);
    pictureList_.setUniformRowHeights(true);
    // Icons get the loader's full cell size, the same size as the warning cell.
    pictureList_.setIconSize(QSize(ThumbnailLoader::kCell, ThumbnailLoader::kCell));
    pictureList_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    pictureList_.setSelectionBehavior(QAbstractItemView::SelectRows);
    pictureList_.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    pictureList_.setDragDropMode(QAbstractItemView::DragDrop);
    // Moving by default fits how the model handles its own rows, which are moved, not copied.
    pictureList_.setDefaultDropAction(Qt::MoveAction);
    pictureList_.setDropIndicatorShown(true);
    pictureList_.setDragEnabled(true);
    pictureList_.setAcceptDrops(true);
    pictureList_.setAlternatingRowColors(true);
    pictureList_.header()->setStretchLastSection(true);
    // Sizing to contents looks at no more than kRowsMeasured rows, however long the list.
    pictureList_.header()->setResizeContentsPrecision(kRowsMeasured);

    addFilesButton_.setIcon(BuilderIcon("list-add"));
    addFolderButton_.setIcon(BuilderIcon("folder"));
    removeButton_.setIcon(BuilderIcon("list-remove"));
    connect(&addFilesButton_, &QPushButton::clicked, this, &PicturesPage::ChooseFiles);
    connect(&addFolderButton_, &QPushButton::clicked, this, &PicturesPage::ChooseFolder);
    connect(&removeButton_, &QPushButton::clicked, this, &PicturesPage::RemoveSelected);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&addFilesButton_);
    buttons->addWidget(&addFolderButton_);
    buttons->addStretch();
    buttons->addWidget(&removeButton_);
    auto* layout = new QVBoxLayout(&listPage_);
    layout->addWidget(&pictureList_);
    layout->addLayout(buttons);
}

QWidget* PicturesPage::DesignEmptyPage()
{
    // Drops on the empty page add at the end, as there are no rows to drop before.
    auto* page = new DropArea([this](const QStringList& paths) { AddPaths(paths); });
    auto* icon = new QLabel;
    icon->setPixmap(BuilderIcon("image-x-generic").pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    auto* invitation = new QLabel(tr("Drop pictures or folders here"));
    QFont large = invitation->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    invitation->setFont(large);
    invitation->setAlignment(Qt::AlignCenter);
    auto* addFiles = new QPushButton(BuilderIcon("list-add"), tr("Add pictures..."));
    auto* addFolder = new QPushButton(BuilderIcon("folder"), tr("Add folder..."));
    connect(addFiles, &QPushButton::clicked, this, &PicturesPage::ChooseFiles);
    connect(addFolder, &QPushButton::clicked, this, &PicturesPage::ChooseFolder);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addFiles);
    buttons->addWidget(addFolder);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(invitation);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch(2);
    return page;
}

void PicturesPage::FollowRows()
{
    const bool empty = model_.rowCount() == 0;
    // Index 0 is the empty page and 1 the list, as added in the constructor.
    pages_.setCurrentIndex(empty ? 0 : 1);
    removeButton_.setEnabled(!empty);
    if (empty)
        return;
    // The names' width and a gap before the captions, within the share.
    pictureList_.resizeColumnToContents(PictureListModel::PictureColumn);
    const int fitted = pictureList_.columnWidth(PictureListModel::PictureColumn) + kColumnGap;
    const int widest = int(pictureList_.viewport()->width() * kNameShare);
    // With names fitting 180 pixels and a viewport 300 wide, fitted is 204 and widest 150, so the
    // column gets 150; with a viewport 600 wide it gets 204.
    pictureList_.setColumnWidth(PictureListModel::PictureColumn, std::min(fitted, widest));
}

void PicturesPage::AddPaths(const QStringList& paths, int row)
{
    // The paths are turned into the settings' text form before the search.
    std::vector<std::string> named;
    for (const QString& path : paths)
        named.push_back(ToSettingText(path));
    std::vector<std::string> files;
    try {
        // Any std::exception from the search is shown and nothing is added, not even files found
        // before it.
        files = FindPictureFiles(named, checker_);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        return;
    }
    // An empty result is reported too, so a drop of things that are not pictures does not pass
    // silently.
    if (files.empty()) {
        ShowError(tr("No pictures found there."));
        return;
    }
    std::vector<DocumentPicture> pictures;
    pictures.reserve(files.size());
    // Each file goes in shown, with an empty caption.
    for (const std::string& file : files)
        pictures.push_back(DocumentPicture{MediaSource::File(file), {}, true});
    // A row past the end adds at the end: row 10 with 4 pictures gives 4.
    const std::size_t at =
        row < 0 ? document_.Pictures().size() : std::min(std::size_t(row), document_.Pictures().size());
    // One insertion for all files, so the document reports one edit and the model one block of new
    // rows.
    document_.InsertPictures(at, std::move(pictures));
}

void PicturesPage::RemoveSelected()
{
    QList<int> rows;
    for (const QModelIndex& index : pictureList_.selectionModel()->selectedRows())
        rows << index.row();
    // Removing from the highest row down keeps the lower numbers valid: removing row 2 first would
    // make row 5 point to the old row 6.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // The step is held across all the removals.
    DocumentHistory::Step step(history_, tr("Remove pictures"));
    for (int row : rows)
        document_.RemovePicture(std::size_t(row));
}

void PicturesPage::ChooseFiles()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Add pictures"), PicturesFolder(), PictureFilter());
    // A cancelled dialog returns no files and adds nothing.
    if (!files.isEmpty())
        AddPaths(files);
}

void PicturesPage::ChooseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Add a folder of pictures"), PicturesFolder());
    if (folder.isEmpty())
        return;
    // A copied folder is walked for its files now; a live one goes in as one folder entry that the
    // saver reads when it runs.
    switch (AskFolderUse(folder)) {
    case FolderUse::Copy:
        AddPaths({folder});
        return;
    case FolderUse::Live:
        AddLiveFolder(folder);
        return;
    case FolderUse::Cancel:
        return;
    }
}

void PicturesPage::AddLiveFolder(const QString& folder, int row)
{
    const std::size_t at =
        row < 0 ? document_.Pictures().size() : std::min(std::size_t(row), document_.Pictures().size());
    // The absolute path is stored, so the entry does not depend on the working folder.
    const std::string path = ToSettingText(QDir(folder).absolutePath());
    document_.InsertPicture(at, DocumentPicture{MediaSource::Folder(path), {}, true});
}

} // namespace vantro
