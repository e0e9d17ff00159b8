/*
 * Lays out the PC data editor over a PcDataEdit presenter and keeps the two in step. The user's
 * edits and book-button clicks go to the presenter through signal connections. The presenter's
 * values come back into the widgets through refresh(). Its focus requests move the keyboard focus
 * through focus() and the purchase group. The department and section are shown read-only, and the
 * event filter passes any focus they get on to the room.
 */
#include "PcDataEditWindow.h"

#include "catalogue/FieldWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

PcDataEditWindow::PcDataEditWindow(PcDataEdit& edit, QWidget* parent)
    : core::EditWindow(edit, u"TfmEdSpDataPC"_s, parent), m_edit(edit) {
    m_department = new QLineEdit(this);
    m_section = new QLineEdit(this);
    // Both names are only shown. The filter installed here sends their focus on to the room.
    for (QLineEdit* e : {m_department, m_section}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    m_sectionButton = core::bookButton(u"Справочник участков"_s, this);
    m_building = new QComboBox(this);
    m_buildingButton = core::bookButton(u"Справочник зданий и корпусов"_s, this);
    m_room = new QLineEdit(this);
    m_room->setMaxLength(30);
    m_note = new QLineEdit(this);
    m_note->setMaxLength(255);

    auto* form = new QGridLayout;
    // Column 1 takes the spare width. Column 2 holds only the two book buttons.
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
    // The note has no button, so it spans columns 1 and 2.
    form->addWidget(m_note, 4, 1, 1, 2);
    body()->addLayout(form);
    // The PC's own purchase and warranty, below where it stands.
    m_purchase = new catalogue::PurchaseGroup(edit, this);
    body()->addWidget(m_purchase);
    setMinimumWidth(480);

    connect(m_sectionButton, &QToolButton::clicked, &edit, &PcDataEdit::chooseSection);
    connect(m_buildingButton, &QToolButton::clicked, &edit, &PcDataEdit::chooseBuilding);
    // activated fires only on a user's choice, not on refresh()'s setCurrentIndex. The item data
    // is the building key stored by refresh().
    connect(m_building, &QComboBox::activated, this,
            [this](int index) { m_edit.setBuilding(m_building->itemData(index).toInt()); });
    // textEdited, unlike textChanged, is not emitted by refresh()'s setText, so values written
    // back from the presenter are not sent to it again.
    connect(m_room, &QLineEdit::textEdited, &edit, &PcDataEdit::setRoom);
    connect(m_note, &QLineEdit::textEdited, &edit, &PcDataEdit::setNote);
    connect(&edit, &PcDataEdit::focusRequested, this, &PcDataEditWindow::focus);
    connect(&edit, &PcDataEdit::purchaseFocusRequested, this,
            [this](catalogue::PurchaseField field) { m_purchase->editor(field)->setFocus(); });
    refresh();
    m_room->setFocus();
}

PcDataEditWindow::~PcDataEditWindow() = default;

void PcDataEditWindow::refresh() {
    core::EditWindow::refresh();
    m_department->setText(m_edit.department());
    m_section->setText(m_edit.section());
    {
        // The box's signals stay blocked while it is cleared, refilled and reselected. If the
        // presenter's key is not in the list, findData gives -1 and nothing is selected.
        const QSignalBlocker block(m_building);
        m_building->clear();
        for (const PcDataEdit::Building& b : m_edit.buildings()) m_building->addItem(b.name, b.key);
        m_building->setCurrentIndex(m_building->findData(m_edit.building()));
    }
    // The text is replaced only when it differs, so a refresh while the user types keeps the
    // cursor where it is.
    if (m_room->text() != m_edit.room()) m_room->setText(m_edit.room());
    if (m_note->text() != m_edit.note()) m_note->setText(m_edit.note());
    if (m_purchase) m_purchase->refresh();
}

void PcDataEditWindow::focus(PcDataEdit::Field field) {
    switch (field) {
    case PcDataEdit::Field::Department:
    case PcDataEdit::Field::Section:
    // The department and section cannot take input, so a request for them lands on the room.
    case PcDataEdit::Field::Room: m_room->setFocus(); break;
    case PcDataEdit::Field::Building: m_building->setFocus(); break;
    case PcDataEdit::Field::Note: m_note->setFocus(); break;
    }
}

// The department and the section are not typed: the focus goes on to the room.
bool PcDataEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_department || watched == m_section)) {
        m_room->setFocus();
        // Returning false lets the read-only editor still receive the event, but the focus has
        // already moved on.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pcreg
