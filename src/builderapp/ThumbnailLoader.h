#pragma once

#include "builder/MediaSource.h"
#include "builder/PictureCheck.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace vantro {

class SaverDocument;

// Small pictures of a document's pictures for its list, each centred on a
// square of one size so that rows line up, and the judgement of the
// engine's loader on each: a picture the saver cannot show is marked as soon
// as it is listed, not at build time. Both are made on a thread of their
// own, so that a folder of thousands of photos never holds up the window;
// the list asks again when Ready tells it one has come. Sources are told
// apart by path and blob name: a picture moved in the list keeps both. A
// live folder gets a few of its pictures side by side and a count of all.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    // The picture fits in kSize; the square around it is kCell wide.
    static constexpr int kSize = 64;
    static constexpr int kCell = 72;

    ThumbnailLoader(const SaverDocument& document, const PictureChecker& checker, QObject* parent = nullptr);
    // Drops the work not yet started and waits for the rest.
    ~ThumbnailLoader() override;

    // The thumbnail of the source when it is made; else a blank image, and
    // it is made unless it was tried before (a file no reader takes).
    QImage Thumbnail(const MediaSource& source);
    // Why the saver cannot show the source, once that is known; else empty.
    QString Problem(const MediaSource& source) const;
    // The pictures of a live folder now, once they are counted; else -1.
    int PictureCount(const MediaSource& folder) const;
    // Drops every thumbnail not yet made and waits for those being made: the
    // document may then be replaced.
    void Cancel();

signals:
    // A thumbnail was made, or a picture found unreadable.
    void Ready();

private:
    // What one piece of work found out about a source.
    struct Made
    {
        QImage image;
        QString problem;
        int pictures = -1;
    };
    // Reads the file (or folder) of the source.
    using Work = std::function<void(const std::string& path, Made& made)>;

    static QString KeyOf(const MediaSource& source);
    void Queue(int priority, const MediaSource& source, const QString& key, Work work);
    void Store(unsigned generation, const QString& key, const Made& made);
    Made ReadFolder(const std::string& path, const std::function<bool()>& cancelled) const;

    const SaverDocument& document_;
    const PictureChecker& checker_;
    QThreadPool pool_;
    QHash<QString, QImage> made_;
    QHash<QString, QString> problems_;
    QHash<QString, int> counts_;
    QSet<QString> asked_;
    // Counts the Cancel calls: a thumbnail asked for before one is dropped.
    std::shared_ptr<std::atomic<unsigned>> generation_ = std::make_shared<std::atomic<unsigned>>(0);
};

} // namespace vantro
