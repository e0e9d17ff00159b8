/*
 * A modal, always-on-top message window whose content is set through setters and whose button row
 * is rebuilt from button bit sets described in MessageKinds. setKind resets caption, icon and
 * buttons to the kind's defaults, which is why execute calls setCaption and setButtons after it. A
 * nonzero help context adds a help button that calls the help handler. Escape and close requests
 * are swallowed, so exec ends only through a row button, returning that button's result code. The
 * message area grows with its text up to three fifths of the screen under the cursor, then
 * scrolls.
 */
#include "MessageDialog.h"

#include "MessageKinds.h"
#include "Services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace app {

namespace {

// Used both as the widget's fixed width and as the document's text width in fitMessage, so the
// measured height matches the shown text.
constexpr int kTextWidth = 380;
constexpr int kIconSize = 32;
constexpr int kDetailsHeight = 140;

// Kinds other than the four named ones fall to the arrow; setKind calls this only for valid kinds.
QStyle::StandardPixmap kindIcon(int kind) {
    switch (kind) {
    case mkWarning: return QStyle::SP_MessageBoxWarning;
    case mkError: return QStyle::SP_MessageBoxCritical;
    case mkInformation: return QStyle::SP_MessageBoxInformation;
    case mkConfirmation: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_ArrowForward; // step-by-step
    }
}

// The screen under the mouse pointer, else the primary screen; may be null when there is no screen
// at all, which fitMessage and centre both handle.
QScreen* targetScreen() {
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the close, minimise and
// maximise buttons.
MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setModal(true);

    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);

    // A read-only text rather than a label: it wraps words longer than the
    // line (paths, server messages), never reads the text as HTML, and can
    // scroll when a message is taller than the screen.
    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFixedWidth(kTextWidth);
    // The text area is painted in the window's colour so it reads as part of the dialog, not as an
    // input field.
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    m_text->setPalette(pal);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_text);

    // Hidden until setDetails gets lines; autoDefault is off so Enter never toggles the details.
    m_detailsButton = new QPushButton(detailsShowCaption(), this);
    m_detailsButton->setAutoDefault(false);
    m_detailsButton->hide();
    connect(m_detailsButton, &QPushButton::clicked, this, &MessageDialog::toggleDetails);

    // m_row holds only the result and help buttons and is emptied and refilled by rebuildButtons;
    // the stretches on both sides centre it while the details button stays at the left.
    m_row = new QHBoxLayout;
    m_row->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_detailsButton);
    buttons->addStretch(1);
    buttons->addLayout(m_row);
    buttons->addStretch(1);

    m_details = new QPlainTextEdit(this);
    m_details->setReadOnly(true);
    m_details->setFixedHeight(kDetailsHeight);
    m_details->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the window follows its content
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_details);

    // Gives the still empty text its minimum height of kIconSize before any message is set.
    fitMessage();
}

// The kind is checked first because setKind turns an invalid kind into -1 with button set 0, which
// would leave a window with no button to leave it by; any exception while building or showing also
// yields mrNone.
int MessageDialog::execute(int kind, const QString& caption, const QString& message, int helpContext, int buttons,
                           const QStringList& details, const HelpHandler& help) {
    try {
        if (!isValidMessageKind(kind)) {
            qWarning("MessageDialog: invalid kind %d", kind);
            return mrNone;
        }
        MessageDialog dialog;
        dialog.setKind(kind);
        dialog.setHelpContext(helpContext);
        dialog.setMessage(message);
        dialog.setDetails(details);
        dialog.setCaption(caption);
        dialog.setButtons(buttons);
        dialog.setHelpHandler(help);
        // The size must be final before centre, which places the window by its frame geometry.
        dialog.adjustSize();
        dialog.centre();
        return dialog.exec();
    } catch (...) {
        return mrNone;
    }
}

// An invalid kind becomes -1: empty caption, no icon, button set 0. m_buttons is overwritten on
// every call, so calling this after setButtons discards the explicit set.
void MessageDialog::setKind(int kind) {
    m_kind = isValidMessageKind(kind) ? kind : -1;
    setWindowTitle(defaultMessageCaption(m_kind));
    m_icon->setPixmap(m_kind < 0 ? QPixmap()
                                 : style()->standardIcon(kindIcon(m_kind), nullptr, this).pixmap(kIconSize, kIconSize));
    m_buttons = defaultMessageButtons(m_kind);
    rebuildButtons();
}

// Rebuilding is skipped when the context is unchanged; any nonzero context adds the help button at
// the end of the row.
void MessageDialog::setHelpContext(int helpContext) {
    if (helpContext == m_helpContext) return;
    m_helpContext = helpContext;
    rebuildButtons();
}

void MessageDialog::setMessage(const QString& text) {
    m_text->setPlainText(text);
    fitMessage();
}

// Every call collapses the pane and resets the button caption; an empty list hides the details
// button.
void MessageDialog::setDetails(const QStringList& lines) {
    m_details->setPlainText(lines.join(u'\n'));
    m_details->hide();
    m_detailsButton->setText(detailsShowCaption());
    m_detailsButton->setVisible(!lines.isEmpty());
}

void MessageDialog::setCaption(const QString& caption) {
    if (!caption.isEmpty()) setWindowTitle(caption);
}

// For example mbYes | mbNo replaces the kind's default set with "Да" and "Нет"; 0 keeps the
// current set.
void MessageDialog::setButtons(int buttonSet) {
    if (buttonSet == 0) return;
    // A set of unknown bits would leave a window without a way out (it has no
    // close box), so the kind's buttons stay.
    if (messageButtons(buttonSet).isEmpty()) {
        qWarning("MessageDialog: button set %d has no buttons", buttonSet);
        return;
    }
    m_buttons = buttonSet;
    rebuildButtons();
}

// The help button carries no "result" property, which reads as 0, so it is skipped explicitly;
// otherwise button(0) could return it.
QPushButton* MessageDialog::button(int result) const {
    for (QPushButton* b : m_rowButtons)
        if (b != m_helpButton && b->property("result").toInt() == result) return b;
    return nullptr;
}

bool MessageDialog::detailsShown() const {
    return !m_details->isHidden();
}

QWidget* MessageDialog::messageView() const {
    return m_text;
}

// Deleting the old buttons also takes them out of m_row, so the layout is refilled from empty.
void MessageDialog::rebuildButtons() {
    qDeleteAll(m_rowButtons);
    m_rowButtons.clear();
    m_helpButton = nullptr;

    // Buttons appear in the table order of messageButtons, not in the order of the bits.
    for (const MessageButton& def : messageButtons(m_buttons)) {
        auto* b = new QPushButton(def.caption, this);
        b->setProperty("result", def.result);
        const int result = def.result;
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        m_rowButtons.append(b);
    }
    // Help is appended last, so it is always the rightmost button of the row.
    if (m_helpContext != 0) {
        m_helpButton = new QPushButton(helpButtonCaption(), this);
        connect(m_helpButton, &QPushButton::clicked, this, [this] {
            if (m_help) m_help(m_helpContext);
        });
        m_rowButtons.append(m_helpButton);
    }

    // Every button gets the widest size hint, at least 90 pixels: hints of 75 and 110 give all
    // buttons 110.
    int width = 90;
    for (QPushButton* b : std::as_const(m_rowButtons)) width = qMax(width, b->sizeHint().width());
    for (QPushButton* b : std::as_const(m_rowButtons)) {
        b->setFixedWidth(width);
        // With autoDefault off, moving the focus does not change which button Enter presses; only
        // the first one is made default below.
        b->setAutoDefault(false);
        m_row->addWidget(b);
    }
    // When help is the only button it gets neither default nor focus, so Enter never opens help on
    // its own.
    if (!m_rowButtons.isEmpty() && m_rowButtons.first() != m_helpButton) {
        m_rowButtons.first()->setDefault(true);
        m_rowButtons.first()->setFocus();
    }
}

// The layout's fixed size constraint resizes the window to take in or drop the details pane.
void MessageDialog::toggleDetails() {
    const bool show = m_details->isHidden();
    m_details->setVisible(show);
    m_detailsButton->setText(show ? detailsHideCaption() : detailsShowCaption());
}

void MessageDialog::fitMessage() {
    // Grow with the text, but never past the screen: the buttons below it are
    // the only way out of the window.
    QScreen* screen = targetScreen();
    // Three fifths of the available height, for example 1040 gives 624; 480 when there is no
    // screen.
    const int limit = screen ? screen->availableGeometry().height() * 3 / 5 : 480;
    QTextDocument* doc = m_text->document();
    doc->setTextWidth(kTextWidth);
    // The document height plus the frame on both sides and 2 pixels, clamped to the range
    // kIconSize to limit: a 20-pixel line becomes 32; the scroll bar appears only when the text
    // was cut down to limit.
    const int wanted = int(doc->size().height()) + 2 * m_text->frameWidth() + 2;
    const int height = qBound(kIconSize, wanted, limit);
    m_text->setVerticalScrollBarPolicy(wanted > limit ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_text->setFixedHeight(height);
}

// frameGeometry includes the title bar, so the whole window, not just its contents, lands in the
// middle; nothing moves without a screen.
void MessageDialog::centre() {
    QScreen* screen = targetScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// Other keys, Enter on the default button included, go on to QDialog.
void MessageDialog::keyPressEvent(QKeyEvent* event) {
    // The window is left by one of its buttons only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Ignoring every close request keeps close commands from ending the window; the buttons end it
// through done().
void MessageDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace app
