/*
 * Tests for program settings. They cover conversions between the stored parameters record and the
 * SettingsForm that the Parges window edits, the network mode file in the program folder, and
 * SaveSettings, which stores the record, reads it back into the session and applies it. The
 * fixture starts from parameters read and applied as at start-up, and counts each call of the
 * SettingsApplied handler to tell whether a save reached the program. Refusal tests compare the
 * raw parameters file before and after, to show nothing was written.
 */
#include "tablesfixture.h"

#include "core/parameters.h"
#include "core/settingsapplied.h"
#include "platform/os/fonts.h"
#include "tables/Parges.h"
#include "tables/programsettings.h"
#include "tables/tablewidgets.h"

#include "support/fieldevents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Tables;

namespace {

TEST(DocumentImageCode, BoxesAndCodesMapBothWays)
{
    struct Case {
        bool purchase, sales, ask;
        qint16 code;
    };
    // Purchase counts 1 and sales 2, and asking first adds 10, so both boxes with asking give 13.
    const QList<Case> table{{false, false, false, 0}, {true, false, false, 1},
                            {false, true, false, 2},  {true, true, false, 3},
                            {true, false, true, 11},  {false, true, true, 12},
                            {true, true, true, 13}};
    for (const Case &c : table) {
        EXPECT_EQ(DocumentImageCode(c.purchase, c.sales, c.ask), c.code);
        const DocumentImageBoxes boxes = DocumentImageBoxesFromCode(c.code);
        EXPECT_EQ(std::tuple(boxes.purchase, boxes.sales, boxes.askFirst),
                  std::tuple(c.purchase, c.sales, c.ask));
    }
    // Asking first with neither box ticked gives 0, and 7 is no code, so it maps back to no box at
    // all.
    EXPECT_EQ(DocumentImageCode(false, false, true), 0);
    const DocumentImageBoxes outside = DocumentImageBoxesFromCode(7);
    EXPECT_FALSE(outside.purchase || outside.sales || outside.askFirst);
}

// Only a whole number the record's field holds: a decimal, a minus or a point
// that is no thousands point is no setting, never rounded or read as 0.
TEST(WholeNumberFromField, ReadsOnlyTheWholeNumbersSixteenBitsHold)
{
    // A point followed by three digits is taken as a thousands point, so "1.234" reads as 1234,
    // while "7.5" is refused; a comma is refused as well.
    EXPECT_EQ(WholeNumberFromField("12"), 12);
    EXPECT_EQ(WholeNumberFromField("1.234"), 1234);
    EXPECT_EQ(WholeNumberFromField("2,5"), std::nullopt);
    EXPECT_EQ(WholeNumberFromField("3,5"), std::nullopt);
    EXPECT_EQ(WholeNumberFromField("7.5"), std::nullopt);
    EXPECT_EQ(WholeNumberFromField("-"), std::nullopt);
    // An empty field reads as 0, and 32767, the largest signed 16-bit value, is the top of the
    // range.
    EXPECT_EQ(WholeNumberFromField(""), 0);
    EXPECT_EQ(WholeNumberFromField("32767"), 32767);
    EXPECT_EQ(WholeNumberFromField("32768"), std::nullopt);
    EXPECT_EQ(WholeNumberFromField("99999"), std::nullopt);
    EXPECT_EQ(WholeNumberFromField("-1"), std::nullopt);
}

TEST(SettingsForm, OddStoredValuesShowTheDefaultOptionsAndStoreThem)
{
    ParametersRecord live = DefaultParameters();
    // Each odd value shows a default option instead: style 1.5 becomes 1, toolbar 7 becomes 2, and
    // a search list of 0 becomes 50. A font not offered and the zoom of 33 show nothing chosen,
    // image mode 2 shows sales only, and notes "x" shows 1.
    live.backgroundStyle = 1.5;
    live.toolbarStyle = 7;
    live.searchListSize = 0;
    live.printFontName = QStringLiteral("Font che non c'è");
    live.previewZoom = QStringLiteral("33");
    live.documentImageMode = 2;
    live.notesStyle = QStringLiteral("x");
    // The form's fallback of 50 is also written back into the live record.
    const SettingsForm form = SettingsFormFromParameters(live, {"Courier New", "Arial"});
    EXPECT_EQ(form.backgroundStyle, 1);
    EXPECT_EQ(form.toolbarStyle, 2);
    EXPECT_EQ(form.searchListSize, "50");
    EXPECT_EQ(live.searchListSize, 50);  // the live copy takes the 50 too
    EXPECT_TRUE(form.printFontName.isEmpty());
    EXPECT_TRUE(form.previewZoom.isEmpty());
    EXPECT_TRUE(form.salesInvoiceImages && !form.purchaseInvoiceImages);
    EXPECT_EQ(form.notesStyle, 1);

    // With no font chosen, the first offered font is stored; image mode 2 and the other defaults
    // the form showed are stored as shown.
    const ParametersRecord stored = PrepareParametersForSave(
        live, std::get<ParametersRecord>(ParametersFromSettingsForm(live, form)));
    EXPECT_EQ(stored.backgroundStyle, 1.0);
    EXPECT_EQ(stored.toolbarStyle, 2);
    EXPECT_EQ(stored.printFontName, "Courier New");
    EXPECT_TRUE(stored.previewZoom.isEmpty());
    EXPECT_EQ(stored.documentImageMode, 2);
    EXPECT_EQ(stored.notesStyle, "1");
}

TEST(SettingsForm, ZerosStoreTheirFallbacks)
{
    ParametersRecord live = DefaultParameters();
    SettingsForm form = SettingsFormFromParameters(live, {"Courier New"});
    form.searchListSize = "0";
    form.backupReminderDays = "0";
    form.printFontSize = "0";
    form.printRowsPerPage = "0";
    form.defaultBackgroundColor = true;
    form.backgroundColor = 0x123456;
    // ParametersFromSettingsForm returns a variant. std::get throws if it holds a refusal, so the
    // test also needs the form to be accepted.
    const ParametersRecord stored = PrepareParametersForSave(
        live, std::get<ParametersRecord>(ParametersFromSettingsForm(live, form)));
    // Zeros are stored as 2, 1, 10 and 65, and the default-colour box wins over the colour in the
    // form.
    EXPECT_EQ(stored.searchListSize, 2);
    EXPECT_EQ(stored.backupReminderDays, 1);
    EXPECT_EQ(stored.printFontSize, 10);
    EXPECT_EQ(stored.printRowsPerPage, 65);
    EXPECT_EQ(stored.backgroundColor, DefaultBackgroundColor);
}

TEST(NetworkModeLine, IsMonoOrTheServerFolder)
{
    // Off the network the line is "mono". On it, the line is the program path's folder up to its
    // last backslash, or empty when the path has no backslash.
    EXPECT_EQ(NetworkModeLine(false, "x"), "mono");
    EXPECT_EQ(NetworkModeLine(true, "\\\\server\\prog\\Tarvo5-Tessaro.exe"), "\\\\server\\prog\\");
    EXPECT_EQ(NetworkModeLine(true, "exe"), "");
}

class ProgramSettingsTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        ASSERT_TRUE(ReadParameters(session));
        ApplyParametersAtStartup(session);
        // The handler only counts, so tests see how many times the settings were applied.
        SettingsApplied::setHandler([this](Session &) { ++applied; });
    }
    // Cleared so that no later test calls into this destroyed fixture.
    void TearDown() override { SettingsApplied::setHandler({}); }

    void writeNetworkFile(const QByteArray &content)
    {
        QFile file(NetworkModeFileName(session.programFolder));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    ParametersRecord storedParameters()
    {
        const auto all = records<ParametersRecord>(QStringLiteral("param"));
        // Exactly one parameters record must exist; if there is none, a default record is
        // returned.
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? ParametersRecord() : all.first().second;
    }

    // The parameters file as it lies on the disc.
    QByteArray parametersFile()
    {
        // The ".ISD" file is read whole, so a byte comparison shows whether a save touched it.
        QFile file(DataFileName(session, QStringLiteral("param")) + QStringLiteral(".ISD"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int applied = 0;
};

TEST_F(ProgramSettingsTest, NetworkModeFileIsReadUpToTheFirstComma)
{
    EXPECT_EQ(ReadNetworkMode(session.programFolder), std::nullopt);
    // Everything after the first comma, the line end included, is dropped.
    writeNetworkFile("\\\\server\\prog\\,altro\r\n");
    EXPECT_EQ(ReadNetworkMode(session.programFolder), QStringLiteral("\\\\server\\prog\\"));
    ASSERT_TRUE(WriteNetworkMode(session.programFolder, "mono"));
    QFile file(NetworkModeFileName(session.programFolder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The mode is written followed by CR LF.
    EXPECT_EQ(file.readAll(), "mono\r\n");
}

TEST_F(ProgramSettingsTest, SaveStoresReadsBackAndAppliesAtOnce)
{
    SettingsForm form = SettingsFormFromParameters(session.parameters, Os::printerFontFamilies());
    form.printFontSize = "12";
    form.printRowsPerPage = "70";
    form.leftMarginMm = "15";
    form.showStatusBar = false;
    form.backupReminderDays = "3";
    form.searchListSize = "40";
    // No refusal comes back. The stored record, the live copy and the print settings all take the
    // new values, and the handler runs once.
    ASSERT_EQ(SaveSettings(session, form), std::nullopt);

    const ParametersRecord stored = storedParameters();
    EXPECT_EQ(stored.printFontSize, 12);
    EXPECT_EQ(stored.showStatusBar, 0);
    EXPECT_EQ(stored.reserved63, 1.0);
    EXPECT_EQ(session.parameters.backupReminderDays, 3);
    EXPECT_EQ(session.parameters.searchListSize, 40);
    EXPECT_EQ(session.print.fontSize, 12);
    EXPECT_EQ(session.print.linesPerPage, 70);
    // The left margin reaches the print settings as millimetres in text, so 15 becomes "15mm".
    EXPECT_EQ(session.print.leftMargin, "15mm");
    EXPECT_EQ(applied, 1);
    // With no network file, the form is in mono mode, so the save also writes "mono" to the file.
    EXPECT_EQ(ReadNetworkMode(session.programFolder), QStringLiteral("mono"));
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(ProgramSettingsTest, WindowOpensOnTheFirstTabWithTheLastThreeUnavailable)
{
    Parges window(session);
    EXPECT_EQ(window.TabPro1->currentIndex(), 0);
    // Tabs 3, 4 and 5 are disabled.
    for (int tab : {3, 4, 5})
        EXPECT_FALSE(window.TabPro1->isTabEnabled(tab)) << tab;
    EXPECT_EQ(window.List3->count(), Os::printerFontFamilies().size());
    EXPECT_EQ(window.Combo5->count(), 15);
    EXPECT_TRUE(window.Option1->isChecked());
    // isEnabledTo the tab ignores the tab's own state, so this shows Command9 itself is disabled
    // while Option1 is on.
    EXPECT_FALSE(window.Command9->isEnabledTo(window.TabPro1->widget(3)));
}

TEST_F(ProgramSettingsTest, WindowShowsAServerFolderAndWritesItBack)
{
    writeNetworkFile("/srv/prog/\r\n");
    auto *window = new Parges(session);
    window->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_TRUE(window->Option2->isChecked());
    // The folder read from the file is shown joined with the program's file name.
    EXPECT_EQ(window->Label29->text(), "/srv/prog/Tarvo5-Tessaro.exe");
    // The tab itself stays unavailable.
    EXPECT_TRUE(window->Command9->isEnabledTo(window->TabPro1->widget(3)));
    window->command1->click();
    // Saving writes the folder back as it was read.
    EXPECT_EQ(ReadNetworkMode(session.programFolder), QStringLiteral("/srv/prog/"));
}

TEST_F(ProgramSettingsTest, WindowStoresWhatWasChangedAndShowsTheFallbacks)
{
    Parges window(session);
    window.show();
    // Toggling the box makes the check valid whatever the stored state was.
    window.Check11->setChecked(!window.Check11->isChecked());
    const bool statusBar = window.Check11->isChecked();
    window.text801->setText("20");
    window.text100->setText("0");
    window.text800->setText("0");
    // The colour dialog is scripted to return red 10, green 20, blue 30. The swatch packs red in
    // the low byte, giving 10 + 5120 + 1966080 = 1971210.
    dialogs().scriptColor(QColor(10, 20, 30));
    window.command8->click();
    EXPECT_EQ(window.swatchColor(), 10 | (20 << 8) | (30 << 16));
    window.command1->click();

    // After saving, the window shows the fallbacks stored for zero: 2 for the search list and 1
    // for backup days.
    EXPECT_EQ(window.text100->text(), "2");
    EXPECT_EQ(window.text800->text(), "1");
    EXPECT_FALSE(window.isVisible());
    const ParametersRecord stored = storedParameters();
    EXPECT_EQ(stored.showStatusBar, statusBar ? 1 : 0);
    EXPECT_EQ(stored.leftMarginMm, 20);
    EXPECT_EQ(stored.searchListSize, 2);
    EXPECT_EQ(stored.backupReminderDays, 1);
    EXPECT_EQ(stored.backgroundColor, 10 | (20 << 8) | (30 << 16));
    EXPECT_EQ(session.print.leftMargin, "20mm");
    EXPECT_EQ(applied, 1);
}

TEST_F(ProgramSettingsTest, CancelStoresNothingButTheStoredRecordReplacesTheLiveCopy)
{
    ParametersRecord record = storedParameters();
    // The 0 is written straight to the file, bypassing the save and its fallbacks.
    record.searchListSize = 0;
    {
        Isam::File file;
        ASSERT_EQ(file.open(DataFileName(session, QStringLiteral("param"))), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, QString(ParametersKey), record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }
    ApplyParametersAtStartup(session);  // as the start-up left it: 30 for 0
    ASSERT_TRUE(ReadParameters(session));
    // Read and applied again, the stored 0 becomes 30 in the live copy.
    ApplyParametersAtStartup(session);
    EXPECT_EQ(session.parameters.searchListSize, 30);

    Parges window(session);
    // The window shows 50 for the same 0. Cancelling with Command2 stores nothing and applies
    // nothing, yet leaves 50 in the live copy.
    EXPECT_EQ(window.text100->text(), "50");
    window.Command2->click();
    EXPECT_EQ(session.parameters.searchListSize, 50);
    EXPECT_EQ(storedParameters().searchListSize, 0);
    EXPECT_EQ(applied, 0);
}

// Every whole-number setting stores what its field of the record holds, and
// refuses what it cannot hold, beyond its range, below 0 or no whole number,
// in words that name it and its range: nothing is stored, nothing applied,
// and the focus is on the setting, on its tab.
TEST_F(ProgramSettingsTest, AWholeNumberSettingItsRecordCannotHoldIsRefusedInWords)
{
    // Member pointers let one loop reach each setting's field in the window and in the record.
    // storedForZero is what a typed 0 is stored as.
    const struct {
        const char *caption;
        NumberField *Parges::*field;
        qint16 ParametersRecord::*stored;
        qint16 storedForZero;
    } settings[] = {
        {"Numero massimo descrizioni nelle finestre di ricerca", &Parges::text100,
         &ParametersRecord::searchListSize, 2},
        {"Segnalazione backup giorni", &Parges::text800, &ParametersRecord::backupReminderDays, 1},
        {"Dimensione", &Parges::text50, &ParametersRecord::printFontSize, 10},
        {"Numero righe per pagina", &Parges::text51, &ParametersRecord::printRowsPerPage, 65},
        {"Margine sinistro mm", &Parges::text801, &ParametersRecord::leftMarginMm, 0},
        {"Margine alto mm", &Parges::text802, &ParametersRecord::topMarginMm, 0},
    };
    // 32767 is the largest value accepted; 32768, 99999, -1 and both decimal forms are refused.
    const struct {
        const char *typed;
        std::optional<qint16> stored;  // nullopt: refused
    } values[] = {{"32767", 32767},      {"32768", std::nullopt}, {"99999", std::nullopt},
                  {"-1", std::nullopt},  {"7.5", std::nullopt},   {"7,5", std::nullopt},
                  {"0", 0}};
    for (const auto &setting : settings) {
        for (const auto &value : values) {
            SCOPED_TRACE(std::string(setting.caption) + " " + value.typed);
            dialogs().clear();
            // Taken afresh each round, because values accepted in earlier rounds have already
            // saved the file.
            const QByteArray fileBefore = parametersFile();
            const qint16 liveBefore = session.parameters.*setting.stored;
            const int appliedBefore = applied;
            // A fresh window each round starts from the live copy as the last round left it.
            Parges window(session);
            window.show();
            NumberField *field = window.*setting.field;
            // Typed as the user does; leaving the field says nothing yet.
            enter(field);
            field->clear();
            typeKeys(field, QString::fromLatin1(value.typed));
            EXPECT_EQ(field->text(), QString::fromLatin1(value.typed));
            leave(field);
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
            // On another tab, which the refusal leaves for the setting's.
            window.TabPro1->setCurrentIndex(2);
            // Saving from tab 2 shows that a refusal moves to the setting's own tab.
            window.command1->click();
            if (!value.stored) {
                EXPECT_EQ(messages(),
                          QStringList{QStringLiteral("\"%1\": il valore deve essere un numero "
                                                     "intero da 0 a 32767. I parametri non sono "
                                                     "stati registrati.")
                                          .arg(QLatin1String(setting.caption))});
                EXPECT_TRUE(window.isVisible());
                EXPECT_EQ(window.focusWidget(), field);
                EXPECT_TRUE(window.TabPro1->currentWidget()->isAncestorOf(field));
                EXPECT_EQ(parametersFile(), fileBefore);
                EXPECT_EQ(session.parameters.*setting.stored, liveBefore);
                EXPECT_EQ(applied, appliedBefore);
            } else {
                EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
                EXPECT_FALSE(window.isVisible());
                // A typed 0 is stored as the setting's fallback, for example 2 for the search
                // list; other values are stored as typed.
                const qint16 expected = *value.stored == 0 ? setting.storedForZero : *value.stored;
                EXPECT_EQ(storedParameters().*setting.stored, expected);
                EXPECT_EQ(session.parameters.*setting.stored, expected);
            }
        }
    }
}

// "25.82" is no amount in a field of three digits: the fourth digit beeps,
// leaving and saving say so, and neither the file nor the live copy gets 0
// (every VAT debt would then be payable).
TEST_F(ProgramSettingsTest, AMinimumVatPayableWithAPointIsRefusedNotStoredAsZero)
{
    const QStringList invalid{QStringLiteral("L'importo inserito non è valido")};
    const double stored = storedParameters().minimumVatPayable;
    const double live = session.parameters.minimumVatPayable;
    Parges window(session);
    window.show();
    // The tab holding Text1 is its parent widget.
    QWidget *accountingTab = window.Text1->parentWidget();
    window.TabPro1->setCurrentWidget(accountingTab);
    window.Text1->clear();
    typeKeys(window.Text1, "25.82");
    EXPECT_EQ(window.Text1->text(), "25.8");
    EXPECT_EQ(dialogs().beeps(), 1);
    // Leaving the field already shows the invalid-amount message.
    leave(window.Text1);
    EXPECT_EQ(messages(), invalid);

    dialogs().clear();
    window.TabPro1->setCurrentIndex(0);
    // Saving from tab 0 repeats the message, returns to the accounting tab and changes neither the
    // file nor the live copy.
    window.command1->click();
    EXPECT_EQ(messages(), invalid);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.TabPro1->currentWidget(), accountingTab);
    EXPECT_EQ(storedParameters().minimumVatPayable, stored);
    EXPECT_EQ(session.parameters.minimumVatPayable, live);

    dialogs().clear();
    window.Text1->clear();
    // With a decimal comma the same amount is valid, and it is stored and applied as 25.82.
    typeKeys(window.Text1, "25,82");
    leave(window.Text1);
    window.command1->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(storedParameters().minimumVatPayable, 25.82);
    EXPECT_EQ(session.parameters.minimumVatPayable, 25.82);
}

} // namespace
