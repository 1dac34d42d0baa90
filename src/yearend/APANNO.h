#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Session;

namespace YearEnd {

// "Apertura archivi nuovo anno": creates the next working year's files, with
// the chart carried forward, while the program stays in the working year.
class APANNO : public QDialog {
    Q_OBJECT

public:
    APANNO(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;         // "Nuovo anno contabile " and the new year
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // The year the window opens, `OtherYear`.
    const QString &otherYear() const { return m_otherYear; }

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
    QString m_otherYear;
};

} // namespace YearEnd
