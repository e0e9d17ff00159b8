#include "PcDataEditWindow.h"

#include "app/ToolBarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

QToolButton* bookButton(QWidget* parent, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setIcon(app::toolBarIcon(app::ToolBarIcon::ChooseFromBook));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

PcDataEditWindow::PcDataEditWindow(PcDataEdit& edit, QWidget* parent) : QDialog(parent), m_edit(edit) {
    setObjectName(u"TfmEdSpDataPC"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto action = [this](const QString& text, app::ToolBarIcon icon, const QKeySequence& key,
                         void (PcDataEdit::*run)()) {
        auto* a = new QAction(app::toolBarIcon(icon), text, this);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, run] { (m_edit.*run)(); });
        QWidget::addAction(a);
        return a;
    };
    m_save = action(u"Сохранить"_s, app::ToolBarIcon::Save, QKeySequence(u"Ctrl+S"_s), &PcDataEdit::save);
    m_cancel = action(u"Отменить"_s, app::ToolBarIcon::Cancel, {}, &PcDataEdit::cancel);
    m_exit = action(u"Выход"_s, app::ToolBarIcon::Exit, {}, &PcDataEdit::exit);

    auto* menu = new QMenuBar(this);
    QMenu* editMenu = menu->addMenu(u"&Правка"_s);
    editMenu->addAction(m_save);
    editMenu->addAction(m_cancel);
    app::addMenuBarCommand(menu, m_exit);
    layout->setMenuBar(menu);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    tools->addActions({m_save, m_cancel, m_exit});
    layout->addWidget(tools);

    m_department = new QLineEdit(this);
    m_section = new QLineEdit(this);
    for (QLineEdit* e : {m_department, m_section}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    m_sectionButton = bookButton(this, u"Справочник участков"_s);
    m_building = new QComboBox(this);
    m_buildingButton = bookButton(this, u"Справочник зданий и корпусов"_s);
    m_room = new QLineEdit(this);
    m_room->setMaxLength(30);
    m_note = new QLineEdit(this);
    m_note->setMaxLength(255);

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    form->addWidget(new QLabel(u"Наименование цеха.............."_s, this), 0, 0);
    form->addWidget(m_department, 0, 1);
    form->addWidget(new QLabel(u"Наименование участка..........."_s, this), 1, 0);
    form->addWidget(m_section, 1, 1);
    form->addWidget(m_sectionButton, 1, 2);
    form->addWidget(new QLabel(u"Корпус....................................."_s, this), 2, 0);
    form->addWidget(m_building, 2, 1);
    form->addWidget(m_buildingButton, 2, 2);
    form->addWidget(new QLabel(u"Номер помещения................."_s, this), 3, 0);
    form->addWidget(m_room, 3, 1);
    form->addWidget(new QLabel(u"Примечание...."_s, this), 4, 0);
    form->addWidget(m_note, 4, 1, 1, 2);
    layout->addLayout(form);
    layout->addStretch();
    setMinimumWidth(480);

    connect(m_sectionButton, &QToolButton::clicked, &edit, &PcDataEdit::chooseSection);
    connect(m_buildingButton, &QToolButton::clicked, &edit, &PcDataEdit::chooseBuilding);
    connect(m_building, &QComboBox::activated, this,
            [this](int index) { m_edit.setBuilding(m_building->itemData(index).toInt()); });
    connect(m_room, &QLineEdit::textEdited, &edit, &PcDataEdit::setRoom);
    connect(m_note, &QLineEdit::textEdited, &edit, &PcDataEdit::setNote);
    connect(&edit, &PcDataEdit::changed, this, &PcDataEditWindow::refresh);
    connect(&edit, &PcDataEdit::focusRequested, this, &PcDataEditWindow::focus);
    connect(&edit, &PcDataEdit::finished, this, &QDialog::accept);
    refresh();
    m_room->setFocus();
}

PcDataEditWindow::~PcDataEditWindow() = default;

void PcDataEditWindow::refresh() {
    setWindowTitle(m_edit.caption());
    m_department->setText(m_edit.department());
    m_section->setText(m_edit.section());
    {
        const QSignalBlocker block(m_building);
        m_building->clear();
        for (const PcDataEdit::Building& b : m_edit.buildings()) m_building->addItem(b.name, b.key);
        m_building->setCurrentIndex(m_building->findData(m_edit.building()));
    }
    if (m_room->text() != m_edit.room()) m_room->setText(m_edit.room());
    if (m_note->text() != m_edit.note()) m_note->setText(m_edit.note());
    m_save->setEnabled(m_edit.canSave());
    m_cancel->setEnabled(m_edit.canCancel());
    m_exit->setEnabled(m_edit.canExit());
}

void PcDataEditWindow::focus(PcDataEdit::Field field) {
    switch (field) {
    case PcDataEdit::Field::Department:
    case PcDataEdit::Field::Section:
    case PcDataEdit::Field::Room: m_room->setFocus(); break;
    case PcDataEdit::Field::Building: m_building->setFocus(); break;
    case PcDataEdit::Field::Note: m_note->setFocus(); break;
    }
}

// The department and the section are not typed: the focus goes on to the room.
bool PcDataEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_department || watched == m_section)) {
        m_room->setFocus();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void PcDataEditWindow::reject() {
    m_edit.escape();
    if (m_edit.isFinished()) QDialog::accept();
}

// The close box and the like leave through Exit, with its question.
void PcDataEditWindow::closeEvent(QCloseEvent* event) {
    if (m_edit.isFinished() || m_edit.requestClose())
        event->accept();
    else
        event->ignore();
}

} // namespace pcreg
