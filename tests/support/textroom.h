#pragma once

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

// The width a line edit leaves its text, as it paints it: its contents
// rectangle less the text margins and the blank QLineEdit keeps on each side.
inline int TextRoom(const QLineEdit *field)
{
    QStyleOptionFrame panel;
    panel.initFrom(field);
    panel.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, field)
                          : 0;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, field)
                               .marginsRemoved(field->textMargins());
    constexpr int InnerMargin = 2;
    return contents.width() - 2 * InnerMargin;
}

// Whether `field` shows `text` whole in its own font.
inline bool ShowsWhole(const QLineEdit *field, const QString &text)
{
    return field->fontMetrics().horizontalAdvance(text) <= TextRoom(field);
}
