#pragma once

#include "builderapp/PictureListModel.h"
#include "transition/loading/LoaderPictureChecker.h"

#include <QPushButton>
#include <QTreeView>
#include <QWidget>

#include <functional>

namespace vantro {

// The pictures of the saver: a list with thumbnails and captions, pictures
// added from files and folders (or dropped from a file manager), dragged into
// their order and removed.
class PicturesPage : public QWidget
{
public:
    explicit PicturesPage(SaverDocument& document, QWidget* parent = nullptr);

    // Adds picture files, and the pictures of folders (walked through, in
    // path order), before row (-1: at the end). Says what cannot be added.
    void AddPaths(const QStringList& paths, int row = -1);
    void RemoveSelected();

    PictureListModel& Model() { return model_; }

    // Where the page says what went wrong; tests put a recorder here.
    std::function<void(const QString& text)> ShowError;

    QTreeView pictureList_;
    QPushButton addFilesButton_;
    QPushButton addFolderButton_;
    QPushButton removeButton_;

private:
    void ChooseFiles();
    void ChooseFolder();

    SaverDocument& document_;
    PictureListModel model_;
    LoaderPictureChecker checker_;
};

} // namespace vantro
