#pragma once

#include "builder/SaverDocument.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace vantro {

// The music the saver plays during the show: tracks added, removed, put in
// order, and left out with their check.
class MusicPage : public QWidget
{
public:
    explicit MusicPage(SaverDocument& document, QWidget* parent = nullptr);
    ~MusicPage() override;

    // Follows the document again after it was replaced by another.
    void Attach();
    void AddTracks(const QStringList& paths);
    // Moves the selected track by step places (-1 up, 1 down).
    void MoveSelected(int step);
    void RemoveSelected();

    QListWidget trackList_;
    QPushButton addButton_;
    QPushButton removeButton_;
    QPushButton upButton_;
    QPushButton downButton_;

private:
    void ShowTracks();
    void ChooseTracks();

    SaverDocument& document_;
    int listener_ = -1;
};

} // namespace vantro
