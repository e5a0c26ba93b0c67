#pragma once

#include "builder/SaverDocument.h"

#include <QUndoStack>

#include <array>
#include <variant>
#include <vector>

namespace vantro {

// Undo and redo of every change made to a document, from whichever page
// made it: each change the document reports becomes a step holding the
// changed part (pictures, music or settings) as it was before and after.
// Changes made within one Step scope are undone together; settings changed
// in a quick run (typing a title) are one step.
class DocumentHistory
{
public:
    using Part = std::variant<std::vector<DocumentPicture>, std::vector<DocumentTrack>, DocumentSettings>;

    explicit DocumentHistory(SaverDocument& document);
    ~DocumentHistory();
    DocumentHistory(const DocumentHistory&) = delete;
    DocumentHistory& operator=(const DocumentHistory&) = delete;

    QUndoStack& Stack() { return stack_; }

    // Follows the document again after it was replaced; the steps of the
    // one before are gone.
    void Attach();

    // Puts a part back into the document (an undo or redo).
    void Put(const Part& part);

    class Step
    {
    public:
        // The changes made while this lives are one step, named text.
        Step(DocumentHistory& history, const QString& text);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        DocumentHistory& history_;
        bool nested_ = false;
    };

private:
    void Changed(SaverDocument::Change change);
    Part Current(SaverDocument::Change change) const;
    Part& Known(SaverDocument::Change change);

    SaverDocument& document_;
    QUndoStack stack_;
    int listener_ = -1;
    // Each part as the last recorded step left it, by SaverDocument::Change.
    std::array<Part, 3> known_;
    // An undo or redo is putting a part back.
    bool putting_ = false;
    // The step under way, and whether a change has begun it on the stack.
    QString stepText_;
    bool stepBegun_ = false;
};

} // namespace vantro
