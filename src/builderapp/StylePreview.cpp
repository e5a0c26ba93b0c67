/*
 * Plays the saver's transitions between two pictures inside a widget shaped like the monitor.
 * SetPictures reads each source once into a BMP copy in a temporary folder, sized to ScreenRect.
 * Pass runs on a repeating timer and alternates between the first two copies, handing one to the
 * transition control with the current style. Each resize restarts a single-shot timer, so copies
 * are remade only after the size settles. Hiding stops the passes and showing starts them again;
 * with fewer than two readable copies the hint label shows instead of the control.
 */
#include "builderapp/StylePreview.h"

#include "transition/loading/QtColor.h"

#include <QImageReader>
#include <QScreen>

namespace vantro {

namespace {

// Long enough to see the picture between two transitions.
constexpr int kPassIntervalMs = 2500;
// A pass asked for while a transition runs waits this long for it to end.
constexpr int kRetryMs = 100;
// Each resize restarts the single-shot timer, so the copies are remade only once the size has
// stayed still this long.
constexpr int kResizeSettleMs = 200;
// The preview's width when it has room, and the least it is drawn at.
constexpr int kPreferredWidth = 480;
constexpr int kLeastWidth = 200;

} // namespace

StylePreview::StylePreview(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    hintLabel_.setParent(this);
    control_.setParent(this);
    hintLabel_.setText(tr("Add two pictures to see the styles with them."));
    hintLabel_.setAlignment(Qt::AlignCenter);
    hintLabel_.setWordWrap(true);
    hintLabel_.setMargin(12);
    hintLabel_.setAutoFillBackground(true);
    // As the saver draws: the picture in the middle of its screen.
    control_.SetAutoSize(false);
    control_.SetBgMode(BackgroundMode::None);
    control_.SetCenter(true);
    // Colours both the control and the hint, so the hint starts black with white text.
    SetBackground(kBlack);
    ShowControlOrHint();
    connect(&passTimer_, &QTimer::timeout, this, &StylePreview::Pass);
    resizeTimer_.setSingleShot(true);
    connect(&resizeTimer_, &QTimer::timeout, this, [this] {
        // A resize that leaves the fitted rectangle unchanged needs no new copies. For example, a
        // 1920x1080 screen in an 800x300 widget gives 533x300; widening the widget to 900x300
        // still gives 533x300.
        if (copiesSize_ == ScreenRect().size())
            return;
        MakeCopies();
        if (isVisible())
            Pass();
    });
}

QSize StylePreview::ScreenShape() const
{
    const QScreen* shown = screen();
    const QSize size = shown ? shown->size() : QSize();
    // With no screen, or one of empty size, a 16:10 shape is assumed, so the scaling below never
    // works on an empty size.
    return size.isEmpty() ? QSize(16, 10) : size;
}

QRect StylePreview::ScreenRect() const
{
    const QSize size = ScreenShape().scaled(this->size(), Qt::KeepAspectRatio);
    // The rectangle sits at the top and is centred across. For example, a 1920x1080 shape in an
    // 800x300 widget is 533x300 at x = (800-533)/2 = 133.
    return QRect(QPoint((width() - size.width()) / 2, 0), size);
}

QSize StylePreview::sizeHint() const
{
    return ScreenShape().scaled(kPreferredWidth, kPreferredWidth, Qt::KeepAspectRatio);
}

QSize StylePreview::minimumSizeHint() const
{
    return ScreenShape().scaled(kLeastWidth, kLeastWidth, Qt::KeepAspectRatio);
}

void StylePreview::SetPictures(const QStringList& pictures)
{
    // An unchanged list keeps its copies and does not restart the passes.
    if (pictures == sources_)
        return;
    sources_ = pictures;
    MakeCopies();
    ShowControlOrHint();
    // When hidden, showEvent starts the passes instead.
    if (copies_.size() >= 2 && isVisible())
        Pass();
}

void StylePreview::MakeCopies()
{
    copies_.clear();
    copiesSize_ = ScreenRect().size();
    for (const QString& source : sources_) {
        QImageReader reader(source);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(copiesSize_, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        // Files are named by the number of copies made so far, so a source that fails leaves no
        // gap. A remake overwrites the same names.
        const QString copy = copiesFolder_.filePath(QString::number(copies_.size()) + ".bmp");
        const QImage image = reader.read();
        // A source that cannot be read or saved is left out.
        if (!image.isNull() && image.save(copy, "BMP"))
            copies_ << copy;
    }
}

void StylePreview::ShowControlOrHint()
{
    const bool playing = copies_.size() >= 2;
    control_.setVisible(playing);
    hintLabel_.setVisible(!playing);
}

void StylePreview::SetStyle(TransitionStyle style)
{
    style_ = style;
    if (isVisible())
        Pass();
}

void StylePreview::SetBackground(Color color)
{
    control_.SetColor(color);
    QPalette palette = hintLabel_.palette();
    const QColor background = ToQColor(color);
    palette.setColor(QPalette::Window, background);
    // Text colour set against the background: black (lightness 0) gets white text.
    palette.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
    hintLabel_.setPalette(palette);
}

void StylePreview::Pass()
{
    if (copies_.size() < 2)
        return;
    // A transition under way ends with its own style; the new one follows.
    if (control_.Animating()) {
        // Retries soon, not after the full interval, so the new style starts shortly after the
        // running transition ends.
        passTimer_.start(kRetryMs);
        return;
    }
    passTimer_.start(kPassIntervalMs);
    // shown_ flips between 0 and 1; from its start value of 0, the first pass loads copy 1.
    shown_ = 1 - shown_;
    control_.LoadPicture(copies_[shown_], LoadOptions{});
    control_.SetStyle(style_);
    control_.Execute();
}

void StylePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Pass returns at once when there are fewer than two copies.
    Pass();
}

void StylePreview::hideEvent(QHideEvent* event)
{
    // A pending resize may still remake the copies while hidden, but its Pass is guarded by
    // isVisible.
    passTimer_.stop();
    QWidget::hideEvent(event);
}

void StylePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect screen = ScreenRect();
    control_.setGeometry(screen);
    hintLabel_.setGeometry(screen);
    // With no sources there is nothing to remake.
    if (!sources_.isEmpty())
        resizeTimer_.start(kResizeSettleMs);
}

} // namespace vantro
