// The module and housing lists offscreen: they open with their columns and
// commands, keys and buttons reach the commands, full housings are drawn in
// their own colours, and screenshots are saved.

#include "NetworkFixture.h"

#include "network/DeviceListWindow.h"
#include "network/HousingListWindow.h"
#include "support/Screenshot.h"
#include "support/Modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace network_test;
using network::DeviceList;
using network::DeviceListWindow;
using network::HousingList;
using network::HousingListWindow;

namespace {

void click(QToolBar* bar, QAction* action) {
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList titles(QTableView* grid) {
    QStringList all;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        all << grid->model()->headerData(c, Qt::Horizontal).toString();
    return all;
}

// Runs the action on the next modal window once it is up; a window the
// action leaves open is closed, so no test hangs.
void whenModal(std::function<void(QWidget*)> action) {
    ::testing::whenModal(std::move(action), ::testing::ModalWait::Active);
}

// Two housings of a kind, the first full, and modules in and out of them.
struct Rack {
    Rack(Fixture& f, int kind) {
        const int book = housingsOf(kind);
        full = f.addHousing(book, "Стойка 1", 2);
        free = f.addHousing(book, "Стойка 2", 8);
        const bool hubs = kind == kHubs;
        f.addModule(kind, "101", hubs ? "DES-1016D" : "DMC-300SC", full);
        f.addModule(kind, "102", hubs ? "DES-1024D" : "DMC-300SC", full);
        inFree = f.addModule(kind, "103", hubs ? "DES-1008D" : "TP-Link MC100", free);
        f.addModule(kind, "104", hubs ? "SF1008" : "MC110CS");
        f.db.exec(
            QString("update %1 set PRIMECH = 'Серверная, шкаф 1' where ID = %2").arg(f.book(book).table).arg(full));
    }
    int full = 0, free = 0, inFree = 0;
};

// The colour a grid paints behind the first cell of a row, away from its text.
QColor rowColour(QTableView* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    return grid->viewport()->grab().toImage().pixelColor(cell.right() - 2, cell.center().y());
}

// Styles shade a selection a little.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 12;
}

} // namespace

class NetworkViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void moduleList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("shot");
        QTest::newRow("hubs") << kHubs << "TfmSpSwitch"
                              << "net-switches.png";
        QTest::newRow("media converters") << kConverters << "TfmSpNMConvertor"
                                          << "net-convertors.png";
    }
    void moduleList() {
        QFETCH(int, kind);
        QFETCH(QString, windowName);
        QFETCH(QString, shot);
        Fixture f;
        const Rack rack(f, kind);
        DeviceList list(f.services, f.kind(kind));
        DeviceListWindow window(list);
        window.prepare(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.objectName(), windowName);
        QCOMPARE(window.windowTitle(), f.kind(kind).caption);
        QCOMPARE(titles(window.grid()),
                 QStringList({"Номер ", "Модель", "Кол. портов", "Скорость", "Номер корпуса", "Состояние", "Видели"}));
        QCOMPARE(window.grid()->model()->rowCount(), 4);
        QCOMPARE(window.sortBox()->currentText(), QString("по наименованию модели"));
        QCOMPARE(window.disbandAction()->toolTip(), QString("Расформировать"));
        QVERIFY(!window.historyAction()->isEnabled());
        QTRY_COMPARE(window.statusPanel()->text(), QString("Запись 1 из 4"));
        QVERIFY(testing::saveScreenshot(window, shot));

        // Enter chooses nothing here; F1 does nothing; F2 counts the list.
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QTest::keyClick(window.grid(), Qt::Key_F1);
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QVERIFY(window.isVisible());
        QCOMPARE(f.windows.histories.size(), 0);
        QCOMPARE(f.windows.statistics, QList<int>{kind});

        // "Расформ." by its button on the module of the second housing.
        list.setCurrentRow(rowWhere(list, "ID", rack.inFree));
        f.dialogs.answer(app::mrYes);
        click(window.tools(), window.disbandAction());
        QCOMPARE(f.dialogs.messages,
                 QList<Message>({Message(3, "Внимание!", "Вы действительно хотите расформировать?")}));
        QCOMPARE(f.boxOf(kind, rack.inFree), QVariant(0));
        const int row = list.currentRow();
        QCOMPARE(window.grid()->currentIndex().row(), row);
        QCOMPARE(window.grid()->model()->index(row, 4).data().toString(), QString());

        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void housingList() {
        Fixture f;
        const Rack rack(f, kHubs);
        HousingList list(f.services, f.book(20));
        HousingListWindow window(list);
        window.open(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.objectName(), QString("TfmSpSwitchBox"));
        QCOMPARE(window.windowTitle(), QString("Корпус модулей концентратора"));
        QCOMPARE(titles(window.grid()), QStringList({"Номер", "Кол. модулей", "Установлено", "Примечание"}));
        QVERIFY(!window.sortBox()->isVisible());
        bool searchCaption = false;
        for (QLabel* label : window.findChildren<QLabel*>()) searchCaption |= label->text() == "  Поиск по номеру";
        QVERIFY(searchCaption);
        QVERIFY(window.selectCommand()->isVisible());

        const int fullRow = rowWhere(list, "ID", rack.full), freeRow = rowWhere(list, "ID", rack.free);
        QCOMPARE(window.grid()->model()->index(fullRow, 2).data().toString(), QString("2"));
        QCOMPARE(window.grid()->model()->index(freeRow, 2).data().toString(), QString("1"));
        // The full housing in tooltip colours; chosen, navy.
        list.setCurrentRow(freeRow);
        window.grid()->setCurrentIndex(window.grid()->model()->index(freeRow, 0));
        QCOMPARE(rowColour(window.grid(), fullRow), window.palette().color(QPalette::ToolTipBase));
        QVERIFY(rowColour(window.grid(), freeRow) != window.palette().color(QPalette::ToolTipBase));
        window.grid()->setCurrentIndex(window.grid()->model()->index(fullRow, 0));
        QCOMPARE(list.currentRow(), fullRow);
        QVERIFY(near(rowColour(window.grid(), fullRow), QColor(0, 0, 128)));
        window.grid()->setCurrentIndex(window.grid()->model()->index(freeRow, 0));
        QVERIFY(testing::saveScreenshot(window, "net-housings.png"));

        // Enter on the full housing is refused; on the other it chooses.
        window.grid()->setCurrentIndex(window.grid()->model()->index(fullRow, 0));
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QCOMPARE(f.dialogs.messages, QList<Message>{kFull});
        QVERIFY(window.isVisible());
        window.grid()->setCurrentIndex(window.grid()->model()->index(freeRow, 0));
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QVERIFY(!window.isVisible());
        QCOMPARE(list.chosenKey(), rack.free);
    }

    void entryPoints() {
        Fixture f;
        const Rack rack(f, kConverters);
        for (int kind : {0, 1, 26, 29}) QCOMPARE(network::runDeviceList(f.services, 1, false, kind), app::TSelect{});
        for (int book : {0, 1, 19, 22}) QCOMPARE(network::runHousingList(f.services, 1, true, book), 0);

        // Opened for choosing, a module list still chooses nothing.
        whenModal([](QWidget* modal) {
            QVERIFY(qobject_cast<DeviceListWindow*>(modal));
            QCOMPARE(modal->objectName(), QString("TfmSpNMConvertor"));
            QTest::keyClick(modal, Qt::Key_Return);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(network::runDeviceList(f.services, 0, true, kConverters), app::TSelect{});

        whenModal([&](QWidget* modal) {
            auto* window = qobject_cast<HousingListWindow*>(modal);
            QVERIFY(window);
            QCOMPARE(window->objectName(), QString("TfmSpNMConvertorBox"));
            const int row = rowWhere(window->presenter(), "ID", rack.free);
            const QPoint at = window->grid()->visualRect(window->grid()->model()->index(row, 0)).center();
            // A double click is a click followed by the double-click event.
            QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(network::runHousingList(f.services, 1, true, 21), rack.free);

        // In browse mode the housing list shows no "Выбрать  " and returns 0.
        whenModal([](QWidget* modal) {
            auto* window = qobject_cast<HousingListWindow*>(modal);
            QVERIFY(window && !window->selectCommand()->isVisible());
            QTest::keyClick(window->grid(), Qt::Key_Return);
            QVERIFY(window->isVisible());
            QTest::keyClick(window->grid(), Qt::Key_Escape);
        });
        QCOMPARE(network::runHousingList(f.services, 1, false, 21), 0);
    }

    // The overview opens a module list on its free modules (in no housing);
    // the caption says so while it is open.
    void filteredEntryPoint() {
        Fixture f;
        const Rack rack(f, kHubs);
        QStringList seen;
        whenModal([&](QWidget* modal) {
            auto* window = qobject_cast<DeviceListWindow*>(modal);
            QVERIFY(window);
            seen << window->windowTitle() << QString::number(window->grid()->model()->rowCount());
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        network::runFilteredDeviceList(f.services, kHubs, catalogue::ComponentList::filterFree);
        QCOMPARE(seen, (QStringList{f.kind(kHubs).caption + " — свободные", "1"}));
        network::runFilteredDeviceList(f.services, 26, catalogue::ComponentList::filterFree); // not a module
    }
};

QTEST_MAIN(NetworkViewsTest)
#include "tst_network_views.moc"
