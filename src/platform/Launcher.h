#pragma once
// Starting programs and handing documents to the desktop. Presenters talk to
// the interface so tests can record what would have been started.

#include <QString>
#include <QStringList>

namespace platform {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts `program` without waiting and without a shell: every argument
    // reaches the program as it is, blanks and quotes included.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // The desktop's default action on the document (the program associated
    // with its type).
    virtual bool openDocument(const QString& path) = 0;
    // Prints the document without showing it.
    virtual bool printDocument(const QString& path) = 0;
    // Opens the document so that the user can change it.
    virtual bool editDocument(const QString& path) = 0;
};

// The launcher of the running system.
class SystemLauncher : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openDocument(const QString& path) override;
    bool printDocument(const QString& path) override;
    bool editDocument(const QString& path) override;
};

// The program that `program` names on this system. Settings written on Windows
// name programs "X.exe"; where no "X.exe" exists the name without ".exe" is
// tried, so such settings work here too. Names without a folder are looked up
// in PATH. Returns an empty string when nothing is found.
QString resolveProgram(const QString& program);

} // namespace platform
