/*
 * Lists the transition styles with check boxes beside a StylePreview, inside a splitter, and keeps
 * the checks in step with the document's useeffects set. A person's check goes through StoreStyles
 * into ChangeSettings. The document's Settings change comes back through the listener to
 * ShowStyles, which updates the checks, the count and the preview's background while the list's
 * signals are blocked. Selecting a row sets the preview's style. The preview's pictures are taken
 * from the document each time the page is shown, and on picture changes while it is visible.
 */
#include "builderapp/StylesPage.h"

#include "effects/Effects.h"
#include "text/SettingText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vantro {

namespace {

TransitionStyle StyleOf(const QTreeWidgetItem& item)
{
    // The style number is stored as the number column's display data, so it is read back as an
    // int.
    return TransitionStyle(item.data(StylesPage::NumberColumn, Qt::DisplayRole).toInt());
}

QString NameOf(TransitionStyle style)
{
    // The effects table is indexed by the style number itself.
    const std::string_view name = Effects[style].Name;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

StylesPage::StylesPage(SaverDocument& document, QWidget* parent)
    : QWidget(parent), allButton_(tr("Check &all")), noneButton_(tr("&Uncheck all")), document_(document)
{
    DesignList();
    DesignPreview();
    splitter_.setChildrenCollapsible(false);
    splitter_.setStretchFactor(0, 0);
    // The list keeps its width when the window grows; the preview takes all the extra room.
    splitter_.setStretchFactor(1, 1);
    // The list as narrow as its names allow at first; the preview has the
    // rest, and the person may move the line between them.
    splitter_.setSizes({styleList_.minimumWidth(), QWIDGETSIZE_MAX});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(&splitter_);

    // itemChanged also fires for programmatic check changes, which is why ShowStyles blocks the
    // list's signals.
    connect(&styleList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { StyleChecked(item); });
    connect(&styleList_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { PreviewStyle(item); });
    connect(&allButton_, &QPushButton::clicked, this, [this] { ChooseAll(true); });
    connect(&noneButton_, &QPushButton::clicked, this, [this] { ChooseAll(false); });
    Attach();
}

void StylesPage::DesignList()
{
    styleList_.setColumnCount(2);
    styleList_.setHeaderLabels({tr("No."), tr("Style")});
    styleList_.setRootIsDecorated(false);
    styleList_.setUniformRowHeights(true);
    styleList_.setAlternatingRowColors(true);
    // items_ is filled in style order and stays that way after the view is sorted, so StyleItem
    // can index it by style minus kFirstStyle.
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        auto* item = new QTreeWidgetItem(&styleList_);
        // A number, not its text: sorting puts 9 before 10.
        item->setData(NumberColumn, Qt::DisplayRole, style);
        item->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(NameColumn, NameOf(TransitionStyle(style)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(NumberColumn, Qt::Unchecked);
        items_.push_back(item);
    }
    styleList_.setSortingEnabled(true);
    styleList_.sortByColumn(NumberColumn, Qt::AscendingOrder);
    // Every name whole, without a horizontal scroll bar; the preview takes
    // the rest. The last column, measured before it stretches to the edge.
    styleList_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleList_.header()->setStretchLastSection(false);
    // The minimum width is the vertical scroll bar, the frame on both sides, and both columns at
    // the width of their contents.
    int width = styleList_.verticalScrollBar()->sizeHint().width() + 2 * styleList_.frameWidth();
    for (int column : {NumberColumn, NameColumn}) {
        styleList_.resizeColumnToContents(column);
        width += styleList_.columnWidth(column);
    }
    // Stretching comes back on only after measuring, so the name column is counted at its content
    // width rather than stretched to the edge.
    styleList_.header()->setStretchLastSection(true);
    styleList_.setMinimumWidth(width);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&allButton_);
    buttons->addWidget(&noneButton_);
    buttons->addStretch();
    auto* side = new QWidget;
    auto* list = new QVBoxLayout(side);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(&styleList_);
    list->addWidget(&countLabel_);
    list->addLayout(buttons);
    splitter_.addWidget(side);
}

void StylesPage::DesignPreview()
{
    QFont title = playingLabel_.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    playingLabel_.setFont(title);
    auto* hint = new QLabel(tr("Checked styles are the ones the saver uses. The style you select or check "
                               "plays here with your own pictures."));
    hint->setWordWrap(true);
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&playingLabel_);
    layout->addWidget(hint);
    layout->addWidget(&preview_, 1);
    splitter_.addWidget(side);
}

StylesPage::~StylesPage()
{
    document_.RemoveListener(listener_);
}

void StylesPage::Attach()
{
    // Each Attach replaces the stored id; the destructor removes only the last one.
    listener_ = document_.AddListener([this](SaverDocument::Change change) {
        if (change == SaverDocument::Change::Settings)
            ShowStyles();
        else if (change == SaverDocument::Change::Pictures && isVisible())
            ShowPreviewPictures();
    });
    ShowStyles();
    // A saver opened plays one of its own styles first.
    const auto chosen = std::find_if(items_.begin(), items_.end(), [](const QTreeWidgetItem* item) {
        return item->checkState(NumberColumn) == Qt::Checked;
    });
    // The first checked style in number order, or the first style when none is checked. Setting
    // the current item triggers PreviewStyle through currentItemChanged.
    styleList_.setCurrentItem(chosen != items_.end() ? *chosen : StyleItem(kFirstStyle));
}

QTreeWidgetItem* StylesPage::StyleItem(TransitionStyle style) const
{
    // at() throws for a style outside kFirstStyle..kLastStyle.
    return items_.at(std::size_t(style - kFirstStyle));
}

void StylesPage::ChooseAll(bool chosen)
{
    // Only the document changes here; its echo reaches ShowStyles, which updates the boxes and the
    // count.
    document_.ChangeSettings([&](SettingsRecord& s) {
        for (int style = kFirstStyle; style <= kLastStyle; ++style)
            s.useeffects.set(std::size_t(style), chosen);
    });
}

void StylesPage::ShowStyles()
{
    // Checking the boxes to show the document is no choice of a style.
    const QSignalBlocker quiet(styleList_);
    const EffectSet& styles = document_.Settings().useeffects;
    int chosen = 0;
    for (QTreeWidgetItem* item : items_) {
        const bool on = styles.test(StyleOf(*item));
        chosen += on;
        // Only boxes whose state differs are touched.
        if ((item->checkState(NumberColumn) == Qt::Checked) != on)
            item->setCheckState(NumberColumn, on ? Qt::Checked : Qt::Unchecked);
    }
    countLabel_.setText(tr("%1 of %2 styles chosen").arg(chosen).arg(kLastStyle));
    // The background is a setting too, so every settings change updates it in the preview.
    preview_.SetBackground(document_.Settings().BackgroundColor);
}

void StylesPage::StyleChecked(QTreeWidgetItem* item)
{
    // Every box is stored, not only this one, so the document always holds the list's full state.
    StoreStyles();
    // The style just checked is the one to see.
    if (item->checkState(NumberColumn) == Qt::Checked) {
        // Setting the current item starts this style in the preview through PreviewStyle.
        // Unchecking leaves the selection where it is.
        styleList_.setCurrentItem(item);
        styleList_.scrollToItem(item);
    }
}

void StylesPage::StoreStyles()
{
    // The document tells the change back, and ShowStyles counts it.
    document_.ChangeSettings([&](SettingsRecord& s) {
        for (const QTreeWidgetItem* item : items_)
            s.useeffects.set(StyleOf(*item), item->checkState(NumberColumn) == Qt::Checked);
    });
}

void StylesPage::PreviewStyle(QTreeWidgetItem* item)
{
    // currentItemChanged can pass null when no row is current.
    if (!item)
        return;
    const TransitionStyle style = StyleOf(*item);
    playingLabel_.setText(tr("Playing: %1 %2").arg(style).arg(NameOf(style)));
    preview_.SetStyle(style);
}

void StylesPage::ShowPreviewPictures()
{
    QStringList pictures;
    for (const DocumentPicture& picture : document_.Pictures()) {
        // The preview needs only two pictures; the rest of the document is not resolved.
        if (pictures.size() == 2)
            break;
        if (!picture.enabled)
            continue;
        try {
            pictures << FromSettingText(document_.LocalPath(picture.source));
        } catch (const std::exception&) {
            // A blob that cannot be read is left out of the preview.
        }
    }
    preview_.SetPictures(pictures);
}

void StylesPage::showEvent(QShowEvent* event)
{
    ShowPreviewPictures();
    // Runs on every showing, so pictures changed while the page was hidden are picked up.
    QWidget::showEvent(event);
}

} // namespace vantro
