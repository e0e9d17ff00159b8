/*
 * Produces the label sheet. It reads the grid from the settings file and draws a QR code for each
 * inventory number with libqrencode. Each code is saved as a PNG sized to its label, and the data
 * lines put several labels on one table row. printLabels runs these steps in order: it empties the
 * picture folder, writes one numbered picture per label, then streams the data file and starts the
 * generator. Picture names follow label positions, so the pictures and the data lines are built
 * from the same label list.
 */
#include "Labels.h"

#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/Services.h"

#include <QDir>
#include <QFileInfo>

#include <qrencode.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// Each module becomes an 8×8 block of pixels in the printed picture.
constexpr int modulePixels = 8;
constexpr int quietModules = 4;
constexpr int largestCode = 1417; // 25 mm in twips
constexpr int cellPadding = 100;  // twips on each side of the code

// Parses the [Labels] key as an integer. A blank, non-numeric or out-of-range value returns the
// fallback, so Columns=0 or Columns=abc keeps 3.
int settingIn(const app::IniFile& ini, QStringView key, int low, int high, int fallback) {
    bool ok = false;
    const int value = ini.readString(u"Labels", key).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

// The name is relative to the report folder, numbered from 1 and padded to four digits: index 0
// gives labels/0001.png.
QString pictureName(qsizetype index) {
    return LabelPictureFolder() + u'/' + u"%1.png"_s.arg(index + 1, 4, 10, QChar(u'0'));
}

} // namespace

// With the defaults 3×8, rowHeight is (16838-60)/8 = 2097, so byHeight is 1897. labelWidth is
// 11906/3 = 3968, so byWidth is 7936/5-200 = 1387. The minimum is 1387, which is within the 1417
// cap.
int LabelSheet::codeSide() const {
    const int byHeight = rowHeight() - 2 * cellPadding;
    const int byWidth = labelWidth() * 2 / 5 - 2 * cellPadding;
    return std::clamp(std::min(byHeight, byWidth), 1, largestCode);
}

LabelSheet readLabelSheet(const QString& iniPath) {
    const app::IniFile ini(iniPath);
    LabelSheet sheet;
    sheet.columns = settingIn(ini, u"Columns", 1, 8, sheet.columns);
    sheet.rows = settingIn(ini, u"Rows", 1, 20, sheet.rows);
    return sheet;
}

QString LabelTemplateName() {
    return u"labels.rtf"_s;
}

QString LabelPictureFolder() {
    return u"labels"_s;
}

QImage qrCode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty()) return {};
    // The code says that its bytes are UTF-8 (ECI 26): without that a reader
    // guesses, and takes Cyrillic for Shift JIS as often as not.
    const std::unique_ptr<QRinput, decltype(&QRinput_free)> input(QRinput_new2(0, QR_ECLEVEL_M), &QRinput_free);
    // Any failure while building the input yields a null image rather than a partial code.
    if (!input || QRinput_appendECIheader(input.get(), 26) != 0 ||
        QRinput_append(input.get(), QR_MODE_8, int(bytes.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData())) != 0)
        return {};
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeInput(input.get()), &QRcode_free);
    // Encoding fails when the data fits no code version at level M; the caller then gets a null
    // image.
    if (!code) return {};
    // The image side adds four modules of quiet zone on each side: a 21-module code becomes 29
    // pixels. fill(255) leaves that border and every light module white.
    const int side = code->width + 2 * quietModules;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        // Rows and columns are shifted by the quiet zone, so the code sits inside the white
        // border.
        uchar* line = image.scanLine(y + quietModules) + quietModules;
        // The lowest bit of each module's byte says black.
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) line[x] = 0;
    }
    return image;
}

QImage qrPicture(const QString& text, int sideTwips) {
    const QImage modules = qrCode(text);
    if (modules.isNull()) return {};
    // FastTransformation copies each module to an exact 8×8 block without smoothing, so the module
    // edges stay sharp.
    QImage image = modules.scaled(modules.width() * modulePixels, modules.height() * modulePixels,
                                  Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Dots per metre that make the picture sideTwips wide on paper.
    const double metres = sideTwips / 1440.0 * 0.0254;
    // For example, a 29-module code is 232 pixels wide. At 1387 twips the width is
    // 1387/1440*0.0254 ≈ 0.02447 m, which gives about 9480 dots per metre.
    const int dotsPerMeter = qRound(image.width() / metres);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void writeLabelLines(DataFile& file, const LabelSheet& sheet, const QString& organisation,
                     const QList<app::Label>& labels, const QStringList& pictures) {
    const QString height = QString::number(sheet.rowHeight());
    // Labels are taken one table row at a time. With 3 columns and 7 labels, the lines hold labels
    // 0–2, 3–5 and 6 alone; the last line just has fewer fields.
    for (qsizetype first = 0; first < labels.size(); first += sheet.columns) {
        // The line's level is the column count, so the section for that many columns in the
        // template receives it.
        file.beginLine(sheet.columns);
        file.field(u"rowh", height);
        for (qsizetype k = first; k < std::min(labels.size(), first + sheet.columns); ++k) {
            // Field suffixes restart at 1 in every row: labels[4] with 3 columns writes c2, n2,
            // m2, f2 and q2.
            const QString i = QString::number(k - first + 1);
            file.field(QString(u'c' + i), u"Инв. №");
            file.field(QString(u'n' + i), labels[k].number);
            file.field(QString(u'm' + i), labels[k].model);
            file.field(QString(u'f' + i), organisation);
            // value() gives an empty name when pictures is shorter than labels, which leaves the q
            // field blank.
            file.field(QString(u'q' + i), pictures.value(k));
        }
        file.endLine();
    }
}

bool printLabels(const ReportContext& context, const LabelSheet& sheet, const app::LabelRequest& request) {
    if (request.labels.isEmpty()) {
        context.dialogs->ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                           u"Нет данных для вывода на печать"_s);
        return false;
    }
    const QString folder = context.reportFolder();
    if (!context.hasProgram(context.settings->prnProgram)) {
        app::showError(*context.dialogs, programMissingText(folder, context.settings->prnProgram));
        return false;
    }

    // The codes of the last sheet go first: Report must find only this one's.
    QDir pictureFolder(folder + LabelPictureFolder());
    if (!pictureFolder.mkpath(u"."_s)) {
        app::showError(*context.dialogs, u"Не удалось создать каталог "_s + pictureFolder.path());
        return false;
    }
    // Old pictures are removed one by one, and the result of remove() is not checked.
    for (const QString& old : pictureFolder.entryList({u"*.png"_s}, QDir::Files)) pictureFolder.remove(old);
    QStringList pictures;
    pictures.reserve(request.labels.size());
    for (qsizetype k = 0; k < request.labels.size(); ++k) {
        const QImage code = qrPicture(request.labels[k].number, sheet.codeSide());
        // A number that yields no code keeps its slot with an empty name, so the indexes of
        // pictures still match the labels.
        if (code.isNull()) {
            pictures.append(QString());
            continue;
        }
        const QString name = pictureName(k);
        // A failed save ends the command. Pictures already written stay in the folder until the
        // next run clears them.
        if (!code.save(folder + name, "PNG")) {
            app::showError(*context.dialogs, u"Не удалось записать файл "_s + QDir::toNativeSeparators(folder + name));
            return false;
        }
        pictures.append(name);
    }

    DataFile file;
    QString error;
    // The data file is streamed through begin and commit. Any return before commit leaves the
    // previous data file as it was.
    if (!file.begin(folder + ReportDataFileName(), &error)) {
        app::showError(*context.dialogs, error);
        return false;
    }
    writeHeader(file, context,
                {u"Этикетки: "_s + request.caption, context.session->SessionDateText, u"Этикетки"_s, request.caption});
    file.emptyLine();
    writeLabelLines(file, sheet, context.settings->firmName, request.labels, pictures);
    if (!file.commit(&error)) {
        app::showError(*context.dialogs, error);
        return false;
    }
    return startReportGenerator(context, LabelTemplateName());
}

} // namespace reporting
