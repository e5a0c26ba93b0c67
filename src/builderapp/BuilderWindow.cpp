/*
 * Main window of the builder. It owns the SaverDocument that the pages, the undo history and the
 * build job all share, and it drives building, trying and installing the saver from its actions.
 * Dialogs are reached through function members set in the constructor rather than called directly.
 * A build runs in BuildJob on a snapshot: afterBuild_ records what follows it (close, install or a
 * trial run) and BuildEnded carries that out, while changedSinceBuildStart_ decides whether the
 * document may be marked saved. Each entry point returns early while a build is running.
 */
#include "builderapp/BuilderWindow.h"

#include "builder/SaverReader.h"
#include "builder/SaverWriter.h"
#include "builderapp/BuilderIcons.h"
#include "install/SaverName.h"
#include "text/SettingText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

namespace vantro {

namespace {

constexpr char kProgramName[] = "Vantroscreen Builder";
// How many savers the File menu offers to open again.
constexpr int kRecentSavers = 8;
// Preferences key for the recent savers' absolute paths, newest first.
constexpr char kRecentKey[] = "recentSavers";
constexpr char kSaverFilter[] = "Savers (*.scr);;All files (*)";
// A build that ends sooner than this shows no progress at all.
constexpr int kProgressDelayMs = 600;

QString SizeText(std::uint64_t bytes)
{
    return QLocale().formattedDataSize(qint64(bytes));
}

// The builder's own preferences: ~/.config/vantroscreen/builder.conf.
QSettings Preferences()
{
    return QSettings(QStringLiteral("vantroscreen"), QStringLiteral("builder"));
}

} // namespace

// Members are built in declaration order, and the history, the pages and the build job all take
// document_, so document_ must be declared before them.
BuilderWindow::BuilderWindow(QWidget* parent)
    : QMainWindow(parent), history_(document_), picturesPage_(document_, history_), musicPage_(document_),
      stylesPage_(document_), settingsPages_(document_), buildJob_(document_),
      installJob_(VANTRO_SAVER_LAUNCHER)
{
    // The engine is expected beside the builder's own executable.
    EnginePath = QCoreApplication::applicationDirPath() + "/vantroscreen";
    AskToSave = [this] {
        return QMessageBox::question(
            this, tr(kProgramName), tr("The saver has changes that are not built yet. Build it now?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    };
    ChooseSaverFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("Build saver"), suggested, tr(kSaverFilter));
    };
    ChooseSaverToOpen = [this] {
        return QFileDialog::getOpenFileName(this, tr("Open saver"), QFileInfo(saverPath_).path(),
                                            tr(kSaverFilter));
    };
    ChooseInstallName = [this](const QString& suggested) {
        return QInputDialog::getText(this, tr("Install"), tr("Install the saver for you under the name:"),
                                     QLineEdit::Normal, suggested);
    };
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, tr(kProgramName), question) == QMessageBox::Yes;
    };
    ShowError = [this](const QString& text) { QMessageBox::warning(this, tr(kProgramName), text); };
    ShowInformation = [this](const QString& text) { QMessageBox::information(this, tr(kProgramName), text); };

    setWindowIcon(BuilderIcon("vantroscreen-builder"));
    DesignPages();
    DesignActions();
    // Progress is emitted on the build's thread and queued to this one, and it is ignored once the
    // dialog is gone. A total of 0 still gives a maximum of 1, since a range of 0 to 0 turns the
    // bar into a busy indicator.
    connect(&buildJob_, &BuildJob::Progress, this, [this](const QString& what, int done, int total) {
        if (!progress_)
            return;
        SetProgressStep(what + QStringLiteral("..."));
        progress_->setMaximum(std::max(total, 1));
        progress_->setValue(done);
    });
    connect(&buildJob_, &BuildJob::Finished, this, &BuilderWindow::BuildEnded);
    connect(&installJob_, &InstallJob::Finished, this, [this] {
        // The install reuses the progress dialog made in StartInstall; it is deleted before either
        // message is shown.
        delete progress_;
        if (!installJob_.Error().isEmpty())
            ShowError(installJob_.Error());
        else
            ShowInformation(tr("Installed as %1. The desktop's screen saver settings list it now.")
                                .arg(installJob_.InstalledPath()));
    });
    // BuildEnded disables Try when a trial starts; it stays disabled until the trial run ends.
    connect(&trialRun_, &TrialRun::Ended, this, [this] { tryAction_.setEnabled(true); });
    connect(&history_.Stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        // Undone back to what was last built: nothing is left to build.
        if (clean && !buildJob_.Running())
            document_.MarkSaved();
        UpdateTitle();
    });
    AttachWindow();
    resize(960, 660);
    RestoreLayout();
}

BuilderWindow::~BuilderWindow()
{
    // Removes the listener added by AttachWindow, so the document cannot call into a destroyed
    // window.
    document_.RemoveListener(listener_);
}

void BuilderWindow::DesignPages()
{
    pages_.setDocumentMode(true);
    pages_.addTab(&picturesPage_, tr("&Pictures"));
    pages_.addTab(&musicPage_, tr("&Music"));
    pages_.addTab(&stylesPage_, tr("St&yles"));
    pages_.addTab(&settingsPages_.showPage_, tr("&Show"));
    pages_.addTab(&settingsPages_.captionsPage_, tr("&Captions"));
    pages_.addTab(&settingsPages_.exitPage_, tr("&Ending"));
    pages_.addTab(&settingsPages_.saverPage_, tr("&About"));
    setCentralWidget(&pages_);
    // statusBar() creates the status bar now rather than at the first message.
    statusBar();
}

void BuilderWindow::DesignActions()
{
    const auto design = [](QAction& action, const QString& text, const char* icon, const QKeySequence& keys) {
        action.setText(text);
        action.setIcon(BuilderIcon(icon));
        action.setShortcut(keys);
    };
    design(newAction_, tr("&New"), "document-new", QKeySequence::New);
    design(openAction_, tr("&Open saver..."), "document-open", QKeySequence::Open);
    design(buildAction_, tr("&Build saver..."), "document-save", QKeySequence::Save);
    design(tryAction_, tr("&Try it"), "media-playback-start", QKeySequence(Qt::CTRL | Qt::Key_T));
    design(installAction_, tr("&Install"), "system-software-install", QKeySequence(Qt::CTRL | Qt::Key_I));
    design(quitAction_, tr("&Quit"), "application-exit", QKeySequence::Quit);
    connect(&newAction_, &QAction::triggered, this, &BuilderWindow::NewSaver);
    connect(&openAction_, &QAction::triggered, this, [this] {
        const QString path = ChooseSaverToOpen();
        if (!path.isEmpty())
            OpenSaverFile(path);
    });
    connect(&buildAction_, &QAction::triggered, this, &BuilderWindow::BuildSaverAs);
    connect(&tryAction_, &QAction::triggered, this, &BuilderWindow::TrySaver);
    connect(&installAction_, &QAction::triggered, this, &BuilderWindow::InstallSaver);
    connect(&quitAction_, &QAction::triggered, this, &QWidget::close);

    // The undo stack makes these actions itself, and their text and enabled state follow the
    // stack.
    undoAction_ = history_.Stack().createUndoAction(this, tr("&Undo"));
    undoAction_->setIcon(BuilderIcon("edit-undo"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = history_.Stack().createRedoAction(this, tr("&Redo"));
    redoAction_->setIcon(BuilderIcon("edit-redo"));
    redoAction_->setShortcut(QKeySequence::Redo);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(&newAction_);
    file->addAction(&openAction_);
    DesignRecentMenu(file);
    file->addSeparator();
    for (QAction* action : {&buildAction_, &tryAction_, &installAction_})
        file->addAction(action);
    file->addSeparator();
    file->addAction(&quitAction_);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);

    QToolBar* tools = addToolBar(tr("Saver"));
    tools->setObjectName("saverToolBar");
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setMovable(false);
    for (QAction* action : {&newAction_, &openAction_, &buildAction_})
        tools->addAction(action);
    tools->addSeparator();
    tools->addAction(undoAction_);
    tools->addAction(redoAction_);
    tools->addSeparator();
    for (QAction* action : {&tryAction_, &installAction_})
        tools->addAction(action);
}

void BuilderWindow::DesignRecentMenu(QMenu* file)
{
    recentMenu_ = file->addMenu(BuilderIcon("document-open-recent"), tr("Open &recent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &BuilderWindow::ShowRecentSavers);
    // Disabled when no remembered saver still exists; the list is read again each time the menu
    // opens.
    recentMenu_->setEnabled(!RecentSavers().isEmpty());
}

void BuilderWindow::ShowRecentSavers()
{
    recentMenu_->clear();
    int number = 0;
    for (const QString& path : RecentSavers()) {
        // Numbered for the keyboard; the path in full, as names repeat.
        const QString text = QStringLiteral("&%1 %2").arg(++number).arg(QString(path).replace('&', "&&"));
        connect(recentMenu_->addAction(text), &QAction::triggered, this,
                [this, path] { OpenSaverFile(path); });
    }
    recentMenu_->addSeparator();
    connect(recentMenu_->addAction(tr("&Clear the list")), &QAction::triggered, this, [this] {
        Preferences().remove(kRecentKey);
        recentMenu_->setEnabled(false);
    });
}

QStringList BuilderWindow::RecentSavers() const
{
    // Existence is checked each time the list is read, but the stored list itself is left
    // unchanged.
    QStringList paths = Preferences().value(kRecentKey).toStringList();
    // A saver deleted or moved since is not offered.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [](const QString& path) { return !QFileInfo::exists(path); }),
                paths.end());
    return paths;
}

void BuilderWindow::RememberSaver(const QString& path)
{
    QStringList paths = Preferences().value(kRecentKey).toStringList();
    // The path is stored absolute and moved to the front: remembering b in [a, b, c] gives [b, a,
    // c], and beyond kRecentSavers the oldest entries are dropped.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kRecentSavers)
        paths.removeLast();
    Preferences().setValue(kRecentKey, paths);
    recentMenu_->setEnabled(true);
}

void BuilderWindow::RestoreLayout()
{
    const QSettings preferences = Preferences();
    restoreGeometry(preferences.value("window/geometry").toByteArray());
    restoreState(preferences.value("window/state").toByteArray());
    for (QSplitter* splitter : findChildren<QSplitter*>())
        if (!splitter->objectName().isEmpty())
            splitter->restoreState(preferences.value("splitters/" + splitter->objectName()).toByteArray());
}

void BuilderWindow::SaveLayout() const
{
    QSettings preferences = Preferences();
    preferences.setValue("window/geometry", saveGeometry());
    preferences.setValue("window/state", saveState());
    for (const QSplitter* splitter : findChildren<QSplitter*>())
        if (!splitter->objectName().isEmpty())
            preferences.setValue("splitters/" + splitter->objectName(), splitter->saveState());
}

// True when at least one picture is shown. Otherwise it switches to the Pictures page and tells an
// empty list apart from one where every picture is left out.
bool BuilderWindow::HasPicturesToBuild()
{
    const auto& pictures = document_.Pictures();
    if (std::any_of(pictures.begin(), pictures.end(), [](const DocumentPicture& p) { return p.enabled; }))
        return true;
    pages_.setCurrentWidget(&picturesPage_);
    ShowError(pictures.empty() ? tr("The saver has no pictures yet. Add some on the Pictures page first.")
                               : tr("Every picture is left out. Tick at least one on the Pictures page."));
    return false;
}

void BuilderWindow::AttachWindow()
{
    listener_ = document_.AddListener([this](SaverDocument::Change) {
        // The build under way has the document as it was when it started.
        changedSinceBuildStart_ = true;
        UpdateTitle();
    });
    UpdateTitle();
}

void BuilderWindow::ReplaceDocument(SaverDocument document)
{
    // Thumbnails being made read the old document's blobs.
    picturesPage_.Model().Detach();
    // The listeners go with the old document; each part follows the new one.
    document_ = std::move(document);
    history_.Attach();
    picturesPage_.Model().Attach();
    musicPage_.Attach();
    stylesPage_.Attach();
    settingsPages_.Attach();
    AttachWindow();
    // What was said of the saver before is no longer about this one.
    statusBar()->clearMessage();
}

void BuilderWindow::UpdateTitle()
{
    const QString name = saverPath_.isEmpty() ? tr("New saver") : QFileInfo(saverPath_).fileName();
    // "[*]" is where Qt puts the modified mark when setWindowModified is true.
    setWindowTitle(name + QStringLiteral("[*] - ") + tr(kProgramName));
    setWindowModified(document_.Modified());
}

QString BuilderWindow::SuggestedName() const
{
    // The built file's name without its extension; otherwise the ScrName setting; otherwise a
    // stock name.
    if (!saverPath_.isEmpty())
        return QFileInfo(saverPath_).completeBaseName();
    const QString title = FromSettingText(document_.Settings().ScrName);
    return title.isEmpty() ? tr("My saver") : title;
}

void BuilderWindow::NewSaver()
{
    // MayDiscard may start a build to keep the changes. It then returns false and no new saver is
    // made, since AfterBuild::Nothing carries nothing on.
    if (!MayDiscard(AfterBuild::Nothing))
        return;
    saverPath_.clear();
    ReplaceDocument(SaverDocument());
}

void BuilderWindow::OpenSaverFile(const QString& path)
{
    if (!MayDiscard(AfterBuild::Nothing))
        return;
    try {
        // saverPath_ and the document change only once OpenSaver succeeds; a failure leaves the
        // current saver as it was.
        SaverDocument opened = OpenSaver(ToSettingText(path));
        saverPath_ = path;
        ReplaceDocument(std::move(opened));
        RememberSaver(path);
    } catch (const std::exception& e) {
        ShowError(tr("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(e.what())));
    }
}

void BuilderWindow::BuildSaverAs()
{
    if (buildJob_.Running() || !HasPicturesToBuild())
        return;
    // Nothing follows a build started here, unless the caller sets afterBuild_ once the build
    // runs, as InstallSaver and MayDiscard do.
    afterBuild_ = AfterBuild::Nothing;
    const QString suggested =
        saverPath_.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + "/" + SuggestedName() + ".scr"
            : saverPath_;
    const QString path = ChooseSaverFile(suggested);
    if (!path.isEmpty())
        BuildTo(path);
}

void BuilderWindow::BuildTo(const QString& path)
{
    if (buildJob_.Running())
        return;
    // buildPath_ becomes saverPath_ only when the build succeeds.
    buildPath_ = path;
    StartBuild(path, true);
}

void BuilderWindow::TrySaver()
{
    if (buildJob_.Running() || !HasPicturesToBuild())
        return;
    // A trial builds into a private folder from TrialRun; an empty path means the folder could not
    // be made.
    const QString path = trialRun_.PrepareBuild(SuggestedName());
    if (path.isEmpty()) {
        ShowError(tr("Cannot make a private folder to try the saver in."));
        return;
    }
    afterBuild_ = AfterBuild::Try;
    buildPath_ = path;
    StartBuild(path, true);
}

void BuilderWindow::InstallSaver()
{
    // The saver file may be about to be replaced.
    if (buildJob_.Running())
        return;
    // Installing works from the built file, so a new or changed saver is built first. If that
    // build starts, BuildEnded calls InstallSaver again once it succeeds. A declined dialog leaves
    // no build and nothing pending.
    if (saverPath_.isEmpty() || document_.Modified()) {
        if (!Confirm(tr("The saver is installed from its built file. Build it now?")))
            return;
        BuildSaverAs();
        if (buildJob_.Running())
            afterBuild_ = AfterBuild::Install;
        return;
    }
    const QString name = ChooseInstallName(SuggestedName());
    if (name.isEmpty())
        return;
    // The name is checked before anything is installed, and the reason is shown as
    // SaverNameProblem gives it.
    if (const std::string problem = SaverNameProblem(ToSettingText(name)); !problem.empty()) {
        ShowError(
            tr("The saver cannot be installed as \"%1\": %2").arg(name, FromSettingText(problem)));
        return;
    }
    StartInstall(name);
}

void BuilderWindow::StartInstall(const QString& name)
{
    ShowProgress(tr("Installing %1").arg(name), QString(), tr("Installing..."));
    // InstallJob's Finished handler, connected in the constructor, deletes this progress dialog.
    installJob_.Start(saverPath_, name);
}

// True when the current document may be dropped now. With Save, the build starts and after is
// stored so that BuildEnded carries out the action. The answer is still false, since nothing is
// built yet.
bool BuilderWindow::MayDiscard(AfterBuild after)
{
    // A build under way ends with the document it started from.
    if (buildJob_.Running())
        return false;
    if (!document_.Modified())
        return true;
    switch (AskToSave()) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        BuildSaverAs();
        if (buildJob_.Running())
            afterBuild_ = after;
        return false;
    default:
        return false;
    }
}

void BuilderWindow::StartBuild(const QString& path, bool checkPictures)
{
    // The build takes a snapshot of the document; the window may go on
    // changing it until the progress shows, modal to the window.
    const bool trying = afterBuild_ == AfterBuild::Try;
    ShowProgress(trying ? tr("Preparing the trial run") : tr("Building %1").arg(QFileInfo(path).fileName()),
                 trying ? QString() : QDir::toNativeSeparators(path), tr("Checking pictures..."));
    // ShowProgress makes the dialog without a cancel button; setting the text adds one, so only a
    // build can be cancelled.
    progress_->setCancelButtonText(tr("Cancel"));
    progress_->setMaximum(1);
    connect(progress_, &QProgressDialog::canceled, &buildJob_, &BuildJob::Cancel);
    // Cleared just before the snapshot is taken, so only changes made after it count.
    changedSinceBuildStart_ = false;
    buildJob_.Start(EnginePath, path, checkPictures);
}

void BuilderWindow::ShowProgress(const QString& title, const QString& path, const QString& step)
{
    // The dialog shows only after kProgressDelayMs. Auto-close and auto-reset are off, so reaching
    // the maximum neither hides nor resets it before the job ends.
    progress_ = new QProgressDialog(this);
    progress_->setWindowTitle(title);
    progress_->setCancelButton(nullptr);
    progress_->setRange(0, 0);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(kProgressDelayMs);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // The saver's path above the step, whole: the dialog is as wide as the
    // longer of it and the title (within the screen), never cutting either.
    progressPath_ = path;
    SetProgressStep(step);
    const QFontMetrics metrics(progress_->font());
    const int screenWidth = screen() ? screen()->availableGeometry().width() : 1024;
    // For example, a path 500 pixels wide and a title 200 pixels wide give max(500, 360) + 80 =
    // 580. That lies between the minimum of 420 and the cap of nine tenths of the screen; 1024 is
    // used as the width when no screen is known.
    const int wanted = std::max(metrics.horizontalAdvance(path), metrics.horizontalAdvance(title) + 160) + 80;
    progress_->setMinimumWidth(std::min(std::max(wanted, 420), screenWidth * 9 / 10));
}

void BuilderWindow::SetProgressStep(const QString& step)
{
    // The path, when given, stays above each step, with a blank line between them.
    progress_->setLabelText(progressPath_.isEmpty() ? step : progressPath_ + QStringLiteral("\n\n") + step);
}

void BuilderWindow::BuildEnded()
{
    delete progress_;
    const BuildOutcome& outcome = buildJob_.Outcome();
    // afterBuild_ is cleared at once so that no later build inherits it; the Unreadable case puts
    // it back when it builds again.
    const AfterBuild after = std::exchange(afterBuild_, AfterBuild::Nothing);
    // A trial can still run after Built, or after an Unreadable build the user accepts; any other
    // outcome drops the trial folder now.
    const bool tryLater =
        outcome.result == BuildOutcome::Result::Built || outcome.result == BuildOutcome::Result::Unreadable;
    if (after == AfterBuild::Try && !tryLater)
        trialRun_.Discard();
    switch (outcome.result) {
    case BuildOutcome::Result::Built:
        // A trial build leaves saverPath_ and the saved state alone, because it was written to the
        // trial folder.
        if (after == AfterBuild::Try) {
            tryAction_.setEnabled(false);
            trialRun_.Start();
            return;
        }
        saverPath_ = buildPath_;
        // A document changed during the build differs from the file it produced, so it stays
        // modified.
        if (!changedSinceBuildStart_) {
            document_.MarkSaved();
            history_.Stack().setClean();
        }
        RememberSaver(saverPath_);
        UpdateTitle();
        statusBar()->showMessage(tr("Built %1: %2, %3")
                                     .arg(QFileInfo(saverPath_).fileName(),
                                          QString::fromStdString(CountsText(outcome.summary)),
                                          SizeText(outcome.summary.bytes)));
        if (after == AfterBuild::Close)
            close();
        else if (after == AfterBuild::Install)
            InstallSaver();
        return;
    case BuildOutcome::Result::Cancelled:
        statusBar()->showMessage(tr("The build was cancelled; no saver was written."));
        return;
    case BuildOutcome::Result::Failed:
        ShowError(tr("The saver was not built: %1").arg(outcome.message));
        return;
    case BuildOutcome::Result::Unreadable: {
        QString list;
        // Problem indexes refer to the snapshot, so the names come from the snapshot and not from
        // the document.
        for (const PictureProblem& problem : outcome.problems)
            list += QStringLiteral("\n") +
                    QString::fromLocal8Bit(buildJob_.Snapshot().Pictures()[problem.index].source.FileName()) +
                    QStringLiteral(": ") + FromSettingText(problem.message);
        if (!Confirm(tr("The saver cannot show these pictures:%1\n\nLeave them out and build?").arg(list))) {
            if (after == AfterBuild::Try)
                trialRun_.Discard();
            return;
        }
        afterBuild_ = after;
        // Pictures changed meanwhile may have moved: they are checked again.
        if (changedSinceBuildStart_) {
            StartBuild(buildPath_, true);
            return;
        }
        // With no change since the start, the snapshot's indexes still match the document. The
        // listener raises changedSinceBuildStart_ for these edits, but StartBuild clears it again.
        // The rebuild skips the check because the other pictures were already read.
        for (const PictureProblem& problem : outcome.problems)
            document_.SetPictureEnabled(problem.index, false);
        StartBuild(buildPath_, false);
        return;
    }
    }
}

void BuilderWindow::closeEvent(QCloseEvent* event)
{
    // A build under way is cancelled first; the window closes when asked again.
    if (buildJob_.Running()) {
        buildJob_.Cancel();
        event->ignore();
        return;
    }
    // Passing Close lets a build started to keep the changes close the window once it succeeds;
    // the layout is saved only when the window closes now.
    if (MayDiscard(AfterBuild::Close)) {
        SaveLayout();
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace vantro
