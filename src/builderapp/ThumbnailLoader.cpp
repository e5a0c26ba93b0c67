#include "builderapp/ThumbnailLoader.h"

#include "builder/SaverDocument.h"
#include "live/FolderWalk.h"
#include "text/SettingText.h"

#include <QImageReader>
#include <QPainter>

namespace vantro {

namespace {

constexpr int kThumbnailFirst = 1;
constexpr int kCheckLater = 0;
// A live folder shows this many of its pictures, two by two.
constexpr int kFolderShown = 4;

// A reduced decode where the format offers one (JPEG scales while it
// decodes), turned upright as the engine shows it, within side pixels.
QImage ReadReduced(const QString& path, int side, QString& error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) {
        error = reader.errorString();
        return {};
    }
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage EmptyCell()
{
    QImage cell(ThumbnailLoader::kCell, ThumbnailLoader::kCell, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    return cell;
}

// The pictures centred in equal squares of the cell, two by two when there
// are more than one.
QImage OnCell(const std::vector<QImage>& images)
{
    QImage cell = EmptyCell();
    QPainter painter(&cell);
    const int across = images.size() > 1 ? 2 : 1;
    const int square = cell.width() / across;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        const int left = int(i) % across * square;
        const int top = int(i) / across * square;
        painter.drawImage(left + (square - image.width()) / 2, top + (square - image.height()) / 2, image);
    }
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
    if (source.IsFolder()) {
        // A large folder is counted to its end unless the document goes.
        Queue(
            kThumbnailFirst, source, key,
            [this, asked = generation_->load(), current = generation_](const std::string& path, Made& made) {
                made = ReadFolder(path, [asked, current] { return current->load() != asked; });
            });
        return blank;
    }
    // Every thumbnail asked for comes before any check: a check decodes the
    // whole picture, a thumbnail only a reduced one.
    Queue(kThumbnailFirst, source, key, [](const std::string& path, Made& made) {
        const QImage image = ReadReduced(FromSettingText(path), kSize, made.problem);
        if (!image.isNull())
            made.image = OnCell({image});
    });
    // The saver's own loader has the last word: it may refuse what Qt's
    // readers show in part (a cut JPEG).
    Queue(kCheckLater, source, key, [this](const std::string& path, Made& made) {
        made.problem = FromSettingText(checker_.Problem(path));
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
            Made made;
            try {
                work(document_.LocalPath(source), made);
            } catch (const std::exception& e) {
                made.problem = QString::fromLocal8Bit(e.what());
            }
            // Queued to the window's thread (the loader waits for this task before it goes).
            QMetaObject::invokeMethod(
                this, [this, generation, key, made] { Store(generation, key, made); }, Qt::QueuedConnection);
        },
        priority);
}

ThumbnailLoader::Made ThumbnailLoader::ReadFolder(const std::string& path,
                                                  const std::function<bool()>& cancelled) const
{
    // Counted as the saver would find the pictures now; the first few shown.
    Made made;
    made.pictures = 0;
    std::vector<std::string> first;
    const std::atomic<bool> stop{false};
    WalkPictureFolder(
        path, [this](std::string_view name) { return checker_.IsPictureName(std::string(name)); },
        [&](std::vector<std::string>&& paths) {
            made.pictures += int(paths.size());
            for (std::string& found : paths)
                if (first.size() < kFolderShown)
                    first.push_back(std::move(found));
            return !cancelled();
        },
        stop);
    std::vector<QImage> images;
    for (const std::string& picture : first) {
        QString ignored;
        const QImage image = ReadReduced(FromSettingText(picture), kCell / 2 - 2, ignored);
        if (!image.isNull())
            images.push_back(image);
    }
    made.image = images.empty() ? EmptyCell() : OnCell(images);
    return made;
}

QString ThumbnailLoader::Problem(const MediaSource& source) const
{
    return problems_.value(KeyOf(source));
}

int ThumbnailLoader::PictureCount(const MediaSource& folder) const
{
    return counts_.value(KeyOf(folder), -1);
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
    return FromSettingText(source.path) + QChar('\n') + FromSettingText(source.blobName);
}

void ThumbnailLoader::Store(unsigned generation, const QString& key, const Made& made)
{
    if (generation != generation_->load())
        return;
    if (!made.image.isNull())
        made_.insert(key, made.image);
    if (!made.problem.isEmpty())
        problems_.insert(key, made.problem);
    if (made.pictures >= 0)
        counts_.insert(key, made.pictures);
    emit Ready();
}

} // namespace vantro
