#pragma once
// TfmRegAdmin ("Администрирование") without its widgets: the users with their
// rights levels. Administrators only, whichever way the window is reached.
// The window owns one "concurrency"+"nowait" transaction; its edit window
// works in it. Neither the rows nor a printout carry a password.

#include "core/ListPresenter.h"

#include <functional>

namespace users {

class UserEdit;

class UserList final : public core::ListPresenter {
    Q_OBJECT
public:
    // Shows the edit window modally and returns its modal result. Tests
    // drive the editor here instead.
    using EditorRunner = std::function<int(UserEdit& editor)>;

    explicit UserList(app::Services& services, QObject* parent = nullptr);
    ~UserList() override;

    static QString caption();    // "Администрирование"
    static QString windowName(); // TfmRegAdmin

    void setEditorRunner(EditorRunner run) { m_runEditor = std::move(run); }

    // Opens the list by login on its first row. False, with the refusal
    // shown, for anybody but an administrator: the window is not shown.
    bool open();
    // The window goes: whatever is still open in the transaction is undone.
    void close();
    QString sql() const { return rows().sql(); }

    // Commands.
    void addNew();
    void change();
    void remove();
    void print();
    void exit();
    void setSortOrder(int index) override;

private:
    QString buildSql() const;
    void closeRows();
    void reopen(int locateKey);
    int runEditor(UserEdit& editor);

    EditorRunner m_runEditor;
};

} // namespace users
