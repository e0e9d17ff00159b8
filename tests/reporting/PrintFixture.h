#pragma once
// Printing tests: a fresh database, recorded messages and program starts,
// a fixed session, and a current folder of their own whose Report folder
// holds what a test puts there (a program, templates, the data file).

#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "db/Cp1251.h"
#include "platform/RecordingLauncher.h"
#include "reporting/ListPrinting.h"
#include "reporting/ReportPrinting.h"
#include "reporting/ReportSettings.h"
#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace printing::testing {

using app::testing::Message;

// Windows-1251 bytes of lines as a data file holds them: each ended by CR LF.
inline QByteArray dataBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += db::toCp1251(line) + "\r\n";
    return bytes;
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// The process's current folder while it lives: a temporary folder with a
// blank in its name, and its Report folder.
struct PrintFolder {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/print test-XXXXXX")};
    QString previous = QDir::currentPath();

    PrintFolder() {
        QDir().mkpath(report());
        QDir::setCurrent(dir.path());
    }
    ~PrintFolder() { QDir::setCurrent(previous); }
    PrintFolder(const PrintFolder&) = delete;
    PrintFolder& operator=(const PrintFolder&) = delete;

    QString path() const { return QDir::currentPath(); }
    QString report() const { return dir.path() + QStringLiteral("/Report/"); }
    QString dataFile() const { return report() + QStringLiteral("temp.txt"); }
    QByteArray data() const { return readFile(dataFile()); }

    // A program that does nothing, under the given name.
    void addProgram(const QString& name = QStringLiteral("Report")) const {
        const QString path = report() + name;
        writeFile(path, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    void addTemplate(const QString& name) const { writeFile(report() + name, "{\\rtf1 }"); }
};

class FixedClock final : public app::Clock {
public:
    QDateTime at{QDate(2004, 3, 5), QTime(10, 11, 12)};
    QDateTime now() const override { return at; }
};

inline reporting::ReportSettings testSettings() {
    return {QStringLiteral("ЗАО Торвес"),    QStringLiteral("ОИТ"),        QStringLiteral("Сергеев А.В."),
            QStringLiteral("тел: 22-45-17"), QStringLiteral("Report.exe"), QStringLiteral("PrnInfo.rtf")};
}

// Services as the program has them, with its print port, whose report
// settings are testSettings(), and a Russian workstation (decimal comma,
// dd.MM.yyyy).
struct PrintFixture {
    ::testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session{QStringLiteral("tester"), 2, QStringLiteral("5 Марта 2004г.")};
    FixedClock clock;
    platform::RecordingLauncher launcher;
    app::Services services;
    reporting::ReportPrinting printing{services};
    PrintFolder folder;
    QLocale locale;

    PrintFixture() {
        services.database = &db.database;
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;
        services.launcher = &launcher;
        services.printing = &printing;
        printing.reportSettings() = testSettings();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    ~PrintFixture() { QLocale::setDefault(locale); }
    PrintFixture(const PrintFixture&) = delete;
    PrintFixture& operator=(const PrintFixture&) = delete;

    reporting::ReportContext context() const { return printing.context(); }
    void exec(const QString& sql) { db.exec(sql); }
    void exec(const QStringList& statements) {
        for (const QString& sql : statements) db.exec(sql);
    }
    // The one start of the generator, as the launcher was asked for it.
    platform::RecordingLauncher::Call start(const QString& templateName) const {
        return {QStringLiteral("start"),
                folder.report() + QStringLiteral("Report.exe"),
                {folder.dataFile(), folder.report() + templateName, QStringLiteral("PrnInfo.rtf")}};
    }
};

// The common header of a list's data file, with the empty line after it.
inline QStringList listHeader(const QString& docName, const QString& notes, const QString& title, const QString& tema) {
    return {QStringLiteral("|0:DocName:") + docName,
            QStringLiteral("|0:DocTheme:Учёт персональных компьютеров предприятия"),
            QStringLiteral("|0:DocAuthor:tester"),
            QStringLiteral("|0:DocNotes:") + notes,
            QStringLiteral("|0:firmname:ЗАО Торвес"),
            QStringLiteral("|0:otdel:ОИТ"),
            QStringLiteral("|0:boss:Сергеев А.В."),
            QStringLiteral("|0:tel:тел: 22-45-17"),
            QStringLiteral("|0:zagolovok:") + title,
            QStringLiteral("|0:nawdata:5 Марта 2004г."),
            QStringLiteral("|0:tema:") + tema,
            QString()};
}

} // namespace printing::testing
