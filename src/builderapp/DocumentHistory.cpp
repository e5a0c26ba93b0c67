/*
 * Records each change the document reports as an undoable step holding the changed part as it was
 * before and after. A listener added in Attach calls Changed, which compares the part with its
 * last known copy and pushes a PartChange onto the stack. Undo and redo go back through Put, which
 * sets putting_ so that the change the document then reports only refreshes the known copy and
 * records no new step. A live Step names the changes made meanwhile and groups them into one
 * macro, begun only once a change arrives.
 */
#include "builderapp/DocumentHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vantro {

namespace {

// Settings changed within this time of the last change join its step.
constexpr qint64 kJoinSettingsMs = 1500;

// Settings changes always read "Change settings"; for pictures and music the list edit's kind
// picks the verb, and a changed or reset list falls through to the generic "Change" text.
QString StepText(SaverDocument::Change change, ListEdit::Kind kind)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("DocumentHistory", text); };
    if (change == SaverDocument::Change::Settings)
        return tr("Change settings");
    const bool pictures = change == SaverDocument::Change::Pictures;
    switch (kind) {
    case ListEdit::Kind::Inserted:
        return pictures ? tr("Add pictures") : tr("Add music");
    case ListEdit::Kind::Removed:
        return pictures ? tr("Remove pictures") : tr("Remove music");
    case ListEdit::Kind::Moved:
        return pictures ? tr("Move pictures") : tr("Move music");
    case ListEdit::Kind::Changed:
    case ListEdit::Kind::Reset:
        break;
    }
    return pictures ? tr("Change pictures") : tr("Change music");
}

// One change: the part before and after it. The change was made when the
// step is pushed, so the first redo does nothing.
class PartChange : public QUndoCommand
{
public:
    PartChange(DocumentHistory& history, SaverDocument::Change change, DocumentHistory::Part before,
               DocumentHistory::Part after, const QString& text)
        : QUndoCommand(text), history_(history), change_(change), before_(std::move(before)),
          after_(std::move(after))
    {
        // The timer restarts on every merge, so each settings change within 1.5 seconds of the one
        // before joins the step; pauses of 1 s, 1 s and 1 s make one step, while a 2 s pause
        // starts a new one.
        made_.start();
    }

    void undo() override { history_.Put(before_); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, but the document already holds the change; only
        // later redos put after_ back.
        if (!std::exchange(pushed_, true))
            return;
        history_.Put(after_);
    }

    // QUndoStack merges only commands sharing an id other than -1, so only settings steps can
    // join; list edits stay apart.
    int id() const override { return change_ == SaverDocument::Change::Settings ? 1 : -1; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const PartChange*>(other);
        if (made_.elapsed() > kJoinSettingsMs)
            return false;
        // before_ is kept from the first change of the run, so a single undo returns to the
        // settings before the whole run.
        after_ = next->after_;
        made_.start();
        return true;
    }

private:
    DocumentHistory& history_;
    SaverDocument::Change change_;
    DocumentHistory::Part before_;
    DocumentHistory::Part after_;
    QElapsedTimer made_;
    bool pushed_ = false;
};

} // namespace

DocumentHistory::DocumentHistory(SaverDocument& document) : document_(document)
{
    Attach();
}

DocumentHistory::~DocumentHistory()
{
    document_.RemoveListener(listener_);
}

void DocumentHistory::Attach()
{
    stack_.clear();
    // Snapshots every part so the first change recorded after attaching has a correct before.
    for (const SaverDocument::Change change :
         {SaverDocument::Change::Pictures, SaverDocument::Change::Music, SaverDocument::Change::Settings})
        Known(change) = Current(change);
    listener_ = document_.AddListener([this](SaverDocument::Change change) { Changed(change); });
}

void DocumentHistory::Changed(SaverDocument::Change change)
{
    Part after = Current(change);
    Part& known = Known(change);
    // During Put the document's own report of the undo or redo only updates the known copy;
    // pushing here would record the undo as a new change and drop the redo steps.
    if (putting_) {
        known = std::move(after);
        return;
    }
    Part before = std::exchange(known, after);
    // A step without changes leaves nothing to undo.
    if (!stepText_.isEmpty() && !stepBegun_) {
        stack_.beginMacro(stepText_);
        stepBegun_ = true;
    }
    stack_.push(new PartChange(*this, change, std::move(before), std::move(after),
                               StepText(change, document_.LastListEdit().kind)));
}

DocumentHistory::Part DocumentHistory::Current(SaverDocument::Change change) const
{
    switch (change) {
    case SaverDocument::Change::Pictures:
        return document_.Pictures();
    case SaverDocument::Change::Music:
        return document_.Music();
    case SaverDocument::Change::Settings:
        break;
    }
    return document_.AllSettings();
}

DocumentHistory::Part& DocumentHistory::Known(SaverDocument::Change change)
{
    // Indexes by the enum's value, so Pictures, Music and Settings must convert to 0, 1 and 2 to
    // fit the three slots.
    return known_[std::size_t(change)];
}

void DocumentHistory::Put(const Part& part)
{
    putting_ = true;
    std::visit(
        [this](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // The variant's held type picks which setter of the document receives the part.
            if constexpr (std::is_same_v<T, std::vector<DocumentPicture>>)
                document_.SetPictures(value);
            else if constexpr (std::is_same_v<T, std::vector<DocumentTrack>>)
                document_.SetMusic(value);
            else
                document_.SetAllSettings(value);
        },
        part);
    putting_ = false;
}

DocumentHistory::Step::Step(DocumentHistory& history, const QString& text) : history_(history)
{
    // A step within a step belongs to the outer one.
    nested_ = !history_.stepText_.isEmpty();
    // Only the outermost Step sets the text; an inner one neither renames the step nor ends its
    // macro.
    if (!nested_)
        history_.stepText_ = text;
}

DocumentHistory::Step::~Step()
{
    if (nested_)
        return;
    // endMacro runs only when a change began the macro; clearing the text afterwards lets the next
    // change outside any Step be its own step.
    if (std::exchange(history_.stepBegun_, false))
        history_.stack_.endMacro();
    history_.stepText_.clear();
}

} // namespace vantro
