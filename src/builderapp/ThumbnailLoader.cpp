#include "builderapp/ThumbnailLoader.h"

#include "builder/SaverDocument.h"

#include <QImageReader>

namespace vantro {

namespace {

// A reduced decode where the format offers one (JPEG scales while it
// decodes), turned upright as the engine shows it.
QImage ReadThumbnail(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(ThumbnailLoader::kSize, ThumbnailLoader::kSize, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (!image.isNull() &&
        (image.width() > ThumbnailLoader::kSize || image.height() > ThumbnailLoader::kSize))
        image = image.scaled(ThumbnailLoader::kSize, ThumbnailLoader::kSize, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

} // namespace

ThumbnailLoader::ThumbnailLoader(const SaverDocument& document, QObject* parent)
    : QObject(parent), document_(document)
{
    // One thread: the machine's other cores are the window's and the build's.
    pool_.setMaxThreadCount(1);
}

ThumbnailLoader::~ThumbnailLoader()
{
    Cancel();
}

QImage ThumbnailLoader::Thumbnail(const MediaSource& source)
{
    const QString key = KeyOf(source);
    if (const auto found = made_.constFind(key); found != made_.constEnd() && !found->isNull())
        return *found;
    // Blank, full size: the list keeps its rows' height while thumbnails come.
    static const QImage blank = [] {
        QImage image(kSize, kSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    if (asked_.contains(key))
        return blank;
    asked_.insert(key);
    const unsigned generation = generation_->load();
    auto current = generation_;
    pool_.start([this, current, generation, source, key] {
        if (current->load() != generation)
            return;
        QImage image;
        try {
            image = ReadThumbnail(QString::fromLocal8Bit(document_.LocalPath(source)));
        } catch (const std::exception&) {
            // A blob that cannot be read shows without a thumbnail.
        }
        // Queued to the window's thread (the loader waits for this task before it goes).
        QMetaObject::invokeMethod(
            this, [this, generation, key, image] { Store(generation, key, image); }, Qt::QueuedConnection);
    });
    return blank;
}

void ThumbnailLoader::Cancel()
{
    ++*generation_;
    pool_.clear();
    pool_.waitForDone();
    asked_.clear();
}

QString ThumbnailLoader::KeyOf(const MediaSource& source)
{
    return QString::fromLocal8Bit(source.path) + QChar('\n') + QString::fromLocal8Bit(source.blobName);
}

void ThumbnailLoader::Store(unsigned generation, const QString& key, const QImage& image)
{
    if (generation != generation_->load())
        return;
    made_.insert(key, image);
    emit Ready();
}

} // namespace vantro
