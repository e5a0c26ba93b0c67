#pragma once

#include "builder/MediaSource.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace vantro {

class SaverDocument;

// Small pictures of a document's pictures for its list. They are decoded on
// threads of their own, so that a folder of thousands of photos never holds
// up the window; the list asks again when Ready tells it one has come.
// Sources are told apart by path and blob name: a picture moved in the list
// keeps its thumbnail.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSize = 64;

    explicit ThumbnailLoader(const SaverDocument& document, QObject* parent = nullptr);
    // Drops the work not yet started and waits for the rest.
    ~ThumbnailLoader() override;

    // The thumbnail of the source when it is made; else a blank image, and
    // it is made unless it was tried before (a file no reader takes).
    QImage Thumbnail(const MediaSource& source);
    // Drops every thumbnail not yet made and waits for those being made: the
    // document may then be replaced.
    void Cancel();

signals:
    // A thumbnail was made (or found unreadable).
    void Ready();

private:
    static QString KeyOf(const MediaSource& source);
    void Store(unsigned generation, const QString& key, const QImage& image);

    const SaverDocument& document_;
    QThreadPool pool_;
    QHash<QString, QImage> made_;
    QSet<QString> asked_;
    // Counts the Cancel calls: a thumbnail asked for before one is dropped.
    std::shared_ptr<std::atomic<unsigned>> generation_ = std::make_shared<std::atomic<unsigned>>(0);
};

} // namespace vantro
