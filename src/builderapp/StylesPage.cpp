#include "builderapp/StylesPage.h"

#include "effects/Effects.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantro {

StylesPage::StylesPage(SaverDocument& document, QWidget* parent)
    : QWidget(parent), allButton_(tr("All")), noneButton_(tr("None")), document_(document)
{
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        const std::string_view name = Effects[style].Name;
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(style, 3).arg(
                                             QString::fromUtf8(name.data(), qsizetype(name.size()))),
                                         &styleList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, style);
    }
    connect(&styleList_, &QListWidget::itemChanged, this, [this] { StoreStyles(); });
    connect(&styleList_, &QListWidget::currentRowChanged, this,
            [this](int row) { preview_.SetStyle(TransitionStyle(kFirstStyle + std::max(row, 0))); });
    connect(&allButton_, &QPushButton::clicked, this, [this] { ChooseAll(true); });
    connect(&noneButton_, &QPushButton::clicked, this, [this] { ChooseAll(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&allButton_);
    buttons->addWidget(&noneButton_);
    buttons->addWidget(&countLabel_, 1);
    auto* list = new QVBoxLayout;
    list->addWidget(&styleList_);
    list->addLayout(buttons);
    auto* side = new QVBoxLayout;
    side->addWidget(&preview_);
    auto* hint = new QLabel(tr("The style in focus plays here with your own pictures. "
                               "The saver uses the styles that are checked."));
    hint->setWordWrap(true);
    hint->setMaximumWidth(preview_.width());
    side->addWidget(hint);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(side);
    Attach();
    styleList_.setCurrentRow(0);
}

StylesPage::~StylesPage()
{
    document_.RemoveListener(listener_);
}

void StylesPage::Attach()
{
    listener_ = document_.AddListener([this](SaverDocument::Change change) {
        if (change == SaverDocument::Change::Settings)
            ShowStyles();
        else if (change == SaverDocument::Change::Pictures && isVisible())
            ShowPreviewPictures();
    });
    ShowStyles();
}

void StylesPage::ChooseAll(bool chosen)
{
    document_.ChangeSettings([&](SettingsRecord& s) {
        for (int style = kFirstStyle; style <= kLastStyle; ++style)
            s.useeffects.set(std::size_t(style), chosen);
    });
}

void StylesPage::ShowStyles()
{
    if (showing_)
        return;
    showing_ = true;
    const EffectSet& styles = document_.Settings().useeffects;
    int chosen = 0;
    for (int row = 0; row < styleList_.count(); ++row) {
        const bool on = styles.test(std::size_t(kFirstStyle + row));
        chosen += on;
        QListWidgetItem* item = styleList_.item(row);
        if ((item->checkState() == Qt::Checked) != on)
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    countLabel_.setText(tr("%1 of %2 styles chosen").arg(chosen).arg(kLastStyle));
    showing_ = false;
}

void StylesPage::StoreStyles()
{
    if (showing_)
        return;
    showing_ = true;
    document_.ChangeSettings([&](SettingsRecord& s) {
        for (int row = 0; row < styleList_.count(); ++row)
            s.useeffects.set(std::size_t(kFirstStyle + row),
                             styleList_.item(row)->checkState() == Qt::Checked);
    });
    showing_ = false;
    ShowStyles();
}

void StylesPage::ShowPreviewPictures()
{
    QStringList pictures;
    for (const DocumentPicture& picture : document_.Pictures()) {
        if (pictures.size() == 2)
            break;
        if (!picture.enabled)
            continue;
        try {
            pictures << QString::fromLocal8Bit(document_.LocalPath(picture.source));
        } catch (const std::exception&) {
            // A blob that cannot be read is left out of the preview.
        }
    }
    preview_.SetPictures(pictures);
}

void StylesPage::showEvent(QShowEvent* event)
{
    ShowPreviewPictures();
    QWidget::showEvent(event);
}

} // namespace vantro
