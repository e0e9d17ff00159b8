#pragma once
// "Печать этикеток": a sheet of labels, each with an inventory number as text
// and as a QR code, the model and the organisation. The codes are drawn with
// libqrencode into PNG files in the folder "labels" beside the data file; the
// template labels.rtf shows them through its picture fields (#PNG=q1#, ...),
// which Report fills with the pictures themselves.
//
// The sheet is A4 without margins, cut into Columns x Rows labels, set in
// pc.INI:
//   [Labels]
//   Columns=3
//   Rows=8

#include "DataFile.h"
#include "ListPrinting.h"

#include "app/Printing.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace reporting {

struct LabelSheet {
    int columns = 3; // 1..8: the template has a table row for each
    int rows = 8;    // 1..20
    bool operator==(const LabelSheet&) const = default;

    // The sheet's sizes in twips, as the template lays the page out.
    static constexpr int pageWidth = 11906;  // A4
    static constexpr int pageHeight = 16838; // A4
    // Kept free at the foot of each page for the paragraph that ends the
    // document, so that a full last page does not push it onto a blank one.
    static constexpr int footRoom = 60;
    int rowHeight() const { return (pageHeight - footRoom) / rows; }
    int labelWidth() const { return pageWidth / columns; }
    // The QR code's printed side: within the label's height and the code's
    // part of its width (two fifths), at most 25 mm.
    int codeSide() const;
};

// Section [Labels] of the settings file; a missing or unusable value keeps
// its default.
LabelSheet readLabelSheet(const QString& iniPath = QStringLiteral("pc.INI"));

QString LabelTemplateName();  // "labels.rtf"
QString LabelPictureFolder(); // "labels", in the Report folder

// The QR code of text (UTF-8 declared by ECI 26, byte mode, error correction
// level M): one
// pixel a module, black on white, with the quiet zone of four modules.
// Null when the text is empty or too long for a code.
QImage qrCode(const QString& text);
// The same for print: eight pixels a module, its resolution set so that it
// prints sideTwips wide.
QImage qrPicture(const QString& text, int sideTwips);

// The labels' data lines: one line a table row of the sheet, at the level
// of the number of columns, with the row height (rowh) and per label i from
// 1: the caption "Инв. №" (c<i>), the number (n<i>), the model (m<i>), the
// organisation (f<i>) and the
// picture file's name relative to the data file (q<i>; pictures[k] for
// labels[k], empty for none).
void writeLabelLines(DataFile& file, const LabelSheet& sheet, const QString& organisation,
                     const QList<app::Label>& labels, const QStringList& pictures);

// The command: the pictures, the data file and Report with labels.rtf. True
// when the generator was started; what stops it is told.
bool printLabels(const ReportContext& context, const LabelSheet& sheet, const app::LabelRequest& request);

} // namespace reporting
