#pragma once
// What every edit window does with its row, without its widgets: the row is
// browsed as stored, edited, or entered new; Save, Cancel, Create and Exit are
// enabled by that state; Cancel drops the changes and closes the window when
// the row was a new one; Exit asks whether to save what is being edited; Esc
// cancels while editing and exits otherwise. An editor derives from it, says
// how its row is saved, dropped and begun, and sets the few rules in which
// editors differ (EditRules).

#include "app/Services.h"

#include <QObject>
#include <QString>

namespace core {

enum class EditState { Browse, Edit, Insert };

// The commands of an editor's band, in the band's order.
enum class EditCommand { Save, Cancel, Create, Exit };

// What a save came to.
enum class SaveResult {
    Saved,         // written; the row shows as stored and is browsed
    NothingToSave, // the row was neither entered nor edited
    Incomplete,    // a required field is empty; its warning was shown
    Kept,          // refused, and the row stays as typed for the user to correct
    Failed,        // refused (the database, rights); the message was shown
};

struct EditRules {
    QString exitQuestion = QStringLiteral("Сохранить запись?");
    bool hasCreate = true;
    // Exit with "Да" whose save the database refuses: the refusal has been
    // told and the window closes without the row. Otherwise it stays open
    // with the typed values, as after any refused save.
    bool refusedSaveOnExitCloses = false;
    int exitResult = 1;         // the window's result when left with Exit
    int newRowCancelResult = 1; // ... and when Cancel drops a new row
};

class EditPresenter : public QObject {
    Q_OBJECT
public:
    const app::Services& services() const { return m_services; }
    using State = core::EditState;
    using SaveResult = core::SaveResult;

    ~EditPresenter() override;

    const EditRules& rules() const { return m_rules; }
    QString caption() const { return m_caption; }
    EditState state() const { return m_state; }
    bool isEditing() const { return m_state != EditState::Browse; }

    bool hasCommand(EditCommand command) const;
    bool isEnabled(EditCommand command) const;
    bool canSave() const { return isEnabled(EditCommand::Save); }
    bool canCancel() const { return isEnabled(EditCommand::Cancel); }
    bool canCreate() const { return isEnabled(EditCommand::Create); }
    bool canExit() const { return isEnabled(EditCommand::Exit); }

    // The commands.
    SaveResult save();
    void cancel();
    void create();
    void exit();
    void escape();       // Esc: Cancel while editing, Exit otherwise
    bool requestClose(); // the window is closed by other means: runs Exit; true when it closed
    void run(EditCommand command);

    bool isFinished() const { return m_finished; }
    int result() const { return m_result; }

signals:
    void changed(); // values, caption or command state changed
    void finished(int result);

protected:
    EditPresenter(const app::Services& services, EditRules rules, QObject* parent = nullptr);

    // Checks and writes the row being edited or entered (the state is never
    // Browse here). On Saved the editor shows the row as stored; the state
    // then becomes Browse.
    virtual SaveResult saveRow() = 0;
    // Puts the values back as they were read or last saved.
    virtual void dropChanges() = 0;
    // Create: a new empty row; the editor sets the state to Insert.
    virtual void beginNewRow() {}
    // The row went from Browse into Edit.
    virtual void editingStarted() {}

    void setState(EditState state);
    void setCaption(const QString& caption) { m_caption = caption; }
    // Typing into a browsed row starts editing it; true when it did.
    bool startEditing();
    // Every text typed or pasted into a field passes here: text with line
    // breaks or other control characters, or with characters the database
    // cannot hold, is refused with a message that names them; false then,
    // and the field keeps what it had.
    bool admitsText(QStringView text);
    void finish(int result);

    const app::Services& m_services;

private:
    EditRules m_rules;
    EditState m_state = EditState::Browse;
    QString m_caption;
    bool m_finished = false;
    int m_result = 0;
};

} // namespace core
