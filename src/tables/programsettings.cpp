/*
 * Converts between the stored parameters record and the settings window's form, and saves the
 * result. SettingsFormFromParameters maps stored values to option indexes and texts, with
 * fallbacks for unknown values. ParametersFromSettingsForm checks the whole-number texts through
 * WholeNumberFields, then builds a fresh record from the live one and the form. SaveSettings
 * stores that record, calls SettingsApplied::notify and writes the network-mode file, in that
 * order, even when storing fails.
 */
#include "tables/programsettings.h"

#include "core/amounttext.h"
#include "core/numbers.h"
#include "core/parameters.h"
#include "core/session.h"
#include "core/settingsapplied.h"
#include "core/textfiles.h"


namespace Tables {

namespace {

const QString CourierNew = QStringLiteral("Courier New");
// Shown in the form, and written back into the live record, when the stored list size is 0.
constexpr qint16 SearchListSizeShownForZero = 50;

// The whole-number settings with their captions, where the form holds their
// texts and where the record stores them.
struct WholeNumberField {
    WholeNumberSetting setting;
    const char *caption;
    // The SettingsForm member holding the typed text.
    QString SettingsForm::*text;
    // The ParametersRecord member the checked value is written to.
    qint16 ParametersRecord::*stored;
};

// One table drives both the check and the copy, so the check refuses at the first bad field in
// this order.
const WholeNumberField WholeNumberFields[] = {
    {WholeNumberSetting::SearchListSize, "Numero massimo descrizioni nelle finestre di ricerca",
     &SettingsForm::searchListSize, &ParametersRecord::searchListSize},
    {WholeNumberSetting::BackupReminderDays, "Segnalazione backup giorni",
     &SettingsForm::backupReminderDays, &ParametersRecord::backupReminderDays},
    {WholeNumberSetting::PrintFontSize, "Dimensione", &SettingsForm::printFontSize,
     &ParametersRecord::printFontSize},
    {WholeNumberSetting::PrintRowsPerPage, "Numero righe per pagina",
     &SettingsForm::printRowsPerPage, &ParametersRecord::printRowsPerPage},
    {WholeNumberSetting::LeftMarginMm, "Margine sinistro mm", &SettingsForm::leftMarginMm,
     &ParametersRecord::leftMarginMm},
    {WholeNumberSetting::TopMarginMm, "Margine alto mm", &SettingsForm::topMarginMm,
     &ParametersRecord::topMarginMm},
};

// Gives the position of an exactly equal option: optionOf(2, {0, 1, 2}, 2) is 2, while 7 gives the
// fallback.
int optionOf(double value, std::initializer_list<double> options, int fallback)
{
    int index = 0;
    for (double option : options) {
        if (value == option)
            return index;
        ++index;
    }
    return fallback;
}

} // namespace

QStringList PreviewZoomValues()
{
    return {QStringLiteral("40"),  QStringLiteral("50"),  QStringLiteral("60"),
            QStringLiteral("70"),  QStringLiteral("75"),  QStringLiteral("80"),
            QStringLiteral("85"),  QStringLiteral("90"),  QStringLiteral("95"),
            QStringLiteral("100"), QStringLiteral("110"), QStringLiteral("120"),
            QStringLiteral("130"), QStringLiteral("140"), QStringLiteral("150")};
}

// No value, a decimal or negative text, or a value above LargestWholeNumberSetting all give
// nullopt.
std::optional<qint16> WholeNumberFromField(const QString &text)
{
    const std::optional<double> value =
        AmountTextValue(text, {.decimals = 0, .allowNegative = false});
    if (!value || *value > LargestWholeNumberSetting)
        return std::nullopt;
    return qint16(*value);
}

CheckResult CheckWholeNumberSettings(const SettingsForm &form)
{
    for (const WholeNumberField &setting : WholeNumberFields) {
        if (WholeNumberFromField(form.*setting.text))
            continue;
        // The refusal carries the setting, so the window can tell which field failed.
        return Refusal{QStringLiteral("\"%1\": il valore deve essere un numero intero da 0 a "
                                      "%2. I parametri non sono stati registrati.")
                           .arg(QLatin1String(setting.caption))
                           .arg(LargestWholeNumberSetting),
                       QStringLiteral("Errore"), setting.setting};
    }
    return std::nullopt;
}

// Purchase adds 1, sales adds 2 and askFirst adds 10: all three give 13. askFirst alone gives 0.
qint16 DocumentImageCode(bool purchase, bool sales, bool askFirst)
{
    if (!purchase && !sales)
        return 0;
    const qint16 invoices = qint16((purchase ? 1 : 0) + (sales ? 2 : 0));
    return askFirst ? qint16(10 + invoices) : invoices;
}

// The inverse of DocumentImageCode; any other code, 0 included, leaves all three boxes unchecked.
DocumentImageBoxes DocumentImageBoxesFromCode(qint16 code)
{
    switch (code) {
    case 1: return {true, false, false};
    case 2: return {false, true, false};
    case 3: return {true, true, false};
    case 11: return {true, false, true};
    case 12: return {false, true, true};
    case 13: return {true, true, true};
    default: return {};
    }
}

// live is non-const because a stored list size of 0 is rewritten to 50 in it.
SettingsForm SettingsFormFromParameters(ParametersRecord &live, const QStringList &fonts)
{
    SettingsForm form;
    // A font missing from the list, compared case-sensitively, leaves the form's default font
    // name; the zoom below works the same way.
    if (fonts.contains(live.printFontName, Qt::CaseSensitive))
        form.printFontName = live.printFontName;
    if (PreviewZoomValues().contains(live.previewZoom))
        form.previewZoom = live.previewZoom;
    form.minimumVatPayable = live.minimumVatPayable;
    form.backgroundColor = live.backgroundColor;
    // A toolbar style outside 0..2 shows as 2, and a background style outside 0..3 shows as 1.
    form.toolbarStyle = optionOf(live.toolbarStyle, {0, 1, 2}, 2);
    form.backgroundStyle = optionOf(live.backgroundStyle, {0.0, 1.0, 2.0, 3.0}, 1);
    form.showBackgroundPicture = live.showBackgroundPicture == 1.0;
    form.showStatusBar = live.showStatusBar == 1;
    form.showAgendaAtStart = live.showAgendaAtStart == 1;
    form.printFontSize = QString::number(live.printFontSize);
    form.printRowsPerPage = QString::number(live.printRowsPerPage);
    if (live.searchListSize == 0)
        live.searchListSize = SearchListSizeShownForZero;
    form.searchListSize = QString::number(live.searchListSize);
    form.backupReminderDays = QString::number(live.backupReminderDays);
    form.autoCompleteDescriptions = live.autoCompleteDescriptions == 1;
    form.useExcel = live.useExcel == 1.0;
    form.excelProgramPath = live.excelProgramPath;
    const DocumentImageBoxes boxes = DocumentImageBoxesFromCode(live.documentImageMode);
    form.purchaseInvoiceImages = boxes.purchase;
    form.salesInvoiceImages = boxes.sales;
    form.askBeforeImages = boxes.askFirst;
    // Formats 1..3 are kept, and anything else shows as 1.
    form.documentImageFormat = optionOf(live.documentImageFormat, {1, 2, 3}, 0) + 1;
    form.documentImageFolder = live.documentImageFolder;
    form.leftMarginMm = QString::number(live.leftMarginMm);
    form.topMarginMm = QString::number(live.topMarginMm);
    form.printOrientation = optionOf(live.printOrientation, {0, 1}, 0);
    // "2" gives 2 and any other text gives 1.
    form.notesStyle = live.notesStyle == QLatin1String("2") ? 2 : 1;
    form.nonDeductibleVatAsCost = live.nonDeductibleVatAsCost == QLatin1String("s");
    return form;
}

std::variant<ParametersRecord, Refusal> ParametersFromSettingsForm(const ParametersRecord &live,
                                                                   const SettingsForm &form)
{
    if (CheckResult refused = CheckWholeNumberSettings(form))
        return *std::move(refused);
    // Starts from a blank record with live's fields copied over, then overwrites the fields the
    // form edits.
    ParametersRecord edited = ParametersRecord::fields().blank();
    CopyParametersReadToWrite(live, edited);

    edited.backgroundColor =
        form.defaultBackgroundColor ? DefaultBackgroundColor : form.backgroundColor;
    edited.showBackgroundPicture = form.showBackgroundPicture ? 1.0 : 0.0;
    edited.showStatusBar = form.showStatusBar ? 1 : 0;
    edited.showAgendaAtStart = form.showAgendaAtStart ? 1 : 0;
    edited.autoCompleteDescriptions = form.autoCompleteDescriptions ? 1 : 0;
    edited.toolbarStyle = qint16(form.toolbarStyle);
    edited.backgroundStyle = double(form.backgroundStyle);
    edited.notesStyle = QString::number(form.notesStyle);
    for (const WholeNumberField &setting : WholeNumberFields)
        edited.*setting.stored = WholeNumberFromField(form.*setting.text).value_or(0);

    // An empty font name is stored as Courier New.
    edited.printFontName = form.printFontName.isEmpty() ? CourierNew : form.printFontName;
    edited.printOrientation = qint16(form.printOrientation);
    edited.previewZoom = form.previewZoom;

    edited.minimumVatPayable = form.minimumVatPayable;
    // Stored as "s" or as an empty string.
    edited.nonDeductibleVatAsCost = form.nonDeductibleVatAsCost ? QStringLiteral("s") : QString();

    edited.useExcel = form.useExcel ? 1.0 : 0.0;
    edited.excelProgramPath = form.excelProgramPath;
    edited.documentImageMode = DocumentImageCode(form.purchaseInvoiceImages,
                                                 form.salesInvoiceImages, form.askBeforeImages);
    edited.documentImageFormat = qint16(form.documentImageFormat);
    edited.documentImageFolder = form.documentImageFolder;
    return edited;
}

QString NetworkModeFileName(const QString &programFolder)
{
    // Plain concatenation, so programFolder must already end with its separator.
    return programFolder + QStringLiteral("rr");
}

std::optional<QString> ReadNetworkMode(const QString &programFolder)
{
    return ReadOneLineFile(NetworkModeFileName(programFolder));
}

bool WriteNetworkMode(const QString &programFolder, const QString &line)
{
    return WriteOneLineFile(NetworkModeFileName(programFolder), line);
}

// Single-user mode gives "mono". Otherwise the line is the server path without ServerProgramName
// (matched in any case), or empty when the path does not end with it.
QString NetworkModeLine(bool networkMode, const QString &serverProgramPath)
{
    if (!networkMode)
        return QStringLiteral("mono");
    const QString name = QString::fromLatin1(ServerProgramName);
    if (!serverProgramPath.endsWith(name, Qt::CaseInsensitive))
        return QString();
    return serverProgramPath.chopped(name.size());
}

CheckResult SaveSettings(Session &session, const SettingsForm &form)
{
    std::variant<ParametersRecord, Refusal> edited =
        ParametersFromSettingsForm(session.parameters, form);
    // A refusal returns before anything is stored, notified or written.
    if (auto *refused = std::get_if<Refusal>(&edited))
        return *refused;
    const bool stored = SaveParameters(session, std::get<ParametersRecord>(edited));
    SettingsApplied::notify(session);
    WriteNetworkMode(session.programFolder,
                     NetworkModeLine(form.networkMode, form.serverProgramPath));
    // A failed store still leaves the notification sent and the network file written.
    if (!stored)
        return Refusal::alreadyTold();
    return std::nullopt;
}

} // namespace Tables
