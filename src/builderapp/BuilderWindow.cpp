#include "builderapp/BuilderWindow.h"

#include "builder/SaverReader.h"
#include "builder/SaverWriter.h"
#include "install/SaverName.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

namespace vantro {

namespace {

constexpr char kProgramName[] = "Vantroscreen Builder";
constexpr char kSaverFilter[] = "Savers (*.scr);;All files (*)";
// A build that ends sooner than this shows no progress at all.
constexpr int kProgressDelayMs = 600;

QString SizeText(std::uint64_t bytes)
{
    return QLocale().formattedDataSize(qint64(bytes));
}

} // namespace

BuilderWindow::BuilderWindow(QWidget* parent)
    : QMainWindow(parent), picturesPage_(document_), musicPage_(document_), stylesPage_(document_),
      settingsPages_(document_), buildJob_(document_), installJob_(VANTRO_SAVER_LAUNCHER)
{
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

    setWindowIcon(QIcon::fromTheme("vantroscreen-builder"));
    DesignPages();
    DesignActions();
    connect(&buildJob_, &BuildJob::Progress, this, [this](const QString& what, int done, int total) {
        if (!progress_)
            return;
        progress_->setLabelText(what + QStringLiteral("..."));
        progress_->setMaximum(std::max(total, 1));
        progress_->setValue(done);
    });
    connect(&buildJob_, &BuildJob::Finished, this, &BuilderWindow::BuildEnded);
    connect(&installJob_, &InstallJob::Finished, this, [this] {
        delete progress_;
        if (!installJob_.Error().isEmpty())
            ShowError(installJob_.Error());
        else
            ShowInformation(tr("Installed as %1. The desktop's screen saver settings list it now.")
                                .arg(installJob_.InstalledPath()));
    });
    connect(&trialRun_, &TrialRun::Ended, this, [this] { tryAction_.setEnabled(true); });
    AttachWindow();
    resize(960, 660);
}

BuilderWindow::~BuilderWindow()
{
    document_.RemoveListener(listener_);
}

void BuilderWindow::DesignPages()
{
    pages_.addTab(&picturesPage_, tr("&Pictures"));
    pages_.addTab(&musicPage_, tr("&Music"));
    pages_.addTab(&stylesPage_, tr("St&yles"));
    pages_.addTab(&settingsPages_.showPage_, tr("&Show"));
    pages_.addTab(&settingsPages_.captionsPage_, tr("&Captions"));
    pages_.addTab(&settingsPages_.exitPage_, tr("&Ending"));
    pages_.addTab(&settingsPages_.saverPage_, tr("&About"));
    setCentralWidget(&pages_);
    statusBar();
}

void BuilderWindow::DesignActions()
{
    const auto design = [](QAction& action, const QString& text, const char* icon, QKeySequence keys) {
        action.setText(text);
        action.setIcon(QIcon::fromTheme(icon));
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

    QMenu* file = menuBar()->addMenu(tr("&File"));
    for (QAction* action : {&newAction_, &openAction_, &buildAction_, &tryAction_, &installAction_})
        file->addAction(action);
    file->addSeparator();
    file->addAction(&quitAction_);
    QToolBar* tools = addToolBar(tr("Saver"));
    tools->setObjectName("saverToolBar");
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* action : {&newAction_, &openAction_, &buildAction_, &tryAction_, &installAction_})
        tools->addAction(action);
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
    setWindowTitle(name + QStringLiteral("[*] - ") + tr(kProgramName));
    setWindowModified(document_.Modified());
}

QString BuilderWindow::SuggestedName() const
{
    if (!saverPath_.isEmpty())
        return QFileInfo(saverPath_).completeBaseName();
    const QString title = QString::fromLocal8Bit(document_.Settings().ScrName);
    return title.isEmpty() ? tr("My saver") : title;
}

void BuilderWindow::NewSaver()
{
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
        SaverDocument opened = OpenSaver(path.toLocal8Bit().toStdString());
        saverPath_ = path;
        ReplaceDocument(std::move(opened));
    } catch (const std::exception& e) {
        ShowError(tr("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(e.what())));
    }
}

void BuilderWindow::BuildSaverAs()
{
    if (buildJob_.Running())
        return;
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
    buildPath_ = path;
    StartBuild(path, true);
}

void BuilderWindow::TrySaver()
{
    if (buildJob_.Running())
        return;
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
    if (const std::string problem = SaverNameProblem(name.toLocal8Bit().toStdString()); !problem.empty()) {
        ShowError(
            tr("The saver cannot be installed as \"%1\": %2").arg(name, QString::fromLocal8Bit(problem)));
        return;
    }
    StartInstall(name);
}

void BuilderWindow::StartInstall(const QString& name)
{
    progress_ = new QProgressDialog(tr("Installing..."), QString(), 0, 0, this);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(kProgressDelayMs);
    installJob_.Start(saverPath_, name);
}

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
    progress_ = new QProgressDialog(tr("Checking pictures..."), tr("Cancel"), 0, 1, this);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(kProgressDelayMs);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, &buildJob_, &BuildJob::Cancel);
    changedSinceBuildStart_ = false;
    buildJob_.Start(EnginePath, path, checkPictures);
}

void BuilderWindow::BuildEnded()
{
    delete progress_;
    const BuildOutcome& outcome = buildJob_.Outcome();
    const AfterBuild after = std::exchange(afterBuild_, AfterBuild::Nothing);
    const bool tryLater =
        outcome.result == BuildOutcome::Result::Built || outcome.result == BuildOutcome::Result::Unreadable;
    if (after == AfterBuild::Try && !tryLater)
        trialRun_.Discard();
    switch (outcome.result) {
    case BuildOutcome::Result::Built:
        if (after == AfterBuild::Try) {
            tryAction_.setEnabled(false);
            trialRun_.Start();
            return;
        }
        saverPath_ = buildPath_;
        if (!changedSinceBuildStart_)
            document_.MarkSaved();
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
        for (const PictureProblem& problem : outcome.problems)
            list += QStringLiteral("\n") +
                    QString::fromLocal8Bit(buildJob_.Snapshot().Pictures()[problem.index].source.FileName()) +
                    QStringLiteral(": ") + QString::fromLocal8Bit(problem.message);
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
    if (MayDiscard(AfterBuild::Close))
        event->accept();
    else
        event->ignore();
}

} // namespace vantro
