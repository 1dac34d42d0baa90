#include "platform/text/rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>

namespace RichText {

namespace {

// --- Writing ---

QString alignmentWord(Qt::Alignment alignment)
{
    // Centre is tested first, so a combined value such as Qt::AlignCenter writes \qc; anything
    // without a right, centre or justify flag writes \ql.
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    return QStringLiteral("\\ql");
}

// Windows-1252 between 0x80 and 0x9F; 0 where the code page has no character.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<uchar> toCp1252(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII, and the Latin-1 range above 0x9F, are the same bytes in Windows-1252; only the
    // 0x80-0x9F band needs the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return uchar(u);
    for (int i = 0; i < 32; ++i) {
        if (Cp1252High[i] == u)
            return uchar(0x80 + i);
    }
    return std::nullopt;
}

QChar fromCp1252(uchar byte)
{
    // Outside 0x80-0x9F, and where the table holds 0, the byte is taken as the Latin-1 code point
    // of the same value.
    if (byte >= 0x80 && byte < 0xA0 && Cp1252High[byte - 0x80] != 0)
        return QChar(Cp1252High[byte - 0x80]);
    return QChar(byte);
}

// Text escaped for RTF: the three special characters behind a backslash,
// Windows-1252 characters as \'hh and anything else as \uN with a '?' for
// readers that do not know \u.
QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (u == 0x2028) {
            out += QStringLiteral("\\line ");
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u < 0x20) {
            continue;
        } else if (const std::optional<uchar> byte = toCp1252(c)) {
            // Two lowercase hex digits: a byte of 0xE8 becomes \'e8.
            out += QStringLiteral("\\'%1").arg(*byte, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

// A font name for the font table, where ';' ends the name and blanks at its
// ends would be taken for layout: both written as hex escapes.
QString escapedFontName(const QString &name)
{
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A blank is at an end when it is the first or last character, or when only blanks stand
        // between it and an end. All three blanks of "  Arial " are escaped; the inner ones of
        // "Times New Roman" are not.
        const bool endBlank = c == QLatin1Char(' ')
            && (i == 0 || i == name.size() - 1 || name.left(i).trimmed().isEmpty()
                || name.mid(i).trimmed().isEmpty());
        if (c == QLatin1Char(';') || endBlank)
            out += QStringLiteral("\\'%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += escaped(QString(c));
    }
    return out;
}

QString fontFamily(const QTextCharFormat &format, const QFont &fallback)
{
    // The first family the format names, else the document's default font family.
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? fallback.family() : families.first();
}

double pointSize(const QTextCharFormat &format, const QFont &fallback)
{
    // A format without its own size (0 or less) takes the point size of the document's default
    // font.
    const double size = format.fontPointSize();
    return size > 0 ? size : fallback.pointSizeF();
}

// --- Reading ---

struct CharState {
    // -1 means no \f word has been met; it finds no entry in the font table and takes the
    // document's default family.
    int font = -1;
    int halfPoints = 24;  // RTF's default size, 12 points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // An index into the colour table; 0 is its empty first entry and leaves the default colour.
    int colour = 0;
};

// Where the characters of the current group go: document text, the font or colour table being
// read, or nowhere.
enum class Destination { Text, FontTable, ColourTable, Skip };

struct GroupState {
    CharState chars;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

// A stretch of text with one character format; consecutive characters with equal formats share one
// run.
struct Run {
    QString text;
    CharState chars;
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<Run> runs;
};

bool isSkippedDestination(const QString &word)
{
    // Groups opened by one of these words hold no document text; their content is read but dropped
    // until the group closes.
    static const QStringList words{
        QStringLiteral("stylesheet"), QStringLiteral("info"),      QStringLiteral("pict"),
        QStringLiteral("object"),     QStringLiteral("header"),    QStringLiteral("footer"),
        QStringLiteral("headerl"),    QStringLiteral("headerr"),   QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),    QStringLiteral("generator"), QStringLiteral("xmlnstbl"),
        QStringLiteral("filetbl"),    QStringLiteral("revtbl"),    QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),  QStringLiteral("fldinst"),   QStringLiteral("footnote"),
        QStringLiteral("bkmkstart"),  QStringLiteral("bkmkend"),   QStringLiteral("field")};
    return words.contains(word);
}

class Reader {
public:
    explicit Reader(const QString &rtf) : m_text(rtf) {}

    // Bare CR and LF are ignored as RTF wants, and they leave m_groupStart as it is.
    void read()
    {
        // A first paragraph is always present, so character() and newParagraph() can use last() at
        // once.
        m_paragraphs.append(Paragraph());
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('{')) {
                ++m_pos;
                // The new group starts as a copy of the enclosing one, so formatting set inside it
                // is undone when endGroup pops it.
                m_stack.append(state());
                m_groupStart = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                ++m_pos;
                endGroup();
                continue;
            }
            if (c == QLatin1Char('\\')) {
                controlSequence();
                m_groupStart = false;
                continue;
            }
            ++m_pos;
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            m_groupStart = false;
            character(c);
        }
    }

    // read() must have run first: build() expects at least one paragraph.
    void build(QTextDocument &document) const
    {
        document.clear();
        // One edit for the whole content: the document lays out and signals
        // once, not once per run (which grows with the runs before it).
        const bool undo = document.isUndoRedoEnabled();
        document.setUndoRedoEnabled(false);
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        // A copy, since build() is const and the last paragraph may be dropped or realigned.
        QList<Paragraph> paragraphs = m_paragraphs;
        // The last paragraph mark ends the last paragraph; it opens none.
        if (paragraphs.size() > 1 && paragraphs.last().runs.isEmpty() && m_endsWithMark)
            paragraphs.removeLast();
        else
            paragraphs.last().alignment = m_alignment;
        for (int i = 0; i < paragraphs.size(); ++i) {
            const Paragraph &p = paragraphs.at(i);
            QTextBlockFormat block;
            block.setAlignment(p.alignment);
            // A cleared document still holds one empty block, which the first paragraph reuses;
            // each later paragraph adds a block.
            if (i == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
            // Each run is inserted with its own full format, built by charFormat().
            for (const Run &run : p.runs)
                cursor.insertText(run.text, charFormat(run.chars, document));
        }
        cursor.endEditBlock();
        // The document's earlier undo setting comes back, and the loaded content is no undoable
        // step.
        document.setUndoRedoEnabled(undo);
    }

private:
    GroupState &state()
    {
        // An empty stack gets a default state, so there is always a current one.
        if (m_stack.isEmpty())
            m_stack.append(GroupState());
        return m_stack.last();
    }

    void endGroup()
    {
        // A font entry that ends with its group rather than with ';' is kept as well: "{\f1
        // Times}" still names font 1.
        if (state().destination == Destination::FontTable && !m_fontName.isEmpty())
            commitFont();
        // The bottom entry is never popped, so a stray '}' cannot empty the stack.
        if (m_stack.size() > 1)
            m_stack.removeLast();
    }

    // A font name ends at a ';' typed as such; blanks typed at its ends are
    // layout, escaped ones are part of it.
    void commitFont()
    {
        // Only blanks that came typed are trimmed from the ends; m_fontNameKept marks the escaped
        // ones, which stay, so "\'20Arial" keeps its leading blank.
        qsizetype first = 0;
        qsizetype last = m_fontName.size();
        auto layoutBlank = [&](qsizetype i) {
            return m_fontName.at(i).isSpace() && !m_fontNameKept.at(i);
        };
        while (first < last && layoutBlank(first))
            ++first;
        while (last > first && layoutBlank(last - 1))
            --last;
        // A name read before any \f number is dropped. Either way, the name, its marks and the
        // number are reset for the next entry.
        if (m_fontNumber >= 0)
            m_fonts.insert(m_fontNumber, m_fontName.mid(first, last - first));
        m_fontName.clear();
        m_fontNameKept.clear();
        m_fontNumber = -1;
    }

    // A character of a font name: `kept` when it came escaped (never a
    // terminator, never layout).
    void fontNameCharacter(QChar c, bool kept)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (c == QLatin1Char(';') && !kept) {
            commitFont();
            return;
        }
        m_fontName += c;
        m_fontNameKept.append(kept);
    }

    void character(QChar c)
    {
        // The destination of the innermost group decides what a character is.
        switch (state().destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            fontNameCharacter(c, false);
            return;
        case Destination::ColourTable:
            if (c == QLatin1Char(';')) {
                // Each ';' closes a colour entry; one with no \red, \green or \blue, like the
                // usual leading one, becomes an invalid QColor that charFormat ignores.
                // "{\colortbl ;\red255\green0\blue0;}" gives an invalid entry 0 and red at 1.
                m_colours.append(m_colourSeen ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSeen = false;
            }
            return;
        case Destination::Text:
            break;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        QList<Run> &runs = m_paragraphs.last().runs;
        const CharState &chars = state().chars;
        // Text after the last \par means the document does not end with a paragraph mark.
        m_endsWithMark = false;
        // A new run starts only when the format differs from the last run's.
        if (runs.isEmpty() || !sameChars(runs.last().chars, chars))
            runs.append(Run{QString(), chars});
        runs.last().text += c;
    }

    static bool sameChars(const CharState &a, const CharState &b)
    {
        return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold
            && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike
            && a.colour == b.colour;
    }

    void controlSequence()
    {
        ++m_pos;  // the backslash
        // A backslash at the very end of the text is ignored.
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        // A non-letter after the backslash is a control symbol of that one character, such as \'
        // or \{.
        if (!c.isLetter()) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const int start = m_pos;
        // A control word is made of ASCII letters only; any other letter ends it.
        while (m_pos < m_text.size() && m_text.at(m_pos).isLetter() && m_text.at(m_pos).unicode() < 128)
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        std::optional<int> parameter;
        const int numberStart = m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        // A '-' with no digits after it is no parameter and is read again as text: "\b-x" is \b
        // followed by "-x".
        if (m_pos > numberStart && m_text.at(m_pos - 1).isDigit())
            parameter = m_text.mid(numberStart, m_pos - numberStart).toInt();
        else
            m_pos = numberStart;
        // One blank after a word is its delimiter and is swallowed: "\fs20 x" gives size 20 and
        // the text "x".
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
        controlWord(word, parameter);
    }

    void controlSymbol(QChar c)
    {
        if (c == QLatin1Char('*')) {
            // The whole group is skipped, whatever word follows the \*.
            state().destination = Destination::Skip;
        } else if (c == QLatin1Char('\'')) {
            // Two hex digits make the byte; fewer make nothing, and what
            // follows them is read as it stands.
            int digits = 0;
            // Digits are read in either case, and the byte goes through the same Windows-1252
            // table the writer uses, so reading undoes \'hh.
            while (digits < 2 && m_pos + digits < m_text.size()
                   && isHexDigit(m_text.at(m_pos + digits)))
                ++digits;
            const QString hex = m_text.mid(m_pos, digits);
            m_pos += digits;
            if (digits == 2)
                escapedCharacter(fromCp1252(uchar(hex.toUInt(nullptr, 16))));
        } else if (c == QLatin1Char('~')) {
            // \~ is a non-breaking space; \_ is a non-breaking hyphen, read as a plain '-'.
            character(QChar(0x00A0));
        } else if (c == QLatin1Char('_')) {
            character(QLatin1Char('-'));
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            escapedCharacter(c);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A backslash before a raw line break is a paragraph mark, like \par.
            newParagraph();
        }
    }

    static bool isHexDigit(QChar c)
    {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    }

    // A character written as an escape: in a font name it is part of the name.
    void escapedCharacter(QChar c)
    {
        if (state().destination == Destination::FontTable)
            fontNameCharacter(c, true);
        else
            character(c);
    }

    void newParagraph()
    {
        // Paragraph marks inside the tables or in skipped groups make no paragraph.
        if (state().destination != Destination::Text)
            return;
        // The paragraph being closed takes the alignment in force now. m_alignment is not kept per
        // group, so it carries into the next paragraph until \pard or a \q word changes it.
        m_paragraphs.last().alignment = m_alignment;
        m_paragraphs.append(Paragraph());
        m_endsWithMark = true;
    }

    void controlWord(const QString &word, std::optional<int> parameter)
    {
        GroupState &s = state();
        CharState &chars = s.chars;
        // A word with no parameter, or with a non-zero one, switches on: \b and \b1 mean bold, \b0
        // not.
        const bool on = !parameter || *parameter != 0;
        if (word == QLatin1String("bin")) {
            // Binary data of the given length: never text, whatever its bytes.
            m_pos = int(qMin<qsizetype>(m_text.size(), m_pos + qint64(qMax(0, parameter.value_or(0)))));
            return;
        }
        if (word == QLatin1String("u") && parameter
            && (s.destination == Destination::FontTable || s.destination == Destination::Text)) {
            const int code = *parameter < 0 ? *parameter + 65536 : *parameter;
            escapedCharacter(QChar(char16_t(code)));
            m_pendingSkip = s.unicodeSkip;
            return;
        }
        if (word == QLatin1String("fonttbl")) {
            s.destination = Destination::FontTable;
        } else if (word == QLatin1String("colortbl")) {
            s.destination = Destination::ColourTable;
        } else if (isSkippedDestination(word)) {
            s.destination = Destination::Skip;
        } else if (s.destination == Destination::FontTable) {
            // Inside the font table only \f matters, numbering the entry whose name follows;
            // \fnil, \fcharset and the rest are ignored.
            if (word == QLatin1String("f") && parameter)
                m_fontNumber = *parameter;
        } else if (s.destination == Destination::ColourTable) {
            if (word == QLatin1String("red"))
                m_red = parameter.value_or(0);
            else if (word == QLatin1String("green"))
                m_green = parameter.value_or(0);
            else if (word == QLatin1String("blue"))
                m_blue = parameter.value_or(0);
            // Any other word inside the colour table marks the entry as holding a colour, built
            // from the components read, with 0 for those missing.
            m_colourSeen = true;
        } else if (s.destination == Destination::Skip) {
            // Skipped groups ignore every other word, formatting included.
            return;
        } else if (word == QLatin1String("par")) {
            newParagraph();
        } else if (word == QLatin1String("pard")) {
            // \pard resets only the alignment; character formatting stays until \plain or the end
            // of the group.
            m_alignment = Qt::AlignLeft;
        } else if (word == QLatin1String("ql")) {
            m_alignment = Qt::AlignLeft;
        } else if (word == QLatin1String("qc")) {
            m_alignment = Qt::AlignHCenter;
        } else if (word == QLatin1String("qr")) {
            m_alignment = Qt::AlignRight;
        } else if (word == QLatin1String("qj")) {
            m_alignment = Qt::AlignJustify;
        } else if (word == QLatin1String("plain")) {
            // \plain returns to the defaults: no font, 12 points, no styles, default colour.
            chars = CharState();
        } else if (word == QLatin1String("f")) {
            chars.font = parameter.value_or(-1);
        } else if (word == QLatin1String("fs")) {
            // Sizes are in half points, and 0, negative or missing sizes are ignored: \fs21 gives
            // 10.5 points.
            if (parameter && *parameter > 0)
                chars.halfPoints = *parameter;
        } else if (word == QLatin1String("b")) {
            chars.bold = on;
        } else if (word == QLatin1String("i")) {
            chars.italic = on;
        } else if (word == QLatin1String("ul")) {
            chars.underline = on;
        } else if (word == QLatin1String("ulnone")) {
            chars.underline = false;
        } else if (word == QLatin1String("strike")) {
            chars.strike = on;
        } else if (word == QLatin1String("cf")) {
            chars.colour = parameter.value_or(0);
        } else if (word == QLatin1String("uc")) {
            // Negative counts become 0, so no fallback character is skipped.
            s.unicodeSkip = qMax(0, parameter.value_or(1));
        } else if (word == QLatin1String("tab")) {
            character(QLatin1Char('\t'));
        } else if (word == QLatin1String("line")) {
            character(QChar(0x2028));
        } else if (word == QLatin1String("emdash")) {
            character(QChar(0x2014));
        } else if (word == QLatin1String("endash")) {
            character(QChar(0x2013));
        } else if (word == QLatin1String("bullet")) {
            character(QChar(0x2022));
        } else if (word == QLatin1String("lquote")) {
            character(QChar(0x2018));
        } else if (word == QLatin1String("rquote")) {
            character(QChar(0x2019));
        } else if (word == QLatin1String("ldblquote")) {
            character(QChar(0x201C));
        } else if (word == QLatin1String("rdblquote")) {
            character(QChar(0x201D));
        } else if (m_groupStart && word != QLatin1String("rtf")) {
            // An unknown word opening a group names a destination of its own:
            // its content is no text of the notes.
            if (!isCharacterWord(word))
                s.destination = Destination::Skip;
        }
    }

    // Words that change formatting rather than open a destination; a group
    // opening with one of them still holds text.
    static bool isCharacterWord(const QString &word)
    {
        // Checked against the first word of a group; with these, the group's text stays text.
        static const QStringList words{
            QStringLiteral("lang"), QStringLiteral("langfe"), QStringLiteral("cb"),
            QStringLiteral("highlight"), QStringLiteral("super"), QStringLiteral("sub"),
            QStringLiteral("nosupersub"), QStringLiteral("caps"), QStringLiteral("scaps"),
            QStringLiteral("expnd"), QStringLiteral("kerning"), QStringLiteral("ltrch"),
            QStringLiteral("rtlch"), QStringLiteral("loch"), QStringLiteral("hich"),
            QStringLiteral("dbch"), QStringLiteral("af"), QStringLiteral("afs"),
            QStringLiteral("cs"), QStringLiteral("charscalex"), QStringLiteral("insrsid"),
            QStringLiteral("charrsid"), QStringLiteral("animtext"), QStringLiteral("v"),
            QStringLiteral("outl"), QStringLiteral("shad"), QStringLiteral("dn"),
            QStringLiteral("up"), QStringLiteral("deleted"), QStringLiteral("ulw"),
            QStringLiteral("uld"), QStringLiteral("uldb")};
        return words.contains(word);
    }

    QTextCharFormat charFormat(const CharState &chars, const QTextDocument &document) const
    {
        QTextCharFormat format;
        // A font number missing from the table, or mapped to an empty name, takes the document's
        // default family.
        const QString family = m_fonts.value(chars.font);
        format.setFontFamilies(QStringList{family.isEmpty() ? document.defaultFont().family()
                                                            : family});
        // 24 half points give 12 points.
        format.setFontPointSize(chars.halfPoints / 2.0);
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontStrikeOut(chars.strike);
        // Colour 0, an index beyond the table or an invalid entry leave the foreground unset.
        if (chars.colour > 0 && chars.colour < m_colours.size()
            && m_colours.at(chars.colour).isValid())
            format.setForeground(m_colours.at(chars.colour));
        return format;
    }

    // A reference to the caller's text: the Reader must not outlive it, as in FromRtf.
    const QString &m_text;
    int m_pos = 0;
    // True from a '{' until the next control sequence or character. controlWord still sees it for
    // the first word of a group, since read() clears it only after controlSequence returns.
    bool m_groupStart = false;
    QList<GroupState> m_stack;
    QHash<int, QString> m_fonts;
    // The font name being gathered and, for each of its characters, whether it came escaped; the
    // two always have the same length.
    QString m_fontName;
    QList<bool> m_fontNameKept;
    int m_fontNumber = -1;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSeen = false;
    int m_pendingSkip = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QList<Paragraph> m_paragraphs;
    // True while the last thing that made content was a paragraph mark; it decides whether build()
    // drops the trailing empty paragraph.
    bool m_endsWithMark = false;
};

} // namespace

bool IsRtf(const QString &text)
{
    // Leading whitespace is allowed; the test is only the "{\rtf" prefix.
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString ToRtf(const QTextDocument &document)
{
    // The document's default font supplies family and size for fragments that set none.
    const QFont fallback = document.defaultFont();
    QStringList fonts;
    QList<QColor> colours;
    QString body;
    // Every block becomes \pard, its alignment word, its fragments and a closing \par. A document
    // of n blocks thus gives n paragraph marks, which the reader's build() turns back into n
    // paragraphs.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += QStringLiteral("\\pard") + alignmentWord(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QString family = fontFamily(format, fallback);
            // Fonts enter the table in order of first use, so \f numbers follow that order and
            // font 0 is the first family met.
            if (!fonts.contains(family))
                fonts.append(family);
            int colour = 0;
            if (format.hasProperty(QTextFormat::ForegroundBrush)
                && format.foreground().style() != Qt::NoBrush) {
                const QColor c = format.foreground().color();
                // Alpha is dropped, since RTF colours have none, and equal colours of different
                // alpha share one entry.
                const QColor opaque(c.red(), c.green(), c.blue());
                if (!colours.contains(opaque))
                    colours.append(opaque);
                // +1 because entry 0 of the written table is the empty one.
                colour = int(colours.indexOf(opaque)) + 1;
            }
            // The size is in half points, rounded: 10.5 points gives \fs21.
            body += QStringLiteral("\\f%1\\fs%2").arg(fonts.indexOf(family))
                        .arg(qRound(pointSize(format, fallback) * 2));
            // Each fragment writes every character word, on or off, since no group encloses it and
            // the previous fragment's settings would otherwise carry over.
            body += format.fontWeight() >= QFont::Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
            body += format.fontItalic() ? QStringLiteral("\\i") : QStringLiteral("\\i0");
            body += format.fontUnderline() ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone");
            body += format.fontStrikeOut() ? QStringLiteral("\\strike") : QStringLiteral("\\strike0");
            // The blank after \cfN ends the word, so text beginning with a digit or a blank is not
            // taken into it.
            body += QStringLiteral("\\cf%1 ").arg(colour);
            body += escaped(fragment.text());
        }
        body += QStringLiteral("\\par\n");
    }
    // A document with no fragments still gets one font, so \deff0 points at an entry.
    if (fonts.isEmpty())
        fonts.append(fallback.family());
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escapedFontName(fonts.at(i)));
    // The colour table starts with a lone ';', the empty entry 0 meaning the default colour.
    rtf += QStringLiteral("}\n{\\colortbl ;");
    for (const QColor &c : colours)
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    rtf += QStringLiteral("}\n\\uc1") + body + QStringLiteral("\n}");
    return rtf;
}

bool FromRtf(const QString &rtf, QTextDocument &document)
{
    // Text that is not RTF goes in as plain text, and the result is false.
    if (!IsRtf(rtf)) {
        document.setPlainText(rtf);
        return false;
    }
    Reader reader(rtf);
    reader.read();
    reader.build(document);
    return true;
}

} // namespace RichText
