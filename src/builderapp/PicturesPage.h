#pragma once

#include "builderapp/DocumentHistory.h"
#include "builderapp/PictureListModel.h"
#include "transition/loading/LoaderPictureChecker.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QWidget>

#include <functional>

namespace vantro {

// The pictures of the saver: a list with thumbnails and captions, pictures
// added from files and folders (or dropped from a file manager), dragged into
// their order and removed. Without pictures the page says where to start.
class PicturesPage : public QWidget
{
    // The widgets below live on these: made first, gone last.
    QStackedWidget pages_;
    QWidget listPage_;

public:
    PicturesPage(SaverDocument& document, DocumentHistory& history, QWidget* parent = nullptr);

    // Adds picture files, and the pictures of folders (walked through, in
    // path order), before row (-1: at the end), as one step. Says what
    // cannot be added.
    void AddPaths(const QStringList& paths, int row = -1);
    void RemoveSelected();

    PictureListModel& Model() { return model_; }
    // The page shows the list (not the empty page's invitation).
    bool ShowsList() const { return pages_.currentWidget() == &listPage_; }

    // Adds a live folder before row (-1: at the end): the saver shows the
    // pictures in it as they are when it runs.
    void AddLiveFolder(const QString& folder, int row = -1);

    // How a folder chosen with "Add folder..." joins the saver.
    enum class FolderUse { Copy, Live, Cancel };

    // Where the page says what went wrong and asks how a folder is used;
    // tests put their own here.
    std::function<void(const QString& text)> ShowError;
    std::function<FolderUse(const QString& folder)> AskFolderUse;

    QTreeView pictureList_;
    QPushButton addFilesButton_;
    QPushButton addFolderButton_;
    QPushButton removeButton_;

private:
    void DesignListPage();
    QWidget* DesignEmptyPage();
    void FollowRows();
    void ChooseFiles();
    void ChooseFolder();

    SaverDocument& document_;
    DocumentHistory& history_;
    LoaderPictureChecker checker_;
    PictureListModel model_;
};

} // namespace vantro
