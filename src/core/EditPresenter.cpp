/*
 * Holds the edit state shared by every editor. The state moves from Browse to Edit through
 * startEditing, into Insert through the subclass's beginNewRow, and back to Browse on a Saved save
 * or on cancel. The subclass writes and drops the row through saveRow and dropChanges. finish
 * works only once: it records the result and emits changed, then finished. After that, create and
 * requestClose do nothing more.
 */
#include "EditPresenter.h"

#include "RowEditing.h"

namespace core {

// The rules are kept as a copy; services is held by reference and must outlive the presenter.
EditPresenter::EditPresenter(const app::Services& services, EditRules rules, QObject* parent)
    : QObject(parent), m_services(services), m_rules(std::move(rules)) {}

EditPresenter::~EditPresenter() = default;

// Only Create can be missing, when the rules set hasCreate to false.
bool EditPresenter::hasCommand(EditCommand command) const {
    return command != EditCommand::Create || m_rules.hasCreate;
}

bool EditPresenter::isEnabled(EditCommand command) const {
    // Save and Cancel need Edit or Insert. Create and Exit need Browse, so the band forces a save
    // or cancel first, although exit() itself handles an edited row.
    switch (command) {
    case EditCommand::Save:
    case EditCommand::Cancel: return isEditing();
    case EditCommand::Create: return m_rules.hasCreate && !isEditing();
    case EditCommand::Exit: return !isEditing();
    }
    return false;
}

void EditPresenter::setState(EditState state) {
    m_state = state;
}

bool EditPresenter::startEditing() {
    // Only a browsed row starts editing, so further keystrokes do not call editingStarted again.
    if (m_state != EditState::Browse) return false;
    m_state = EditState::Edit;
    editingStarted();
    return true;
}

bool EditPresenter::admitsText(QStringView text) {
    const RefusedText refused = refusedCharacters(text);
    if (refused.isEmpty()) return true;
    app::show(*m_services.dialogs, refusalMessage(refused));
    return false;
}

SaveResult EditPresenter::save() {
    // changed is emitted for every outcome, refused ones included, so the window re-reads the
    // command state. Only Saved returns to Browse.
    if (!isEditing()) return SaveResult::NothingToSave;
    const SaveResult result = saveRow();
    if (result == SaveResult::Saved) m_state = EditState::Browse;
    emit changed();
    return result;
}

void EditPresenter::cancel() {
    if (!isEditing()) return;
    // Read before the state is reset, because afterwards whether the row was new is lost.
    const bool newRow = m_state == EditState::Insert;
    dropChanges();
    m_state = EditState::Browse;
    // Cancelling a new row closes the window, and finish emits changed itself.
    if (newRow) {
        finish(m_rules.newRowCancelResult);
        return;
    }
    emit changed();
}

void EditPresenter::create() {
    if (!canCreate() || m_finished) return;
    beginNewRow();
    emit changed();
}

void EditPresenter::exit() {
    if (isEditing()) {
        // The question carries the dialog's own caption.
        const int answer = m_services.dialogs->ShowMessageDialog(app::mkConfirmation, QString(), m_rules.exitQuestion);
        // Any answer other than mrYes drops the changes and closes.
        if (answer == app::mrYes) {
            switch (save()) {
            case SaveResult::Saved:
            case SaveResult::NothingToSave: break;
            case SaveResult::Incomplete:
            case SaveResult::Kept: return; // the user corrects the row
            case SaveResult::Failed:
                // A refused save keeps the window open unless the rules say otherwise.
                if (!m_rules.refusedSaveOnExitCloses) return;
                break;
            }
        } else {
            dropChanges();
            m_state = EditState::Browse;
        }
    }
    finish(m_rules.exitResult);
}

void EditPresenter::escape() {
    if (isEditing())
        cancel();
    else
        exit();
}

bool EditPresenter::requestClose() {
    // Returns false when Exit kept the window open because a save was refused or incomplete.
    if (!m_finished) exit();
    return m_finished;
}

void EditPresenter::run(EditCommand command) {
    switch (command) {
    case EditCommand::Save: save(); break;
    case EditCommand::Cancel: cancel(); break;
    case EditCommand::Create: create(); break;
    case EditCommand::Exit: exit(); break;
    }
}

void EditPresenter::finish(int result) {
    if (m_finished) return;
    m_finished = true;
    m_result = result;
    emit changed();
    emit finished(result);
}

} // namespace core
