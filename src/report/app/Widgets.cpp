/*
 * Builds the widgets for the report window, the progress window and the dialogs. VarnexWindow's
 * edits and check boxes call the Varnex setters, and its buttons call the Varnex commands.
 * Varnex's changed and focusRequested signals come back to refresh and focusField, so the state
 * always lives in Varnex and the window only mirrors it. TermWindow follows Term's shown,
 * lineChanged and hidden signals, and turns its own rejection into Term::cancel. WidgetDialogs
 * shows the boxes and the file dialog, parented to the main window only while that window is
 * visible. sheet draws the one picture used for the window icon, the intro panel and the about
 * box.
 */
#include "Widgets.h"

#include "CommandLine.h"
#include "Term.h"
#include "Texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportapp {

namespace {

// Drawn on a 32-unit grid and scaled, so size 16 scales by 0.5 and size 48 by 1.5. The page has a
// folded top-right corner, blue text lines and a red tick.
QPixmap sheet(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QPainterPath page;
    page.moveTo(6, 2);
    page.lineTo(20, 2);
    page.lineTo(27, 9);
    page.lineTo(27, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
    p.setPen(QPen(QColor(30, 70, 160), 1.6));
    // Four lines at y = 13, 17, 21 and 25; the last stops at x = 17, short of the others at 23.
    for (int y = 13; y <= 25; y += 4) p.drawLine(QPointF(10, y), QPointF(y == 25 ? 17 : 23, y));
    p.setPen(QPen(QColor(190, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(18, 21), QPointF(22, 29), QPointF(28, 17)}));
    return pixmap;
}

// A tooltip is set only for a non-empty hint, so the exit button has none.
QPushButton* button(const QString& caption, const QString& hint, const char* name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1StringView(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setMinimumWidth(100);
    return b;
}

} // namespace

QIcon varnexIcon() {
    QIcon icon;
    // Several sizes, so each place the icon appears can pick a pixmap close to its own size.
    for (const int size : {16, 24, 32, 48}) icon.addPixmap(sheet(size));
    return icon;
}

VarnexWindow::VarnexWindow(Varnex& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("FormVarnex"));
    setWindowTitle(texts::caption());
    setWindowIcon(varnexIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* intro = new QFrame;
    intro->setFrameShape(QFrame::StyledPanel);
    intro->setFrameShadow(QFrame::Sunken);
    auto* introLayout = new QHBoxLayout(intro);
    auto* picture = new QLabel;
    picture->setPixmap(sheet(32));
    picture->setAlignment(Qt::AlignTop);
    auto* introTexts = new QVBoxLayout;
    auto* description = new QLabel(texts::description());
    description->setWordWrap(true);
    auto* syntax = new QLabel(texts::syntax());
    syntax->setStyleSheet(QStringLiteral("color: #000080;"));
    introTexts->addWidget(description);
    introTexts->addWidget(syntax);
    introLayout->addWidget(picture);
    introLayout->addLayout(introTexts, 1);

    struct Row {
        QString label;
        const char* edit;
        const char* panel;
        void (Varnex::*choose)();
        void (Varnex::*set)(const QString&);
    };
    // The row order must match Varnex::Field, because m_fields is indexed by those values in
    // refresh and focusField.
    const Row rows[4] = {
        {texts::dataLabel(), "EditFiledat", "Panel1", &Varnex::chooseDataFile, &Varnex::setDataFile},
        {texts::templateLabel(), "EditFilepic", "Panel2", &Varnex::chooseTemplate, &Varnex::setTemplateFile},
        {texts::reportLabel(), "EditFilerep", "Panel3", &Varnex::chooseReportFile, &Varnex::setReportFile},
        {texts::wordLabel(), "EditPG", "Panel5", &Varnex::chooseWordProcessor, &Varnex::setWordProcessor},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(rows[i].label);
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1StringView(rows[i].edit));
        edit->setMinimumWidth(360);
        label->setBuddy(edit);
        auto* panel = new QToolButton;
        panel->setObjectName(QLatin1StringView(rows[i].panel));
        panel->setText(QStringLiteral("..."));
        panel->setToolTip(texts::chooseHint());
        panel->setFocusPolicy(Qt::NoFocus);
        // Matched to the edit's height so the button lines up with its field.
        panel->setFixedSize(26, edit->sizeHint().height());
        connect(panel, &QToolButton::clicked, &m_form, rows[i].choose);
        // textEdited fires only on the user's typing, not on refresh's setText, so redrawing never
        // calls the setters back.
        connect(edit, &QLineEdit::textEdited, &m_form, rows[i].set);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(panel, i, 2);
        m_fields[i] = edit;
    }
    m_onlyCreate = new QCheckBox(texts::onlyCreate());
    m_onlyCreate->setObjectName(QStringLiteral("CheckBoxNoWord"));
    m_onlyPrint = new QCheckBox(texts::onlyPrint());
    m_onlyPrint->setObjectName(QStringLiteral("CheckBoxPrint"));
    // refresh blocks these boxes' signals while setting them, so only a click reaches the setters.
    connect(m_onlyCreate, &QCheckBox::toggled, &m_form, &Varnex::setOnlyCreate);
    connect(m_onlyPrint, &QCheckBox::toggled, &m_form, &Varnex::setOnlyPrint);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_onlyCreate);
    checks->addSpacing(16);
    checks->addWidget(m_onlyPrint);
    checks->addStretch();
    grid->addLayout(checks, 4, 1);

    auto* fields = new QFrame;
    fields->setFrameShape(QFrame::StyledPanel);
    fields->setFrameShadow(QFrame::Raised);
    fields->setLayout(grid);

    auto* rep = button(texts::newReport(), texts::newReportHint(), "ButtonRep");
    // Enter in any field starts a new report.
    rep->setDefault(true);
    auto* pic = button(texts::editTemplate(), texts::editTemplateHint(), "ButtonPic");
    auto* dat = button(texts::editData(), texts::editDataHint(), "ButtonDat");
    auto* old = button(texts::oldReport(), texts::oldReportHint(), "ButtonOld");
    auto* cancel = button(texts::exit(), {}, "BitBtnCancel");
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // newReport's bool result is dropped here; failures have already been shown by the dialogs
    // service.
    connect(rep, &QPushButton::clicked, &m_form, &Varnex::newReport);
    connect(pic, &QPushButton::clicked, &m_form, &Varnex::editTemplate);
    connect(dat, &QPushButton::clicked, &m_form, &Varnex::editData);
    connect(old, &QPushButton::clicked, &m_form, &Varnex::openReport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {rep, pic, dat, old}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, &m_form, &Varnex::help);

    // Connected before the first refresh, so the fields start with the values start already set.
    connect(&m_form, &Varnex::changed, this, &VarnexWindow::refresh);
    connect(&m_form, &Varnex::focusRequested, this, &VarnexWindow::focusField);
    refresh();
    m_fields[Varnex::DataField]->setFocus();
}

QLineEdit* VarnexWindow::field(Varnex::Field field) const {
    return m_fields[field];
}

void VarnexWindow::refresh() {
    const QString values[4] = {m_form.dataFile(), m_form.templateFile(), m_form.reportFile(), m_form.wordProcessor()};
    for (int i = 0; i < 4; ++i) {
        // Only changed texts are set, so typing keeps its cursor.
        if (m_fields[i]->text() != values[i]) m_fields[i]->setText(values[i]);
    }
    // Without the blockers, setting the checked state would call setOnlyCreate or setOnlyPrint
    // again and emit changed while refresh is still running.
    const QSignalBlocker createBlocker(m_onlyCreate);
    const QSignalBlocker printBlocker(m_onlyPrint);
    m_onlyCreate->setChecked(m_form.onlyCreate());
    m_onlyPrint->setChecked(m_form.onlyPrint());
}

void VarnexWindow::focusField(Varnex::Field field) {
    // selectAll lets the user type over the field's whole name after an error or a choice.
    m_fields[field]->setFocus();
    m_fields[field]->selectAll();
}

TermWindow::TermWindow(Term& term, QWidget* parent) : QDialog(parent), m_term(term) {
    setObjectName(QStringLiteral("FormTerm"));
    setWindowTitle(texts::termCaption());
    setModal(false);
    m_line = new QLabel;
    m_line->setObjectName(QStringLiteral("LabelLine"));
    QFont bold = m_line->font();
    bold.setBold(true);
    m_line->setFont(bold);
    m_data = new QLabel;
    m_template = new QLabel;
    m_report = new QLabel;
    auto* files = new QGridLayout;
    const QString captions[3] = {texts::termData(), texts::termTemplate(), texts::termReport()};
    QLabel* values[3] = {m_data, m_template, m_report};
    for (int i = 0; i < 3; ++i) {
        files->addWidget(new QLabel(captions[i]), i, 0);
        values[i]->setMinimumWidth(260);
        files->addWidget(values[i], i, 1);
    }
    auto* cancel = new QPushButton(texts::termCancel());
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(cancel, &QPushButton::clicked, this, &TermWindow::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_line);
    layout->addLayout(files);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs while the engine still holds the thread: refresh and repaint draw at once, and only
    // non-input events are processed, so clicks wait until the run ends.
    connect(&m_term, &Term::shown, this, [this] {
        refresh();
        show();
        raise();
        repaint();
        // The run keeps the thread busy: let the window reach the screen now.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    connect(&m_term, &Term::lineChanged, this, [this] {
        m_line->setText(m_term.lineText());
        // Repainted at once; a queued update would not be drawn while the run keeps the thread
        // busy.
        m_line->repaint();
    });
    // The window hides only when Term says so; cancelling alone leaves it open.
    connect(&m_term, &Term::hidden, this, &QWidget::hide);
}

void TermWindow::reject() {
    // QDialog::reject is not called, so the window stays until Term emits hidden.
    m_term.cancel();
}

void TermWindow::refresh() {
    m_line->setText(m_term.lineText());
    m_data->setText(m_term.dataText());
    m_template->setText(m_term.templateText());
    m_report->setText(m_term.reportText());
}

QWidget* WidgetDialogs::parent() const {
    // While the owner is hidden or not yet set, boxes open without a parent, as in an unattended
    // run.
    return m_owner && m_owner->isVisible() ? m_owner : nullptr;
}

void WidgetDialogs::errorBox(const QString& text) {
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, texts::caption(), text, QMessageBox::Ok, parent());
    box.exec();
}

void WidgetDialogs::aboutBox() {
    QMessageBox box(QMessageBox::NoIcon, texts::aboutTitle(),
                    u"<b>" + texts::aboutTitle() + u"</b><br>" + texts::aboutLine(), QMessageBox::Ok, parent());
    box.setIconPixmap(sheet(48));
    box.exec();
}

QString WidgetDialogs::chooseFile(const FileChoice& choice) {
    QFileDialog dialog(parent(), texts::chooseTitle());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, so a new report or data file can be named.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(choice.filter));
    dialog.setDefaultSuffix(choice.defaultExtension);
    const QFileInfo initial(choice.initial);
    // A directory opens the dialog inside it; a file name opens its folder with that file
    // selected.
    if (!choice.initial.isEmpty() && initial.isDir()) {
        dialog.setDirectory(initial.absoluteFilePath());
    } else if (!choice.initial.isEmpty()) {
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    // Cancelling gives an empty string, which every choose command in Varnex treats as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace reportapp
