/*
 * Shows a frameless top-level window with a turning picture and a text while the caller's thread
 * stays busy. Every public call changes the WaitStack first and then runs sync. sync matches the
 * label, the spinner and the visibility to the stack, centres a newly shown window and draws it at
 * once through paintNow.
 */
#include "WaitWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace app {

// A magnifying glass circling over a sheet: the search picture of the window.
class WaitSpinner final : public QWidget {
public:
    // Each 60 ms timeout advances m_step modulo 24 and schedules a repaint, so one full turn takes
    // 24 x 60 = 1440 ms.
    explicit WaitSpinner(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
        setFixedSize(56, 56);
        m_timer->setInterval(60);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % kSteps;
            update();
        });
    }
    void start() { m_timer->start(); }
    void stop() { m_timer->stop(); }
    bool running() const { return m_timer->isActive(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);

        // The sheet being searched.
        const QRectF sheet(12, 8, 30, 40);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(sheet);
        p.setPen(QPen(palette().color(QPalette::Mid), 1.5));
        for (int i = 0; i < 5; ++i) p.drawLine(QPointF(16, 15 + i * 7), QPointF(38, 15 + i * 7));

        // The lens centre moves on a circle of radius 9 about (27,26); at step 6 the angle is pi/2
        // and the centre is (27,35). The handle is drawn first so the translucent lens lies over
        // it.
        const double angle = 2.0 * std::numbers::pi * m_step / kSteps;
        const QPointF centre(27 + 9 * std::cos(angle), 26 + 9 * std::sin(angle));
        p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(7, 7), centre + QPointF(14, 14));
        p.setPen(QPen(QColor(40, 80, 150), 2.5));
        p.setBrush(QColor(170, 205, 245, 150));
        p.drawEllipse(centre, 9, 9);
    }

private:
    static constexpr int kSteps = 24;
    QTimer* m_timer;
    int m_step = 0;
};

// With no parent the window is top-level. m_anchor, a QPointer, becomes null when its widget is
// destroyed, and centre then falls back to the screen.
WaitWindow::WaitWindow(QWidget* anchor)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_anchor(anchor) {
    m_spinner = new WaitSpinner(this);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFixedWidth(300);
    m_label->setMinimumHeight(m_spinner->height());
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);

    auto* layout = new QHBoxLayout(this);
    // SetFixedSize keeps the window at its layout's size hint, so it grows and shrinks with the
    // text wrapped in the 300-wide label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 16, 22, 16);
    layout->setSpacing(16);
    layout->addWidget(m_spinner);
    layout->addWidget(m_label);
    setFocusPolicy(Qt::StrongFocus);
}

WaitWindow::~WaitWindow() = default;

bool WaitWindow::animating() const {
    return m_spinner->running();
}

void WaitWindow::beginWait(const QString& text) {
    m_stack.begin(text);
    sync();
}

void WaitWindow::setWaitText(const QString& text) {
    m_stack.setText(text);
    sync();
}

void WaitWindow::endWait() {
    m_stack.end();
    sync();
}

void WaitWindow::sync() {
    m_label->setText(m_stack.text());
    if (!m_stack.visible()) {
        m_spinner->stop();
        hide();
        return;
    }
    // Only a hidden window is sized, centred and activated; a text change on a shown window keeps
    // its position.
    if (isHidden()) {
        adjustSize();
        centre();
        show();
        raise();
        activateWindow(); // so that Esc reaches it
        m_spinner->start();
    }
    paintNow();
}

void WaitWindow::paintNow() {
    if (isHidden()) return;
    adjustSize();
    repaint();
    // Let a freshly shown window be mapped and drawn; user input waits, so
    // nothing else runs inside the caller's operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitWindow::centre() {
    QRect area;
    if (m_anchor && m_anchor->isVisible())
        area = m_anchor->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    else
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

// WaitStack::end never sets visible back to true, so after Esc the window stays hidden through
// later endWait calls until the next beginWait.
void WaitWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_stack.hide();
        m_spinner->stop();
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WaitWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Dark));
    // The adjustment keeps the 1-pixel frame inside the widget, because a rectangle drawn with a
    // 1-wide pen covers one extra pixel on the right and bottom.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace app
