#include "builderapp/ThumbnailLoader.h"

#include "builder/SaverDocument.h"

#include <QImageReader>
#include <QPainter>

namespace vantro {

namespace {

QImage OnCell(const QImage& image);

constexpr int kThumbnailFirst = 1;
constexpr int kCheckLater = 0;

// A reduced decode where the format offers one (JPEG scales while it
// decodes), turned upright as the engine shows it, centred on the cell.
QImage ReadThumbnail(const QString& path, QString& error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(ThumbnailLoader::kSize, ThumbnailLoader::kSize, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) {
        error = reader.errorString();
        return {};
    }
    if (image.width() > ThumbnailLoader::kSize || image.height() > ThumbnailLoader::kSize)
        image = image.scaled(ThumbnailLoader::kSize, ThumbnailLoader::kSize, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return OnCell(image);
}

QImage OnCell(const QImage& image)
{
    QImage cell(ThumbnailLoader::kCell, ThumbnailLoader::kCell, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.drawImage((cell.width() - image.width()) / 2, (cell.height() - image.height()) / 2, image);
    return cell;
}

} // namespace

ThumbnailLoader::ThumbnailLoader(const SaverDocument& document, const PictureChecker& checker,
                                 QObject* parent)
    : QObject(parent), document_(document), checker_(checker)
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
        QImage image(kCell, kCell, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    if (asked_.contains(key))
        return blank;
    asked_.insert(key);
    // Every thumbnail asked for comes before any check: a check decodes the
    // whole picture, a thumbnail only a reduced one.
    Queue(kThumbnailFirst, source, key, [this](const std::string& path, QImage& image, QString& problem) {
        image = ReadThumbnail(QString::fromLocal8Bit(path), problem);
    });
    // The saver's own loader has the last word: it may refuse what Qt's
    // readers show in part (a cut JPEG).
    Queue(kCheckLater, source, key, [this](const std::string& path, QImage&, QString& problem) {
        problem = QString::fromLocal8Bit(checker_.Problem(path));
    });
    return blank;
}

void ThumbnailLoader::Queue(int priority, const MediaSource& source, const QString& key, Work work)
{
    const unsigned generation = generation_->load();
    auto current = generation_;
    pool_.start(
        [this, current, generation, source, key, work = std::move(work)] {
            if (current->load() != generation)
                return;
            QImage image;
            QString problem;
            try {
                work(document_.LocalPath(source), image, problem);
            } catch (const std::exception& e) {
                problem = QString::fromLocal8Bit(e.what());
            }
            // Queued to the window's thread (the loader waits for this task before it goes).
            QMetaObject::invokeMethod(
                this, [this, generation, key, image, problem] { Store(generation, key, image, problem); },
                Qt::QueuedConnection);
        },
        priority);
}

QString ThumbnailLoader::Problem(const MediaSource& source) const
{
    return problems_.value(KeyOf(source));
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

void ThumbnailLoader::Store(unsigned generation, const QString& key, const QImage& image,
                            const QString& problem)
{
    if (generation != generation_->load())
        return;
    if (!image.isNull())
        made_.insert(key, image);
    if (!problem.isEmpty())
        problems_.insert(key, problem);
    emit Ready();
}

} // namespace vantro
