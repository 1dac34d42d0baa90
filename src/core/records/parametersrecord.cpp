/*
 * Maps the 79-field settings record to its stored layout, and builds the records the settings
 * window edits and saves. CopyParametersReadToWrite() fills an edit copy from the live one.
 * PrepareParametersForSave() then builds the stored record in three steps over disjoint fields:
 * reserved fields kept from the live copy, fixed fields overwritten, and empty settings given
 * fallbacks. DefaultParameters() starts from a blank record sized by the layout.
 */
#include "core/records/parametersrecord.h"

const RecordFields<ParametersRecord> &ParametersRecord::fields()
{
    using R = ParametersRecord;
    // The members must follow the layout's order, one per field, because a member's place plus one
    // is its field number; the table's constructor asserts that the two counts agree.
    static const RecordFields<R> f(
        QStringLiteral("A51$,A51$,A51$,&,$,$,$,$,$,"          // 1-9
                       "#,#,#,#,#,#,#,#,#,#,#,#,#,"          // 10-22
                       "%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,"    // 23-38
                       "%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,"    // 39-54
                       "#,#,#,#,#,#,#,#,#,#,"                // 55-64
                       "$,A21$,$,$,$,$,$,$,$,$,$,$,$,$,$"),  // 65-79
        {&R::reservedList1, &R::reservedList2, &R::reservedList3, &R::backgroundColor,
         &R::printFontName, &R::reserved6, &R::reserved7, &R::reserved8, &R::reserved9,
         &R::reserved10, &R::reserved11, &R::reserved12, &R::reserved13, &R::reserved14,
         &R::reserved15, &R::reserved16, &R::reserved17, &R::reserved18, &R::reserved19,
         &R::reserved20, &R::reserved21, &R::minimumVatPayable, &R::reserved23, &R::toolbarStyle,
         &R::showStatusBar, &R::reserved26, &R::reserved27, &R::reserved28, &R::reserved29,
         &R::reserved30, &R::reserved31, &R::reserved32, &R::leftMarginMm, &R::topMarginMm,
         &R::printOrientation, &R::reserved36, &R::reserved37, &R::printFontSize,
         &R::printRowsPerPage, &R::showAgendaAtStart, &R::reserved41, &R::reserved42,
         &R::reserved43, &R::reserved44, &R::searchListSize, &R::searchListBefore,
         &R::autoCompleteDescriptions, &R::reserved48, &R::reserved49, &R::reserved50,
         &R::reserved51, &R::backupReminderDays, &R::documentImageMode, &R::documentImageFormat,
         &R::reserved55, &R::reserved56, &R::showBackgroundPicture, &R::reserved58,
         &R::backgroundStyle, &R::reserved60, &R::reserved61, &R::useExcel, &R::reserved63,
         &R::reserved64, &R::previewZoom, &R::reservedList4, &R::reserved67, &R::reserved68,
         &R::reserved69, &R::reserved70, &R::documentImageFolder, &R::reserved72,
         &R::excelProgramPath, &R::notesStyle, &R::nonDeductibleVatAsCost, &R::reserved76,
         &R::reserved77, &R::reserved78, &R::reserved79});
    return f;
}

void CopyParametersReadToWrite(const ParametersRecord &read, ParametersRecord &write)
{
    // Element 0 of the reserved lists travels too: a save would otherwise store
    // it empty and lose what the supplied record held there.
    ParametersRecord copy = read;
    // The copy is built aside and moved in last, so these four lines still read the edit copy's
    // old values, even when read and write are the same object.
    copy.reserved76 = write.reserved76;
    copy.reserved77 = write.reserved77;
    copy.reserved78 = write.reserved78;
    copy.reserved79 = write.reserved79;
    write = std::move(copy);
}

namespace {

// The reserved fields no window shows, which a save writes back as stored.
void keepStoredFields(const ParametersRecord &live, ParametersRecord &r)
{
    // The lists are copied whole, so every element, element 0 included, comes from the live copy,
    // and edits made to them are dropped.
    r.reservedList1 = live.reservedList1;
    r.reservedList2 = live.reservedList2;
    r.reservedList3 = live.reservedList3;
    r.reservedList4 = live.reservedList4;
    r.reserved36 = live.reserved36;
    r.reserved41 = live.reserved41;
    r.reserved42 = live.reserved42;
    r.reserved43 = live.reserved43;
    r.reserved44 = live.reserved44;
    r.reserved48 = live.reserved48;
    r.reserved49 = live.reserved49;
    r.reserved50 = live.reserved50;
    r.reserved51 = live.reserved51;
    r.reserved55 = live.reserved55;
    r.reserved58 = live.reserved58;
    r.reserved60 = live.reserved60;
    r.reserved61 = live.reserved61;
    r.reserved64 = live.reserved64;
    r.reserved67 = live.reserved67;
    r.reserved68 = live.reserved68;
    r.reserved69 = live.reserved69;
    r.reserved70 = live.reserved70;
}

// The fields every save sets, whatever the record held.
void setFixedFields(ParametersRecord &r)
{
    // Reserved 76 to 79 are among these, so whatever CopyParametersReadToWrite() kept in the edit
    // copy is stored empty.
    for (QString *text : {&r.reserved6, &r.reserved7, &r.reserved8, &r.reserved9, &r.reserved72,
                          &r.reserved76, &r.reserved77, &r.reserved78, &r.reserved79})
        text->clear();
    for (double *number : {&r.reserved10, &r.reserved11, &r.reserved12, &r.reserved13,
                           &r.reserved14, &r.reserved15, &r.reserved16, &r.reserved17,
                           &r.reserved18, &r.reserved19, &r.reserved20, &r.reserved21,
                           &r.reserved56})
        *number = 0;
    // searchListBefore is zeroed here too, so whatever the edit copy holds, a saved record never
    // lists the entries before the text.
    for (qint16 *number : {&r.reserved23, &r.reserved26, &r.reserved27, &r.reserved28,
                           &r.reserved29, &r.reserved30, &r.reserved31, &r.reserved32,
                           &r.reserved37, &r.searchListBefore})
        *number = 0;
    // The same 1 that DefaultParameters() sets, whatever the edit copy held.
    r.reserved63 = 1;
}

// Only empty or zero values are replaced, and a negative one is stored as it is. These fallbacks
// differ from DefaultParameters(): a printFontSize of 0 is saved as 10, not 9, and a
// searchListSize of 0 as 2, not 30.
void replaceEmptySettings(ParametersRecord &r)
{
    if (r.printFontName.isEmpty())
        r.printFontName = QStringLiteral("Courier New");
    if (r.printFontSize == 0)
        r.printFontSize = 10;
    if (r.printRowsPerPage == 0)
        r.printRowsPerPage = 65;
    if (r.searchListSize == 0)
        r.searchListSize = 2;
    if (r.backupReminderDays == 0)
        r.backupReminderDays = 1;
}

} // namespace

// `edited` is taken by value, so the caller's edit copy stays as it was; `live` supplies only the
// kept reserved fields.
ParametersRecord PrepareParametersForSave(const ParametersRecord &live, ParametersRecord edited)
{
    // The three steps touch disjoint fields, so their order does not change the result.
    keepStoredFields(live, edited);
    setFixedFields(edited);
    replaceEmptySettings(edited);
    return edited;
}

ParametersRecord DefaultParameters()
{
    // blank() sizes the lists as the layout does, with 51 and 21 elements, and leaves every other
    // field empty or zero, so only the non-zero defaults are set below.
    ParametersRecord r = ParametersRecord::fields().blank();
    r.backgroundColor = DefaultBackgroundColor;
    r.printFontName = QStringLiteral("Courier New");
    r.minimumVatPayable = 100.00;
    r.toolbarStyle = 1;
    r.showStatusBar = 1;
    r.leftMarginMm = 10;
    r.topMarginMm = 10;
    // The books print 99 columns: at 9 points they fit an A4 portrait page
    // with these margins, at 10 they would be cut.
    r.printFontSize = 9;
    r.printRowsPerPage = 65;
    r.searchListSize = 30;
    r.autoCompleteDescriptions = 1;
    r.backupReminderDays = 7;
    r.documentImageFormat = 1;
    r.reserved63 = 1;
    r.previewZoom = QStringLiteral("100");
    r.notesStyle = QStringLiteral("1");
    return r;
}
