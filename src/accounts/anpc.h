#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Session;

enum class DeletionCheck;

// "Annullamento voce del piano dei conti": deletes one entry, named by its
// description, under the protection rules of the chart.
class anpc : public QDialog {
    Q_OBJECT

public:
    explicit anpc(Session &session, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;  // "&Elimina"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // The check of the field's text; `fieldLeft` puts the focus back on a refusal.
    DeletionCheck Text1_Check(bool fieldLeft);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Text1_LostFocus();
    void Command1_Click();

    Session &m_session;
    bool m_placed = false;
};
