#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Session;

namespace Shell {

// Version, legal notice, help file, the two mail links and the live update.
class ABOUT : public QDialog {
    Q_OBJECT

public:
    explicit ABOUT(Session &session, QWidget *parent = nullptr);

    QToolButton *Image1 = nullptr;  // help file
    QToolButton *Image2 = nullptr;  // help request by mail
    QToolButton *Image3 = nullptr;  // live update
    QToolButton *Image4 = nullptr;  // suggestion by mail
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *command1 = nullptr;

private:
    void Image1_Click();
    void Image3_Click();
    void command1_Click();

    Session &m_session;
};

// The help file in the program folder.
QString HelpFileName(const Session &session);

void MailHelpRequest();
void MailSuggestion();

} // namespace Shell
