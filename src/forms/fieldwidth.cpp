/*
 * Works out the width a field or list needs to show its text whole and raises its minimum width to
 * that, never lowering it. FieldWidthFor adds the text's advance in the field's font to the inner
 * margins, the cursor and the text margins, then lets the style add its frame. KeepTextWhole and
 * KeepLengthWhole build on it; KeepItemsWhole does the same for a list from its column size hint.
 */
#include "forms/fieldwidth.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

namespace Forms {
namespace {

// The blank QLineEdit keeps on each side of its text, and the cursor's width.
constexpr int LineEditInnerMargin = 2;
constexpr int CursorWidth = 1;

} // namespace

int FieldWidthFor(const QLineEdit &field, const QString &text)
{
    const QMargins margins = field.textMargins();
    // Example: a text 50 pixels wide in a field with no text margins gives 50 + 2·2 + 1 = 55
    // before the style adds its frame.
    const int contents = field.fontMetrics().horizontalAdvance(text) + 2 * LineEditInnerMargin
        + CursorWidth + margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(&field);
    // A frameless field gets a line width of 0, so the style counts no frame for it.
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                     &option, &field)
                                        : 0;
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, field.height()), &field)
        .width();
}

void KeepTextWhole(QLineEdit *field, const QString &text)
{
    const int needed = FieldWidthFor(*field, text);
    if (field->minimumWidth() < needed)
        field->setMinimumWidth(needed);
}

void KeepLengthWhole(QLineEdit *field)
{
    const QFontMetrics metrics = field->fontMetrics();
    QChar widest = u'M';
    // Only the capitals A to Z are measured; a letter replaces the one kept so far only when
    // strictly wider, so 'M' stays on a tie.
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
            widest = QChar(c);
    }
    KeepTextWhole(field, QString(field->maxLength(), widest));
}

void KeepItemsWhole(QListWidget *list)
{
    // The scroll bar's extent is added whether or not one shows, so the width still holds once the
    // list grows long.
    const int needed = list->sizeHintForColumn(0) + 2 * list->frameWidth()
        + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (list->minimumWidth() < needed)
        list->setMinimumWidth(needed);
}

} // namespace Forms
