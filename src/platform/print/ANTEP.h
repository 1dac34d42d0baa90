#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace Print {

class PrintEngine;
class PreviewPane;
class SpinButton;

// Applied to the preview window as it loads; the program installs the shared
// window background here, which this layer knows nothing about.
using FormDecorator = std::function<void(QWidget &)>;
void setFormDecorator(FormDecorator decorator);

// "Anteprima di stampa": the ended document of the engine, sheet by sheet,
// with zoom and page choice, printed on request.
class ANTEP : public QDialog {
    Q_OBJECT
public:
    explicit ANTEP(PrintEngine &engine, QWidget *parent = nullptr);

    // Whether the document was printed from here.
    bool printed() const { return m_printed; }

    QLabel *Label2;      // "Zoom"
    SpinButton *Spin2;
    QLabel *Label3;
    QLabel *Label4;      // "Pagina"
    SpinButton *Spin;
    QLabel *Label1;
    SpinButton *Spin3;
    QLabel *Label5;
    QPushButton *command1;
    QPushButton *Command2;
    QPushButton *command3;
    PreviewPane *VSPrinter;

    void Form_Load();
    void Form_Resize();
    void Spin2_SpinUp();
    void Spin2_SpinDown();
    void Spin_Change();
    void Spin3_SpinUp();
    void Spin3_SpinDown();
    void VSPrinter_PagesChanged();
    void VSPrinter_ZoomChanged();
    void command1_Click();
    void Command2_Click();
    void command3_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void printedAndClose();

    PrintEngine &m_engine;
    bool m_printed = false;
};

} // namespace Print
