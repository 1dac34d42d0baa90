/*
 * Builds a six-tab settings window, fills it from the session's stored parameters, and writes it
 * back when "OK" is pressed. The constructor creates each tab through its build method, connects
 * the buttons, then runs Form_Load. Form_Load loads the font and zoom lists, reads the stored
 * parameters and passes them to showForm as a SettingsForm. form() reads the controls back into a
 * SettingsForm. command1_Click checks the whole-number fields, adjusts a few values and passes a
 * fresh form() to SaveSettings; any refusal goes through refuse and fieldOf so the named field
 * gets the focus. The swatch colour is kept in m_swatch, in stored byte order, rather than in a
 * control.
 */
#include "tables/Parges.h"

#include "core/parameters.h"
#include "core/session.h"
#include "forms/SCANN2.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/os/fonts.h"
#include "platform/ui/dialogs.h"
#include "tables/programsettings.h"
#include "tables/tablewidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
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

// A folder path as the file system takes it.
constexpr int FolderPathLength = 255;

// Indexes of the tabs, in the order the constructor adds them. Form_Load disables and selects tabs
// by these values, so reordering the addTab calls without reordering this enum would disable the
// wrong tabs.
enum Tab { Environment, Printer, Accounting, Network, Excel, Image };

// Makes the numeric field the environment and printer tabs use for whole-number settings. The
// field accepts whatever is typed, and CheckWholeNumberSettings later names any bad setting.
NumberField *wholeNumberField(QWidget *parent, const char *name)
{
    auto *field = Forms::Named(new NumberField(parent), name);
    field->setFormat(5, 0);
    // The save names the setting and its range for any value the record
    // cannot hold, "-1", "7.5" and "32768" alike.
    Forms::LeaveCheckToSave(field);
    field->setFixedWidth(70);
    return field;
}

QColor colourFromStored(qint32 stored)
{
    // Unpacks a stored colour with red in the lowest byte, green in the next and blue in the
    // third; the top byte is ignored. Example: 197121 gives red 1, green 2, blue 3.
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

qint32 storedFromColour(const QColor &colour)
{
    // Inverse of colourFromStored: QColor(1, 2, 3) gives 1 | 512 | 196608 = 197121. Alpha is
    // dropped.
    return qint32(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

// The tab colours of the three background styles, as stored.
std::optional<qint32> tabColourOfStyle(double style)
{
    // The comparisons are exact, so only styles 1, 2 and 3 have a tab colour. Any other value,
    // fractional ones included, gives none, and Form_Load then leaves the tab palette alone.
    if (style == 1.0)
        return 16249047;
    if (style == 2.0)
        return 16246211;
    if (style == 3.0)
        return 14737632;
    return std::nullopt;
}

// The server program's file name. It is used in the network tab caption, appended to the stored
// network mode to show the server path, and as the file filter in Command9_Click.
const QString ServerProgram = QString::fromLatin1(ServerProgramName);

} // namespace

Parges::Parges(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("Parges"));
    setWindowTitle(QStringLiteral("Parametri di gestione"));

    // Tabs are added in the order of the Tab enum, whose values Form_Load uses as indexes.
    TabPro1 = Forms::Named(new QTabWidget(this), "TabPro1");
    TabPro1->addTab(buildEnvironmentTab(), QStringLiteral("Ambiente"));
    TabPro1->addTab(buildPrinterTab(), QStringLiteral("Stampante"));
    TabPro1->addTab(buildAccountingTab(), QStringLiteral("Contabile"));
    TabPro1->addTab(buildNetworkTab(), QStringLiteral("Rete"));
    TabPro1->addTab(buildExcelTab(), QStringLiteral("Excel"));
    TabPro1->addTab(buildImageTab(), QStringLiteral("Immagine"));

    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    Forms::ContentAboveButtons(*this, TabPro1, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &Parges::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Parges::Command2_Click);
    // The buttons and options connected from here on exist only after the build methods above have
    // run, so these connections must follow the addTab calls.
    connect(command8, &QPushButton::clicked, this, &Parges::command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Parges::Command9_Click);
    connect(Command11, &QPushButton::clicked, this, &Parges::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &Parges::Command12_Click);
    // Both radio buttons run the same handler, which reads only Option2's state, so a click on
    // either resyncs the path controls.
    connect(Option1, &QRadioButton::clicked, this, &Parges::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Parges::Option1_Click);
    Forms::MapNumpadDecimalToComma(*this);

    // Runs last because it fills and reads every control the build methods created.
    Form_Load();
}

QWidget *Parges::buildEnvironmentTab()
{
    auto *tab = new QWidget;
    Label22 = Forms::Named(new QLabel(tab), "Label22");
    Label22->setFixedSize(60, 20);
    // Without autofill, the Window colour that setSwatch puts in the palette would not be painted.
    Label22->setAutoFillBackground(true);
    Label22->setFrameShape(QFrame::Box);
    command8 = Forms::NamedButton(QStringLiteral("..."), "command8", tab);
    command8->setFixedWidth(30);
    Check1
        = Forms::NamedControl<QCheckBox>(QStringLiteral("Colore di sfondo default"), "Check1", tab);
    Check21 = Forms::NamedControl<QCheckBox>(QStringLiteral("Immagine sfondo programma"), "Check21",
                                             tab);
    Check11
        = Forms::NamedControl<QCheckBox>(QStringLiteral("Mostra barra di stato"), "Check11", tab);
    Check12 = Forms::NamedControl<QCheckBox>(
        QStringLiteral("Mostra agenda all'avvio del programma"), "Check12", tab);
    Check4A = Forms::NamedControl<QCheckBox>(QStringLiteral("Completamento automatico descrizioni"),
                                             "Check4A", tab);
    Option18
        = Forms::NamedControl<QRadioButton>(QStringLiteral("Nessuna toolbar"), "Option18", tab);
    Option16 = Forms::NamedControl<QRadioButton>(QStringLiteral("Icone con descrizione"),
                                                 "Option16", tab);
    Option17 = Forms::NamedControl<QRadioButton>(QStringLiteral("Icone senza descrizione"),
                                                 "Option17", tab);
    Option5 = Forms::NamedControl<QRadioButton>(QStringLiteral("Senza sfondo"), "Option5", tab);
    Option6 = Forms::NamedControl<QRadioButton>(QStringLiteral("Stile 1"), "Option6", tab);
    Option19 = Forms::NamedControl<QRadioButton>(QStringLiteral("Stile 2"), "Option19", tab);
    Option20 = Forms::NamedControl<QRadioButton>(QStringLiteral("Stile 3"), "Option20", tab);
    Option3 = Forms::NamedControl<QRadioButton>(QStringLiteral("Notebook"), "Option3", tab);
    Option4 = Forms::NamedControl<QRadioButton>(QStringLiteral("Notecards"), "Option4", tab);
    text100 = wholeNumberField(tab, "text100");
    text800 = wholeNumberField(tab, "text800");

    auto *colour = new QHBoxLayout;
    colour->addWidget(new QLabel(QStringLiteral("Colore di sfondo programma:"), tab));
    colour->addWidget(Label22);
    colour->addWidget(command8);
    colour->addStretch();
    auto *groups = new QHBoxLayout;
    groups->addWidget(Forms::OptionGroup(QString(), {Option18, Option16, Option17}, tab));
    groups->addWidget(Forms::OptionGroup(QString(), {Option5, Option6, Option19, Option20}, tab));
    groups->addWidget(Forms::OptionGroup(QString(), {Option3, Option4}, tab));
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
    List3 = Forms::Named(new QListWidget(tab), "List3");
    // The font list, the zoom combo and the orientation group are shown but disabled. showForm
    // still puts the stored values into them, and form() reads them back, so they are saved
    // unchanged.
    List3->setEnabled(false);
    text50 = wholeNumberField(tab, "text50");
    text51 = wholeNumberField(tab, "text51");
    text801 = wholeNumberField(tab, "text801");
    text802 = wholeNumberField(tab, "text802");
    Option10 = Forms::NamedControl<QRadioButton>(QStringLiteral("Orientamento verticale"),
                                                 "Option10", tab);
    Option11 = Forms::NamedControl<QRadioButton>(QStringLiteral("Orientamento orizzontale"),
                                                 "Option11", tab);
    Combo5 = Forms::Named(new QComboBox(tab), "Combo5");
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
    auto *orientation = Forms::OptionGroup(QString(), {Option10, Option11}, tab);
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
    Text1 = Forms::Named(new NumberField(tab), "Text1");
    Text1->setFixedWidth(90);
    Check28 = Forms::NamedControl<QCheckBox>(QStringLiteral("Registrazione costo Iva indetraibile"),
                                             "Check28", tab);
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
    Option1 = Forms::NamedControl<QRadioButton>(QStringLiteral("Monoutente"), "Option1", tab);
    Option2 = Forms::NamedControl<QRadioButton>(QStringLiteral("Rete "), "Option2", tab);
    Command9 = Forms::NamedButton(QStringLiteral("Sfoglia"), "Command9", tab);
    Label28 = Forms::NamedControl<QLabel>(QStringLiteral("Percorso completo del programma (")
                                              + ServerProgram + QStringLiteral(") sul server"),
                                          "Label28", tab);
    Label29 = Forms::Named(new QLabel(tab), "Label29");
    Label29->setFrameShape(QFrame::Panel);
    Label2 = Forms::NamedControl<QLabel>(
        QStringLiteral("Dopo aver confermato riavviare  il programma per rendere "
                       "effettiva la scelta"),
        "Label2", tab);
    auto *mode = Forms::OptionGroup(QString(), {Option1, Option2}, tab);
    // The mode buttons are disabled, so the mode can only come from showNetworkMode. Option1_Click
    // still decides whether the path controls are enabled.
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
    Check25 = Forms::NamedControl<QCheckBox>(
        QStringLiteral("Carica dati in Excel al posto del foglio elettronico di Tarvo"), "Check25",
        tab);
    // Like the image controls below, the Excel controls are disabled here, and Form_Load also
    // disables this whole tab. Their stored values still pass through showForm and form().
    Check25->setEnabled(false);
    Label32 = Forms::Named(new QLabel(tab), "Label32");
    Label32->setFrameShape(QFrame::Panel);
    Command12 = Forms::NamedButton(QStringLiteral("Sfoglia"), "Command12", tab);
    Command12->setEnabled(false);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(Check25);
    layout->addWidget(
        new QLabel(QStringLiteral("Percorso completo del programma Excel.exe "), tab));
    layout->addWidget(Label32);
    layout->addWidget(Command12, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

QWidget *Parges::buildImageTab()
{
    auto *tab = new QWidget;
    Check17 = Forms::NamedControl<QCheckBox>(QStringLiteral("Registra immagine fattura acquisto"),
                                             "Check17", tab);
    Check18 = Forms::NamedControl<QCheckBox>(QStringLiteral("Registra immagine fattura vendita"),
                                             "Check18", tab);
    Check19 = Forms::NamedControl<QCheckBox>(QStringLiteral("Richiesta conferma"), "Check19", tab);
    Option7 = Forms::NamedControl<QRadioButton>(QStringLiteral("JPEG"), "Option7", tab);
    Option8 = Forms::NamedControl<QRadioButton>(QStringLiteral("BMP"), "Option8", tab);
    Option9 = Forms::NamedControl<QRadioButton>(QStringLiteral("TIF"), "Option9", tab);
    TEXT700 = Forms::Named(new QLineEdit(tab), "TEXT700");
    Forms::LimitText(TEXT700, FolderPathLength);
    Command11 = Forms::NamedButton(QStringLiteral("..."), "Command11", tab);
    Command11->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{Check17, Check18, Check19, TEXT700})
        control->setEnabled(false);
    auto *format = Forms::OptionGroup(QString(), {Option7, Option8, Option9}, tab);
    format->setEnabled(false);
    // Default format, replaced by showForm from the stored documentImageFormat.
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
    // A style of 0 or below keeps only the window background. A positive style also paints the tab
    // widget, and styles 1 to 3 also set its Window colour from tabColourOfStyle.
    const double style = m_session.parameters.backgroundStyle;
    if (style > 0) {
        Forms::ApplyFormBackground(*TabPro1, m_session);
        if (const std::optional<qint32> colour = tabColourOfStyle(style)) {
            QPalette palette = TabPro1->palette();
            palette.setColor(QPalette::Window, colourFromStored(*colour));
            TabPro1->setPalette(palette);
        }
    }
    Forms::PlaceWindowOnShow(*this);
    // Text1's format is set here rather than in buildAccountingTab; showForm then puts the stored
    // amount into it.
    Text1->setFormat(3, 2);
    // The network, Excel and image tabs stay visible but cannot be opened; the window always
    // starts on the environment tab.
    for (int tab : {Network, Excel, Image})
        TabPro1->setTabEnabled(tab, false);
    TabPro1->setCurrentIndex(Environment);

    // Both lists are filled before showForm, which selects entries by their exact text. A stored
    // font that is not among these families is left unselected.
    const QStringList fonts = Os::printerFontFamilies();
    List3->addItems(fonts);
    Combo5->addItems(PreviewZoomValues());
    // No zoom is selected until showForm finds the stored one.
    Combo5->setCurrentIndex(-1);

    // Refreshes m_session.parameters before they are converted. The same font list is passed in,
    // so the conversion sees exactly the families the list shows.
    ReadParameters(m_session, SettingsWindowParametersPositions);
    showForm(SettingsFormFromParameters(m_session.parameters, fonts));
    showNetworkMode();
}

void Parges::showForm(const SettingsForm &form)
{
    // The match is exact and case-sensitive, so a stored name that differs only in case selects
    // nothing, and form() then returns an empty font name.
    const QList<QListWidgetItem *> font = List3->findItems(form.printFontName, Qt::MatchExactly
                                                                                   | Qt::MatchCaseSensitive);
    if (!form.printFontName.isEmpty() && !font.isEmpty()) {
        List3->setCurrentItem(font.first());
        List3->scrollToItem(font.first());
    }
    // findText gives -1 when the stored zoom is not in the list, which clears the selection. The
    // second step makes an empty stored zoom always mean no selection, whatever findText returned.
    Combo5->setCurrentIndex(Combo5->findText(form.previewZoom, Qt::MatchExactly));
    if (form.previewZoom.isEmpty())
        Combo5->setCurrentIndex(-1);
    Text1->setValue(form.minimumVatPayable);
    setSwatch(form.backgroundColor);
    // at() needs toolbarStyle from 0 to 2 and backgroundStyle from 0 to 3, in the order of these
    // lists; form() uses the same positions in reverse.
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
    // documentImageFormat runs from 1 to 3, hence the minus one: a value of 2 selects Option8
    // (BMP).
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
    // Network mode needs a stored value that is present, non-empty and not "mono". A missing
    // value, "" and "mono" all mean single-user.
    const bool network = mode && !mode->isEmpty() && *mode != QLatin1String("mono");
    (network ? Option2 : Option1)->setChecked(true);
    // The stored mode is the prefix of the server program path. In single-user mode the label is
    // emptied, and form() then saves an empty path.
    Label29->setText(network ? *mode + ServerProgram : QString());
    // Called directly because setChecked emits no clicked signal; this brings the enabled state of
    // the path controls in line with the option just checked.
    Option1_Click();
}

void Parges::setSwatch(qint32 color)
{
    // m_swatch is the value form() stores; the label only shows it.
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
    // This reverses showForm's list positions. A group with none of its earlier buttons checked
    // falls through to the last value, for example toolbar style 2.
    form.toolbarStyle = Option18->isChecked() ? 0 : (Option16->isChecked() ? 1 : 2);
    form.backgroundStyle = Option5->isChecked()    ? 0
                         : Option6->isChecked()    ? 1
                         : Option19->isChecked()   ? 2
                                                   : 3;
    // The notes style is 1 or 2, not 0-based like the groups above.
    form.notesStyle = Option4->isChecked() ? 2 : 1;
    // Whole-number settings are passed as typed text, so CheckWholeNumberSettings can refuse
    // values such as "7.5" before anything is stored.
    form.searchListSize = text100->text();
    form.backupReminderDays = text800->text();
    QListWidgetItem *font = List3->currentItem();
    // A current item that is not selected counts as no font.
    form.printFontName = font && font->isSelected() ? font->text() : QString();
    form.printFontSize = text50->text();
    form.printRowsPerPage = text51->text();
    form.leftMarginMm = text801->text();
    form.topMarginMm = text802->text();
    form.printOrientation = Option11->isChecked() ? 1 : 0;
    form.previewZoom = Combo5->currentText();
    // Text1 is read as a value, which command1_Click commits first through CommitAmountFields.
    form.minimumVatPayable = Text1->value();
    form.nonDeductibleVatAsCost = Check28->isChecked();
    form.networkMode = Option2->isChecked();
    form.serverProgramPath = Label29->text();
    form.useExcel = Check25->isChecked();
    form.excelProgramPath = Label32->text();
    form.purchaseInvoiceImages = Check17->isChecked();
    form.salesInvoiceImages = Check18->isChecked();
    form.askBeforeImages = Check19->isChecked();
    // Format 1 (JPEG) is also the result when no format button is checked.
    form.documentImageFormat = Option8->isChecked() ? 2 : (Option9->isChecked() ? 3 : 1);
    form.documentImageFolder = TEXT700->text();
    return form;
}

void Parges::command1_Click()
{
    // Stops before any check when an amount field's text cannot be committed.
    if (!Forms::CommitAmountFields(*this))
        return;
    // The check runs on the text as typed, before the zero replacements below, so a refused value
    // is shown as it was entered.
    if (const CheckResult refused = CheckWholeNumberSettings(form())) {
        refuse(*refused);
        return;
    }
    // The fields show what is stored in place of 0.
    if (WholeNumberFromField(text100->text()) == 0)
        text100->setText(QStringLiteral("2"));
    if (WholeNumberFromField(text800->text()) == 0)
        text800->setText(QStringLiteral("1"));
    // Confirmation is stored off unless at least one invoice image option is on. The save below
    // builds form() again, so it sees this change and the zero replacements.
    if (!Check17->isChecked() && !Check18->isChecked())
        Check19->setChecked(false);
    // A file error was reported where it happened; the window closes as after a save.
    if (const CheckResult refused = SaveSettings(m_session, form()); refused && !refused->told) {
        refuse(*refused);
        return;
    }
    close();
}

void Parges::refuse(const Refusal &refusal)
{
    ShowRefusal(refusal);
    // Only a whole-number setting maps to a field. WholeNumberSetting::None gives nullptr, and the
    // focus then stays where it is.
    if (QWidget *field = fieldOf(refusal.focus.as<WholeNumberSetting>()))
        Forms::FocusField(field);
}

QWidget *Parges::fieldOf(WholeNumberSetting setting) const
{
    // Maps each listed setting to the field that holds it. None, and any value not listed, returns
    // nullptr.
    switch (setting) {
    case WholeNumberSetting::SearchListSize: return text100;
    case WholeNumberSetting::BackupReminderDays: return text800;
    case WholeNumberSetting::PrintFontSize: return text50;
    case WholeNumberSetting::PrintRowsPerPage: return text51;
    case WholeNumberSetting::LeftMarginMm: return text801;
    case WholeNumberSetting::TopMarginMm: return text802;
    case WholeNumberSetting::None: break;
    }
    return nullptr;
}

void Parges::Command2_Click()
{
    close();
}

void Parges::command8_Click()
{
    // The picker opens on the current swatch, and an invalid colour leaves the swatch unchanged.
    // The choice is stored only when "OK" saves form().
    const QColor chosen = Ui::dialogs().chooseColor(colourFromStored(m_swatch));
    if (chosen.isValid())
        setSwatch(storedFromColour(chosen));
}

void Parges::Command9_Click()
{
    // The filter lists only files named like the server program. Whatever openFile returns
    // replaces the label, and form() saves it as the server path.
    Label29->setText(Ui::dialogs().openFile(QString(), QDir::rootPath(),
                                            ServerProgram + QStringLiteral(" (") + ServerProgram
                                                + QLatin1Char(')')));
}

void Parges::Command12_Click()
{
    // The same picker as Command9_Click, limited to Excel.exe. Its result becomes the Excel path
    // that form() saves, although buildExcelTab disables this button.
    Label32->setText(Ui::dialogs().openFile(QString(), QDir::rootPath(),
                                            QStringLiteral("Excel.exe (Excel.exe)")));
}

void Parges::Command11_Click()
{
    // A cancelled picker keeps the folder: emptying it would lose the setting at "OK".
    if (const std::optional<QString> folder = Forms::PickFolder(m_session, this))
        TEXT700->setText(*folder);
}

void Parges::Option1_Click()
{
    // The path controls can be used only in network mode.
    const bool network = Option2->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{Command9, Label29, Label28})
        control->setEnabled(network);
}

} // namespace Tables
