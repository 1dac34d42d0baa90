#pragma once

#include "journal/listdates.h"
#include "journal/printdates.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace Journal {

// "Stampa Prima Nota": the journal of a date range, of every kind or of one.
class STMC : public QWidget, public PrintDateRange, public KindOptionButtons {
    Q_OBJECT
public:
    STMC(Session &session, QWidget *parent = nullptr);

    QCheckBox *Check2 = nullptr;
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Image1 = nullptr;

    void Form_Load();
    void command1_Click();
    void Command2_Click();

    // The kind filter of the selected option: an entry kind or "tt".
    QString kindFilter() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_kinds = nullptr;
};

} // namespace Journal
