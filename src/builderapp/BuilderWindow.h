#pragma once

#include "builder/SaverDocument.h"
#include "builderapp/BuildJob.h"
#include "builderapp/DocumentHistory.h"
#include "builderapp/InstallJob.h"
#include "builderapp/MusicPage.h"
#include "builderapp/PicturesPage.h"
#include "builderapp/SettingsPages.h"
#include "builderapp/StylesPage.h"
#include "builderapp/TrialRun.h"

#include <QAction>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>

#include <functional>

namespace vantro {

// The builder's one window: a saver as a document on pages (pictures, music,
// styles, settings), built into a saver file, tried full screen, opened
// again for editing and installed for the person. The title names the saver
// file and marks changes not yet built; closing with such changes asks.
// Every change can be undone. The window's size, its splitters and the
// savers last opened or built are kept for the next time.
class BuilderWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit BuilderWindow(QWidget* parent = nullptr);
    ~BuilderWindow() override;

    SaverDocument& Document() { return document_; }
    // The saver file the document was built into or opened from; empty for
    // a new one.
    const QString& SaverPath() const { return saverPath_; }

    // The actions of the tool bar, as steps tests drive.
    void NewSaver();
    void OpenSaverFile(const QString& path);
    // Asks where to build the saver, then builds it.
    void BuildSaverAs();
    // Builds the saver into path (in the background).
    void BuildTo(const QString& path);
    void TrySaver();
    void InstallSaver();

    BuildJob& Build() { return buildJob_; }
    DocumentHistory& History() { return history_; }
    // The savers opened or built, the last first.
    QStringList RecentSavers() const;

    // The engine the saver is built from: by default the one beside the builder.
    QString EnginePath;
    // The questions the window asks; tests put their answers here.
    std::function<QMessageBox::StandardButton()> AskToSave;
    std::function<QString(const QString& suggested)> ChooseSaverFile;
    std::function<QString()> ChooseSaverToOpen;
    std::function<QString(const QString& suggested)> ChooseInstallName;
    std::function<bool(const QString& question)> Confirm;
    std::function<void(const QString& text)> ShowError;
    std::function<void(const QString& text)> ShowInformation;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What to do once the saver is built.
    enum class AfterBuild { Nothing, Close, Install, Try };

    void DesignActions();
    void DesignPages();
    void DesignRecentMenu(QMenu* file);
    void ShowRecentSavers();
    void RememberSaver(const QString& path);
    void RestoreLayout();
    void SaveLayout() const;
    // False (and says so) when the saver would show nothing.
    bool HasPicturesToBuild();
    void AttachWindow();
    void ReplaceDocument(SaverDocument document);
    void UpdateTitle();
    // True when the document may be dropped (saved, unchanged or discarded);
    // Save builds it first and then does after.
    bool MayDiscard(AfterBuild after);
    void StartBuild(const QString& path, bool checkPictures);
    // A progress dialog, shown when the work lasts: its title, the path of
    // the saver worked on (may be empty) and the step under way.
    void ShowProgress(const QString& title, const QString& path, const QString& step);
    void SetProgressStep(const QString& step);
    void BuildEnded();
    void StartInstall(const QString& name);
    QString SuggestedName() const;

    // The document outlives every part that shows it.
    SaverDocument document_;
    DocumentHistory history_;

public:
    QTabWidget pages_;
    PicturesPage picturesPage_;
    MusicPage musicPage_;
    StylesPage stylesPage_;
    SettingsPages settingsPages_;
    QAction newAction_;
    QAction openAction_;
    QAction buildAction_;
    QAction tryAction_;
    QAction installAction_;
    QAction quitAction_;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QMenu* recentMenu_ = nullptr;

private:
    BuildJob buildJob_;
    InstallJob installJob_;
    TrialRun trialRun_;
    QPointer<QProgressDialog> progress_;
    QString progressPath_;
    QString saverPath_;
    // Where the build under way goes, and what follows it.
    QString buildPath_;
    AfterBuild afterBuild_ = AfterBuild::Nothing;
    // The document changed after the build under way (or last) started.
    bool changedSinceBuildStart_ = false;
    int listener_ = -1;
};

} // namespace vantro
