#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Session;
struct Refusal;

namespace Tables {

class NumberField;
struct SettingsForm;
enum class WholeNumberSetting;

// "Parametri di gestione": the program's settings on six tabs. "OK" stores
// them and applies them to the running program at once.
class Parges : public QWidget {
    Q_OBJECT

public:
    Parges(Session &session, QWidget *parent = nullptr);

    QTabWidget *TabPro1 = nullptr;

    // "Ambiente"
    QLabel *Label22 = nullptr;        // the background colour swatch
    QPushButton *command8 = nullptr;  // "..."
    QCheckBox *Check1 = nullptr;      // "Colore di sfondo default"
    QCheckBox *Check21 = nullptr;     // "Immagine sfondo programma"
    QCheckBox *Check11 = nullptr;     // "Mostra barra di stato"
    QCheckBox *Check12 = nullptr;     // "Mostra agenda all'avvio del programma"
    QCheckBox *Check4A = nullptr;     // "Completamento automatico descrizioni"
    QRadioButton *Option18 = nullptr; // "Nessuna toolbar"
    QRadioButton *Option16 = nullptr; // "Icone con descrizione"
    QRadioButton *Option17 = nullptr; // "Icone senza descrizione"
    QRadioButton *Option5 = nullptr;  // "Senza sfondo"
    QRadioButton *Option6 = nullptr;  // "Stile 1"
    QRadioButton *Option19 = nullptr; // "Stile 2"
    QRadioButton *Option20 = nullptr; // "Stile 3"
    QRadioButton *Option3 = nullptr;  // "Notebook"
    QRadioButton *Option4 = nullptr;  // "Notecards"
    NumberField *text100 = nullptr;   // search list size
    NumberField *text800 = nullptr;   // backup reminder days

    // "Stampante"
    QListWidget *List3 = nullptr;     // print font
    NumberField *text50 = nullptr;    // "Dimensione:"
    NumberField *text51 = nullptr;    // "Numero righe per pagina:"
    NumberField *text801 = nullptr;   // "Margine sinistro mm:"
    NumberField *text802 = nullptr;   // "Margine alto mm:"
    QRadioButton *Option10 = nullptr; // "Orientamento verticale"
    QRadioButton *Option11 = nullptr; // "Orientamento orizzontale"
    QComboBox *Combo5 = nullptr;      // "Zoom anteprima:"

    // "Contabile"
    NumberField *Text1 = nullptr;     // "Importo minimo iva a debito:"
    QCheckBox *Check28 = nullptr;     // "Registrazione costo Iva indetraibile"

    // "Rete"
    QRadioButton *Option1 = nullptr;  // "Monoutente"
    QRadioButton *Option2 = nullptr;  // "Rete "
    QPushButton *Command9 = nullptr;  // "Sfoglia"
    QLabel *Label28 = nullptr;
    QLabel *Label29 = nullptr;        // the server program's path
    QLabel *Label2 = nullptr;

    // "Excel"
    QCheckBox *Check25 = nullptr;
    QLabel *Label32 = nullptr;        // the spreadsheet program's path
    QPushButton *Command12 = nullptr; // "Sfoglia"

    // "Immagine"
    QCheckBox *Check17 = nullptr;     // "Registra immagine fattura acquisto"
    QCheckBox *Check18 = nullptr;     // "Registra immagine fattura vendita"
    QCheckBox *Check19 = nullptr;     // "Richiesta conferma"
    QRadioButton *Option7 = nullptr;  // "JPEG"
    QRadioButton *Option8 = nullptr;  // "BMP"
    QRadioButton *Option9 = nullptr;  // "TIF"
    QLineEdit *TEXT700 = nullptr;     // "Percorso"
    QPushButton *Command11 = nullptr; // "..."

    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // The colour the swatch shows, as stored (red in the low byte).
    qint32 swatchColor() const { return m_swatch; }
    // What the controls hold now.
    SettingsForm form() const;

private:
    QWidget *buildEnvironmentTab();
    QWidget *buildPrinterTab();
    QWidget *buildAccountingTab();
    QWidget *buildNetworkTab();
    QWidget *buildExcelTab();
    QWidget *buildImageTab();

    void Form_Load();
    void showForm(const SettingsForm &form);
    void showNetworkMode();
    void setSwatch(qint32 color);
    void command1_Click();
    // Shows a refused save and puts the focus on the setting it names.
    void refuse(const Refusal &refusal);
    QWidget *fieldOf(WholeNumberSetting setting) const;
    void Command2_Click();
    void command8_Click();
    void Command9_Click();
    void Command11_Click();
    void Command12_Click();
    void Option1_Click();

    Session &m_session;
    qint32 m_swatch = 0;
};

} // namespace Tables
