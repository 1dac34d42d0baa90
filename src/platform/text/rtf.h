#pragma once

#include <QString>

class QTextDocument;

// Rich text stored as RTF, for what the notes editor offers: font, size, bold,
// italic, underline, strike-through, colour, paragraphs and their alignment.
// Qt reads and writes no RTF; this is the small part of it the stored notes use.
namespace RichText {

// The document as RTF: a font table and a colour table, then each paragraph
// with its alignment and its runs of text with their character formats.
QString ToRtf(const QTextDocument &document);

// Replaces the document's content with the RTF text. Formatting it does not
// know (pictures, style sheets, tables of other kinds) is skipped; a text that
// is not RTF at all is taken as plain text. False when the text was not RTF.
bool FromRtf(const QString &rtf, QTextDocument &document);

// True when the text opens as RTF does ("{\rtf").
bool IsRtf(const QString &text);

} // namespace RichText
