/*
 * Shows the native save dialog for a CSV export, parented on the active window and filtered to
 * *.csv files.
 */
#include "CsvExportWindow.h"

#include <QApplication>
#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

QString chooseCsvFile(const QString& suggested) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), u"Экспорт в CSV"_s, suggested,
                                        u"Файлы CSV (*.csv)"_s);
}

} // namespace reporting
