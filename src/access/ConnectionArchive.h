#pragma once
// TfmUsConnect ("Архив подключений") without its widgets: the login log
// GR_AUT with the names of the rights levels. Administrators only, whichever
// way the window is reached. It can print the log and clear it; it adds and
// changes nothing.

#include "core/ListPresenter.h"

namespace users {

class ConnectionArchive final : public core::ListPresenter {
    Q_OBJECT
public:
    explicit ConnectionArchive(app::Services& services, QObject* parent = nullptr);
    ~ConnectionArchive() override;

    static QString caption();    // "Архив подключений"
    static QString windowName(); // TfmUsConnect

    // Opens the log by login on its first row. False, with the refusal
    // shown, for anybody but an administrator: the window is not shown.
    bool open();
    // The window goes: whatever is still open in the transaction is undone.
    void close();
    QString sql() const { return rows().sql(); }

    // Commands.
    void clear(); // "Очистить ": empties the whole log
    void print();
    void exit();
    void setSortOrder(int index) override;

private:
    QString buildSql() const;
    void reopen();
};

} // namespace users
