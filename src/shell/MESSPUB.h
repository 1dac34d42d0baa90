#pragma once

#include <QDialog>

class QPushButton;
class Session;

namespace Shell {

// The information message shown at set counts of company choices.
class MESSPUB : public QDialog {
    Q_OBJECT

public:
    explicit MESSPUB(Session &session, QWidget *parent = nullptr);

    QPushButton *command1 = nullptr;

private:
    void command1_Click();
};

} // namespace Shell
