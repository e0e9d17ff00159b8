#include "CsvExportWindow.h"

#include <QApplication>
#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

QString chooseCsvFile() {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), u"Экспорт в CSV"_s, {}, u"Файлы CSV (*.csv)"_s);
}

} // namespace reporting
