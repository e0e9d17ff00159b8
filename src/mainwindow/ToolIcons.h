#pragma once
// The tool bar's pictures, drawn here so that they look alike on every
// desktop and need no image files.

#include "MainMenu.h"

#include <QIcon>

namespace mainwindow {

QIcon toolIcon(Command command);

} // namespace mainwindow
