/*
 * Builds the about dialog: a sunken panel with the tool icon beside the subsystem's name, version,
 * organisation and maintainer contacts, then a rule and a grid with the operating-system and
 * memory lines, and a centred OK button below. The constructor fills the system lines once, and
 * event() fills them again on every show or activation, so the memory figure is read anew each
 * time. When there is a contact address it is a MailLabel, which opens a mailto link on a left
 * click.
 */
#include "AboutBox.h"

#include "AboutInfo.h"
#include "Installation.h"
#include "ToolIcons.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {

// The contact address: opens the mail program, blue while the mouse is over it.
class MailLabel final : public QLabel {
public:
    MailLabel(const QString& address, QWidget* parent) : QLabel(address, parent), m_address(address) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The blue comes from a style sheet set on entry; leaveEvent clears it, so the label goes back
    // to its default look.
    void enterEvent(QEnterEvent* event) override {
        setStyleSheet(u"color: blue"_s);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        setStyleSheet({});
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Mail opens only when the left button is released inside the label, so a press dragged
        // off the label and released elsewhere opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            QDesktopServices::openUrl(QUrl(u"mailto:"_s + m_address));
        QLabel::mouseReleaseEvent(event);
    }

private:
    QString m_address;
};

// The current point size is multiplied, so a scale of 1.3 gives a title 30% larger than the
// dialog's own font.
QLabel* boldLabel(const QString& text, QWidget* parent, qreal scale = 1.0) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"О подсистеме"_s);
    setObjectName(u"AboutBox"_s);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);

    auto* icon = new QLabel(panel);
    icon->setPixmap(toolIcon(Command::PcList).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new QLabel(u"Подсистема"_s, panel));
    texts->addWidget(boldLabel(subsystemName(), panel, 1.3));
    texts->addWidget(new QLabel(versionLine(), panel));
    // The organisation line is left out entirely when the name is empty.
    if (const QString organisation = organisationName(); !organisation.isEmpty())
        texts->addWidget(new QLabel(organisation, panel));
    texts->addSpacing(8);
    for (const QString& line : maintainerContacts()) texts->addWidget(new QLabel(line, panel));
    // Without an address m_email stays null, and emailLabel() then returns null.
    if (const QString address = maintainerEmail(); !address.isEmpty()) {
        m_email = new MailLabel(address, panel);
        texts->addWidget(m_email);
    }

    auto* head = new QHBoxLayout;
    head->setSpacing(16);
    head->addWidget(icon);
    head->addLayout(texts, 1);

    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_os = new QLabel(panel);
    m_memory = new QLabel(panel);
    auto* system = new QGridLayout;
    // The operating-system label spans both columns because its caption is part of its text, while
    // the memory line has its caption in a column of its own.
    system->addWidget(m_os, 0, 0, 1, 2);
    system->addWidget(new QLabel(memoryCaption(), panel), 1, 0);
    system->addWidget(m_memory, 1, 1);
    system->setColumnStretch(1, 1);
    system->setHorizontalSpacing(12);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->addLayout(head);
    panelLayout->addWidget(line);
    panelLayout->addLayout(system);

    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized; a longer system text refilled
    // later resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillSystemLines();
}

bool AboutBox::event(QEvent* event) {
    // Show covers the first display and WindowActivate covers a return to a dialog that is already
    // open; both refill before the base class handles the event.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) fillSystemLines();
    return QDialog::event(event);
}

void AboutBox::fillSystemLines() {
    m_os->setText(operatingSystemCaption() + operatingSystemName());
    const std::optional<qint64> memory = physicalMemoryKb();
    // When /proc/meminfo cannot be read or has no usable MemTotal line, the memory line is left
    // blank.
    m_memory->setText(memory ? memorySizeText(*memory) : QString());
}

} // namespace mainwindow
