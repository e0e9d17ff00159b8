// hold_database FILE: attaches to FILE with the embedded engine and keeps the
// attachment until standard input ends, so that a test meets a database file
// that another process has open. "held" on standard output says it is.

#include "db/Database.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: hold_database FILE\n", stderr);
        return 2;
    }
    db::Database database;
    try {
        database.connect(arguments.at(1), {QStringLiteral("SYSDBA"), QStringLiteral("1")});
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "hold_database: %s\n", e.what());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    database.disconnect();
    db::shutdownEngine(); // before the client library is unloaded, as pc does
    return 0;
}
