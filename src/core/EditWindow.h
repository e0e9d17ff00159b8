#pragma once
// The window every editor is shown in: the command band (menu "Правка", the
// "Выход" item, the tool bar and the keys) built from one table for every
// editor, the caption, Esc and the close box. An editor's window derives from
// it and adds its fields to body().

#include "EditPresenter.h"

#include <QDialog>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QMenuBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace core {

class EditWindow : public QDialog {
    Q_OBJECT
public:
    ~EditWindow() override;

    EditPresenter& presenter() const { return m_presenter; }
    // nullptr for a command the editor does not have.
    QAction* command(EditCommand which) const;
    QAction* saveAction() const { return command(EditCommand::Save); }
    QAction* cancelAction() const { return command(EditCommand::Cancel); }
    QAction* createAction() const { return command(EditCommand::Create); }
    QAction* exitAction() const { return command(EditCommand::Exit); }
    QMenuBar* menu() const { return m_menu; }
    QToolBar* toolBar() const { return m_toolBar; }

public Q_SLOTS:
    void reject() override; // Esc: Cancel while editing, Exit otherwise

protected:
    EditWindow(EditPresenter& presenter, const QString& objectName, QWidget* parent = nullptr);

    // Where the window's fields go, below the band.
    QVBoxLayout* body() const { return m_body; }
    // Shows the presenter's caption and command state; a window that shows
    // more overrides it and calls it.
    virtual void refresh();
    void closeEvent(QCloseEvent* event) override;

private:
    EditPresenter& m_presenter;
    QAction* m_commands[4] = {};
    QMenuBar* m_menu = nullptr;
    QToolBar* m_toolBar = nullptr;
    QVBoxLayout* m_body = nullptr;
};

// The small button beside a field that opens the field's reference book.
QToolButton* bookButton(const QString& hint, QWidget* parent);
// A field with its book button after it, in one row.
QHBoxLayout* withBookButton(QWidget* field, QToolButton* button);

} // namespace core
