/*
 * Shows the document's tracks as a checkable list with buttons to add, remove and reorder them.
 * Every edit goes to the document rather than to the list; a document listener rebuilds the whole
 * list from the document after each music change, so the list always mirrors the document's order
 * and enabled flags.
 */
#include "builderapp/MusicPage.h"

#include "builderapp/BuilderIcons.h"
#include "text/SettingText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vantro {

MusicPage::MusicPage(SaverDocument& document, QWidget* parent)
    : QWidget(parent), addButton_(tr("&Add music...")), removeButton_(tr("&Remove")), upButton_(tr("Move &up")),
      downButton_(tr("Move &down")), document_(document)
{
    connect(&addButton_, &QPushButton::clicked, this, &MusicPage::ChooseTracks);
    connect(&removeButton_, &QPushButton::clicked, this, &MusicPage::RemoveSelected);
    connect(&upButton_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(&downButton_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    // The row of the toggled item is the track's index, which holds because ShowTracks lists the
    // tracks in the document's order.
    connect(&trackList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        document_.SetTrackEnabled(std::size_t(trackList_.row(item)), item->checkState() == Qt::Checked);
    });

    // As the desktop's own list editors: the list, and its buttons in a
    // column beside it.
    const std::pair<QPushButton*, const char*> buttons[] = {{&addButton_, "list-add"},
                                                            {&removeButton_, "list-remove"},
                                                            {&upButton_, "go-up"},
                                                            {&downButton_, "go-down"}};
    auto* column = new QVBoxLayout;
    for (const auto& [button, icon] : buttons) {
        button->setIcon(BuilderIcon(icon));
        column->addWidget(button);
    }
    column->addStretch();
    auto* hint = new QLabel(tr("The saver plays these tracks during the show. A track not checked is left out."));
    hint->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->addWidget(&trackList_, 1);
    row->addLayout(column);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(row);
    Attach();
}

MusicPage::~MusicPage()
{
    // Removing the listener keeps the document from calling back into a destroyed page.
    document_.RemoveListener(listener_);
}

void MusicPage::Attach()
{
    // Only music changes redraw the list; picture and settings changes leave it alone.
    listener_ = document_.AddListener([this](SaverDocument::Change change) {
        if (change == SaverDocument::Change::Music)
            ShowTracks();
    });
    ShowTracks();
}

void MusicPage::ShowTracks()
{
    // Filling the list is no change of a track.
    const QSignalBlocker quiet(trackList_);
    const int selected = trackList_.currentRow();
    trackList_.clear();
    for (const DocumentTrack& track : document_.Music()) {
        auto* item = new QListWidgetItem(FromSettingText(track.source.FileName()), &trackList_);
        item->setToolTip(FromSettingText(track.source.path));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(track.enabled ? Qt::Checked : Qt::Unchecked);
    }
    // Keeps the selected row, clamped to the last row: with three tracks and row 2 removed, two
    // remain and row 1 is selected; an empty list gives -1, which selects nothing.
    trackList_.setCurrentRow(std::min(selected, trackList_.count() - 1));
}

void MusicPage::AddTracks(const QStringList& paths)
{
    // Each path is added as its own track, in the order given; an empty list adds nothing.
    for (const QString& path : paths)
        document_.AddTrack(MediaSource::File(ToSettingText(path)));
}

void MusicPage::MoveSelected(int step)
{
    const int row = trackList_.currentRow();
    const int to = row + step;
    // Moving the first track up or the last one down, or having no selection, does nothing.
    if (row < 0 || to < 0 || to >= trackList_.count())
        return;
    document_.MoveTrack(std::size_t(row), std::size_t(to));
    // The rebuild keeps the old row selected, so the selection is moved on to follow the moved
    // track.
    trackList_.setCurrentRow(to);
}

void MusicPage::RemoveSelected()
{
    const int row = trackList_.currentRow();
    // With no row selected nothing is removed.
    if (row >= 0)
        document_.RemoveTrack(std::size_t(row));
}

void MusicPage::ChooseTracks()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Add music"), QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
        tr("Music (*.mp3 *.ogg *.oga *.opus *.flac *.wav *.m4a *.aac);;All files (*)"));
    // A cancelled dialog returns an empty list, so nothing is added.
    AddTracks(files);
}

} // namespace vantro
