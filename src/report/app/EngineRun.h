#pragma once
// Binds the merge engine to the window logic.

#include "Services.h"

#include <QByteArray>

namespace reportapp {

// Runs the real engine. A "FONT=" marker's file goes to `registerFont`.
EngineRun engineRun(std::function<void(const QString& fontFile)> registerFont);

// The engine's texts are Windows-1251; one that is valid UTF-8 is taken as such.
QString engineText(const QByteArray& bytes);

} // namespace reportapp
