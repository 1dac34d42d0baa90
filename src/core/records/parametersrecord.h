#pragma once

#include "core/records/recordfields.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// All settings of the program: the single record ParametersKey of the
// program-wide file "param". The session holds the live copy; the settings
// window edits another and stores it through PrepareParametersForSave().
// The comments name the setting as the settings window captions it.
struct ParametersRecord {
    QStringList reservedList1;   // 51 elements each (0 to 50)
    QStringList reservedList2;
    QStringList reservedList3;
    // "Colore di sfondo programma:", as the colour dialog gives it: red in the
    // low byte, then green, then blue.
    qint32 backgroundColor = 0;
    QString printFontName;       // "Carattere di stampa"
    QString reserved6;
    QString reserved7;
    QString reserved8;
    QString reserved9;
    double reserved10 = 0;
    double reserved11 = 0;
    double reserved12 = 0;
    double reserved13 = 0;
    double reserved14 = 0;
    double reserved15 = 0;
    double reserved16 = 0;
    double reserved17 = 0;
    double reserved18 = 0;
    double reserved19 = 0;
    double reserved20 = 0;
    double reserved21 = 0;
    double minimumVatPayable = 0;   // "Importo minimo iva a debito:"
    qint16 reserved23 = 0;
    qint16 toolbarStyle = 0;        // 0 none, 1 icons with captions, 2 icons only
    qint16 showStatusBar = 0;       // 1 = "Mostra barra di stato"
    qint16 reserved26 = 0;
    qint16 reserved27 = 0;
    qint16 reserved28 = 0;
    qint16 reserved29 = 0;
    qint16 reserved30 = 0;
    qint16 reserved31 = 0;
    qint16 reserved32 = 0;
    qint16 leftMarginMm = 0;        // "Margine sinistro mm:"
    qint16 topMarginMm = 0;         // "Margine alto mm:"
    qint16 printOrientation = 0;    // 0 portrait, 1 landscape
    qint16 reserved36 = 0;
    qint16 reserved37 = 0;
    qint16 printFontSize = 0;       // "Dimensione:"
    qint16 printRowsPerPage = 0;    // "Numero righe per pagina:"
    qint16 showAgendaAtStart = 0;   // 1 = "Mostra agenda all'avvio del programma"
    qint16 reserved41 = 0;
    qint16 reserved42 = 0;
    qint16 reserved43 = 0;
    qint16 reserved44 = 0;
    qint16 searchListSize = 0;      // "Numero massimo descrizioni nelle finestre di ricerca:"
    qint16 searchListBefore = 0;    // 1 = search pop-ups also list the entries before the text
    qint16 autoCompleteDescriptions = 0; // 1 = "Completamento automatico descrizioni"
    qint16 reserved48 = 0;
    qint16 reserved49 = 0;
    qint16 reserved50 = 0;
    qint16 reserved51 = 0;
    qint16 backupReminderDays = 0;  // "Segnalazione backup giorni:"
    qint16 documentImageMode = 0;   // 0 none, 1 purchases, 2 sales, 3 both; 11-13 the same, asking first
    qint16 documentImageFormat = 0; // 1 JPEG, 2 BMP, 3 TIF
    double reserved55 = 0;
    double reserved56 = 0;
    double showBackgroundPicture = 0; // 1 = "Immagine sfondo programma"
    double reserved58 = 0;
    double backgroundStyle = 0;     // 0 none, 1 to 3 the three styles
    double reserved60 = 0;
    double reserved61 = 0;
    double useExcel = 0;
    double reserved63 = 0;          // every save stores 1
    double reserved64 = 0;
    QString previewZoom;            // "Zoom anteprima:", percent as text, e.g. "100"
    QStringList reservedList4;      // 21 elements (0 to 20)
    QString reserved67;
    QString reserved68;
    QString reserved69;
    QString reserved70;
    QString documentImageFolder;    // "Percorso" of the document images
    QString reserved72;
    QString excelProgramPath;
    QString notesStyle;             // "1" (or empty) Notebook, "2" Notecards
    QString nonDeductibleVatAsCost; // "s" = "Registrazione costo Iva indetraibile", else empty
    QString reserved76;
    QString reserved77;
    QString reserved78;
    QString reserved79;

    static const RecordFields<ParametersRecord> &fields();
};

// The record is always stored under "1".
inline constexpr int ParametersKeyLength = 1;
inline constexpr QLatin1StringView ParametersKey("1");

// The "Colore di sfondo default" value, &HFBF6F1: red 241, green 246, blue 251.
inline constexpr qint32 DefaultBackgroundColor = 0xFBF6F1;

// Copies the live copy into the edit copy, every field and list element except
// the reserved fields 76 to 79, which keep what the edit copy held.
void CopyParametersReadToWrite(const ParametersRecord &read, ParametersRecord &write);

// The record a save stores: the settings the window shows taken from `edited`,
// the reserved fields a save keeps taken from `live`, the ones every save sets
// set, and the empty or zero settings replaced by their fallbacks.
ParametersRecord PrepareParametersForSave(const ParametersRecord &live, ParametersRecord edited);

// The settings of a fresh installation.
ParametersRecord DefaultParameters();
