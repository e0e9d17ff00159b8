/*
 * Shows the built-in manual in a modal dialog: a text browser opened on the contents page, under a
 * tool bar whose back and forward buttons follow the browser's history and whose home button
 * returns to the contents. The window title follows the page being shown.
 */
#include "HelpWindow.h"

#include <QAction>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The manual's resources live in a static library; nothing else would pull
// their registration into the program.
static void initManualResources() {
    Q_INIT_RESOURCE(manual);
}

namespace mainwindow {

// The same address serves as the first page and as the target of the home button.
QUrl manualContents() {
    return QUrl(u"qrc:/manual/index.html"_s);
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    initManualResources();
    setWindowTitle(u"Инструкция"_s);
    setObjectName(u"HelpWindow"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(760, 560);

    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    m_browser->setFrameShape(QFrame::NoFrame);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), u"Назад"_s);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), u"Вперёд"_s);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), u"Содержание"_s);
    // Both start disabled; the browser's backwardAvailable and forwardAvailable signals switch
    // them on and off as its history changes.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { m_browser->setSource(manualContents()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Runs on every page change: a page titled "Установка" gives "Инструкция — Установка", and a
    // page without a title gives the bare "Инструкция".
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? u"Инструкция"_s : u"Инструкция — "_s + title);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);

    // Loaded after the sourceChanged connection is made, so the first page already sets the window
    // title.
    m_browser->setSource(manualContents());
}

void HelpWindow::showContents(QWidget* parent) {
    // The window lives on the stack and is destroyed when exec returns, so each call starts again
    // at the contents.
    HelpWindow window(parent);
    window.exec();
}

} // namespace mainwindow
