#include "builderapp/PicturesPage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QMessageBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <stdexcept>

namespace vantro {

namespace {

// The file dialog's filter: JPEG, which the engine reads itself, and every
// format Qt's readers take.
QString PictureFilter()
{
    QStringList patterns = {"*.jpg", "*.jpeg"};
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        if (format != "jpg" && format != "jpeg")
            patterns << "*." + QString::fromLatin1(format);
    return PicturesPage::tr("Pictures (%1);;All files (*)").arg(patterns.join(' '));
}

QString PicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

PicturesPage::PicturesPage(SaverDocument& document, QWidget* parent)
    : QWidget(parent), addFilesButton_(tr("Add pictures...")), addFolderButton_(tr("Add folder...")),
      removeButton_(tr("Remove")), document_(document), model_(document)
{
    ShowError = [this](const QString& text) { QMessageBox::warning(this, tr("Pictures"), text); };
    model_.AddFiles = [this](const QStringList& paths, int row) { AddPaths(paths, row); };

    pictureList_.setModel(&model_);
    pictureList_.setRootIsDecorated(false);
    pictureList_.setUniformRowHeights(true);
    pictureList_.setIconSize(QSize(ThumbnailLoader::kSize, ThumbnailLoader::kSize));
    pictureList_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    pictureList_.setSelectionBehavior(QAbstractItemView::SelectRows);
    pictureList_.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    pictureList_.setDragDropMode(QAbstractItemView::DragDrop);
    pictureList_.setDefaultDropAction(Qt::MoveAction);
    pictureList_.setDropIndicatorShown(true);
    pictureList_.setDragEnabled(true);
    pictureList_.setAcceptDrops(true);
    pictureList_.header()->setStretchLastSection(true);
    pictureList_.setColumnWidth(PictureListModel::PictureColumn, 280);

    connect(&addFilesButton_, &QPushButton::clicked, this, &PicturesPage::ChooseFiles);
    connect(&addFolderButton_, &QPushButton::clicked, this, &PicturesPage::ChooseFolder);
    connect(&removeButton_, &QPushButton::clicked, this, &PicturesPage::RemoveSelected);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&addFilesButton_);
    buttons->addWidget(&addFolderButton_);
    buttons->addWidget(&removeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&pictureList_);
    layout->addLayout(buttons);
}

void PicturesPage::AddPaths(const QStringList& paths, int row)
{
    std::vector<std::string> named;
    for (const QString& path : paths)
        named.push_back(path.toLocal8Bit().toStdString());
    std::vector<std::string> files;
    try {
        files = FindPictureFiles(named, checker_);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        return;
    }
    if (files.empty()) {
        ShowError(tr("No pictures found there."));
        return;
    }
    std::size_t at =
        row < 0 ? document_.Pictures().size() : std::min(std::size_t(row), document_.Pictures().size());
    for (const std::string& file : files)
        document_.InsertPicture(at++, DocumentPicture{MediaSource::File(file), {}, true});
}

void PicturesPage::RemoveSelected()
{
    QList<int> rows;
    for (const QModelIndex& index : pictureList_.selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        document_.RemovePicture(std::size_t(row));
}

void PicturesPage::ChooseFiles()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Add pictures"), PicturesFolder(), PictureFilter());
    if (!files.isEmpty())
        AddPaths(files);
}

void PicturesPage::ChooseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Add a folder of pictures"), PicturesFolder());
    if (!folder.isEmpty())
        AddPaths({folder});
}

} // namespace vantro
