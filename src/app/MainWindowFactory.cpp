#include "MainWindowFactory.h"

#include "Services.h"
#include "Startup.h"

#include <QLabel>

namespace app {

std::unique_ptr<QMainWindow> createMainWindow(Services & /*services*/) {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(ApplicationTitle());
    auto *label = new QLabel(ApplicationTitle(), window.get());
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(font.pointSize() * 2);
    label->setFont(font);
    window->setCentralWidget(label);
    window->resize(800, 560);
    return window;
}

} // namespace app
