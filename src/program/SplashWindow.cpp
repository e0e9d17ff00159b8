/*
 * Draws a fixed-size, frameless, always-on-top start window and shows start progress in it. The
 * top kBannerHeight pixels are painted by paintEvent: a gradient, the title, the subtitle, the
 * version and a small computer picture. Below them, a layout holds the status label, the progress
 * bar and a cancel button. Startup code sets the text and progress and calls paintNow, because no
 * event loop runs while the program starts. waitFor runs a nested event loop until the connect
 * task finishes or cancelRequested fires. The cancel button, and Esc, work only during that wait.
 */
#include "SplashWindow.h"

#include "app/Startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 330;
// The layout's top margin and the status-area fill in paintEvent both start from this height, so
// the widgets sit under the painted banner.
constexpr int kBannerHeight = 250;

// A monitor with a system unit beside it, in the banner's colours.
void drawComputer(QPainter& p, const QRectF& box) {
    const QColor frame(235, 241, 250);
    const QColor screen(70, 130, 200);
    p.save();
    p.translate(box.topLeft());
    // The picture is drawn in a space 120 units wide. For the 160-pixel box used by paintEvent, s
    // is about 1.33, so the system unit's right edge at 116 lands near pixel 155 inside the box.
    const double s = box.width() / 120.0;
    p.scale(s, s);

    // System unit.
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(86, 14, 30, 78), 3, 3);
    p.setBrush(QColor(150, 170, 200));
    p.drawRect(QRectF(91, 24, 20, 4));
    p.drawRect(QRectF(91, 32, 20, 4));
    p.setBrush(QColor(90, 200, 120));
    p.drawEllipse(QPointF(101, 80), 2.2, 2.2);

    // Monitor.
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(0, 10, 80, 58), 4, 4);
    QLinearGradient glass(0, 14, 0, 62);
    glass.setColorAt(0, screen.lighter(140));
    glass.setColorAt(1, screen);
    p.setBrush(glass);
    p.drawRect(QRectF(5, 15, 70, 46));
    p.setBrush(frame);
    p.drawRect(QRectF(34, 68, 12, 12));
    p.drawRoundedRect(QRectF(22, 80, 36, 6), 2, 2);

    // A table on the screen: the inventory.
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.2));
    // Five white rows at y 22, 30, 38, 46 and 54, crossed by one column line at x 27.
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(11, 22 + i * 8), QPointF(69, 22 + i * 8));
    p.drawLine(QPointF(27, 20), QPointF(27, 56));
    // Undoes the translate, scale, pen and brush, so the rest of paintEvent draws in widget pixels
    // again.
    p.restore();
}

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(kWidth, kHeight);
    setWindowTitle(ApplicationTitle());

    m_status = new QLabel(SplashInitialText(), this);
    m_status->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(this);
    m_progress->setRange(1, 100);
    m_progress->setValue(1);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(14);
    m_cancel = new QPushButton(u"Отменить"_s, this);
    m_cancel->setAutoDefault(false);
    // Stays hidden until waitFor shows it; keyPressEvent checks the same visibility before Esc
    // cancels.
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &SplashWindow::cancelRequested);

    auto* layout = new QVBoxLayout(this);
    // The top margin is 262 pixels (250 plus 12), which keeps the status widgets clear of the
    // painted banner.
    layout->setContentsMargins(18, kBannerHeight + 12, 18, 16);
    layout->setSpacing(8);
    layout->addWidget(m_status);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_progress, 1);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    // Runs after setFixedSize, so frameGeometry already has the final size to centre.
    centre();
}

void SplashWindow::setStatusText(const QString& text) {
    m_status->setText(text);
}

QString SplashWindow::statusText() const {
    return m_status->text();
}

void SplashWindow::setProgress(int percent) {
    m_progress->setValue(percent);
}

int SplashWindow::progress() const {
    return m_progress->value();
}

void SplashWindow::paintNow() {
    if (isHidden()) return;
    repaint();
    // Delivers the repaint and any pending events, but not clicks or keys, so the user cannot act
    // on the window mid-start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashWindow::centre() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // Centres on the available geometry, which leaves out areas the desktop reserves.
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

bool SplashWindow::waitFor(ConnectTask& task) {
    // Exit code 0 means the task finished and 1 means the user cancelled; the caller tests exec's
    // result for 0.
    QEventLoop loop;
    // Queued: the task finishes on its own thread.
    connect(&task, &ConnectTask::finished, &loop, [&loop] { loop.exit(0); });
    connect(this, &SplashWindow::cancelRequested, &loop, [&loop] { loop.exit(1); });
    // The check comes after both connections. A finish before this line is seen here, and a later
    // one is queued to the loop.
    if (task.isFinished()) return true;
    m_cancel->show();
    activateWindow(); // Esc reaches only the active window
    m_cancel->setFocus();
    const bool finished = loop.exec() == 0;
    // Hidden again, so Esc stops emitting cancelRequested once the wait is over.
    m_cancel->hide();
    return finished;
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // Esc counts only while the cancel button is shown, that is, inside waitFor; otherwise the
    // base class handles the key.
    if (event->key() == Qt::Key_Escape && !m_cancel->isHidden()) {
        emit cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF banner(0, 0, width(), kBannerHeight);
    QLinearGradient sky(banner.topLeft(), banner.bottomRight());
    sky.setColorAt(0, QColor(24, 58, 110));
    sky.setColorAt(1, QColor(44, 104, 170));
    p.fillRect(banner, sky);

    // A soft arc behind the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    // The circle is centred at x 470 for the 560-pixel width, with radius 150. Its lower part,
    // below y 250, is painted over by the status-area fill further down.
    p.drawEllipse(QPointF(width() - 90, 110), 150, 150);

    // For width 560, the box spans x 360 to 520, to the right of the title text.
    drawComputer(p, QRectF(width() - 200, 60, 160, 130));

    p.setPen(Qt::white);
    QFont title = font();
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(32, 56, 330, 60), Qt::AlignLeft | Qt::AlignVCenter, ApplicationTitle());

    QFont sub = font();
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(215, 228, 245));
    p.drawText(QRectF(34, 122, 320, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               u"Учёт персональных компьютеров, комплектующих и сетевого оборудования"_s);

    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(QColor(180, 200, 230));
    p.drawText(QRectF(34, kBannerHeight - 34, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, u"Версия 1.0"_s);

    // Status area under the banner.
    p.fillRect(QRectF(0, kBannerHeight, width(), height() - kBannerHeight), palette().color(QPalette::Window));
    p.setPen(QColor(24, 58, 110));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offsets put the one-pixel border on pixel centres, so antialiasing keeps it
    // sharp.
    p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

} // namespace app
