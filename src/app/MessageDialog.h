#pragma once
// TfmMessageDialog: the program's only message window. Built in a fixed
// order (kind, help, text, details, caption, buttons) so that an explicit
// caption or button set wins over the kind's defaults.

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace app {

class MessageDialog final : public QDialog {
    Q_OBJECT
public:
    using HelpHandler = std::function<void(int helpContext)>;

    explicit MessageDialog(QWidget* parent = nullptr);

    // Builds, shows modally and returns the pressed button's code; 0 when the
    // window could not be built or shown (an invalid kind, for one).
    static int execute(int kind, const QString& caption, const QString& message, int helpContext = 0, int buttons = 0,
                       const QStringList& details = {}, const HelpHandler& help = {});

    void setKind(int kind); // default caption, icon and buttons
    void setHelpContext(int helpContext);
    void setMessage(const QString& text);
    void setDetails(const QStringList& lines);
    void setCaption(const QString& caption); // empty keeps the current one
    void setButtons(int buttonSet);          // 0 keeps the current ones
    void setHelpHandler(HelpHandler help) { m_help = std::move(help); }

    int kind() const { return m_kind; }
    int buttonSet() const { return m_buttons; }
    // The row left to right, help included (the details button stands apart).
    QList<QPushButton*> rowButtons() const { return m_rowButtons; }
    QPushButton* button(int result) const;
    QPushButton* helpButton() const { return m_helpButton; }
    QPushButton* detailsButton() const { return m_detailsButton; }
    bool detailsShown() const;
    QWidget* messageView() const;

    // Moves the window to the middle of the screen it will appear on.
    void centre();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuildButtons();
    void toggleDetails();
    void fitMessage();

    QLabel* m_icon = nullptr;
    QTextEdit* m_text = nullptr;
    QPushButton* m_detailsButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QHBoxLayout* m_row = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QList<QPushButton*> m_rowButtons;
    HelpHandler m_help;
    int m_kind = -1;
    int m_buttons = 0;
    int m_helpContext = 0;
};

} // namespace app
