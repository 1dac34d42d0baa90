#pragma once

// How a failing comparison shows Qt's strings and byte arrays: as text, not
// as their raw bytes ("2-byte object <37-00>"). GoogleTest finds PrintTo by
// argument-dependent lookup, in the global namespace where QString and
// QByteArray are; every test source is compiled with this header ahead of
// its own (tests/CMakeLists.txt), so every comparison prints alike.

#include <QByteArray>
#include <QString>

#include <ostream>

namespace QtPrinting {

// Beyond this many characters a text is shown cut, with its size.
inline constexpr qsizetype ShownLength = 2000;

inline bool isInvisible(char16_t u)
{
    return u < 0x20 || u == 0x7F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace QtPrinting

// "text" in UTF-8, a control character or a direction override as \xNN or
// \uNNNN, a quote and a backslash escaped.
inline void PrintTo(const QString &text, std::ostream *os)
{
    QString shown;
    for (QChar c : text.left(QtPrinting::ShownLength)) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            shown += QLatin1Char('\\');
        if (!QtPrinting::isInvisible(u))
            shown += c;
        else if (u < 0x80)
            shown += QString::asprintf("\\x%02X", unsigned(u));
        else
            shown += QString::asprintf("\\u%04X", unsigned(u));
    }
    *os << '"' << shown.toStdString() << '"';
    if (text.size() > QtPrinting::ShownLength)
        *os << "... (" << text.size() << " characters)";
}

// The bytes as text, every byte outside printable ASCII as \xNN.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    QByteArray shown;
    for (char c : bytes.left(QtPrinting::ShownLength)) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\')
            shown += '\\';
        if (b >= 0x20 && b < 0x7F)
            shown += c;
        else
            shown += QString::asprintf("\\x%02X", unsigned(b)).toLatin1();
    }
    *os << '"' << shown.toStdString() << '"';
    if (bytes.size() > QtPrinting::ShownLength)
        *os << "... (" << bytes.size() << " bytes)";
}
