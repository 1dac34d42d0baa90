#include "tables/Parges.h"

#include "core/parameters.h"
#include "core/session.h"
#include "forms/SCANN2.h"
#include "forms/windowroutines.h"
#include "platform/os/fonts.h"
#include "platform/ui/dialogs.h"
#include "tables/programsettings.h"
#include "tables/tablewidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Tables {

namespace {

enum Tab { Environment, Printer, Accounting, Network, Excel, Image };

template <class W>
W *named(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *control = new W(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

NumberField *wholeNumberField(QWidget *parent, const char *name)
{
    auto *field = new NumberField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFormat(5, 0);
    field->setFixedWidth(70);
    return field;
}

QGroupBox *optionGroup(QWidget *parent, const QString &title, const QList<QRadioButton *> &options)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *option : options) {
        option->setParent(box);
        layout->addWidget(option);
        group->addButton(option);
    }
    return box;
}

QColor colourFromStored(qint32 stored)
{
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

qint32 storedFromColour(const QColor &colour)
{
    return qint32(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

// The tab colours of the three background styles, as stored.
std::optional<qint32> tabColourOfStyle(double style)
{
    if (style == 1.0)
        return 16249047;
    if (style == 2.0)
        return 16246211;
    if (style == 3.0)
        return 14737632;
    return std::nullopt;
}

const QString ServerProgram = QString::fromLatin1(ServerProgramName);

} // namespace

Parges::Parges(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("Parges"));
    setWindowTitle(QStringLiteral("Parametri di gestione"));

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));
    TabPro1->addTab(buildEnvironmentTab(), QStringLiteral("Ambiente"));
    TabPro1->addTab(buildPrinterTab(), QStringLiteral("Stampante"));
    TabPro1->addTab(buildAccountingTab(), QStringLiteral("Contabile"));
    TabPro1->addTab(buildNetworkTab(), QStringLiteral("Rete"));
    TabPro1->addTab(buildExcelTab(), QStringLiteral("Excel"));
    TabPro1->addTab(buildImageTab(), QStringLiteral("Immagine"));

    command1 = named<QPushButton>(this, "command1", QStringLiteral("OK"));
    Command2 = named<QPushButton>(this, "Command2", QStringLiteral("&Annulla"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabPro1);
    layout->addLayout(buttons);

    connect(command1, &QPushButton::clicked, this, &Parges::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Parges::Command2_Click);
    connect(command8, &QPushButton::clicked, this, &Parges::command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Parges::Command9_Click);
    connect(Command11, &QPushButton::clicked, this, &Parges::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &Parges::Command12_Click);
    connect(Option1, &QRadioButton::clicked, this, &Parges::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Parges::Option1_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Form_Load();
}

QWidget *Parges::buildEnvironmentTab()
{
    auto *tab = new QWidget;
    Label22 = new QLabel(tab);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setFixedSize(60, 20);
    Label22->setAutoFillBackground(true);
    Label22->setFrameShape(QFrame::Box);
    command8 = named<QPushButton>(tab, "command8", QStringLiteral("..."));
    command8->setFixedWidth(30);
    Check1 = named<QCheckBox>(tab, "Check1", QStringLiteral("Colore di sfondo default"));
    Check21 = named<QCheckBox>(tab, "Check21", QStringLiteral("Immagine sfondo programma"));
    Check11 = named<QCheckBox>(tab, "Check11", QStringLiteral("Mostra barra di stato"));
    Check12 = named<QCheckBox>(tab, "Check12",
                               QStringLiteral("Mostra agenda all'avvio del programma"));
    Check4A = named<QCheckBox>(tab, "Check4A", QStringLiteral("Completamento automatico descrizioni"));
    Option18 = named<QRadioButton>(tab, "Option18", QStringLiteral("Nessuna toolbar"));
    Option16 = named<QRadioButton>(tab, "Option16", QStringLiteral("Icone con descrizione"));
    Option17 = named<QRadioButton>(tab, "Option17", QStringLiteral("Icone senza descrizione"));
    Option5 = named<QRadioButton>(tab, "Option5", QStringLiteral("Senza sfondo"));
    Option6 = named<QRadioButton>(tab, "Option6", QStringLiteral("Stile 1"));
    Option19 = named<QRadioButton>(tab, "Option19", QStringLiteral("Stile 2"));
    Option20 = named<QRadioButton>(tab, "Option20", QStringLiteral("Stile 3"));
    Option3 = named<QRadioButton>(tab, "Option3", QStringLiteral("Notebook"));
    Option4 = named<QRadioButton>(tab, "Option4", QStringLiteral("Notecards"));
    text100 = wholeNumberField(tab, "text100");
    text800 = wholeNumberField(tab, "text800");

    auto *colour = new QHBoxLayout;
    colour->addWidget(new QLabel(QStringLiteral("Colore di sfondo programma:"), tab));
    colour->addWidget(Label22);
    colour->addWidget(command8);
    colour->addStretch();
    auto *groups = new QHBoxLayout;
    groups->addWidget(optionGroup(tab, QString(), {Option18, Option16, Option17}));
    groups->addWidget(optionGroup(tab, QString(), {Option5, Option6, Option19, Option20}));
    groups->addWidget(optionGroup(tab, QString(), {Option3, Option4}));
    auto *numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Numero massimo descrizioni nelle finestre di ricerca:"),
                    text100);
    numbers->addRow(QStringLiteral("Segnalazione backup giorni:"), text800);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(colour);
    for (QCheckBox *check : {Check1, Check21, Check11, Check12, Check4A})
        layout->addWidget(check);
    layout->addLayout(groups);
    layout->addLayout(numbers);
    layout->addStretch();

    // The options selected when nothing stored chooses another.
    Option17->setChecked(true);
    Option6->setChecked(true);
    Option3->setChecked(true);
    return tab;
}

QWidget *Parges::buildPrinterTab()
{
    auto *tab = new QWidget;
    List3 = new QListWidget(tab);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setEnabled(false);
    text50 = wholeNumberField(tab, "text50");
    text51 = wholeNumberField(tab, "text51");
    text801 = wholeNumberField(tab, "text801");
    text802 = wholeNumberField(tab, "text802");
    Option10 = named<QRadioButton>(tab, "Option10", QStringLiteral("Orientamento verticale"));
    Option11 = named<QRadioButton>(tab, "Option11", QStringLiteral("Orientamento orizzontale"));
    Combo5 = new QComboBox(tab);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    Combo5->setEnabled(false);

    auto *fonts = new QVBoxLayout;
    fonts->addWidget(new QLabel(QStringLiteral("Carattere di stampa"), tab));
    fonts->addWidget(List3);
    auto *note = new QLabel(QStringLiteral("Il carattere non deve essere proporzionale "
                                           "(selezionare ad esempio il Courier New)"),
                            tab);
    note->setWordWrap(true);
    fonts->addWidget(note);
    auto *numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Dimensione:"), text50);
    numbers->addRow(QStringLiteral("Numero righe per pagina:"), text51);
    numbers->addRow(QStringLiteral("Margine sinistro mm:"), text801);
    numbers->addRow(QStringLiteral("Margine alto mm:"), text802);
    numbers->addRow(QStringLiteral("Zoom anteprima:"), Combo5);
    auto *orientation = optionGroup(tab, QString(), {Option10, Option11});
    orientation->setEnabled(false);
    Option10->setChecked(true);
    auto *right = new QVBoxLayout;
    right->addLayout(numbers);
    right->addWidget(orientation);
    right->addStretch();
    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(fonts);
    layout->addLayout(right);
    return tab;
}

QWidget *Parges::buildAccountingTab()
{
    auto *tab = new QWidget;
    Text1 = new NumberField(tab);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFixedWidth(90);
    Check28 = named<QCheckBox>(tab, "Check28", QStringLiteral("Registrazione costo Iva indetraibile"));
    Check28->setEnabled(false);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Importo minimo iva a debito:"), Text1);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(form);
    layout->addWidget(Check28);
    layout->addStretch();
    return tab;
}

QWidget *Parges::buildNetworkTab()
{
    auto *tab = new QWidget;
    Option1 = named<QRadioButton>(tab, "Option1", QStringLiteral("Monoutente"));
    Option2 = named<QRadioButton>(tab, "Option2", QStringLiteral("Rete "));
    Command9 = named<QPushButton>(tab, "Command9", QStringLiteral("Sfoglia"));
    Label28 = named<QLabel>(tab, "Label28",
                            QStringLiteral("Percorso completo del programma (") + ServerProgram
                                + QStringLiteral(") sul server"));
    Label29 = named<QLabel>(tab, "Label29");
    Label29->setFrameShape(QFrame::Panel);
    Label2 = named<QLabel>(tab, "Label2",
                           QStringLiteral("Dopo aver confermato riavviare  il programma per rendere "
                                          "effettiva la scelta"));
    auto *mode = optionGroup(tab, QString(), {Option1, Option2});
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(mode);
    layout->addWidget(Label28);
    layout->addWidget(Label29);
    layout->addWidget(Command9, 0, Qt::AlignLeft);
    layout->addWidget(Label2);
    layout->addStretch();
    return tab;
}

QWidget *Parges::buildExcelTab()
{
    auto *tab = new QWidget;
    Check25 = named<QCheckBox>(
        tab, "Check25", QStringLiteral("Carica dati in Excel al posto del foglio elettronico di Tarvo"));
    Check25->setEnabled(false);
    Label32 = named<QLabel>(tab, "Label32");
    Label32->setFrameShape(QFrame::Panel);
    Command12 = named<QPushButton>(tab, "Command12", QStringLiteral("Sfoglia"));
    Command12->setEnabled(false);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(Check25);
    layout->addWidget(new QLabel(QStringLiteral("Percorso completo del programma Excel.exe "), tab));
    layout->addWidget(Label32);
    layout->addWidget(Command12, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

QWidget *Parges::buildImageTab()
{
    auto *tab = new QWidget;
    Check17 = named<QCheckBox>(tab, "Check17", QStringLiteral("Registra immagine fattura acquisto"));
    Check18 = named<QCheckBox>(tab, "Check18", QStringLiteral("Registra immagine fattura vendita"));
    Check19 = named<QCheckBox>(tab, "Check19", QStringLiteral("Richiesta conferma"));
    Option7 = named<QRadioButton>(tab, "Option7", QStringLiteral("JPEG"));
    Option8 = named<QRadioButton>(tab, "Option8", QStringLiteral("BMP"));
    Option9 = named<QRadioButton>(tab, "Option9", QStringLiteral("TIF"));
    TEXT700 = new QLineEdit(tab);
    TEXT700->setObjectName(QStringLiteral("TEXT700"));
    Command11 = named<QPushButton>(tab, "Command11", QStringLiteral("..."));
    Command11->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{Check17, Check18, Check19, TEXT700})
        control->setEnabled(false);
    auto *format = optionGroup(tab, QString(), {Option7, Option8, Option9});
    format->setEnabled(false);
    Option7->setChecked(true);
    auto *folder = new QHBoxLayout;
    folder->addWidget(new QLabel(QStringLiteral("Percorso"), tab));
    folder->addWidget(TEXT700);
    folder->addWidget(Command11);
    auto *layout = new QVBoxLayout(tab);
    for (QCheckBox *check : {Check17, Check18, Check19})
        layout->addWidget(check);
    layout->addWidget(format);
    layout->addLayout(folder);
    layout->addStretch();
    return tab;
}

void Parges::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    const double style = m_session.parameters.backgroundStyle;
    if (style > 0) {
        Forms::ApplyFormBackground(*TabPro1, m_session);
        if (const std::optional<qint32> colour = tabColourOfStyle(style)) {
            QPalette palette = TabPro1->palette();
            palette.setColor(QPalette::Window, colourFromStored(*colour));
            TabPro1->setPalette(palette);
        }
    }
    PlaceChildWindowOnShow(*this);
    Text1->setFormat(3, 2);
    for (int tab : {Network, Excel, Image})
        TabPro1->setTabEnabled(tab, false);
    TabPro1->setCurrentIndex(Environment);

    const QStringList fonts = Os::printerFontFamilies();
    List3->addItems(fonts);
    Combo5->addItems(PreviewZoomValues());
    Combo5->setCurrentIndex(-1);

    ReadParameters(m_session, SettingsWindowParametersPositions);
    showForm(SettingsFormFromParameters(m_session.parameters, fonts));
    showNetworkMode();
}

void Parges::showForm(const SettingsForm &form)
{
    const QList<QListWidgetItem *> font = List3->findItems(form.printFontName, Qt::MatchExactly
                                                                                   | Qt::MatchCaseSensitive);
    if (!form.printFontName.isEmpty() && !font.isEmpty()) {
        List3->setCurrentItem(font.first());
        List3->scrollToItem(font.first());
    }
    Combo5->setCurrentIndex(Combo5->findText(form.previewZoom, Qt::MatchExactly));
    if (form.previewZoom.isEmpty())
        Combo5->setCurrentIndex(-1);
    Text1->setValue(form.minimumVatPayable);
    setSwatch(form.backgroundColor);
    QList<QRadioButton *>{Option18, Option16, Option17}.at(form.toolbarStyle)->setChecked(true);
    QList<QRadioButton *>{Option5, Option6, Option19, Option20}.at(form.backgroundStyle)
        ->setChecked(true);
    Check21->setChecked(form.showBackgroundPicture);
    Check11->setChecked(form.showStatusBar);
    Check12->setChecked(form.showAgendaAtStart);
    text50->setText(form.printFontSize);
    text51->setText(form.printRowsPerPage);
    text100->setText(form.searchListSize);
    text800->setText(form.backupReminderDays);
    Check4A->setChecked(form.autoCompleteDescriptions);
    Check25->setChecked(form.useExcel);
    Label32->setText(form.excelProgramPath);
    Check17->setChecked(form.purchaseInvoiceImages);
    Check18->setChecked(form.salesInvoiceImages);
    Check19->setChecked(form.askBeforeImages);
    QList<QRadioButton *>{Option7, Option8, Option9}.at(form.documentImageFormat - 1)
        ->setChecked(true);
    TEXT700->setText(form.documentImageFolder);
    text801->setText(form.leftMarginMm);
    text802->setText(form.topMarginMm);
    (form.printOrientation == 1 ? Option11 : Option10)->setChecked(true);
    (form.notesStyle == 2 ? Option4 : Option3)->setChecked(true);
    Check28->setChecked(form.nonDeductibleVatAsCost);
}

void Parges::showNetworkMode()
{
    const std::optional<QString> mode = ReadNetworkMode(m_session.programFolder);
    const bool network = mode && !mode->isEmpty() && *mode != QLatin1String("mono");
    (network ? Option2 : Option1)->setChecked(true);
    Label29->setText(network ? *mode + ServerProgram : QString());
    Option1_Click();
}

void Parges::setSwatch(qint32 color)
{
    m_swatch = color;
    QPalette palette = Label22->palette();
    palette.setColor(QPalette::Window, colourFromStored(color));
    Label22->setPalette(palette);
}

SettingsForm Parges::form() const
{
    SettingsForm form;
    form.backgroundColor = m_swatch;
    form.defaultBackgroundColor = Check1->isChecked();
    form.showBackgroundPicture = Check21->isChecked();
    form.showStatusBar = Check11->isChecked();
    form.showAgendaAtStart = Check12->isChecked();
    form.autoCompleteDescriptions = Check4A->isChecked();
    form.toolbarStyle = Option18->isChecked() ? 0 : (Option16->isChecked() ? 1 : 2);
    form.backgroundStyle = Option5->isChecked()    ? 0
                         : Option6->isChecked()    ? 1
                         : Option19->isChecked()   ? 2
                                                   : 3;
    form.notesStyle = Option4->isChecked() ? 2 : 1;
    form.searchListSize = text100->text();
    form.backupReminderDays = text800->text();
    QListWidgetItem *font = List3->currentItem();
    form.printFontName = font && font->isSelected() ? font->text() : QString();
    form.printFontSize = text50->text();
    form.printRowsPerPage = text51->text();
    form.leftMarginMm = text801->text();
    form.topMarginMm = text802->text();
    form.printOrientation = Option11->isChecked() ? 1 : 0;
    form.previewZoom = Combo5->currentText();
    form.minimumVatPayable = Text1->value();
    form.nonDeductibleVatAsCost = Check28->isChecked();
    form.networkMode = Option2->isChecked();
    form.serverProgramPath = Label29->text();
    form.useExcel = Check25->isChecked();
    form.excelProgramPath = Label32->text();
    form.purchaseInvoiceImages = Check17->isChecked();
    form.salesInvoiceImages = Check18->isChecked();
    form.askBeforeImages = Check19->isChecked();
    form.documentImageFormat = Option8->isChecked() ? 2 : (Option9->isChecked() ? 3 : 1);
    form.documentImageFolder = TEXT700->text();
    return form;
}

void Parges::command1_Click()
{
    // The fields show what is stored in place of 0.
    if (WholeNumberFromField(text100->text()) == 0)
        text100->setText(QStringLiteral("2"));
    if (WholeNumberFromField(text800->text()) == 0)
        text800->setText(QStringLiteral("1"));
    if (!Check17->isChecked() && !Check18->isChecked())
        Check19->setChecked(false);
    SaveSettings(m_session, form());
    close();
}

void Parges::Command2_Click()
{
    close();
}

void Parges::command8_Click()
{
    const QColor chosen = Ui::dialogs().chooseColor(colourFromStored(m_swatch));
    if (chosen.isValid())
        setSwatch(storedFromColour(chosen));
}

void Parges::Command9_Click()
{
    Label29->setText(Ui::dialogs().openFile(QString(), QDir::rootPath(),
                                            ServerProgram + QStringLiteral(" (") + ServerProgram
                                                + QLatin1Char(')')));
}

void Parges::Command12_Click()
{
    Label32->setText(Ui::dialogs().openFile(QString(), QDir::rootPath(),
                                            QStringLiteral("Excel.exe (Excel.exe)")));
}

void Parges::Command11_Click()
{
    if (const std::optional<QString> folder = Forms::PickFolder(m_session, this))
        TEXT700->setText(*folder);
}

void Parges::Option1_Click()
{
    const bool network = Option2->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{Command9, Label29, Label28})
        control->setEnabled(network);
}

} // namespace Tables
